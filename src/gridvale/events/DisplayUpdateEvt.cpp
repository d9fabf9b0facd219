/*
 * Builds the class record of DisplayUpdateEvt, with its name, factory and request types, on the
 * first cls() call and returns that same object on later ones.
 */
#include "gridvale/events/DisplayUpdateEvt.h"

namespace gridvale::events {

const kv::ol::vor::core::KvEvtClass& DisplayUpdateEvt::cls() {
    static const kv::ol::vor::core::KvEvtClass info{
        "gridvale.events.DisplayUpdateEvt",
        hardCodedEvtIds,
        kv::ol::vor::core::KvEvtClass::factoryOf<DisplayUpdateEvt>(),
        {
            KV_EVT_TYPE(REQ_ZSORT_LOWGRND),
            KV_EVT_TYPE(REQ_ZSORT_SKY),
            KV_EVT_TYPE(REQ_LOWGRND_FORCETOPMOST),
        },
        {},
    };
    return info;
}

}  // namespace gridvale::events
