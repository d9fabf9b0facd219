#pragma once
// A compound condition ("and", "or"). Every child is evaluated, in order,
// before the answers are combined. The code is looked up once, when the
// condition is made; an unknown code, or one that combines nothing, is
// reported (thrown) after the children were evaluated.

#include <optional>
#include <string>
#include <vector>

#include "kv/ol/vor/query/core/KvQuFilter.h"
#include "kv/ol/vor/query/ntrfaces/IKvQueryCondition.h"

namespace kv::ol::vor::query::conditions {

class KvQueryConditionMulti : public ntrfaces::IKvQueryCondition {
public:
    KvQueryConditionMulti(std::string type, std::vector<ntrfaces::KvQueryConditionPtr> childConditions);

    bool evaluate(const ::core::Value& object) const override;
    bool accepts(const ::core::Object& object) const override;

    const std::string type;
    const std::vector<ntrfaces::KvQueryConditionPtr> childConditions;

private:
    // Asks every child with `ask`, then combines the answers.
    template <class Ask>
    bool combine(const Ask& ask) const;

    std::optional<core::KvQuFilter::Op> op_;
};

}  // namespace kv::ol::vor::query::conditions
