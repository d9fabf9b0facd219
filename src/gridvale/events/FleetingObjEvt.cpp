#include "gridvale/events/FleetingObjEvt.h"

namespace gridvale::events {

const kv::ol::vor::core::KvEvtClass& FleetingObjEvt::cls() {
    static const kv::ol::vor::core::KvEvtClass info{
        "gridvale.events.FleetingObjEvt",
        hardCodedEvtIds,
        kv::ol::vor::core::KvEvtClass::factoryOf<FleetingObjEvt>(),
        {
            {"OVRUNITOBJ_CREATED", OVRUNITOBJ_CREATED},
            {"OVRUNITOBJ_DESTROYING", OVRUNITOBJ_DESTROYING},
            {"OVRGAMEOBJ_CREATED", OVRGAMEOBJ_CREATED},
            {"OVRGAMEOBJ_DESTROYING", OVRGAMEOBJ_DESTROYING},
            {"DEBUG_DISPOBJ_CREATED", DEBUG_DISPOBJ_CREATED},
            {"DEBUG_DISPOBJ_DESTROYING", DEBUG_DISPOBJ_DESTROYING},
            {"OVRCOVER_ENTITY_CREATED", OVRCOVER_ENTITY_CREATED},
            {"OVRCOVER_ENTITY_DESTROYING", OVRCOVER_ENTITY_DESTROYING},
            {"OVRALLGAME_ENTITY_CREATED", OVRALLGAME_ENTITY_CREATED},
            {"OVRALLGAME_ENTITY_DESTROYING", OVRALLGAME_ENTITY_DESTROYING},
            {"OVREVERYTHING_ENTITY_CREATED", OVREVERYTHING_ENTITY_CREATED},
            {"OVREVERYTHING_ENTITY_DESTROYING", OVREVERYTHING_ENTITY_DESTROYING},
        },
        {},
    };
    return info;
}

}  // namespace gridvale::events
