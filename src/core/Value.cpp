/*
 * Builds, reads, compares and prints dynamic values, and keeps the records and lists they point
 * to. A value made from a null pointer, a dead object or an empty callback stays null, so the
 * readers can follow a stored list or record without a check. Object references look at the
 * object's life state on each read, so a value that held an object can turn null later without
 * being written. Lists and records are shared by pointer: copies of a value see each other's
 * changes.
 */
#include "core/Value.h"

#include "core/Callback.h"
#include "core/Num.h"
#include "core/Object.h"
#include "core/Spares.h"

namespace core {

ObjectRef::ObjectRef(Object* object) {
    if (!object) return;
    // Null when no shared_ptr owns the object; the reference is then weak and rests on the life
    // state and generation alone.
    strong_ = object->weak_from_this().lock();
    raw_ = object;
    life_ = object->lifeState();
    generation_ = object->generation();
}

ObjectRef::ObjectRef(std::shared_ptr<Object> object) {
    if (!object) return;
    raw_ = object.get();
    life_ = object->lifeState();
    generation_ = object->generation();
    // Moved last, since the lines above still read through the pointer.
    strong_ = std::move(object);
}

Object* ObjectRef::get() const {
    // Checked for strong references too, because endLife marks an object dead while its destructor
    // is still running.
    if (!life_ || !life_->alive) return nullptr;
    // Only a weak reference ends with the pooled life it was made in: made at generation 3, it
    // reads null once renewLife moves the object to 4.
    if (!strong_ && life_->generation != generation_) return nullptr;
    return raw_;
}

Value::Value(ListPtr l) { if (l) v_ = std::move(l); }
Value::Value(List l) : v_(std::make_shared<List>(std::move(l))) {}
Value::Value(RecordPtr r) { if (r) v_ = std::move(r); }
Value::Value(Record r) : v_(std::make_shared<Record>(std::move(r))) {}
Value::Value(Object* o) { if (o) v_ = ObjectRef(o); }
Value::Value(const Object* o) { if (o) v_ = ObjectRef(const_cast<Object*>(o)); }
Value::Value(ObjectRef o) { if (o.get()) v_ = std::move(o); }
// The callback sits behind a shared pointer to const, so copies of the value share one callback
// that none of them can change.
Value::Value(Callback c) { if (c) v_ = std::make_shared<const Callback>(std::move(c)); }

Value Value::list(std::initializer_list<Value> items) { return Value(List(items)); }

Value::Type Value::type() const {
    // The numbers are positions in the variant declared in Value.h; reordering its alternatives
    // means changing these cases too.
    switch (v_.index()) {
        case 0: return Type::Null;
        case 1: return Type::Bool;
        case 2: return Type::Int;
        case 3: return Type::Float;
        case 4: return Type::Text;
        case 5: return Type::List;
        case 6: return Type::Record;
        case 7: return std::get<ObjectRef>(v_).get() ? Type::Object : Type::Null;
        default: return Type::Function;
    }
}

bool Value::isNull() const { return type() == Type::Null; }
bool Value::isFunction() const { return std::holds_alternative<std::shared_ptr<const Callback>>(v_); }

bool Value::asBool() const {
    switch (type()) {
        case Type::Null: return false;
        case Type::Bool: return std::get<bool>(v_);
        case Type::Int: return std::get<int>(v_) != 0;
        case Type::Float: return std::get<double>(v_) != 0;
        case Type::Text: return !std::get<std::string>(v_).empty();
        default: return true;
    }
}

// Reads the stored alternative directly, so text, lists, records, objects and functions all give
// 0.
int Value::asInt() const {
    if (auto* i = std::get_if<int>(&v_)) return *i;
    if (auto* d = std::get_if<double>(&v_)) return Num::toInt(*d);
    if (auto* b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
    return 0;
}

double Value::asFloat() const {
    if (auto* i = std::get_if<int>(&v_)) return *i;
    if (auto* d = std::get_if<double>(&v_)) return *d;
    if (auto* b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
    return 0;
}

const std::string& Value::asText() const {
    // A static, because the function returns a reference that must outlive the call.
    static const std::string empty;
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    return empty;
}

std::string Value::toString() const {
    switch (type()) {
        case Type::Null: return "null";
        case Type::Bool: return std::get<bool>(v_) ? "true" : "false";
        case Type::Int: return Num::toString(std::get<int>(v_));
        case Type::Float: return Num::toString(std::get<double>(v_));
        case Type::Text: return std::get<std::string>(v_);
        // Elements are written by their own toString, with no quotes around text: a list of 1 and
        // "a" gives [1,a].
        case Type::List: {
            std::string s = "[";
            bool first = true;
            for (const Value& v : *std::get<ListPtr>(v_)) {
                if (!first) s += ",";
                first = false;
                s += v.toString();
            }
            return s + "]";
        }
        // Two fields a = 1 and b = 2 give { a : 1, b : 2 }, and a record without fields gives {}.
        case Type::Record: {
            std::string s = "{";
            bool first = true;
            for (const auto& [k, v] : std::get<RecordPtr>(v_)->fields()) {
                s += first ? " " : ", ";
                first = false;
                s += k + " : " + v.toString();
            }
            return s + (first ? "}" : " }");
        }
        case Type::Object: return "[object]";
        case Type::Function: return "<function>";
    }
    return "";
}

const ListPtr& Value::asList() const {
    static const ListPtr none;
    if (auto* l = std::get_if<ListPtr>(&v_)) return *l;
    return none;
}

const RecordPtr& Value::asRecord() const {
    static const RecordPtr none;
    if (auto* r = std::get_if<RecordPtr>(&v_)) return *r;
    return none;
}

Object* Value::asObject() const {
    if (auto* o = std::get_if<ObjectRef>(&v_)) return o->get();
    return nullptr;
}

const Callback* Value::asFunction() const {
    if (auto* c = std::get_if<std::shared_ptr<const Callback>>(&v_)) return c->get();
    return nullptr;
}

bool Value::operator==(const Value& other) const {
    Type a = type(), b = other.type();
    // Tested before the types are compared, so that Int 1 equals Float 1.0. Beyond this line a
    // number can only meet a value that is not one, and the type test answers false.
    if (isNumber() && other.isNumber()) return asFloat() == other.asFloat();
    if (a != b) return false;
    switch (a) {
        // A reference whose object is gone has type Null, so it equals null and any other such
        // reference.
        case Type::Null: return true;
        case Type::Bool: return std::get<bool>(v_) == std::get<bool>(other.v_);
        case Type::Text: return std::get<std::string>(v_) == std::get<std::string>(other.v_);
        case Type::List: return std::get<ListPtr>(v_) == std::get<ListPtr>(other.v_);
        case Type::Record: return std::get<RecordPtr>(v_) == std::get<RecordPtr>(other.v_);
        case Type::Object: return asObject() == other.asObject();
        case Type::Function: return *asFunction() == *other.asFunction();
        default: return false;
    }
}

Record::Record(std::initializer_list<Field> fields) {
    fields_.reserve(fields.size());
    for (const Field& f : fields) {
        if (Value* v = find(f.first))
            *v = f.second;
        else
            fields_.push_back(f);
    }
}

// Fields are searched in order by exact name. The pointer is good only until the record changes:
// adding a field can move the block, and removing one shifts those after it.
const Value* Record::find(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.first == name) return &f.second;
    return nullptr;
}

Value* Record::find(std::string_view name) {
    for (auto& f : fields_)
        if (f.first == name) return &f.second;
    return nullptr;
}

Value Record::get(std::string_view name, const Value& fallback) const {
    const Value* v = find(name);
    return v ? *v : fallback;
}

// The value arrives as its own copy, so one read from this same record survives the move of the
// fields when the block grows.
void Record::set(std::string_view name, Value value) {
    if (Value* v = find(name)) {
        *v = std::move(value);
        return;
    }
    fields_.emplace_back(std::string(name), std::move(value));
}

bool Record::remove(std::string_view name) {
    for (auto it = fields_.begin(); it != fields_.end(); ++it) {
        if (it->first == name) {
            // Erasing shifts the later fields down, which keeps their insertion order.
            fields_.erase(it);
            return true;
        }
    }
    return false;
}

namespace {
// A list that grew beyond this many slots is freed, not kept.
constexpr std::size_t kKeptRoom = 16;

// Runs when the last holder of a makeList list lets go. Clearing releases the elements at once but
// keeps the slots; a list that held 20 items has room for at least 20, so the answer is false and
// it is deleted.
bool emptied(List& l) {
    l.clear();
    return l.capacity() <= kKeptRoom;
}
}  // namespace

RecordPtr makeRecord(std::initializer_list<Record::Field> fields) { return std::make_shared<Record>(fields); }

ListPtr makeList(std::initializer_list<Value> items) {
    ListPtr l = spares::keptShared<List>(&emptied);
    // The list may be a reused one, already emptied, so the items go into the slots it kept when
    // they fit.
    l->assign(items);
    return l;
}

}  // namespace core
