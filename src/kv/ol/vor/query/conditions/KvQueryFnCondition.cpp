#include "kv/ol/vor/query/conditions/KvQueryFnCondition.h"

#include <stdexcept>

#include "kv/ol/vor/query/core/KvQuFilter.h"

namespace kv::ol::vor::query::conditions {

bool KvQueryFnCondition::evaluate(const ::core::Value& object) const {
    const auto fn = core::KvQuFilter::queryConditionTypeToFn(type);
    const auto* test = std::get_if<core::KvQuFilter::DistanceFn>(&fn);
    if (!test) throw std::runtime_error("Query condition type [" + type + "] does not test a distance");
    return (*test)(object, comparee, compareWith);
}

}  // namespace kv::ol::vor::query::conditions
