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
    KvCaller(const T* object) : key_(keyOf(object)), hubKey_(hubKeyOf(object)) {}  // NOLINT: implicit on purpose
    KvCaller(const ::core::RecordPtr& record)  // NOLINT
        : key_(unknownKey(::core::Value(record))), hubKey_(key_) {}
    KvCaller(const ::core::Value& value);  // NOLINT

    template <class T>
    static KvCaller ofClass() {
        return KvCaller(KvClassName::of<T>() + "#", 0);
    }

    const std::string& key() const { return key_; }
    // What the hub files this caller's registrations under.
    const std::string& hubKey() const { return hubKey_; }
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
    template <class T>
    std::string hubKeyOf(const T* object) const {
        if constexpr (std::is_base_of_v<::core::Object, T>) {
            if (object) return objectHubKey(*object);
        }
        return key_;
    }
    static std::string objectHubKey(const ::core::Object& object);
    static std::string unknownKey(const ::core::Value& value);

    std::string key_;
    std::string hubKey_;
};

}  // namespace kv::ol::vor::core
