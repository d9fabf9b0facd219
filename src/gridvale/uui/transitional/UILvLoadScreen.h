#pragma once
// The level load screen: the cover that hides the game while the game root
// clears the last screen and builds the next. Made with the target code and
// the root's three callbacks, it drops in from above ("easeOutBounce",
// `dropInMs`); 300 ms after its arrival it calls the mid callback once,
// listens to the load fraction (`UICmdEvt.SET_LVLOAD_FRACT`) and asks the
// root to begin (`GridVale.beginLoadLv`). Each fraction fills its bar; at a
// fraction of 1 it waits 250 ms, stops listening, sends
// `UICmdEvt.REQ_LVINTRODISPLAY_BEGIN`, calls the penultimate callback when it
// has one and plays its exit: after a level it slides away (950 ms,
// "easeInOut"), towards a menu screen (0, 100, 101) it shrinks to 0.01
// (300 ms, "easeInBack") while fading out (600 ms, "easeIn"). When the exit
// has run it calls the post callback once and destroys itself; its Destroy
// runs once, and its timed calls and tweens die with it. The root removes
// it from the stage without disposing it.
//
// Least form, until the level transitions are built: a dark cover and a bar
// of plain quads (no atlas frame, so it draws whatever atlas is loaded); no
// level number.

#include <memory>

#include "core/Callback.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "platform/events/Event.h"

namespace platform {
class Quad;
}

namespace gridvale::uui::transitional {

class UILvLoadScreen : public kv::ol::vor::kelvar::display::KvDisplayObjContainer {
public:
    static constexpr int dropInMs = 400;
    static constexpr int midDelayMs = 300;
    static constexpr int fullBarWaitMs = 250;
    static constexpr int levelExitMs = 950;
    static constexpr int menuExitMs = 600;

    UILvLoadScreen(int target, core::Callback mid, core::Callback penultimate, core::Callback post,
                   bool flag1 = false, bool flag2 = false);
    ~UILvLoadScreen() override;

    double fraction() const { return fraction_; }
    bool exiting() const { return exiting_; }

    void arrived();
    void callMid();
    void onLoadFraction(platform::Event* event);
    void fullBar();
    void exitDone();
    void Destroy() override;

private:
    bool menuTarget() const;

    int target_;
    core::Callback mid_, penultimate_, post_;
    bool midCalled_ = false, postCalled_ = false, exiting_ = false, listening_ = false;
    double fraction_ = 0;
    std::shared_ptr<platform::Quad> cover_, bar_;
};

}  // namespace gridvale::uui::transitional
