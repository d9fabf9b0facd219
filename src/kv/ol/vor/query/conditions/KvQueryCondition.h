#pragma once
// A condition on one property: compares the object's property `propertyName`
// with `compareWith` by the filter function of its code ("eq", "neq", "gt",
// "gte", "lt", "lte", "within", "without"). The code is checked only when
// the condition is evaluated.

#include <string>

#include "core/Value.h"
#include "kv/ol/vor/query/ntrfaces/IKvQueryCondition.h"

namespace kv::ol::vor::query::conditions {

class KvQueryCondition : public ntrfaces::IKvQueryCondition {
public:
    KvQueryCondition(std::string type, std::string propertyName, ::core::Value compareWith)
        : type(std::move(type)), propertyName(std::move(propertyName)), compareWith(std::move(compareWith)) {}

    bool evaluate(const ::core::Value& object) const override;

    const std::string type;
    const std::string propertyName;
    const ::core::Value compareWith;
};

}  // namespace kv::ol::vor::query::conditions
