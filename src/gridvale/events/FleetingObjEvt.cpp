/*
 * Supplies the single class record of FleetingObjEvt, joining its name and factory to a list in
 * which each created type is followed by its destroying counterpart.
 */
#include "gridvale/events/FleetingObjEvt.h"

namespace gridvale::events {

const kv::ol::vor::core::KvEvtClass& FleetingObjEvt::cls() {
    // Initialised once, even with concurrent first callers, and alive until program exit, so the
    // returned reference can be kept.
    static const kv::ol::vor::core::KvEvtClass info{
        "gridvale.events.FleetingObjEvt",
        hardCodedEvtIds,
        kv::ol::vor::core::KvEvtClass::factoryOf<FleetingObjEvt>(),
        {
            KV_EVT_TYPE(OVRUNITOBJ_CREATED),
            KV_EVT_TYPE(OVRUNITOBJ_DESTROYING),
            KV_EVT_TYPE(OVRGAMEOBJ_CREATED),
            KV_EVT_TYPE(OVRGAMEOBJ_DESTROYING),
            KV_EVT_TYPE(DEBUG_DISPOBJ_CREATED),
            KV_EVT_TYPE(DEBUG_DISPOBJ_DESTROYING),
            KV_EVT_TYPE(OVRCOVER_ENTITY_CREATED),
            KV_EVT_TYPE(OVRCOVER_ENTITY_DESTROYING),
            KV_EVT_TYPE(OVRALLGAME_ENTITY_CREATED),
            KV_EVT_TYPE(OVRALLGAME_ENTITY_DESTROYING),
            KV_EVT_TYPE(OVREVERYTHING_ENTITY_CREATED),
            KV_EVT_TYPE(OVREVERYTHING_ENTITY_DESTROYING),
        },
        {},
    };
    return info;
}

}  // namespace gridvale::events
