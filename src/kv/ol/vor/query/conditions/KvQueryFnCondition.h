#pragma once
// A distance condition ("distlt", "distgt"): compares the distance between
// the object and `comparee` with the threshold `compareWith` (null is 0).

#include <string>

#include "core/Value.h"
#include "kv/ol/vor/query/ntrfaces/IKvQueryCondition.h"

namespace kv::ol::vor::query::conditions {

class KvQueryFnCondition : public ntrfaces::IKvQueryCondition {
public:
    KvQueryFnCondition(std::string type, ::core::Value comparee, ::core::Value compareWith)
        : type(std::move(type)), comparee(std::move(comparee)), compareWith(std::move(compareWith)) {}

    bool evaluate(const ::core::Value& object) const override;

    const std::string type;
    const ::core::Value comparee;
    const ::core::Value compareWith;
};

}  // namespace kv::ol::vor::query::conditions
