/*
 * Answers single query tests on dynamic values and maps condition codes to the functions that do
 * so. The named property tests read the property first and then go through testProperty, so a
 * caller that already holds the value gets the same answer by calling testProperty directly.
 * Distance tests measure with dist_between, which throws when a position is missing, while the
 * ordering tests answer false for values they cannot compare. The functions share no mutable
 * state, so they need no order of calls.
 */
#include "kv/ol/vor/query/core/KvQuFilter.h"

#include <stdexcept>
#include <utility>

#include "core/Object.h"
#include "kv/ol/vor/query/math/KvQuMath.h"

namespace kv::ol::vor::query::core {

using ::core::Value;

// An object is tried first, then a record. Any other value, such as a number, a text or null, has
// no properties and reads as null instead of failing.
Value KvQuFilter::readProperty(const Value& object, const std::string& name) {
    if (const ::core::Object* o = object.asObject()) return readProperty(*o, name);
    if (const auto& record = object.asRecord()) return record->get(name);
    return Value();
}

Value KvQuFilter::readProperty(const ::core::Object& object, std::string_view name) {
    return object.getProperty(name).value_or(Value());
}

// The order of the checks matters: null is settled first, so the later lines see only real values,
// and the mixed text and number case is refused before the text-form comparison could match it.
// For example, true and 1 both become 1.0 and are equal, but the text "1" and the number 1 are
// not.
bool KvQuFilter::valuesEqual(const Value& a, const Value& b) {
    const bool aNull = a.isNull(), bNull = b.isNull();
    if (aNull || bNull) return aNull && bNull;
    const bool aNum = a.isNumber() || a.isBool(), bNum = b.isNumber() || b.isBool();
    if (aNum && bNum) return a.asFloat() == b.asFloat();
    if (a.isText() && b.isText()) return a.asText() == b.asText();
    if ((a.isText() && bNum) || (aNum && b.isText())) return false;
    if (a.isText() || b.isText()) return a.toString() == b.toString();
    return a == b;
}

bool KvQuFilter::equals(const Value& object, const std::string& propertyName, const Value& compareWith) {
    return testProperty(Op::Eq, readProperty(object, propertyName), compareWith);
}

bool KvQuFilter::not_equals(const Value& object, const std::string& propertyName, const Value& compareWith) {
    return testProperty(Op::Neq, readProperty(object, propertyName), compareWith);
}

namespace {
// -1, 0 or 1 when both are numbers; nothing otherwise.
int compareNumbers(const Value& a, const Value& b, bool& comparable) {
    // Booleans do not count as numbers here, unlike in valuesEqual: true equals 1, yet "gte"
    // between them is false.
    comparable = a.isNumber() && b.isNumber();
    if (!comparable) return 0;
    // Two integers are compared as integers; as soon as one side is not an integer, both are
    // compared as floating-point values.
    if (a.isInt() && b.isInt()) return a.asInt() < b.asInt() ? -1 : (a.asInt() > b.asInt() ? 1 : 0);
    const double x = a.asFloat(), y = b.asFloat();
    if (x < y) return -1;
    if (x > y) return 1;
    if (x == y) return 0;
    // Reached only when all three comparisons failed, which happens when a side is NaN. Clearing
    // the flag keeps the returned 0 from being taken for equality.
    comparable = false;  // NaN
    return 0;
}
}  // namespace

bool KvQuFilter::gt(const Value& object, const std::string& propertyName, const Value& compareWith, bool orEqual) {
    return testProperty(orEqual ? Op::Gte : Op::Gt, readProperty(object, propertyName), compareWith);
}

bool KvQuFilter::lt(const Value& object, const std::string& propertyName, const Value& compareWith, bool orEqual) {
    return testProperty(orEqual ? Op::Lte : Op::Lt, readProperty(object, propertyName), compareWith);
}

bool KvQuFilter::greater_than(const Value& o, const std::string& p, const Value& c) { return gt(o, p, c, false); }
bool KvQuFilter::greater_than_or_equal(const Value& o, const std::string& p, const Value& c) { return gt(o, p, c, true); }
bool KvQuFilter::less_than(const Value& o, const std::string& p, const Value& c) { return lt(o, p, c, false); }
bool KvQuFilter::less_than_or_equal(const Value& o, const std::string& p, const Value& c) { return lt(o, p, c, true); }

// Each object is checked before its position is read, so the message names the side that failed. A
// property that is present but null counts as missing. For positions (0, 0) and (3, 4) the result
// is 5.
double KvQuFilter::dist_between(const Value& object, const Value& comparee) {
    if (object.isNull()) chuck("dist_between FN - \"obj\" is null");
    const Value ox = readProperty(object, "middleX"), oy = readProperty(object, "middleY");
    if (ox.isNull() || oy.isNull()) chuck("dist_between FN - \"obj\" doesnt have middleX or middleY");
    if (comparee.isNull()) chuck("dist_between FN - \"comparee\" is null");
    const Value cx = readProperty(comparee, "middleX"), cy = readProperty(comparee, "middleY");
    if (cx.isNull() || cy.isNull()) chuck("dist_between FN - \"comparee\" doesnt have middleX or middleY");
    return math::KvQuMath::distEuclidian(ox.asFloat(), oy.asFloat(), cx.asFloat(), cy.asFloat());
}

// The comparison is strict, here and in distance_less_than: at a distance of 5 with a threshold of
// 5 both answer false.
bool KvQuFilter::distance_greater_than(const Value& object, const Value& comparee, const Value& threshold) {
    return dist_between(object, comparee) > threshold.asFloat();
}

bool KvQuFilter::distance_less_than(const Value& object, const Value& comparee, const Value& threshold) {
    return dist_between(object, comparee) < threshold.asFloat();
}

void KvQuFilter::chuck(const std::string& message) {
    throw std::runtime_error("\n\nKvQuFilter Error\n\n" + message + "\n\n");
}

namespace {
// A linear search using valuesEqual, so a null property is found only if the list holds a null. A
// value that is not a list holds nothing, which makes "within" false and "without" true.
bool listHolds(const Value& property, const Value& list) {
    const auto& items = list.asList();
    if (!items) return false;
    for (const Value& item : *items)
        if (KvQuFilter::valuesEqual(property, item)) return true;
    return false;
}
}  // namespace

bool KvQuFilter::testProperty(Op op, const Value& property, const Value& compareWith) {
    switch (op) {
        case Op::Eq: return valuesEqual(property, compareWith);
        case Op::Neq: return !valuesEqual(property, compareWith);
        case Op::Gt:
        case Op::Gte:
        case Op::Lt:
        // Values that cannot be ordered fail all four tests, so "lte" is not the negation of "gt":
        // a null property compared with 5 answers false to both. For 5 against 5, c is 0, which
        // passes only the two tests that include equality.
        case Op::Lte: {
            bool comparable = false;
            const int c = compareNumbers(property, compareWith, comparable);
            if (!comparable) return false;
            return op == Op::Gt ? c > 0 : op == Op::Gte ? c >= 0 : op == Op::Lt ? c < 0 : c <= 0;
        }
        case Op::Within: return listHolds(property, compareWith);
        case Op::Without: return !listHolds(property, compareWith);
        // The distance and combining operations take other arguments and have no meaning for a
        // single property, so passing one is a programming error and not a false answer.
        default: throw std::logic_error("not a property test");
    }
}

bool KvQuFilter::within(const Value& object, const std::string& propertyName, const Value& list) {
    return testProperty(Op::Within, readProperty(object, propertyName), list);
}

bool KvQuFilter::without(const Value& object, const std::string& propertyName, const Value& list) {
    return testProperty(Op::Without, readProperty(object, propertyName), list);
}

// Stops at the first false answer; with no answers at all it is true, whereas or_ is then false.
bool KvQuFilter::and_(const std::vector<bool>& answers) {
    for (bool a : answers)
        if (!a) return false;
    return true;
}

bool KvQuFilter::or_(const std::vector<bool>& answers) {
    for (bool a : answers)
        if (a) return true;
    return false;
}

// The match is exact and case-sensitive: "GT" gives nothing. A new operation needs an entry here
// as well as a case in queryConditionTypeToFn.
std::optional<KvQuFilter::Op> KvQuFilter::opOf(std::string_view code) {
    static constexpr std::pair<std::string_view, Op> codes[] = {
        {"eq", Op::Eq},         {"neq", Op::Neq},       {"gt", Op::Gt},         {"gte", Op::Gte},
        {"lt", Op::Lt},         {"lte", Op::Lte},       {"distgt", Op::DistGt}, {"distlt", Op::DistLt},
        {"and", Op::And},       {"or", Op::Or},         {"without", Op::Without}, {"within", Op::Within}};
    for (const auto& [name, op] : codes)
        if (name == code) return op;
    return std::nullopt;
}

KvQuFilter::Op KvQuFilter::knownOp(const std::optional<Op>& op, const std::string& code) {
    if (!op) throw std::runtime_error("Query condition type does not exist [" + code + "]");
    return *op;
}

// The result holds one of three function signatures, and the operation decides which: property
// tests, distance tests or combiners. A caller must check which alternative it holds before
// calling it.
KvQuFilter::FilterFn KvQuFilter::queryConditionTypeToFn(const std::string& type) {
    switch (knownOp(opOf(type), type)) {
        case Op::Eq: return &equals;
        case Op::Neq: return &not_equals;
        case Op::Gt: return &greater_than;
        case Op::Gte: return &greater_than_or_equal;
        case Op::Lt: return &less_than;
        case Op::Lte: return &less_than_or_equal;
        case Op::DistGt: return &distance_greater_than;
        case Op::DistLt: return &distance_less_than;
        case Op::And: return &and_;
        case Op::Or: return &or_;
        case Op::Without: return &without;
        case Op::Within: return &within;
    }
    // Each enumerator returns above, so this is reached only by a value outside the enumeration.
    throw std::logic_error("unhandled condition operation");
}

}  // namespace kv::ol::vor::query::core
