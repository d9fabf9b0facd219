#pragma once
// Who listens or schedules: the hub files an object's bound-argument
// listeners and repeating timed calls under its caller key,
// "<full dotted class name>#<id>".
//
// - An object of the game: the class name of its dynamic type (namespaces
//   mirror the packages, so no class states its name by hand) and the text
//   of its property "id" (stored or computed; a class without one gives the
//   empty text, so all its objects share one key).
// - A class itself (`KvCaller::ofClass<T>()`): its name and "#".
// - A record, or null: "UnknownType#" and the record's "id" field.

#include <string>
#include <type_traits>

#include "core/Object.h"
#include "core/Value.h"
#include "kv/ol/vor/core/KvClassName.h"

namespace kv::ol::vor::core {

class KvCaller {
public:
    KvCaller(std::nullptr_t) : key_(unknownKey(::core::Value())) {}  // NOLINT: implicit on purpose
    template <class T>
    KvCaller(const T* object) : key_(keyOf(object)) {}  // NOLINT: implicit on purpose
    KvCaller(const ::core::RecordPtr& record) : key_(unknownKey(::core::Value(record))) {}  // NOLINT
    KvCaller(const ::core::Value& value);                                                     // NOLINT

    template <class T>
    static KvCaller ofClass() {
        return KvCaller(KvClassName::of<T>() + "#", 0);
    }

    const std::string& key() const { return key_; }
    // The class-name part of the key (everything before the first "#").
    std::string className() const;

    // The id text: a text unchanged, a number in its decimal form, null as "null".
    static std::string idText(const ::core::Value& id);
    static std::string objectKey(const ::core::Object& object);

private:
    KvCaller(std::string key, int) : key_(std::move(key)) {}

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
    static std::string unknownKey(const ::core::Value& value);

    std::string key_;
};

}  // namespace kv::ol::vor::core
