#pragma once
// The information overlay of a protectee: opened by
// `EntityEvt::PROTECTEEINFO_VIEW_SHOW` [protectee] (anything but a protectee is ignored),
// it fades the cover in, lifts the protectee above it and slides in the frame's
// boxes with its pages and the scare button. The board moves not at all (its protectee stays where it stands).
// `COVER_OVRGAME_HIDE` closes it once (a second one while closing does
// nothing); `COVER_OVRGAME_HIDDEN` lowers the protectee and drops both
// listeners, so a closed overlay hears neither until it opens again.

#include "core/Object.h"
#include "gridvale/uui/midgame/infooverlays/UIActEntInfoOverlay.h"

namespace gridvale::uui::midgame::infooverlays {

class UIProtecteeInfoOverlay : public UIActEntInfoOverlay {
public:
    UIProtecteeInfoOverlay();

    void showEvent(platform::Event* event);
    void show(entities::Protectee* protectee);
    void hide();
    void onHidden() override;
    void cleanUp();

    ::core::WeakRef<entities::Protectee> protectee;
};

}  // namespace gridvale::uui::midgame::infooverlays
