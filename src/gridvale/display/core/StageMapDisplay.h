#pragma once
// The board's background: the stage's opaque map picture "e/maps/<stage>"
// (192 x 296) at scale 2 from (-32, -68) of the board container, drawn
// without blending and never touched. It shows "e/maps/1" from its making
// until the level set-up sends "GameFlowEvt-3", which sets the map of
// `LiveData.current_stage` (fetched again, so an atlas loaded since is
// used); it follows the game display members' show and hide events. It
// lives for the run and never removes its listeners.

#include "platform/events/Event.h"
#include "platform/scene/Image.h"

namespace gridvale::display::core {

class StageMapDisplay : public platform::Image {
public:
    StageMapDisplay();

    void setter();
    void setVisibility(bool value) { setVisible(value); }
    // Member 0 of the payload read as a bool (absent or not a bool: false);
    // no payload hides the map.
    void setVisibilityEvent(platform::Event* event);
    void setVisibilityEventTrue(platform::Event*) { setVisible(true); }
    void setVisibilityEventFalse(platform::Event*) { setVisible(false); }
};

}  // namespace gridvale::display::core
