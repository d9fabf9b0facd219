#pragma once
// The bar at the foot of the board that offers free repeat scares after a
// paid scare in a shadow level: `SCAREAGAIN_INVOKE` re-skins its two
// buttons ("scareagain" and "midino") and slides it up to y 426 in 200 ms;
// `SCAREAGAIN_DISMISS` slides it down to 486 in 200 ms and hides it there.
// The buttons act only while the bar is exactly in place. The scare button
// asks for a free scare of LiveData::last_scared_vip (`REQ_FREE_VIPSCARE`)
// and counts it; the second one also dismisses the bar. A protectee that
// has left the board or was killed gets no request (the tap still counts).
// The back button dismisses. `LEVEL_CLEARPREVIOUS` hides it where it is.

#include <memory>

#include "platform/scene/DisplayObjectContainer.h"

namespace platform {
class Event;
}
namespace gridvale::uui::btns {
class BtnUIRendered;
}

namespace gridvale::uui::midgame {

class UIScareAgainDisplay : public platform::DisplayObjectContainer {
public:
    UIScareAgainDisplay();
    ~UIScareAgainDisplay() override;

    int hide_y = 486;
    int home_y = 426;
    std::shared_ptr<btns::BtnUIRendered> btnScare;
    std::shared_ptr<btns::BtnUIRendered> btnBack;

    void onScare();
    void onReturn();
    void refreshAndMakeVisible();
    void onScareAgainInvoke(platform::Event* event);
    void onScareAgainDismiss(platform::Event* event);
    void onDismissed();
};

}  // namespace gridvale::uui::midgame
