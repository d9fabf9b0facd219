#pragma once
// A compound condition ("and", "or"). Every child is evaluated, in order,
// before the answers are combined.

#include <string>
#include <vector>

#include "kv/ol/vor/query/ntrfaces/IKvQueryCondition.h"

namespace kv::ol::vor::query::conditions {

class KvQueryConditionMulti : public ntrfaces::IKvQueryCondition {
public:
    KvQueryConditionMulti(std::string type, std::vector<ntrfaces::KvQueryConditionPtr> childConditions)
        : type(std::move(type)), childConditions(std::move(childConditions)) {}

    bool evaluate(const ::core::Value& object) const override;

    const std::string type;
    const std::vector<ntrfaces::KvQueryConditionPtr> childConditions;
};

}  // namespace kv::ol::vor::query::conditions
