#pragma once
// A distance condition ("distlt", "distgt"): compares the distance between
// the object and `comparee` with the threshold `compareWith` (null is 0).
// The code is looked up once, when the condition is made; an unknown code,
// or one that tests no distance, is reported (thrown) when it is evaluated.

#include <optional>
#include <string>

#include "core/Value.h"
#include "kv/ol/vor/query/core/KvQuFilter.h"
#include "kv/ol/vor/query/ntrfaces/IKvQueryCondition.h"

namespace kv::ol::vor::query::conditions {

class KvQueryFnCondition : public ntrfaces::IKvQueryCondition {
public:
    KvQueryFnCondition(std::string type, ::core::Value comparee, ::core::Value compareWith);

    bool evaluate(const ::core::Value& object) const override;

    const std::string type;
    const ::core::Value comparee;
    const ::core::Value compareWith;

private:
    std::optional<core::KvQuFilter::Op> op_;
};

}  // namespace kv::ol::vor::query::conditions
