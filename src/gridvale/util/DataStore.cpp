/*
 * Keeps saved values by key in one local shared object, opened on first use. Static methods reach
 * the single instance through get_i; changes end in Put, which sets the value and lets `changed`
 * mark the key and report on writing. The list and dict methods read the container, alter it and
 * Put it back under the same key. Reading through Get can also write, because it stores the
 * fallback for an absent value; peek does not.
 */
#include "gridvale/util/DataStore.h"

#include <limits>

#include "Oper.h"
#include "core/Log.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "platform/app/AppDirectories.h"

namespace gridvale::util {

using core::ListPtr;
using core::RecordPtr;
using core::Value;

namespace {

std::unique_ptr<DataStore>& slot() {
    static std::unique_ptr<DataStore> instance;
    return instance;
}

// Checked before the index is cast to std::size_t and used to resize, where a negative number
// would turn into a huge size. kMaxListIndex itself is refused.
bool indexAllowed(const std::string& key, int index) {
    if (index >= 0 && index < DataStore::kMaxListIndex) return true;
    core::Log::warn("DataStore: index " + std::to_string(index) + " refused for the list \"" + key + "\"");
    return false;
}

}  // namespace

DataStore& DataStore::get_i() {
    auto& s = slot();
    if (!s) {
        s.reset(new DataStore());
        // The instance is already in the slot when init runs, so a nested get_i finds it instead
        // of building another.
        s->init();
    }
    return *s;
}

void DataStore::init() {
    so_ = platform::SharedObject::getLocal(shobj_name, platform::AppDirectories::storageDirectory());
    // Every change goes through `Put`, which names its key: a step writes
    // what it changed. The unfinished level, the bulk of the file and
    // rewritten at every turn, comes after every other field, so a file cut
    // inside it keeps the whole of the player's progress.
    so_->markChangesByName();
    so_->writeLast({consts::VUNDERTHEHOOD::dsid_unfingamestate});
    if (Oper::noTrace) return;
    Oper::tr("SO SIZE", static_cast<int>(so_->size()));
    Oper::tr("-------COMMENCING DUMP-------");
    for (const auto& [key, value] : so_->data()->fields()) Oper::tr(key + " - " + value.toString());
    Oper::tr("-------END DUMP-------");
}

// With write-through on, the answer is the result of a flush made now. Otherwise nothing is
// flushed here and the answer comes from lastWriteFailed, so it need not concern this key.
bool DataStore::changed(const std::string& key) {
    so_->markChanged(key);
    if (writeThrough_) return so_->flush() != platform::SharedObject::FlushStatus::FAILED;
    return !so_->lastWriteFailed();
}

bool DataStore::Put(const std::string& key, const Value& value) {
    DataStore& store = get_i();
    store.so_->data()->set(key, value);
    return store.changed(key);
}

bool DataStore::flushAndWait() {
    return get_i().so_->flush() != platform::SharedObject::FlushStatus::FAILED;
}

void DataStore::keepDamagedFile() { get_i().so_->keepDamagedFile(); }

Value DataStore::Get(const std::string& key, const Value& fallback) {
    DataStore& store = get_i();
    // A stored null counts as absent, so the fallback replaces it.
    if (const Value* v = store.so_->data()->find(key); v && !v->isNull()) return *v;
    Put(key, fallback);
    return fallback;
}

Value DataStore::peek(const std::string& key) {
    const Value* v = get_i().so_->data()->find(key);
    return v ? *v : Value();
}

// Numbers are true unless 0. A stored value of another type gives false, even when the fallback is
// true.
bool DataStore::grabBoolean(const std::string& key, bool fallback) {
    const Value v = Get(key, fallback);
    if (v.isBool()) return v.asBool();
    if (v.isNumber()) return v.asInt() != 0;
    return false;
}

ListPtr DataStore::grabArray(const std::string& key, const Value& fallback) { return Get(key, fallback).asList(); }

RecordPtr DataStore::grabDict(const std::string& key, const Value& fallback) {
    return Get(key, fallback).asRecord();
}

// Never returns null, so callers may dereference the result at once. A list made here in place of
// an unusable value reaches the store only through the caller's Put.
ListPtr DataStore::listFor(const std::string& key) {
    ListPtr list = Get(key, core::makeList()).asList();
    return list ? list : core::makeList();
}

bool DataStore::PutIntoArray(const std::string& key, const Value& value, bool unique) {
    ListPtr list = listFor(key);
    bool present = false;
    if (unique)
        for (const Value& v : *list) present = present || v == value;
    // A duplicate is not added, but the key is still Put: adding 7 to [7] with `unique` leaves
    // [7].
    if (!present) list->push_back(value);
    return Put(key, list);
}

bool DataStore::PutIntoArrayAt(const std::string& key, int index, const Value& value) {
    ListPtr list = listFor(key);
    if (!indexAllowed(key, index)) return false;
    // Index 4 in a list of two grows it to five; slots 2 and 3 hold default values.
    if (static_cast<std::size_t>(index) >= list->size()) list->resize(static_cast<std::size_t>(index) + 1);
    (*list)[static_cast<std::size_t>(index)] = value;
    return Put(key, list);
}

bool DataStore::AlterIntInArrayAt(const std::string& key, int amount, int index) {
    ListPtr list = listFor(key);
    if (!indexAllowed(key, index)) return false;
    if (static_cast<std::size_t>(index) >= list->size()) list->resize(static_cast<std::size_t>(index) + 1);
    Value& element = (*list)[static_cast<std::size_t>(index)];
    if (element.isInt()) {
        // Added in a wider type so the sum cannot overflow: 2147483647 + 1 is stored as the double
        // 2147483648.
        const long long sum = static_cast<long long>(element.asInt()) + amount;
        if (sum >= std::numeric_limits<int>::min() && sum <= std::numeric_limits<int>::max())
            element = Value(static_cast<int>(sum));
        else
            element = Value(static_cast<double>(sum));
    } else if (element.isFloat()) {
        element = Value(element.asFloat() + amount);
    } else {
        // An element that is neither integer nor float counts as zero, so the amount becomes its
        // value.
        element = Value(amount);
    }
    return Put(key, list);
}

bool DataStore::PutIntoDict(const std::string& key, const Value& name, const Value& value, bool overwrite) {
    RecordPtr dict = Get(key, core::makeRecord()).asRecord();
    if (!dict) dict = core::makeRecord();
    const std::string entry = name.toString();
    if (!overwrite) {
        // Keeping an existing entry counts as success and writes nothing; a null entry is
        // overwritten all the same.
        if (const Value* old = dict->find(entry); old && !old->isNull()) return true;
    }
    dict->set(entry, value);
    return Put(key, dict);
}

bool DataStore::putTrueBoolIntoDict(const std::string& key, const Value& name) {
    // For a missing key Get stores null first; the Put below replaces it with the record.
    RecordPtr dict = Get(key, Value()).asRecord();
    if (!dict) dict = core::makeRecord();
    dict->set(name.toString(), true);
    return Put(key, dict);
}

bool DataStore::boolInDict(const std::string& key, const Value& name) {
    const RecordPtr dict = Get(key, Value()).asRecord();
    if (!dict) return false;
    const Value* entry = dict->find(name.toString());
    if (!entry) return false;
    // Only a stored false answers false here; an entry of 0 or null answers true, unlike in
    // grabBoolean.
    return !(entry->isBool() && !entry->asBool());
}

void DataStore::fullyClear() {
    DataStore& store = get_i();
    store.so_->clear();
    // The emptied state is flushed before init opens the same name again. The DataStore instance
    // itself stays, so references from get_i remain valid.
    store.so_->flush();
    store.so_.reset();
    store.init();
}

void DataStore::release() {
    // Uses the slot directly, because get_i would open a store merely to close it. A later get_i
    // builds a new one.
    if (slot()) slot()->so_->flush();
    slot().reset();
}

}  // namespace gridvale::util
