#pragma once
// A query condition: decides whether a query keeps an object.

#include <memory>

#include "core/Value.h"

namespace kv::ol::vor::query::ntrfaces {

class IKvQueryCondition {
public:
    virtual ~IKvQueryCondition() = default;
    virtual bool evaluate(const ::core::Value& object) const = 0;
};

using KvQueryConditionPtr = std::shared_ptr<const IKvQueryCondition>;

}  // namespace kv::ol::vor::query::ntrfaces
