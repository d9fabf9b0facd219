#pragma once
// The filter functions behind the condition codes. A condition holds its
// code; every evaluation turns the code into one of these functions anew.
//
// Properties are read by name as the object's class offers them, stored or
// computed (core::Object::getProperty; a record's field); a name the object
// does not have reads as null.

#include <string>
#include <variant>
#include <vector>

#include "core/Value.h"

namespace kv::ol::vor::query::core {

class KvQuFilter {
public:
    using PropertyFn = bool (*)(const ::core::Value& object, const std::string& propertyName,
                                const ::core::Value& compareWith);
    using DistanceFn = bool (*)(const ::core::Value& object, const ::core::Value& comparee,
                                const ::core::Value& threshold);
    using CombineFn = bool (*)(const std::vector<bool>& answers);
    using FilterFn = std::variant<PropertyFn, DistanceFn, CombineFn>;

    static ::core::Value readProperty(const ::core::Value& object, const std::string& name);
    // The equality of dynamic values the conditions use: null only equals
    // null; numbers and booleans by value (true is 1); texts by content; a
    // text and a number or boolean never; a text and another object by the
    // object's text form; other objects by identity.
    static bool valuesEqual(const ::core::Value& a, const ::core::Value& b);

    static bool not_equals(const ::core::Value& object, const std::string& propertyName,
                           const ::core::Value& compareWith);
    static bool equals(const ::core::Value& object, const std::string& propertyName, const ::core::Value& compareWith);
    static bool greater_than(const ::core::Value& object, const std::string& propertyName,
                             const ::core::Value& compareWith);
    static bool greater_than_or_equal(const ::core::Value& object, const std::string& propertyName,
                                      const ::core::Value& compareWith);
    static bool less_than(const ::core::Value& object, const std::string& propertyName,
                          const ::core::Value& compareWith);
    static bool less_than_or_equal(const ::core::Value& object, const std::string& propertyName,
                                   const ::core::Value& compareWith);
    // The property is greater (less) than compareWith; both must be numbers.
    static bool gt(const ::core::Value& object, const std::string& propertyName, const ::core::Value& compareWith,
                   bool orEqual);
    static bool lt(const ::core::Value& object, const std::string& propertyName, const ::core::Value& compareWith,
                   bool orEqual);
    static bool distance_greater_than(const ::core::Value& object, const ::core::Value& comparee,
                                      const ::core::Value& threshold);
    static bool distance_less_than(const ::core::Value& object, const ::core::Value& comparee,
                                   const ::core::Value& threshold);
    // The straight-line distance between the objects' (middleX, middleY).
    static double dist_between(const ::core::Value& object, const ::core::Value& comparee);
    [[noreturn]] static void chuck(const std::string& message);
    static bool within(const ::core::Value& object, const std::string& propertyName, const ::core::Value& list);
    static bool without(const ::core::Value& object, const std::string& propertyName, const ::core::Value& list);
    // "and" and "or" (the names are reserved words here).
    static bool and_(const std::vector<bool>& answers);
    static bool or_(const std::vector<bool>& answers);
    // Throws "Query condition type does not exist [<code>]" for an unknown code.
    static FilterFn queryConditionTypeToFn(const std::string& type);
};

}  // namespace kv::ol::vor::query::core
