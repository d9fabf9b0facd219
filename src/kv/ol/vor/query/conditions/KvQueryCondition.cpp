#include "kv/ol/vor/query/conditions/KvQueryCondition.h"

#include <stdexcept>

#include "kv/ol/vor/query/core/KvQuFilter.h"

namespace kv::ol::vor::query::conditions {

bool KvQueryCondition::evaluate(const ::core::Value& object) const {
    const auto fn = core::KvQuFilter::queryConditionTypeToFn(type);
    const auto* test = std::get_if<core::KvQuFilter::PropertyFn>(&fn);
    if (!test) throw std::runtime_error("Query condition type [" + type + "] does not test a property");
    return (*test)(object, propertyName, compareWith);
}

}  // namespace kv::ol::vor::query::conditions
