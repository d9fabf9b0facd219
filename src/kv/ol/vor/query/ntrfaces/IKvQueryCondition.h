#pragma once
// A query condition: decides whether a query keeps an object. `evaluate`
// takes any value a condition can read (an object, a record); `accepts` is
// the same answer for an object of a collection, which the query walks hand
// over as they are.

#include <memory>

#include "core/Object.h"
#include "core/Value.h"

namespace kv::ol::vor::query::ntrfaces {

class IKvQueryCondition {
public:
    virtual ~IKvQueryCondition() = default;
    virtual bool evaluate(const ::core::Value& object) const = 0;
    virtual bool accepts(const ::core::Object& object) const { return evaluate(::core::Value(&object)); }
};

using KvQueryConditionPtr = std::shared_ptr<const IKvQueryCondition>;

}  // namespace kv::ol::vor::query::ntrfaces
