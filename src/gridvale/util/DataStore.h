#pragma once
// The game's key-value store: every value kept between runs (the player's
// profile, the unfinished level under "unfings", the start-up flags) is one
// named field of the local shared object "gvy1.0.0" in the storage folder
// (platform::AppDirectories). The store knows no keys and no types: callers
// decide what each key holds.
//
// One instance, made and opened by the first operation (`get_i`). A write
// changes the record in memory only and names its key to the shared object;
// the changes of one frame step go to the disk as one write of the whole
// object at the step's end, done by the shared object's writer thread
// (temporary file, sync, rename), and what the step costs the main thread
// is the text of the keys it changed, whatever the size of the file, so no
// write ever holds a turn or a frame. The unfinished level ("unfings") is
// written after every other key: a file cut inside it keeps the rest. `flushAndWait` makes everything durable
// before it returns: a place that must not go on before its change is on the
// device (the program about to end, a marker that guards a start) calls it.
// Writes answer false while the last write to the disk has failed; a failed
// write is logged and the value stays in memory for the run. A read of a key that is absent or holds null stores the
// default it was given and returns it. Typed reads of a value of another kind
// give the type's empty result and change nothing.
//
// Lists grow when an element beyond their end is set, the places between
// holding null. Dictionaries are records of booleans; a name given to a
// dictionary operation is used in its text form.
//
// Main thread only.

#include <memory>
#include <string>

#include "core/Value.h"
#include "platform/storage/SharedObject.h"

namespace gridvale::util {

class DataStore {
public:
    // The shared object's name.
    static constexpr const char* shobj_name = "gvy1.0.0";
    // Indices of list operations must lie below this.
    static constexpr int kMaxListIndex = 1 << 16;

    // The store, opened on first use.
    static DataStore& get_i();
    // Opens the shared object and traces its contents.
    void init();
    platform::SharedObject& so() { return *so_; }

    // Sets the field; the store is written at the end of the step. False
    // while the last write to the disk has failed.
    static bool Put(const std::string& key, const core::Value& value);
    static bool insert(const std::string& key, const core::Value& value) { return Put(key, value); }
    // The stored value when present and not null; otherwise stores the
    // default and returns it.
    static core::Value Get(const std::string& key, const core::Value& fallback);
    static core::Value find(const std::string& key, const core::Value& fallback) { return Get(key, fallback); }
    static core::Value grabObject(const std::string& key, const core::Value& fallback) { return Get(key, fallback); }
    // The stored value, null when absent; stores nothing.
    static core::Value peek(const std::string& key);
    // `Get` read as a boolean: true for true or a number whose integer part
    // is not 0; false for anything else.
    static bool grabBoolean(const std::string& key, bool fallback = true);
    // `Get` when it is a list / a dictionary; otherwise nullptr.
    static core::ListPtr grabArray(const std::string& key, const core::Value& fallback);
    static core::RecordPtr grabDict(const std::string& key, const core::Value& fallback);

    // Appends the value to the list under the key (a new list when absent or
    // not a list); with `unique`, not when the list holds an equal value.
    static bool PutIntoArray(const std::string& key, const core::Value& value, bool unique = true);
    // Sets element `index` of the list under the key, growing it.
    static bool PutIntoArrayAt(const std::string& key, int index, const core::Value& value);
    // Element `index` becomes its number plus `amount`, or `amount` when it
    // is missing or not a number. The amount comes before the index.
    static bool AlterIntInArrayAt(const std::string& key, int amount, int index);
    // Sets the entry `name` of the dictionary under the key (a new one when
    // absent or not a dictionary); without `overwrite`, an entry that holds
    // a value is left alone.
    static bool PutIntoDict(const std::string& key, const core::Value& name, const core::Value& value,
                            bool overwrite = true);
    static bool putTrueBoolIntoDict(const std::string& key, const core::Value& name);
    // True when the value under the key is a dictionary holding `name` with
    // a value other than false.
    static bool boolInDict(const std::string& key, const core::Value& name);

    // A stored value turned out to be damaged (the caller logs which): the
    // save file is copied aside, once (platform::SharedObject::keepDamagedFile).
    static void keepDamagedFile();

    // Writes every change and waits until the store is on the device. False
    // when the write failed (the change stays in memory for the run).
    static bool flushAndWait();

    // With `on`, every write waits until the store is on the device before
    // it returns, as each write did before the writes of a step were
    // gathered; the placement benchmark sets it to compare the two.
    static void setWriteThrough(bool on) { writeThrough_ = on; }

    // Deletes everything; the store is open and empty afterwards.
    static void fullyClear();
    // Writes what changed, waits for it and forgets the instance; the next
    // operation opens the store again, from the storage folder of that moment.
    static void release();

private:
    DataStore() = default;
    // The key's value changed: written at the end of the step (at once when
    // writing through).
    bool changed(const std::string& key);
    static core::ListPtr listFor(const std::string& key);

    std::unique_ptr<platform::SharedObject> so_;
    static inline bool writeThrough_ = false;
};

}  // namespace gridvale::util
