#include "gridvale/uui/transitional/UILvLoadScreen.h"

#include <algorithm>

#include "GridVale.h"
#include "Oper.h"
#include "gridvale/events/UICmdEvt.h"
#include "kv/ol/vor/kelvar/display/KvLayer.h"
#include "platform/scene/Quad.h"

namespace gridvale::uui::transitional {

namespace {
constexpr double kWidth = 320, kHeight = 480;
constexpr double kBarWidth = 240, kBarHeight = 12;
}  // namespace

UILvLoadScreen::UILvLoadScreen(int target, core::Callback mid, core::Callback penultimate, core::Callback post,
                               bool, bool)
    : KvDisplayObjContainer(0, 0, "UILvLoadScreen"),
      target_(target),
      mid_(std::move(mid)),
      penultimate_(std::move(penultimate)),
      post_(std::move(post)) {
    cover_ = std::make_shared<platform::Quad>(kWidth, kHeight, 0x10161C);
    addChild(cover_);
    bar_ = std::make_shared<platform::Quad>(kBarWidth, kBarHeight, 0xA3C5D0);
    bar_->setX((kWidth - kBarWidth) / 2);
    bar_->setY(kHeight * 0.6);
    bar_->setScaleX(0.001);
    addChild(bar_);
    setY(-kHeight);
    toY(0, dropInMs, "easeOutBounce", core::Callback::method(this, &UILvLoadScreen::arrived));
}

UILvLoadScreen::~UILvLoadScreen() { endLife(); }

bool UILvLoadScreen::menuTarget() const { return target_ == 0 || target_ == 100 || target_ == 101; }

void UILvLoadScreen::arrived() {
    Oper::evtOnceTimed(this, core::Callback::method(this, &UILvLoadScreen::callMid), midDelayMs);
}

void UILvLoadScreen::callMid() {
    if (midCalled_) return;
    midCalled_ = true;
    auto keep = sharedSelf();
    if (mid_) mid_();
    if (destroying()) return;
    listening_ = true;
    Oper::evtAlways(this, events::UICmdEvt::SET_LVLOAD_FRACT,
                    core::Callback::method(this, &UILvLoadScreen::onLoadFraction));
    GridVale::beginLoadLv();
}

void UILvLoadScreen::onLoadFraction(platform::Event* event) {
    if (!listening_) return;
    const core::List* args = kv::ol::vor::kelvar::display::KvLayer::argsOf(event, 1);
    if (!args) return;
    fraction_ = std::clamp((*args)[0].asFloat(), 0.0, 1.0);
    bar_->setScaleX(std::max(0.001, fraction_));
    if (fraction_ >= 1) {
        listening_ = false;
        Oper::evtOnceTimed(this, core::Callback::method(this, &UILvLoadScreen::fullBar), fullBarWaitMs);
    }
}

void UILvLoadScreen::fullBar() {
    if (exiting_) return;
    exiting_ = true;
    auto keep = sharedSelf();
    Oper::evtRemove(this, events::UICmdEvt::SET_LVLOAD_FRACT,
                    core::Callback::method(this, &UILvLoadScreen::onLoadFraction));
    Oper::dis(events::UICmdEvt::REQ_LVINTRODISPLAY_BEGIN);
    if (penultimate_) penultimate_();
    if (destroying()) return;
    int exitMs = levelExitMs;
    if (menuTarget()) {
        exitMs = menuExitMs;
        toScale(0.01, 0.01, 300, "easeInBack");
        toAlpha(0, menuExitMs, "easeIn");
    } else {
        toY(kHeight, levelExitMs, "easeInOut");
    }
    Oper::evtOnceTimed(this, core::Callback::method(this, &UILvLoadScreen::exitDone), exitMs);
}

void UILvLoadScreen::exitDone() {
    if (postCalled_) return;
    postCalled_ = true;
    auto keep = sharedSelf();
    if (post_) post_();
    Destroy();
}

void UILvLoadScreen::Destroy() {
    if (destroying()) return;
    cover_.reset();
    bar_.reset();
    KvDisplayObjContainer::Destroy();
}

}  // namespace gridvale::uui::transitional
