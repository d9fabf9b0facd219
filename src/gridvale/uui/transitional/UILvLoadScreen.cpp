/*
 * Covers the stage while a level loads and removes itself afterwards. The screen drops in, waits
 * briefly, runs the owner's first callback and starts the load; from then on progress events move
 * the bar. A fraction of exactly 1 begins the way out: the bar fills, the intro card is asked for,
 * the second callback runs, and the screen shrinks or slides away. Its last step drops the
 * pictures, runs the third callback and destroys the screen. Callbacks may destroy the screen
 * themselves, so the steps that call out hold a reference to it and check `destroying()` before
 * going on.
 */
#include "gridvale/uui/transitional/UILvLoadScreen.h"

#include <cmath>

#include "GridVale.h"
#include "Oper.h"
#include "core/Num.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/controls/ScreenTex.h"
#include "gridvale/util/GameUtil.h"
#include "gridvale/util/kvas/ClassForKvaPer.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "kv/ol/vor/kelvar/display/KvLayer.h"
#include "platform/app/Timers.h"
#include "platform/scene/Image.h"

namespace gridvale::uui::transitional {

using gridvale::audio::SFXPlayer;
using gridvale::consts::VUNDERTHEHOOD;
using gridvale::uui::controls::ScreenTex;
using kv::ol::vor::kelvar::display::KvImage;

// With the pivot at 240, a start at y -240 puts a picture 480 high wholly above the stage. Loading
// is not started here but by `begin`, once the drop has landed.
UILvLoadScreen::UILvLoadScreen(int level, core::Callback onOver, core::Callback onPenultimate, core::Callback onLvIn,
                               double x, double restY)
    : KvDisplayObjContainer(x, -240),
      lvNum(level),
      onOverCallback(std::move(onOver)),
      onPenultimateCallback(std::move(onPenultimate)),
      onLvInCallBack(std::move(onLvIn)) {
    setName("UILvLoadScreen");
    setPivotX(160);
    setPivotY(240);
    setup(lvNum);
    toY(restY, dropInMs, "easeOutBounce", core::Callback::method(this, &UILvLoadScreen::begin));
    SFXPlayer::play("lvloadscrn", SFXPlayer::TYPE_COMMON);
}

UILvLoadScreen::~UILvLoadScreen() {
    endLife();
    // The pending timer's callback points at this object, so it must not outlive it; -1 means that
    // no timer is set.
    if (beginTimer_ >= 0) platform::Timers::clear(beginTimer_);
}

// Shared with the intro card, which stays hidden for these ids; here they select the shrinking
// exit.
bool UILvLoadScreen::isMenuId(int id) { return id == 0 || id == 100 || id == 101 || id == 401; }

std::string UILvLoadScreen::numFrame(int id) {
    // 401 is a menu code too; its picture is the menu's (the frame of 101).
    const int shown = id == 401 ? 101 : gridvale::util::GameUtil::untranslate_translatedExpLvNum(id);
    return "nums/load/" + std::to_string(shown);
}

void UILvLoadScreen::setup(int level) {
    bg = std::make_shared<platform::Image>(gridvale::util::kvas::ClassForKvaPer::kvaPer("misc/coverbl"));
    bg->setX(VUNDERTHEHOOD::covers_offset_x);
    bg->setY(VUNDERTHEHOOD::covers_offset_y);
    bg->setScaleX(16);
    bg->setScaleY(16);
    // The cover is drawn without blending, so nothing beneath it shows through.
    bg->setBlendMode(platform::BlendMode::None);
    addChild(bg);
    numDisplay = std::make_shared<platform::Image>(gridvale::util::kvas::ClassForKvaPer::kvaPer(numFrame(level)));
    numDisplay->setX(147);
    numDisplay->setY(246);
    addChild(numDisplay);
    loadBarOver = std::make_shared<KvImage>(ScreenTex::per("lvload/bar_over"), 52, 211);
    // With the pivot at the left edge, a growing width extends the bar to the right from x 52.
    loadBarOver->setPivotX(0);
    loadBarOver->setPivotY(0);
    loadBarOver->setScaleX(3);
    loadBarOver->setScaleY(3);
    // Replaces the 3 set just above: the height stays tripled while the width starts as a sliver,
    // hidden until the first fraction arrives.
    loadBarOver->setScaleX(0.0005);
    loadBarOver->setVisible(false);
    addChild(loadBarOver);
    loadBarUnder = std::make_shared<platform::Image>(gridvale::util::kvas::ClassForKvaPer::kvaPer("lvload/bar_under"));
    loadBarUnder->setX(49);
    loadBarUnder->setY(208);
    loadBarUnder->setScaleX(3);
    loadBarUnder->setScaleY(3);
    // Added after the fill and therefore drawn over it, whatever the two names suggest.
    addChild(loadBarUnder);
}

void UILvLoadScreen::begin() {
    // Does nothing while a timer is pending or once the callback has been used, so the load is
    // started only once.
    if (beginTimer_ >= 0 || !onOverCallback) return;
    beginTimer_ = platform::Timers::setTimeout(core::Callback::method(this, &UILvLoadScreen::reallyBegin), beginDelayMs);
}

void UILvLoadScreen::reallyBegin() {
    beginTimer_ = -1;
    if (!onOverCallback) return;
    auto keep = sharedSelf();
    // Moved out and cleared before the call, so that a call back into `begin` finds nothing left
    // to start.
    core::Callback over = std::move(onOverCallback);
    onOverCallback = {};
    over();
    if (destroying()) return;
    // Subscribed before the load begins, so that progress sent from within `beginLoadLv` is
    // already heard.
    Oper::evtAlways(this, events::UICmdEvt::SET_LVLOAD_FRACT,
                    core::Callback::method(this, &UILvLoadScreen::setLoadPercentageEvent));
    GridVale::beginLoadLv();
}

void UILvLoadScreen::setLoadPercentageEvent(platform::Event* event) {
    // An event without a numeric first argument counts as 0.
    double fraction = 0;
    if (const core::List* args = kv::ol::vor::kelvar::display::KvLayer::argsOf(event, 1)) {
        const core::Value& first = (*args)[0];
        if (first.isInt() || first.isFloat()) fraction = first.asFloat();
    }
    setLoadPercentage(fraction);
}

void UILvLoadScreen::setLoadPercentage(double fraction) {
    // The bar is gone once `fullyDisposeAll` has run, so late calls end here.
    if (!loadBarOver) return;
    loadBarOver->setVisible(true);
    // Rounds to a whole unit and adds 0.1, which keeps the width above zero even for a fraction of
    // 0.
    const double target = std::floor(bar_full_width * fraction + 0.5) + 0.1;
    if (fraction == 1) {
        // The last stretch takes time in proportion to what is missing: a bar 60 percent full
        // needs 400 ms, a full one none. Only this branch leads on to `onLoadDone`.
        const double left = 1 - loadBarOver->width() / bar_full_width;
        const int ms = left <= 0 ? 0 : core::Num::toInt(left * 1000);
        loadBarOver->toWidth(target, ms, "easeInOut", core::Callback::method(this, &UILvLoadScreen::onLoadDoneDelay));
    } else {
        loadBarOver->toWidth(target, 2000, "linear");
    }
}

void UILvLoadScreen::onLoadDoneDelay() {
    Oper::evtOnceTimed(this, core::Callback::method(this, &UILvLoadScreen::onLoadDone), loadDoneDelayMs);
}

void UILvLoadScreen::onLoadDone() {
    // Several events with a fraction of 1 may each have scheduled this step; only the first goes
    // through.
    if (done_) return;
    done_ = true;
    auto keep = sharedSelf();
    Oper::evtRemove(this, events::UICmdEvt::SET_LVLOAD_FRACT,
                    core::Callback::method(this, &UILvLoadScreen::setLoadPercentageEvent));
    // Sent before the exit starts, so the card can begin while this screen is still leaving.
    Oper::dis(events::UICmdEvt::REQ_LVINTRODISPLAY_BEGIN);
    if (onPenultimateCallback) onPenultimateCallback();
    if (destroying()) return;
    SFXPlayer::play("lvloadscrn_out", SFXPlayer::TYPE_COMMON);
    if (isMenuId(lvNum)) {
        toScale(0.01, 0.01, menuExitMs, "easeInBack", core::Callback::method(this, &UILvLoadScreen::fullyDisposeAll));
        toAlpha(0, 600, "easeIn");
    } else {
        toY(hide_y, levelExitMs, "easeInOut", core::Callback::method(this, &UILvLoadScreen::fullyDisposeAll));
    }
}

// Runs when the exit tween ends. The last callback is called with the pictures already removed but
// before `Destroy`; if it destroys the screen itself, the call below returns at once.
void UILvLoadScreen::fullyDisposeAll() {
    if (destroying()) return;
    auto keep = sharedSelf();
    for (std::shared_ptr<platform::Image>* child : {&bg, &numDisplay, &loadBarUnder}) {
        if (*child) {
            removeChild(child->get(), true);
            child->reset();
        }
    }
    if (loadBarOver) {
        removeChild(loadBarOver.get(), true);
        loadBarOver.reset();
    }
    core::Callback post = std::move(onLvInCallBack);
    onLvInCallBack = {};
    if (post) post();
    Destroy();
}

void UILvLoadScreen::Destroy() {
    if (destroying()) return;
    // The timer is cleared before the base class tears down, so that `reallyBegin` cannot run on a
    // destroyed screen.
    if (beginTimer_ >= 0) platform::Timers::clear(beginTimer_);
    beginTimer_ = -1;
    KvDisplayObjContainer::Destroy();
}

}  // namespace gridvale::uui::transitional
