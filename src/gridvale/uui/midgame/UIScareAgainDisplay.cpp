/*
 * Moves a two-button bar in and out and turns its taps into game-flow events. There is no separate
 * open flag: the y position is the state, compared exactly with home_y and hide_y. The buttons do
 * not move the bar themselves but send SCAREAGAIN_DISMISS, which comes back to this class as
 * onScareAgainDismiss(), so a dismissal from elsewhere takes the same path.
 */
#include "gridvale/uui/midgame/UIScareAgainDisplay.h"

#include "Oper.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/entities/Protectee.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/uui/btns/BtnUIRendered.h"

namespace gridvale::uui::midgame {

using data::LiveData;
using events::GameFlowEvt;

UIScareAgainDisplay::UIScareAgainDisplay() {
    setName("UIScareAgainDisplay");
    // Starting at hide_y makes a dismissal that arrives before the first invoke return at once.
    setY(hide_y);
    btnScare = std::make_shared<btns::BtnUIRendered>(130, 26, "scareagain",
                                                     ::core::Callback::method(this, &UIScareAgainDisplay::onScare));
    addChild(btnScare);
    btnBack = std::make_shared<btns::BtnUIRendered>(230, 26, "midino",
                                                    ::core::Callback::method(this, &UIScareAgainDisplay::onReturn));
    addChild(btnBack);
    setVisible(false);
    Oper::evtAlways(this, GameFlowEvt::SCAREAGAIN_INVOKE,
                    ::core::Callback::method(this, &UIScareAgainDisplay::onScareAgainInvoke));
    Oper::evtAlways(this, GameFlowEvt::SCAREAGAIN_DISMISS,
                    ::core::Callback::method(this, &UIScareAgainDisplay::onScareAgainDismiss));
    Oper::evtAlways(this, GameFlowEvt::LEVEL_CLEARPREVIOUS, ::core::Callback::method(this, &UIScareAgainDisplay::onDismissed));
}

UIScareAgainDisplay::~UIScareAgainDisplay() {
    endLife();
    Oper::evtRmvAllFromClass(this);
}

void UIScareAgainDisplay::onScare() {
    // Taps during a slide return before the counter is touched, so they use up no scare.
    if (y() != home_y) return;
    entities::Protectee* vip = LiveData::last_scared_vip.get();
    if (vip && vip->placed && !vip->isKilled)
        Oper::dis(GameFlowEvt::REQ_FREE_VIPSCARE, ::core::makeList({::core::Value(vip)}));
    else Oper::tr("no protectee on the board to scare again");
    LiveData::last_scared_vip_times += 1;
    // With the counter at 0, the first tap makes it 1 and the bar stays; the second makes it 2 and
    // dismisses it.
    if (LiveData::last_scared_vip_times > 1) Oper::dis(GameFlowEvt::SCAREAGAIN_DISMISS);
}

void UIScareAgainDisplay::onReturn() {
    if (y() == home_y) Oper::dis(GameFlowEvt::SCAREAGAIN_DISMISS);
}

void UIScareAgainDisplay::refreshAndMakeVisible() {
    btnScare->reskin("scareagain");
    btnBack->reskin("midino");
    setVisible(true);
}

void UIScareAgainDisplay::onScareAgainInvoke(platform::Event*) {
    refreshAndMakeVisible();
    Oper::evtTween(this, this, "y", home_y, 200, std::string("easeInOut"));
}

void UIScareAgainDisplay::onScareAgainDismiss(platform::Event*) {
    // Already down, so there is nothing to slide. Otherwise the bar is hidden only when the tween
    // ends, to keep the slide visible.
    if (y() == hide_y) return;
    Oper::evtTween(this, this, "y", hide_y, 200, std::string("easeInOut"),
                   ::core::Callback::method(this, &UIScareAgainDisplay::onDismissed));
}

void UIScareAgainDisplay::onDismissed() { setVisible(false); }

}  // namespace gridvale::uui::midgame
