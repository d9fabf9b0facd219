#pragma once
// Requests to the sorted board layers: re-sort, or bring one entity to the top.
//
// Every payload is an argument list built fresh for each dispatch, or nothing.

#include <string>

#include "kv/ol/vor/core/KvEvt.h"
#include "kv/ol/vor/core/KvEvtClass.h"

namespace gridvale::events {

class DisplayUpdateEvt : public kv::ol::vor::core::KvEvt {
public:
    static constexpr bool hardCodedEvtIds = true;
    // Re-sort the low-ground layer by depth. Payload: none.
    static constexpr const char* REQ_ZSORT_LOWGRND = "DisplayUpdateEvt-rslg";
    // Re-sort the sky layer. Payload: none.
    static constexpr const char* REQ_ZSORT_SKY = "DisplayUpdateEvt-rssky";
    // Bring one entity's display to the top of the low-ground layer. Payload: one element: the speck.
    static constexpr const char* REQ_LOWGRND_FORCETOPMOST = "DisplayUpdateEvt-lgft";

    explicit DisplayUpdateEvt(std::string type, ::core::ListPtr data = nullptr) : KvEvt(std::move(type), std::move(data)) {}
    std::string toString() const override { return "DisplayUpdateEvt"; }

    // The class as the facade registers it: "gridvale.events.DisplayUpdateEvt".
    static const kv::ol::vor::core::KvEvtClass& cls();
};

}  // namespace gridvale::events
