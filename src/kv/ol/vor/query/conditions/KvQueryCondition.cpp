/*
 * Tells whether one property of an object passes a comparison. Both entry points get the operation
 * from op, which throws for an unusable code before the property is read, and then hand the
 * property and compareWith to the filter.
 */
#include "kv/ol/vor/query/conditions/KvQueryCondition.h"

#include <stdexcept>

namespace kv::ol::vor::query::conditions {

using core::KvQuFilter;

// The code is looked up from the member this->type, declared ahead of op_ and so already set; the
// parameter of that name has been moved from.
KvQueryCondition::KvQueryCondition(std::string type, std::string propertyName, ::core::Value compareWith)
    : type(std::move(type)),
      propertyName(std::move(propertyName)),
      compareWith(std::move(compareWith)),
      op_(KvQuFilter::opOf(this->type)) {}

KvQuFilter::Op KvQueryCondition::op() const {
    const KvQuFilter::Op o = KvQuFilter::knownOp(op_, type);
    if (!KvQuFilter::testsProperty(o))
        throw std::runtime_error("Query condition type [" + type + "] does not test a property");
    return o;
}

bool KvQueryCondition::evaluate(const ::core::Value& object) const {
    const KvQuFilter::Op o = op();
    return KvQuFilter::testProperty(o, KvQuFilter::readProperty(object, propertyName), compareWith);
}

bool KvQueryCondition::accepts(const ::core::Object& object) const {
    const KvQuFilter::Op o = op();
    return KvQuFilter::testProperty(o, KvQuFilter::readProperty(object, propertyName), compareWith);
}

}  // namespace kv::ol::vor::query::conditions
