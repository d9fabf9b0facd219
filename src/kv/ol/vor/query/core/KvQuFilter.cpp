#include "kv/ol/vor/query/core/KvQuFilter.h"

#include <stdexcept>

#include "core/Object.h"
#include "kv/ol/vor/query/math/KvQuMath.h"

namespace kv::ol::vor::query::core {

using ::core::Value;

Value KvQuFilter::readProperty(const Value& object, const std::string& name) {
    if (const ::core::Object* o = object.asObject()) return o->getProperty(name).value_or(Value());
    if (const auto& record = object.asRecord()) return record->get(name);
    return Value();
}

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
    return valuesEqual(readProperty(object, propertyName), compareWith);
}

bool KvQuFilter::not_equals(const Value& object, const std::string& propertyName, const Value& compareWith) {
    return !equals(object, propertyName, compareWith);
}

namespace {
// -1, 0 or 1 when both are numbers; nothing otherwise.
int compareNumbers(const Value& a, const Value& b, bool& comparable) {
    comparable = a.isNumber() && b.isNumber();
    if (!comparable) return 0;
    if (a.isInt() && b.isInt()) return a.asInt() < b.asInt() ? -1 : (a.asInt() > b.asInt() ? 1 : 0);
    const double x = a.asFloat(), y = b.asFloat();
    if (x < y) return -1;
    if (x > y) return 1;
    if (x == y) return 0;
    comparable = false;  // NaN
    return 0;
}
}  // namespace

bool KvQuFilter::gt(const Value& object, const std::string& propertyName, const Value& compareWith, bool orEqual) {
    bool comparable = false;
    const int c = compareNumbers(readProperty(object, propertyName), compareWith, comparable);
    return comparable && (c > 0 || (orEqual && c == 0));
}

bool KvQuFilter::lt(const Value& object, const std::string& propertyName, const Value& compareWith, bool orEqual) {
    bool comparable = false;
    const int c = compareNumbers(readProperty(object, propertyName), compareWith, comparable);
    return comparable && (c < 0 || (orEqual && c == 0));
}

bool KvQuFilter::greater_than(const Value& o, const std::string& p, const Value& c) { return gt(o, p, c, false); }
bool KvQuFilter::greater_than_or_equal(const Value& o, const std::string& p, const Value& c) { return gt(o, p, c, true); }
bool KvQuFilter::less_than(const Value& o, const std::string& p, const Value& c) { return lt(o, p, c, false); }
bool KvQuFilter::less_than_or_equal(const Value& o, const std::string& p, const Value& c) { return lt(o, p, c, true); }

double KvQuFilter::dist_between(const Value& object, const Value& comparee) {
    if (object.isNull()) chuck("dist_between FN - \"obj\" is null");
    const Value ox = readProperty(object, "middleX"), oy = readProperty(object, "middleY");
    if (ox.isNull() || oy.isNull()) chuck("dist_between FN - \"obj\" doesnt have middleX or middleY");
    if (comparee.isNull()) chuck("dist_between FN - \"comparee\" is null");
    const Value cx = readProperty(comparee, "middleX"), cy = readProperty(comparee, "middleY");
    if (cx.isNull() || cy.isNull()) chuck("dist_between FN - \"comparee\" doesnt have middleX or middleY");
    return math::KvQuMath::distEuclidian(ox.asFloat(), oy.asFloat(), cx.asFloat(), cy.asFloat());
}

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
bool listHolds(const Value& object, const std::string& propertyName, const Value& list) {
    const auto& items = list.asList();
    if (!items) return false;
    for (std::size_t i = 0; i < items->size(); ++i)
        if (KvQuFilter::valuesEqual(KvQuFilter::readProperty(object, propertyName), (*items)[i])) return true;
    return false;
}
}  // namespace

bool KvQuFilter::within(const Value& object, const std::string& propertyName, const Value& list) {
    return listHolds(object, propertyName, list);
}

bool KvQuFilter::without(const Value& object, const std::string& propertyName, const Value& list) {
    return !listHolds(object, propertyName, list);
}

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

KvQuFilter::FilterFn KvQuFilter::queryConditionTypeToFn(const std::string& type) {
    if (type == "eq") return &equals;
    if (type == "neq") return &not_equals;
    if (type == "gt") return &greater_than;
    if (type == "gte") return &greater_than_or_equal;
    if (type == "lt") return &less_than;
    if (type == "lte") return &less_than_or_equal;
    if (type == "distgt") return &distance_greater_than;
    if (type == "distlt") return &distance_less_than;
    if (type == "and") return &and_;
    if (type == "or") return &or_;
    if (type == "without") return &without;
    if (type == "within") return &within;
    throw std::runtime_error("Query condition type does not exist [" + type + "]");
}

}  // namespace kv::ol::vor::query::core
