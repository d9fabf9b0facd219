// The tweening button: its id and hub key, one hub tween per shortcut, and
// a Destroy that leaves the parent and drops the hub's registrations.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "../WidgetFixture.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/btns/KvBtnUIRendered.h"
#include "platform/scene/Sprite.h"

using core::Callback;
using gridvale::uui::btns::BtnUIRendered;
using gridvale::uui::btns::KvBtnUIRendered;
using kv::ol::vor::core::KvEvtKingpin;

namespace {
class KvBtnUIRenderedTest : public widgettest::WidgetFixture {};
}  // namespace

TEST_F(KvBtnUIRenderedTest, EachButtonIsAHubCallerOfItsOwnByAFiveCharacterId) {
    auto a = std::make_shared<KvBtnUIRendered>(10, 10, "menu");
    auto b = std::make_shared<KvBtnUIRendered>(10, 10, "menu");
    for (const auto& btn : {a, b}) {
        ASSERT_EQ(btn->id.size(), 5u);
        // No character outside uniqueIdChars may occur in the id.
        EXPECT_EQ(btn->id.find_first_not_of(Oper::uniqueIdChars), std::string::npos);
        EXPECT_EQ(Oper::callerToStr(btn.get()), "gridvale.uui.btns.KvBtnUIRendered#" + btn->id);
    }
    EXPECT_NE(a->id, b->id);
    // A plain button has no id, so its hub key ends at the "#" and is the same for all of its
    // kind. The id is what lets the hub tell tweening buttons apart.
    BtnUIRendered plain(10, 10, "menu");
    EXPECT_EQ(Oper::callerToStr(&plain), "gridvale.uui.btns.BtnUIRendered#");
    a->Destroy();
    b->Destroy();
    plain.Destroy();
}

TEST_F(KvBtnUIRenderedTest, EveryShortcutIsOneHubTweenOfItsProperties) {
    auto* b = onStage(std::make_shared<KvBtnUIRendered>(0, 0, "menu"));
    int done = 0;
    auto completed = Callback::fn([&] { ++done; });
    b->toX(100, 100);  // no curve: linear
    EXPECT_TRUE(KvEvtKingpin::hasTween(b, "x"));
    // Half of a 100 ms linear move to 100, with a little room for the step at which the tween was
    // last advanced.
    wait(50);
    EXPECT_NEAR(b->x(), 50, 1.5);
    wait(60);
    EXPECT_EQ(b->x(), 100);

    b->toPos(20, 40, 100, "easeOut", completed);
    EXPECT_TRUE(KvEvtKingpin::hasTween(b, "x"));
    EXPECT_TRUE(KvEvtKingpin::hasTween(b, "y"));
    // Scale, alpha and rotation start while the position tween is running, and none may replace
    // another, as they drive different properties.
    b->toScale(2, 3, 100, "", completed);
    b->toAlpha(0.5, 100, "", completed, core::makeList());
    b->toRotation(1, 100);
    wait(110);
    EXPECT_EQ(b->x(), 20);
    EXPECT_EQ(b->y(), 40);
    EXPECT_EQ(b->scaleX(), 2);
    EXPECT_EQ(b->scaleY(), 3);
    EXPECT_EQ(b->alpha(), 0.5);
    EXPECT_NEAR(b->rotation(), 1, 1e-9);
    // toPos, toScale and toAlpha were each given the callback. Called once per property it would
    // have counted 2 + 2 + 1 = 5.
    EXPECT_EQ(done, 3);  // one completion for each of the pairs

    b->toX(300, 100);
    wait(30);
    b->toCancel("x");
    EXPECT_FALSE(KvEvtKingpin::hasTween(b, "x"));
    // Cancelling leaves x where the tween had brought it after 30 ms, with no jump to 300 or back.
    const double stopped = b->x();
    wait(100);
    EXPECT_EQ(b->x(), stopped);
}

TEST_F(KvBtnUIRenderedTest, DestroyLeavesTheParentAndDropsTheHubRegistrations) {
    using gridvale::events::UICmdEvt;
    auto screen = std::make_shared<platform::Sprite>();
    starling->stage().addChild(screen);
    auto b = std::make_shared<KvBtnUIRendered>(0, 0, "menu");
    screen->addChild(b);
    int heard = 0, bound = 0, timed = 0;
    // Three kinds of registration under the same caller: a plain listener, one that is handed 3
    // from its list, and a timed one. Destroy has to drop them all.
    Oper::evtAlways(b.get(), UICmdEvt::PLACING_UNIT, Callback::bound(b.get(), [&] { ++heard; }));
    Oper::evtArb(b.get(), UICmdEvt::PLACING_UNIT, Callback::bound(b.get(), [&](int n) { bound += n; }), 0,
                 core::makeList({3}));
    Oper::evtAlwaysTimed(b.get(), Callback::fn([&] { ++timed; }), 10);
    Oper::dis(UICmdEvt::PLACING_UNIT);
    wait(10);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(bound, 3);
    EXPECT_EQ(timed, 1);
    // Started so that Destroy also has a running tween to stop.
    b->toX(100, 100);
    // The test's own pointer keeps the object alive, so it can still be examined once it has left
    // the screen.
    b->Destroy();
    EXPECT_EQ(screen->numChildren(), 0);
    EXPECT_TRUE(b->isDisposed());
    Oper::dis(UICmdEvt::PLACING_UNIT);
    // Outlasts both the timed call and the 100 ms tween, so anything still registered would show
    // in the counts or in x.
    wait(150);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(bound, 3);
    EXPECT_EQ(timed, 1);
    EXPECT_LT(b->x(), 100);

    auto loose = std::make_shared<KvBtnUIRendered>(0, 0, "menu");  // no parent
    // Leaving the parent must be skipped when there is none, and disposal must still happen.
    loose->Destroy();
    EXPECT_TRUE(loose->isDisposed());
}
