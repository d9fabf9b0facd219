#pragma once
// A condition on one property: compares the object's property `propertyName`
// with `compareWith` by the filter function of its code ("eq", "neq", "gt",
// "gte", "lt", "lte", "within", "without"). The code is looked up once, when
// the condition is made; a code that is unknown or tests no property is
// reported (thrown) only when the condition is evaluated.

#include <optional>
#include <string>

#include "core/Value.h"
#include "kv/ol/vor/query/core/KvQuFilter.h"
#include "kv/ol/vor/query/ntrfaces/IKvQueryCondition.h"

namespace kv::ol::vor::query::conditions {

class KvQueryCondition : public ntrfaces::IKvQueryCondition {
public:
    KvQueryCondition(std::string type, std::string propertyName, ::core::Value compareWith);

    bool evaluate(const ::core::Value& object) const override;
    bool accepts(const ::core::Object& object) const override;

    const std::string type;
    const std::string propertyName;
    const ::core::Value compareWith;

private:
    // Throws unless the code tests a property.
    core::KvQuFilter::Op op() const;

    std::optional<core::KvQuFilter::Op> op_;
};

}  // namespace kv::ol::vor::query::conditions
