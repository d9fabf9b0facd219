/*
 * Drives a looping sprite that is either hidden, paused and off the juggler, or visible, looping
 * and on it. Visibility serves as the state flag: show and hide compare against it so that each
 * change of state happens once. The texture listener lives from the constructor to Destroy,
 * whatever the state.
 */
#include "gridvale/display/indicative/IndicatorConfirm.h"

#include "Oper.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/util/kvas/ClassForKvmUI.h"
#include "platform/scene/Starling.h"

namespace gridvale::display::indicative {

IndicatorConfirm::Textures IndicatorConfirm::frames() {
    Textures t = util::kvas::ClassForKvmUI::kvmUI("indicator_confirm/");
    if (t.empty()) t.push_back(nullptr);  // no frames: draws nothing
    return t;
}

IndicatorConfirm::IndicatorConfirm() : KvAnimatedSprite(frames(), FPS, 0, 0, "ind_cnf", {}, false) {
    doPause();
    setPivotX(6);
    setPivotY(6);
    setVisible(false);
    setTouchable(false);
    Oper::evtAlways(this, events::UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW,
                    ::core::Callback::method(this, &IndicatorConfirm::refreshTextures));
}

void IndicatorConfirm::refreshTextures() { Resetter(frames(), FPS); }

void IndicatorConfirm::show(int x, int y) {
    // For x = 100 the sprite sits at 74, and its pivot puts the left edge at 68; the 64 wide frame
    // then ends at 132, with its centre at 100.
    setX(x - consts::VUNDERTHEHOOD::tilesize_h);
    setY(y - consts::VUNDERTHEHOOD::tilesize_h);
    // The position is already set here, so a marker on screen moves to the new tile without
    // restarting its loop or joining the juggler again.
    if (visible()) return;
    if (auto self = std::dynamic_pointer_cast<platform::Animatable>(shared_from_this()))
        platform::Starling::currentJuggler().add(self);
    doLoop();
    setVisible(true);
}

void IndicatorConfirm::hide() {
    if (!visible()) return;
    doPause();
    setVisible(false);
    removeFromJuggler();
}

void IndicatorConfirm::Destroy() {
    if (destroyed()) return;
    stop();
    removeFromJuggler();
    Oper::evtRmvAllFromClass(this);
    KvAnimatedSprite::Destroy();
}

}  // namespace gridvale::display::indicative
