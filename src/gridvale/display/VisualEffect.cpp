/*
 * Gives an effect a life timed by its frame rate. The spawn function owns the order: build,
 * announce, then schedule Destroy, which announces the end before the container is torn down.
 */
#include "gridvale/display/VisualEffect.h"

#include <algorithm>

#include "Oper.h"
#include "gridvale/data/VisualEffectTypes.h"
#include "gridvale/events/FleetingObjEvt.h"

namespace gridvale::display {

std::shared_ptr<VisualEffect> VisualEffect::spawn(int kind, double x, double y, int fps, int tint) {
    auto effect = std::make_shared<VisualEffect>(kind, x, y, fps, tint);
    Oper::dis(events::FleetingObjEvt::OVRGAMEOBJ_CREATED, ::core::makeList({::core::Value(effect), ::core::Value("")}));
    VisualEffect* self = effect.get();
    // At 12 fps this is 83 ms; a rate of 0 or less counts as 1, which avoids dividing by zero and
    // gives 1000 ms.
    Oper::evtOnceTimed(self, ::core::Callback::method(self, &VisualEffect::Destroy), 1000 / std::max(fps, 1));
    return effect;
}

VisualEffect::VisualEffect(int kind, double x, double y, int fps, int tint)
    : KvDisplayObjContainer(x, y), kind_(kind), fps_(fps), tint_(tint),
      animId_("effects/" + data::VisualEffectTypes::VisualEffectTypesShim().grabText(kind, "abbr")) {
    setTouchable(false);
}

void VisualEffect::Destroy() {
    if (destroying()) return;
    // Holds the effect alive in case a listener drops the last other reference during the event.
    auto keep = weak_from_this().lock();
    if (!announcedEnd_) {
        // Set before dispatching, so a nested Destroy does not announce the end again.
        announcedEnd_ = true;
        Oper::dis(events::FleetingObjEvt::OVRGAMEOBJ_DESTROYING, ::core::makeList({::core::Value(this), ::core::Value("")}));
    }
    KvDisplayObjContainer::Destroy();
}

}  // namespace gridvale::display
