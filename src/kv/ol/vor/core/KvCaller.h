#pragma once
// Who listens or schedules. The caller key reads
// "<full dotted class name>#<id>":
//
// - An object of the game: the class name of its dynamic type (namespaces
//   mirror the packages, so no class states its name by hand) and the text
//   of its property "id" (stored or computed; a class without one gives the
//   empty text).
// - A class itself (`KvCaller::ofClass<T>()`): its name and "#".
// - A record, or null: "UnknownType#" and the record's "id" field.
//
// The hub files an object's bound-argument listeners and repeating timed
// calls under the object itself (`hubKey`: its serial, never reused), not
// under the text: inside a base class's constructor the dynamic type is
// still the base's and the id may not be set yet, so a text made there would
// differ from the one its removal makes later. Two objects never share
// registrations, whatever their ids. Callers that are no object (a class, a
// record, null) are filed under their text key, which also serves tracing.
//
// A caller is made for the one call it names (every shortcut of the facade
// takes `this`), and most calls never read its text: an object caller reads
// its key and makes its hub key only when first asked, from the object as it
// stands then. A copy reads both keys at once and no longer needs the
// object, so a copy may outlive it.

#include <cstdint>
#include <string>
#include <type_traits>

#include "core/Object.h"
#include "core/Value.h"
#include "kv/ol/vor/core/KvClassName.h"

namespace kv::ol::vor::core {

class KvCaller {
public:
    KvCaller(std::nullptr_t) : key_(unknownKey(::core::Value())), hubKey_(key_) {}  // NOLINT: implicit on purpose
    template <class T>
    KvCaller(const T* object) {  // NOLINT: implicit on purpose
        if constexpr (std::is_base_of_v<::core::Object, T>) {
            if (object) {
                object_ = object;
                serial_ = object->serial();
                return;
            }
        }
        key_ = keyOf(object);
        hubKey_ = key_;
    }
    KvCaller(const ::core::RecordPtr& record)  // NOLINT
        : key_(unknownKey(::core::Value(record))), hubKey_(key_) {}
    KvCaller(const ::core::Value& value);  // NOLINT
    KvCaller(const KvCaller& other) : key_(other.key()), hubKey_(other.hubKey()) {}
    KvCaller& operator=(const KvCaller& other) {
        if (this != &other) {
            key_ = other.key();
            hubKey_ = other.hubKey();
            object_ = nullptr;
            serial_ = 0;
        }
        return *this;
    }

    template <class T>
    static KvCaller ofClass() {
        return KvCaller(KvClassName::of<T>() + "#", 0);
    }

    const std::string& key() const {
        if (object_ && key_.empty()) key_ = objectKey(*object_);
        return key_;
    }
    // What the hub files this caller's registrations under.
    const std::string& hubKey() const {
        if (object_ && hubKey_.empty()) hubKey_ = objectHubKey(serial_);
        return hubKey_;
    }
    // The class-name part of the key (everything before the first "#").
    std::string className() const;

    // The id text: a text unchanged, a number in its decimal form, null as "null".
    static std::string idText(const ::core::Value& id);
    static std::string objectKey(const ::core::Object& object);

private:
    KvCaller(std::string key, int) : key_(std::move(key)), hubKey_(key_) {}

    template <class T>
    static std::string keyOf(const T* object) {
        if (!object) return unknownKey(::core::Value());
        if constexpr (std::is_base_of_v<::core::Object, T>) {
            return objectKey(*object);
        } else if constexpr (std::is_polymorphic_v<T>) {
            return KvClassName::of(typeid(*object)) + "#";
        } else {
            return KvClassName::of<T>() + "#";
        }
    }
    static std::string objectHubKey(std::uint64_t serial);
    static std::string unknownKey(const ::core::Value& value);

    // An object caller's keys are empty until read (neither key of an object
    // is ever empty: both hold at least "#" or "@").
    mutable std::string key_;
    mutable std::string hubKey_;
    const ::core::Object* object_ = nullptr;
    std::uint64_t serial_ = 0;
};

}  // namespace kv::ol::vor::core
