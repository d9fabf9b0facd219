// The scare-again bar: two free scares then the dismissal, the back
// button, taps during either slide, a stale protectee, a clear of the level.

#include <gtest/gtest.h>

#include <memory>

#include "HudFixture.h"
#include "gridvale/entities/Protectee.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "gridvale/uui/midgame/UIScareAgainDisplay.h"

using gridvale::data::LiveData;
using gridvale::events::GameFlowEvt;
using gridvale::uui::midgame::UIScareAgainDisplay;

namespace {

// Offers the scare-again bar with SCAREAGAIN_INVOKE, taps its two buttons and counts the requests
// and dismissals that follow. The bar works on the protectee in LiveData::last_scared_vip and
// counts its uses in last_scared_vip_times, so both must be set before an offer. It slides between
// y 486, hidden, and y 426, offered, and takes taps only when it has arrived. The tap helpers
// follow the bar's current y, so they hit the buttons during a slide too.
class UIScareAgainDisplayTest : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        savedTimes_ = LiveData::last_scared_vip_times;
        vip = std::make_shared<gridvale::entities::Protectee>();
        // A protectee that is not placed gets no request, so the tests of the normal course need
        // this set.
        vip->placed = true;
        LiveData::last_scared_vip = vip.get();
        LiveData::last_scared_vip_times = 0;
        bar = onStage(std::make_shared<UIScareAgainDisplay>());
        watch({GameFlowEvt::REQ_FREE_VIPSCARE, GameFlowEvt::SCAREAGAIN_DISMISS});
    }
    void TearDown() override {
        starling->stage().removeChildren(0, -1, true);
        // Cleared before vip is released, so that the static slot does not go on naming a
        // protectee that is gone.
        LiveData::last_scared_vip.reset();
        LiveData::last_scared_vip_times = savedTimes_;
        vip.reset();
        HudFixture::TearDown();
    }
    void offer() {
        Oper::dis(GameFlowEvt::SCAREAGAIN_INVOKE);
        // Just past the slide-in, so the bar is in place and takes taps on return.
        wait(201);
    }
    void tapScare() {
        // 130 lies on the scare button and 230 on the back button, both 26 below the bar's top.
        tap(130, bar->y() + 26);
        wait(25);
    }
    void tapBack() {
        tap(230, bar->y() + 26);
        wait(25);
    }

    std::shared_ptr<gridvale::entities::Protectee> vip;
    UIScareAgainDisplay* bar = nullptr;

private:
    int savedTimes_ = 0;
};

}  // namespace

TEST_F(UIScareAgainDisplayTest, TwoFreeScaresThenTheBarGoes) {
    EXPECT_FALSE(bar->visible());
    EXPECT_EQ(bar->y(), 486);
    offer();
    EXPECT_TRUE(bar->visible());
    EXPECT_EQ(bar->y(), 426);
    tapScare();
    EXPECT_EQ(count(GameFlowEvt::REQ_FREE_VIPSCARE), 1);
    // The request carries the protectee itself as its first argument.
    EXPECT_EQ(sent[0].args->front().as<gridvale::entities::Protectee>(), vip.get());
    EXPECT_EQ(count(GameFlowEvt::SCAREAGAIN_DISMISS), 0);
    tapScare();
    EXPECT_EQ(count(GameFlowEvt::REQ_FREE_VIPSCARE), 2);
    // The second scare uses up the offer: the same tap sends the request and the dismissal.
    EXPECT_EQ(count(GameFlowEvt::SCAREAGAIN_DISMISS), 1);
    EXPECT_EQ(LiveData::last_scared_vip_times, 2);
    // A third tap during the slide-out does nothing.
    tap(130, bar->y() + 26);
    wait(25);
    EXPECT_EQ(count(GameFlowEvt::REQ_FREE_VIPSCARE), 2);
    // With the two waits of 25 ms before it, this makes 250 ms since the dismissal, enough for the
    // slide-out.
    wait(200);
    EXPECT_EQ(bar->y(), 486);
    EXPECT_FALSE(bar->visible());
}

TEST_F(UIScareAgainDisplayTest, TheBackButtonDismissesAndSlidesIgnoreTaps) {
    Oper::dis(GameFlowEvt::SCAREAGAIN_INVOKE);
    wait(100);  // sliding in
    // Both buttons are tried at 100 ms, when the bar is about halfway up.
    tap(130, bar->y() + 26);
    tap(230, bar->y() + 26);
    wait(25);
    EXPECT_TRUE(sent.empty());
    wait(100);
    tapScare();
    tapBack();
    EXPECT_EQ(count(GameFlowEvt::SCAREAGAIN_DISMISS), 1);
    // Going back does not count as a scare; the 1 comes from the tap before it.
    EXPECT_EQ(LiveData::last_scared_vip_times, 1);
    wait(100);
    tapBack();  // sliding out
    EXPECT_EQ(count(GameFlowEvt::SCAREAGAIN_DISMISS), 1);
    // A dismissal while hidden does nothing; an offer while offered stays in place.
    wait(200);
    Oper::dis(GameFlowEvt::SCAREAGAIN_DISMISS);
    // The dispatch above is itself recorded, so the test looks at the position and not at the
    // count.
    EXPECT_EQ(bar->y(), 486);
    offer();
    offer();
    EXPECT_EQ(bar->y(), 426);
    Oper::dis(GameFlowEvt::LEVEL_CLEARPREVIOUS);
    EXPECT_FALSE(bar->visible());
    // A level clear hides the bar where it stands, without the slide back to 486.
    EXPECT_EQ(bar->y(), 426);
}

// Stale 0 is never placed, 1 is placed but killed, and 2 is placed but destroyed before the offer.
TEST_F(UIScareAgainDisplayTest, AStaleProtecteeGetsNoRequest) {
    for (int stale = 0; stale < 3; ++stale) {
        SCOPED_TRACE(stale);
        LiveData::last_scared_vip_times = 0;
        sent.clear();
        auto other = std::make_shared<gridvale::entities::Protectee>();
        other->placed = stale != 0;
        other->isKilled = stale == 1;
        LiveData::last_scared_vip = other.get();
        if (stale == 2) other.reset();  // gone
        offer();
        tapScare();
        tapScare();
        EXPECT_EQ(count(GameFlowEvt::REQ_FREE_VIPSCARE), 0);
        // The two taps still use up the offer, so the bar goes even though no request was sent.
        EXPECT_EQ(count(GameFlowEvt::SCAREAGAIN_DISMISS), 1);
        // Lets the slide-out finish, since the next offer has to start from a hidden bar.
        wait(210);
    }
}
