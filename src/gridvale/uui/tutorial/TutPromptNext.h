#pragma once
// The tap-to-continue prompt of a tutorial step: the looping caption
// "anims/ttc/0".."7" of the atlas "tut" (6 frames a second) that slides in
// from the right (448 → 160 with no root offset, 800 ms, "easeInOut"), is
// armed 400 ms after the slide-in starts, and then turns the first touch end
// anywhere on the screen into `UICmdEvt.TUT_BTN_ADVANCE`. Touch ends before
// it is armed are lost; the listener goes before the advance is sent, so a
// burst of taps advances once, and a later advance needs a new `show`.
//
// A touch that began while a tap-dismissed pop-up was up belongs to the
// pop-up (its "no" button clears the flag before the touch ends): the
// prompt judges each touch by the flag as it stood when the touch began,
// and re-arms. Outside tutorial mode a touch end disarms it and sends
// nothing. `hide` slides out at once (to −128, 400 ms, "easeIn") and leaves
// the prompt armed; it cancels neither a waiting `doShow` nor `shown`.
// Destroy also drops those two, so nothing reaches a destroyed prompt.

#include <string>

#include "kv/ol/vor/kelvar/display/KvAnimatedSprite.h"
#include "platform/events/Event.h"

namespace gridvale::uui::tutorial {

class TutPromptNext : public kv::ol::vor::kelvar::display::KvAnimatedSprite {
public:
    explicit TutPromptNext(int index);

    void show(int y, int delay);
    void doShow();
    void shown();
    void advEvent(platform::Event* event);
    void adv(const ::core::Value& touch);
    void hide(int unused = 0);
    void hidden();
    void toX(double value, int ms, const std::string& transition = "", const ::core::Callback& onComplete = {},
             const ::core::ListPtr& args = nullptr);
    void Destroy() override;

    int start_x;
    int end_x;
    int home_x = 160;
    int anim_in_ms = 800;
    std::string anim_in_trns = "easeInOut";
    int anim_out_ms = 400;
    std::string anim_out_trns = "easeIn";
    bool destroying = false;

private:
    void touchBegan();
    void leaveJuggler();
    ::core::Callback advCb();
    bool beganNoted_ = false;
    bool beganWithPopUp_ = false;
};

}  // namespace gridvale::uui::tutorial
