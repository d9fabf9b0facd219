#pragma once
// The filter functions behind the condition codes. A condition turns its
// code into its operation once, when it is made (an unknown code is reported
// when the condition is evaluated).
//
// Properties are read by name as the object's class offers them, stored or
// computed (core::Object::getProperty; a record's field); a name the object
// does not have reads as null.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/Object.h"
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

    // The operations of the codes "eq", "neq", "gt", "gte", "lt", "lte",
    // "within", "without", "distgt", "distlt", "and", "or".
    enum class Op { Eq, Neq, Gt, Gte, Lt, Lte, Within, Without, DistGt, DistLt, And, Or };
    // Nothing for an unknown code.
    static std::optional<Op> opOf(std::string_view code);
    // The operation of a code looked up before; throws "Query condition type
    // does not exist [<code>]" when there was none.
    static Op knownOp(const std::optional<Op>& op, const std::string& code);
    // The operations that test one property (eq to without).
    static bool testsProperty(Op op) { return op <= Op::Without; }
    // A property test on the value the property has (a property operation).
    static bool testProperty(Op op, const ::core::Value& property, const ::core::Value& compareWith);

    static ::core::Value readProperty(const ::core::Value& object, const std::string& name);
    static ::core::Value readProperty(const ::core::Object& object, std::string_view name);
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
