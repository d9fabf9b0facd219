#include "kv/ol/vor/query/conditions/KvQueryConditionMulti.h"

#include <stdexcept>

#include "kv/ol/vor/query/core/KvQuFilter.h"

namespace kv::ol::vor::query::conditions {

bool KvQueryConditionMulti::evaluate(const ::core::Value& object) const {
    std::vector<bool> answers;
    answers.reserve(childConditions.size());
    for (const auto& child : childConditions) {
        if (!child) throw std::runtime_error("Query condition [" + type + "] has a null child");
        answers.push_back(child->evaluate(object));
    }
    const auto fn = core::KvQuFilter::queryConditionTypeToFn(type);
    const auto* combine = std::get_if<core::KvQuFilter::CombineFn>(&fn);
    if (!combine) throw std::runtime_error("Query condition type [" + type + "] does not combine conditions");
    return (*combine)(answers);
}

}  // namespace kv::ol::vor::query::conditions
