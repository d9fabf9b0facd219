#include "gridvale/events/DisplayUpdateEvt.h"

namespace gridvale::events {

const kv::ol::vor::core::KvEvtClass& DisplayUpdateEvt::cls() {
    static const kv::ol::vor::core::KvEvtClass info{
        "gridvale.events.DisplayUpdateEvt",
        hardCodedEvtIds,
        kv::ol::vor::core::KvEvtClass::factoryOf<DisplayUpdateEvt>(),
        {
            {"REQ_ZSORT_LOWGRND", REQ_ZSORT_LOWGRND},
            {"REQ_ZSORT_SKY", REQ_ZSORT_SKY},
            {"REQ_LOWGRND_FORCETOPMOST", REQ_LOWGRND_FORCETOPMOST},
        },
        {},
    };
    return info;
}

}  // namespace gridvale::events
