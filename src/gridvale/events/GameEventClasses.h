#pragma once
// The game's six event classes, registered with the facade at start-up in
// their fixed order: DisplayUpdateEvt, EntityEvt, FleetingObjEvt,
// GameFlowEvt, UICmdEvt, KvDisplayObjEvent.

#include <vector>

#include "kv/ol/vor/core/KvEvtClass.h"

namespace gridvale::events {

class GameEventClasses {
public:
    static const std::vector<const kv::ol::vor::core::KvEvtClass*>& all();
    static void registerAll();
};

}  // namespace gridvale::events
