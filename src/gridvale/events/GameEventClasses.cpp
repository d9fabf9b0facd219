/*
 * Hands the six event class descriptions to Oper one by one, taking them from a table that is
 * built on first use.
 */
#include "gridvale/events/GameEventClasses.h"

#include "Oper.h"
#include "gridvale/events/DisplayUpdateEvt.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "kv/ol/vor/kelvar/events/KvDisplayObjEvent.h"

namespace gridvale::events {

// Holds pointers, not copies, so each description must outlive the table.
const std::vector<const kv::ol::vor::core::KvEvtClass*>& GameEventClasses::all() {
    static const std::vector<const kv::ol::vor::core::KvEvtClass*> classes{
        &DisplayUpdateEvt::cls(), &EntityEvt::cls(), &FleetingObjEvt::cls(),
        &GameFlowEvt::cls(),      &UICmdEvt::cls(),  &kv::ol::vor::kelvar::events::KvDisplayObjEvent::cls(),
    };
    return classes;
}

// Each call walks the whole table again in its order.
void GameEventClasses::registerAll() {
    for (const auto* cls : all()) Oper::registerEvtCls(*cls);
}

}  // namespace gridvale::events
