#pragma once
// The game's dynamic value: what the scripts of the original passed around
// untyped (event payloads, parameter records, catalogue rows, save data).

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace core {

class Object;
class Record;
class Callback;
class Value;
struct LifeState;

using List = std::vector<Value>;
using ListPtr = std::shared_ptr<List>;
using RecordPtr = std::shared_ptr<Record>;

// A reference to an object held by a value. Objects owned through a
// shared_ptr are held strongly, like the garbage-collected references of the
// original; any other object is held weakly and reads as null once it has
// been freed or has started a new pooled life.
class ObjectRef {
public:
    ObjectRef() = default;
    explicit ObjectRef(Object* object);
    explicit ObjectRef(std::shared_ptr<Object> object);

    Object* get() const;  // nullptr when empty, freed or recycled
    bool operator==(const ObjectRef& other) const { return get() == other.get(); }

private:
    std::shared_ptr<Object> strong_;
    Object* raw_ = nullptr;
    std::shared_ptr<LifeState> life_;
    std::uint32_t generation_ = 0;
};

class Value {
public:
    enum class Type { Null, Bool, Int, Float, Text, List, Record, Object, Function };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(i) {}
    Value(unsigned i) : v_(static_cast<int>(i)) {}
    Value(long i) : v_(static_cast<int>(i)) {}
    Value(long long i) : v_(static_cast<int>(i)) {}
    Value(double d) : v_(d) {}
    Value(float f) : v_(static_cast<double>(f)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(ListPtr l);
    Value(List l);
    Value(RecordPtr r);
    Value(Record r);
    Value(Object* o);
    Value(const Object* o);
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Value(std::shared_ptr<T> o) : Value(ObjectRef(std::static_pointer_cast<Object>(std::move(o)))) {}
    Value(ObjectRef o);
    Value(Callback c);

    static Value list(std::initializer_list<Value> items);

    Type type() const;
    bool isNull() const;  // null, or an object reference whose object is gone
    bool isBool() const { return std::holds_alternative<bool>(v_); }
    bool isInt() const { return std::holds_alternative<int>(v_); }
    bool isFloat() const { return std::holds_alternative<double>(v_); }
    bool isNumber() const { return isInt() || isFloat(); }
    bool isText() const { return std::holds_alternative<std::string>(v_); }
    bool isList() const { return std::holds_alternative<ListPtr>(v_); }
    bool isRecord() const { return std::holds_alternative<RecordPtr>(v_); }
    bool isObject() const { return std::holds_alternative<ObjectRef>(v_); }
    bool isFunction() const;

    // Conversions in the original's manner: numbers convert between int and
    // float (truncating toward zero), text is not parsed, null gives 0/false.
    bool asBool() const;    // truthiness: null, false, 0 and "" are false
    int asInt() const;
    double asFloat() const;
    const std::string& asText() const;  // empty text when not text
    std::string toString() const;       // the original's text form
    const ListPtr& asList() const;      // nullptr when not a list
    const RecordPtr& asRecord() const;  // nullptr when not a record
    Object* asObject() const;           // nullptr when not a live object
    template <class T>
    T* as() const { return dynamic_cast<T*>(asObject()); }
    const Callback* asFunction() const;  // nullptr when not a function

    // Equality as the original's ==: numbers by value across int and float,
    // text by content, lists, records, objects and functions by identity.
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    std::variant<std::monostate, bool, int, double, std::string, ListPtr, RecordPtr, ObjectRef,
                 std::shared_ptr<const Callback>>
        v_;
};

// An open record of named fields in insertion order. A field that is absent
// is distinct from one that holds null. A name given twice when the record
// is made keeps its first place and takes the last value, as setting it
// again does. The fields lie in one block, reserved up front when the
// record is made from a list (or by `reserve`), so a record of a few short
// names (held inside their strings) costs two allocations.
class Record {
public:
    using Field = std::pair<std::string, Value>;

    Record() = default;
    Record(std::initializer_list<Field> fields);
    // The fields as they stand: their names must be distinct.
    explicit Record(std::vector<Field>&& distinctFields) : fields_(std::move(distinctFields)) {}

    bool has(std::string_view name) const { return find(name) != nullptr; }
    const Value* find(std::string_view name) const;
    Value* find(std::string_view name);
    Value get(std::string_view name, const Value& fallback = Value()) const;
    void set(std::string_view name, Value value);
    bool remove(std::string_view name);
    // Room for `count` fields without growing.
    void reserve(std::size_t count) { fields_.reserve(count); }
    std::size_t size() const { return fields_.size(); }
    bool empty() const { return fields_.empty(); }
    const std::vector<Field>& fields() const { return fields_; }

private:
    std::vector<Field> fields_;
};

RecordPtr makeRecord(std::initializer_list<Record::Field> fields = {});
ListPtr makeList(std::initializer_list<Value> items = {});

}  // namespace core
