/*
 * Draws the stage's map as a fixed background that touches pass through, starting with map 1. The
 * level flow swaps the texture by event, and two further events show or hide it with the other
 * display members.
 */
#include "gridvale/display/core/StageMapDisplay.h"

#include "Oper.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/util/kvas/ClassForKvaE.h"

namespace gridvale::display::core {

using ::core::Callback;
using util::kvas::ClassForKvaE;

StageMapDisplay::StageMapDisplay() : platform::Image(ClassForKvaE::kvaE("maps/1")) {
    setScaleY(2);
    setScaleX(2);
    setX(-32);
    setY(-68);
    setTouchable(false);
    Oper::evtAlways(this, events::GameFlowEvt::LEVEL_SETSTAGEMAP, Callback::method(this, &StageMapDisplay::setter));
    setBlendMode("none");
    Oper::evtAlways(this, events::UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW,
                    Callback::method(this, &StageMapDisplay::setVisibilityEventTrue), ::core::makeList({true}));
    Oper::evtAlways(this, events::UICmdEvt::GAMEDISPLAY_MEMBERS_HIDE,
                    Callback::method(this, &StageMapDisplay::setVisibilityEventFalse), ::core::makeList({false}));
}

// Takes the stage from the live state, not from the event, so current_stage has to be set before
// the event is sent.
void StageMapDisplay::setter() {
    setTexture(ClassForKvaE::kvaE("maps/" + std::to_string(data::LiveData::current_stage)));
}

// Shows the map only for a list whose first item is the boolean true; a null event, an empty list
// or another type hides it.
void StageMapDisplay::setVisibilityEvent(platform::Event* event) {
    const ::core::ListPtr list = event && event->data().isList() ? event->data().asList() : nullptr;
    if (list && !list->empty()) setVisible(list->front().isBool() && list->front().asBool());
    else setVisible(false);
}

}  // namespace gridvale::display::core
