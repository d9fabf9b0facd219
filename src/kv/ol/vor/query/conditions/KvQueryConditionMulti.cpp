/*
 * Combines the answers of child conditions into one. evaluate and accepts differ only in the
 * question they put to a child; both pass it to combine, which walks the children and then picks
 * the result by the stored code.
 */
#include "kv/ol/vor/query/conditions/KvQueryConditionMulti.h"

#include <stdexcept>

namespace kv::ol::vor::query::conditions {

using core::KvQuFilter;

KvQueryConditionMulti::KvQueryConditionMulti(std::string type,
                                             std::vector<ntrfaces::KvQueryConditionPtr> childConditions)
    : type(std::move(type)), childConditions(std::move(childConditions)), op_(KvQuFilter::opOf(this->type)) {}

template <class Ask>
bool KvQueryConditionMulti::combine(const Ask& ask) const {
    // These starting values settle the empty case: with no children, "and" gives true and "or"
    // gives false.
    bool all = true, any = false;
    for (const auto& child : childConditions) {
        if (!child) throw std::runtime_error("Query condition [" + type + "] has a null child");
        // Asked in a statement of its own, so the short-circuit of && and || below cannot skip a
        // child, and a child that throws does so even when the answer is already settled.
        const bool answer = ask(*child);
        all = all && answer;
        any = any || answer;
    }
    switch (KvQuFilter::knownOp(op_, type)) {
        case KvQuFilter::Op::And: return all;
        case KvQuFilter::Op::Or: return any;
        default: throw std::runtime_error("Query condition type [" + type + "] does not combine conditions");
    }
}

bool KvQueryConditionMulti::evaluate(const ::core::Value& object) const {
    return combine([&](const ntrfaces::IKvQueryCondition& child) { return child.evaluate(object); });
}

bool KvQueryConditionMulti::accepts(const ::core::Object& object) const {
    return combine([&](const ntrfaces::IKvQueryCondition& child) { return child.accepts(object); });
}

}  // namespace kv::ol::vor::query::conditions
