#include "gridvale/uui/tutorial/TutPromptNext.h"

#include "GridVale.h"
#include "Oper.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/tutorial/TutFrames.h"
#include "platform/animation/Juggler.h"
#include "platform/events/Event.h"
#include "platform/scene/Starling.h"

namespace gridvale::uui::tutorial {

using ::core::Callback;
using data::LiveData;
using events::UICmdEvt;

TutPromptNext::TutPromptNext(int index)
    : KvAnimatedSprite(TutFrames::tutSet("anims/ttc/"), 6, GridVale::xOffset + 448, 0,
                       "lvintap" + std::to_string(index)),
      start_x(GridVale::xOffset + 448),
      end_x(-128 - 2 * GridVale::xOffset) {
    setTouchable(false);
}

Callback TutPromptNext::advCb() { return Callback::method(this, &TutPromptNext::advEvent); }

void TutPromptNext::show(int y, int delay) {
    setX(start_x);
    setY(y);
    setVisible(true);
    if (delay == 0)
        doShow();
    else
        Oper::evtArbTimed(this, Callback::method(this, &TutPromptNext::doShow), 1, delay);
}

void TutPromptNext::doShow() {
    toX(home_x, anim_in_ms, anim_in_trns);
    if (platform::Starling::current() && !platform::Starling::currentJuggler().contains(this))
        platform::Starling::currentJuggler().add(std::dynamic_pointer_cast<platform::Animatable>(sharedSelf()));
    doLoop();
    Oper::evtOnce(this, UICmdEvt::INPUT_TOUCH_BEGUN, Callback::method(this, &TutPromptNext::touchBegan));
    Oper::evtArbTimed(this, Callback::method(this, &TutPromptNext::shown), 1, 400);
}

void TutPromptNext::shown() { Oper::evtOnce(this, UICmdEvt::INPUT_TOUCH_ENDED, advCb()); }

void TutPromptNext::touchBegan() {
    beganNoted_ = true;
    beganWithPopUp_ = LiveData::dismisserpop_shown;
}

void TutPromptNext::advEvent(platform::Event* event) {
    const ::core::ListPtr& args = event ? event->data().asList() : nullptr;
    if (!args || args->empty() || (*args)[0].isNull()) return;
    adv((*args)[0]);
}

void TutPromptNext::adv(const ::core::Value&) {
    const bool popUp = beganNoted_ ? beganWithPopUp_ : LiveData::dismisserpop_shown;
    beganNoted_ = false;
    Oper::evtRemove(this, UICmdEvt::INPUT_TOUCH_ENDED, advCb());
    if (!LiveData::tutorial_mode) return;
    if (popUp)
        Oper::evtOnce(this, UICmdEvt::INPUT_TOUCH_ENDED, advCb());
    else
        Oper::dis(UICmdEvt::TUT_BTN_ADVANCE);
}

void TutPromptNext::leaveJuggler() {
    if (platform::Starling::current()) platform::Starling::currentJuggler().remove(this);
}

void TutPromptNext::hide(int) {
    stop();
    leaveJuggler();
    Oper::evtTweenCancel(this, this, "x");
    toX(end_x, anim_out_ms, anim_out_trns, Callback::method(this, &TutPromptNext::hidden));
}

void TutPromptNext::hidden() { setVisible(false); }

void TutPromptNext::toX(double value, int ms, const std::string& transition, const Callback& onComplete,
                        const ::core::ListPtr& args) {
    Oper::evtTweenSetArgs(this, this, "x", value, ms, transition.empty() ? "linear" : transition, onComplete, args);
}

void TutPromptNext::Destroy() {
    if (destroyed()) return;
    destroying = true;
    stop();
    leaveJuggler();
    Oper::evtRemove(this, UICmdEvt::INPUT_TOUCH_ENDED, advCb());
    Oper::evtRemove(this, UICmdEvt::INPUT_TOUCH_BEGUN, Callback::method(this, &TutPromptNext::touchBegan));
    Oper::evtRemoveTimed(this, Callback::method(this, &TutPromptNext::doShow));
    Oper::evtRemoveTimed(this, Callback::method(this, &TutPromptNext::shown));
    Oper::evtTweenCancel(this, this, "x");
    KvAnimatedSprite::Destroy();
}

}  // namespace gridvale::uui::tutorial
