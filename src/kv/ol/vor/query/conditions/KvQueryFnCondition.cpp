/*
 * Applies one distance test to an object. The constructor resolves the code to an operation, and
 * evaluate picks the KvQuFilter test from it.
 */
#include "kv/ol/vor/query/conditions/KvQueryFnCondition.h"

#include <stdexcept>

namespace kv::ol::vor::query::conditions {

using core::KvQuFilter;

// op_ reads this->type because the parameter has already been moved from; this needs type declared
// before op_ in the class.
KvQueryFnCondition::KvQueryFnCondition(std::string type, ::core::Value comparee, ::core::Value compareWith)
    : type(std::move(type)),
      comparee(std::move(comparee)),
      compareWith(std::move(compareWith)),
      op_(KvQuFilter::opOf(this->type)) {}

bool KvQueryFnCondition::evaluate(const ::core::Value& object) const {
    switch (KvQuFilter::knownOp(op_, type)) {
        case KvQuFilter::Op::DistLt: return KvQuFilter::distance_less_than(object, comparee, compareWith);
        case KvQuFilter::Op::DistGt: return KvQuFilter::distance_greater_than(object, comparee, compareWith);
        default: throw std::runtime_error("Query condition type [" + type + "] does not test a distance");
    }
}

}  // namespace kv::ol::vor::query::conditions
