/*
 * Passes type and payload to the platform event with bubbling off; a null list becomes an empty
 * value, and a payload that is no list reads as null.
 */
#include "kv/ol/vor/core/KvEvt.h"

namespace kv::ol::vor::core {

KvEvt::KvEvt(std::string type, ::core::ListPtr data)
    : platform::Event(std::move(type), false, data ? ::core::Value(std::move(data)) : ::core::Value()) {}

void KvEvt::remake(std::string type, ::core::ListPtr data) {
    platform::Event::remake(std::move(type), false, data ? ::core::Value(std::move(data)) : ::core::Value());
}

::core::ListPtr KvEvt::dataFrom(const ::core::Value& value) { return value.isList() ? value.asList() : nullptr; }

}  // namespace kv::ol::vor::core
