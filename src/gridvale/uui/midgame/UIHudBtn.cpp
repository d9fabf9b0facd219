/*
 * Drives a HUD button through the level events: parked and invisible until a level begins, then
 * scheduled to slide in after a delay. The pending call carries the level token it was made with,
 * and showIfCurrent compares it with the current one before show runs. Skin, visibility and touch
 * veto go through virtual hooks, so a subclass changes those rules without touching the sequence;
 * it must call listen itself, since this constructor doesn't.
 */
#include "gridvale/uui/midgame/UIHudBtn.h"

#include "Oper.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "platform/app/Timers.h"

namespace gridvale::uui::midgame {

using data::LiveData;
using events::GameFlowEvt;
using events::UICmdEvt;

UIHudBtn::UIHudBtn(const Config& c, ::core::Callback onTouch, ::core::ListPtr onTouchArgs)
    : BtnUIRendered(c.home_x, c.home_y, c.skin, std::move(onTouch), std::move(onTouchArgs)),
      hide_x(c.hide_x),
      home_x(c.home_x),
      home_y(c.home_y),
      skin_(c.skin),
      showDelayMs_(c.showDelayMs),
      appTimer_(c.appTimer) {
    setName(c.objName);
    alphaWhenDisabled = c.alphaWhenDisabled;
    setX(hide_x);
    setVisible(false);
    if (!c.enabled) setEnabled(false);
}

UIHudBtn::~UIHudBtn() {
    endLife();
    if (timer_ >= 0) platform::Timers::clear(timer_);
    Oper::evtRmvAllFromClass(this);
}

void UIHudBtn::listen() {
    Oper::evtAlways(this, GameFlowEvt::LEVEL_ABOUTTOBEGIN, ::core::Callback::method(this, &UIHudBtn::onLevelAboutToBegin));
    Oper::evtAlways(this, GameFlowEvt::LEVEL_BEGIN, ::core::Callback::method(this, &UIHudBtn::onLevelBegin));
    Oper::evtAlways(this, UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW,
                    ::core::Callback::method(this, &UIHudBtn::setVisibilityEventTrue));
    Oper::evtAlways(this, UICmdEvt::GAMEDISPLAY_MEMBERS_HIDE,
                    ::core::Callback::method(this, &UIHudBtn::setVisibilityEventFalse));
    Oper::evtAlways(this, GameFlowEvt::LEVEL_CLEARPREVIOUS, ::core::Callback::method(this, &UIHudBtn::onLevelClear));
}

std::string UIHudBtn::showSkin() const { return skin_; }

std::optional<bool> UIHudBtn::ownVeto() const { return std::nullopt; }

void UIHudBtn::onLevelAboutToBegin() {
    ++levelToken_;
    hide();
}

void UIHudBtn::onLevelClear() { ++levelToken_; }

void UIHudBtn::onLevelBegin() {
    // Copied now, so a later bump outdates the call: scheduled at token 4, a clear makes it 5 and
    // the show is dropped.
    const int token = levelToken_;
    auto run = ::core::Callback::bound(this, [this, token]() { showIfCurrent(token); });
    if (appTimer_) {
        if (timer_ >= 0) platform::Timers::clear(timer_);
        timer_ = platform::Timers::setTimeout(run, showDelayMs_);
    } else {
        Oper::evtOnceTimed(this, run, showDelayMs_);
    }
}

void UIHudBtn::showIfCurrent(int token) {
    // Reset before the token check, because a fired timer's id must not be cleared later, even
    // when the show is dropped.
    timer_ = -1;
    if (token != levelToken_ || !live()) return;
    show();
}

void UIHudBtn::show() {
    reskin(showSkin());
    if (mayBeVisible()) setVisible(true);
    // The slide runs even when the button may not be visible, so a later show event finds it at
    // home.
    Oper::evtTween(this, this, "x", home_x, 500, std::string("easeInOut"));
}

void UIHudBtn::hide() {
    // A slide still running would keep moving x after the reset below.
    Oper::evtTweenCancel(this, this, "x");
    setX(hide_x);
    setVisible(false);
}

void UIHudBtn::setVisibilityEventTrue(platform::Event*) {
    if (mayBeVisible()) setVisible(true);
}

void UIHudBtn::setVisibilityEventFalse(platform::Event*) { setVisible(false); }

void UIHudBtn::setVisibility(bool visible) {
    if (visible && !mayBeVisible()) return;
    setVisible(visible);
}

bool UIHudBtn::touchDisabled(platform::Touch& touch) {
    if (auto veto = ownVeto()) return *veto;
    return BtnUIRendered::touchDisabled(touch);
}

}  // namespace gridvale::uui::midgame
