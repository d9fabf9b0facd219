#pragma once
// The level load screen: the cover that hides the game while the game root
// clears the last screen and builds the next. Made with the level id and
// the root's three callbacks, it starts one screen above the stage and
// drops in (500 ms, "easeOutBounce") with the sound "lvloadscrn", showing
// the number of the level (second-campaign ids shown as 1-20; the menu ids
// 0, 100, 101 and 401 as the menu picture) and an empty load bar.
//
// 300 ms after its arrival (a framework timer) it calls the mid callback
// once, listens to `UICmdEvt.SET_LVLOAD_FRACT` and asks the root to begin
// (`GridVale.beginLoadLv`). Each fraction (the first element when it is a
// number, else 0) shows the bar and tweens its width to
// floor(216 f + 0.5) + 0.1: a creep of 2000 ms for a partial fraction, one
// eased sweep of what is left of 1000 ms for a fraction of exactly 1, after
// which (250 ms later) it stops listening, sends
// `UICmdEvt.REQ_LVINTRODISPLAY_BEGIN` once, calls the penultimate callback
// when it has one, plays "lvloadscrn_out" and leaves: after a level it
// slides to y 890 (950 ms, "easeInOut"), towards a menu it shrinks to 0.01
// (300 ms, "easeInBack") while fading (600 ms, "easeIn"). At the end of the
// exit it empties itself, calls the post callback once (the root removes it
// without disposing it) and destroys itself, once: the fade still running
// dies with it.

#include <memory>

#include "core/Callback.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "platform/events/Event.h"

namespace platform {
class Image;
}
namespace kv::ol::vor::kelvar::display {
class KvImage;
}

namespace gridvale::uui::transitional {

class UILvLoadScreen : public kv::ol::vor::kelvar::display::KvDisplayObjContainer {
public:
    static constexpr int dropInMs = 500;
    static constexpr int beginDelayMs = 300;
    static constexpr int loadDoneDelayMs = 250;
    static constexpr int levelExitMs = 950;
    static constexpr int menuExitMs = 300;

    UILvLoadScreen(int level, core::Callback onOver, core::Callback onPenultimate, core::Callback onLvIn,
                   double x = 160, double restY = 240);
    ~UILvLoadScreen() override;

    // The menu ids that leave by shrinking (no level is loaded for them).
    static bool isMenuId(int id);
    // The number frame shown for a level id: "nums/load/<n>".
    static std::string numFrame(int id);

    void begin();
    void reallyBegin();
    void setup(int level);
    void setLoadPercentageEvent(platform::Event* event);
    void setLoadPercentage(double fraction);
    void onLoadDoneDelay();
    void onLoadDone();
    void fullyDisposeAll();
    void Destroy() override;

    const double bar_full_width = 216;
    const int hide_y = 890;
    const int lvNum;
    std::shared_ptr<platform::Image> bg, numDisplay, loadBarUnder;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvImage> loadBarOver;
    core::Callback onOverCallback, onPenultimateCallback, onLvInCallBack;

private:
    int beginTimer_ = -1;
    bool done_ = false;
};

}  // namespace gridvale::uui::transitional
