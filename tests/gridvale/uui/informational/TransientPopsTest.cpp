// The three pop-ups that come and go: the no-actions-left notice (its wait,
// rise, stay and cut-offs), the text announcements (timeline, sounds, stock
// picture, layer announcements) and the sign-in notice (one at a time, a
// replaced one never acting again).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../midgame/HudFixture.h"
#include "core/CompilerAlarms.h"
#include "gridvale/entities/VisualEntity.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/informational/NoActsLeftDisplay.h"
#include "gridvale/uui/informational/RenderedDisplayInOut.h"
#include "gridvale/uui/informational/RenderedTextInOut.h"
#include "platform/scene/Image.h"

using gridvale::data::LiveData;
using gridvale::events::FleetingObjEvt;
using gridvale::events::UICmdEvt;
using gridvale::uui::informational::NoActsLeftDisplay;
using gridvale::uui::informational::RenderedDisplayInOut;
using gridvale::uui::informational::RenderedTextInOut;

namespace {

// A speck reduced to where it stands.
struct StandingAt : gridvale::entities::VisualEntity {
    // The notice takes its x from here and its heights from the y below: it rises from 236 - 48
    // and ends at 236 - 80.
    int get_currPixelX() const override { return 134; }
    int get_currPixelY() const override { return 236; }
};

// Time is moved by hand with wait(), and the checks sit about 10 ms on either side of a phase
// change, so waits within a test add up and changing one shifts all the checks after it. The
// watched events land in sent, which count() and types() are used to check.
class TransientPopsTest : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        watch({FleetingObjEvt::OVRALLGAME_ENTITY_CREATED, FleetingObjEvt::OVRALLGAME_ENTITY_DESTROYING,
               FleetingObjEvt::OVREVERYTHING_ENTITY_CREATED, FleetingObjEvt::OVREVERYTHING_ENTITY_DESTROYING});
    }
    void TearDown() override {
        // A test can end with a sign-in notice still up, and LiveData would carry it into the next
        // test. It is destroyed, and the stage emptied, while the fixture is still standing.
        if (auto* held = dynamic_cast<RenderedDisplayInOut*>(LiveData::signinfail_popover.get())) held->Destroy();
        starling->stage().removeChildren(0, -1, true);
        HudFixture::TearDown();
    }
    // Asks for the notice above the speck. The optional second argument true skips the 500 ms
    // wait.
    void popnal(bool atOnce = false) {
        auto args = core::makeList({core::Value(static_cast<core::Object*>(speck.get()))});
        if (atOnce) args->push_back(true);
        Oper::dis(UICmdEvt::POPNFO_NOACTIONSLEFT, args);
    }

    std::shared_ptr<StandingAt> speck = std::make_shared<StandingAt>();
};

TEST_F(TransientPopsTest, NoActsLeftWaitsRisesStaysAndRisesOut) {
    GRIDVALE_GCC_FALSE_ALARM("-Warray-bounds")  // make_shared of a class that hands out pointers to itself
    auto* notice = onStage(std::make_shared<NoActsLeftDisplay>());
    GRIDVALE_GCC_FALSE_ALARM_END
    EXPECT_FALSE(notice->visible());
    EXPECT_FALSE(notice->touchable());
    popnal();
    // Measured from the event, the checks fall at 490, 510, 810, 1400 and 1670 ms: still waiting,
    // just shown, risen, still staying, gone.
    wait(490);
    EXPECT_FALSE(notice->visible());
    wait(20);
    EXPECT_TRUE(notice->visible());
    EXPECT_DOUBLE_EQ(notice->x(), 134);
    // Only some 10 ms into the fade, so alpha must still be near 0; a notice that popped up at
    // full strength would fail here.
    EXPECT_LT(notice->alpha(), 0.2);
    wait(300);  // in: 236 - 48 -> 236 - 62
    EXPECT_DOUBLE_EQ(notice->y(), 174);
    EXPECT_DOUBLE_EQ(notice->alpha(), 1);
    wait(590);  // the stay
    EXPECT_DOUBLE_EQ(notice->y(), 174);
    wait(270);  // out: -> 236 - 80
    EXPECT_DOUBLE_EQ(notice->y(), 156);
    EXPECT_FALSE(notice->visible());
}

TEST_F(TransientPopsTest, NoActsLeftCutOffAndPayloads) {
    GRIDVALE_GCC_FALSE_ALARM("-Warray-bounds")  // make_shared of a class that hands out pointers to itself
    auto* notice = onStage(std::make_shared<NoActsLeftDisplay>());
    GRIDVALE_GCC_FALSE_ALARM_END
    // At once: no wait.
    popnal(true);
    // No time has passed since the event, so the notice must be shown within the event call
    // itself.
    EXPECT_TRUE(notice->visible());
    // Hidden in the stay: the out phase never runs.
    wait(400);
    Oper::dis(UICmdEvt::UNITINFO_HIDING);
    EXPECT_FALSE(notice->visible());
    // The height is kept because the rise out would move it from 174 to 156. The 1200 ms that
    // follow are long enough for the rest of the stay and the whole out phase.
    const double y = notice->y();
    wait(1200);
    EXPECT_DOUBLE_EQ(notice->y(), y);
    EXPECT_FALSE(notice->visible());
    // Hidden in the wait: never shown.
    popnal();
    // 300 ms is inside the 500 ms wait, and the 2000 ms afterwards outlast the entire timeline, so
    // a pending step that survived the hiding would be noticed.
    wait(300);
    Oper::dis(UICmdEvt::UNITINFO_HIDING);
    wait(2000);
    EXPECT_FALSE(notice->visible());
    // A speck gone back to its pool during the wait shows nothing.
    popnal();
    // Lets go of the speck with the notice still pending. speck is null from here on, so the cases
    // below send their events directly and not through popnal().
    speck.reset();
    wait(600);
    EXPECT_FALSE(notice->visible());
    // Payloads of the wrong shape are ignored.
    Oper::dis(UICmdEvt::POPNFO_NOACTIONSLEFT);
    Oper::dis(UICmdEvt::POPNFO_NOACTIONSLEFT, core::makeList({}));
    Oper::dis(UICmdEvt::POPNFO_NOACTIONSLEFT, core::makeList({core::Value()}));
    // Longer than the 500 ms wait, so a notice wrongly scheduled by one of these payloads would be
    // up by now.
    wait(600);
    EXPECT_FALSE(notice->visible());
}

TEST_F(TransientPopsTest, TextPopTimelineAndSounds) {
    struct Case {
        std::string stock;
        bool award;
        int stay;
        std::vector<std::string> sounds;
    };
    // The stay runs from the start of the in phase, not from its end: after the first 300 ms, the
    // out phase begins at 1100 ms in the first case and at 2800 ms in the second.
    const Case cases[] = {
        {"", false, 800, {"common_wvdef_in", "common_beginlv_out"}},
        {"mega", true, 2500, {"common_stockitem_awarded", "common_beginlv_out"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stay);
        // Both records are emptied per case, because the event counts and the sound order below
        // are meant for one pop only.
        sounds.clear();
        sent.clear();
        auto pop = RenderedTextInOut::create("textpops/wvdef", c.stock, c.award);
        // The announcement is sent inside create(), before any time passes.
        ASSERT_EQ(types(), std::vector<std::string>{FleetingObjEvt::OVRALLGAME_ENTITY_CREATED});
        EXPECT_DOUBLE_EQ(pop->x(), 160);
        EXPECT_DOUBLE_EQ(pop->y(), 64);
        EXPECT_DOUBLE_EQ(pop->scaleX(), 4);
        EXPECT_DOUBLE_EQ(pop->alpha(), 0);
        EXPECT_FALSE(pop->touchable());
        EXPECT_EQ(pop->stock != nullptr, !c.stock.empty());
        if (pop->stock) {
            EXPECT_DOUBLE_EQ(pop->stock->y(), 28);
            EXPECT_DOUBLE_EQ(pop->stock->scaleX(), 0.5);
            // Picture and text are each shifted left by half their width, which centres them on
            // the pop's own x of 160.
            EXPECT_DOUBLE_EQ(pop->stock->x(), -pop->stock->width() / 2);
        }
        EXPECT_DOUBLE_EQ(pop->txt->x(), -pop->txt->width() / 2);
        wait(290);
        EXPECT_DOUBLE_EQ(pop->alpha(), 0);
        wait(520);  // in
        EXPECT_DOUBLE_EQ(pop->alpha(), 1);
        EXPECT_DOUBLE_EQ(pop->scaleX(), 2);
        // 290 + 520 + (stay - 520) comes to stay + 290, whatever the stay is.
        wait(c.stay - 520);  // 10 ms before the out phase
        EXPECT_DOUBLE_EQ(pop->scaleX(), 2);
        EXPECT_EQ(count(FleetingObjEvt::OVRALLGAME_ENTITY_DESTROYING), 0);
        wait(450);  // out
        EXPECT_EQ(count(FleetingObjEvt::OVRALLGAME_ENTITY_DESTROYING), 1);
        // The test still holds the pop itself, but its parts are let go once the out phase has
        // ended.
        EXPECT_EQ(pop->txt, nullptr);
        EXPECT_EQ(pop->stock, nullptr);
        EXPECT_EQ(sounds, c.sounds);
    }
}

TEST_F(TransientPopsTest, TextPopDestroyedEarlyDropsItsSteps) {
    auto pop = RenderedTextInOut::create("textpops/perfectclear");
    wait(400);
    // At 400 ms the in phase is under way and the out step still pending. The sounds are cleared
    // after this call so that only later ones count.
    pop->Destroy();
    sounds.clear();
    wait(3000);
    EXPECT_TRUE(sounds.empty());
    // The one event comes from Destroy(); a surviving out step would add a second.
    EXPECT_EQ(count(FleetingObjEvt::OVRALLGAME_ENTITY_DESTROYING), 1);
}

TEST_F(TransientPopsTest, SignInNoticeTimeline) {
    // The 2100 is the stay, -1 leaves x at the middle of the stage, 408 is the y, and 300 is the
    // wait before the in phase. The out phase therefore begins at 300 + 2100 = 2400 ms, and the
    // third check falls at 290 + 320 + 1780 = 2390.
    auto notice = RenderedDisplayInOut::create("misc/signinfail", 2100, -1, 408, 1, 300);
    EXPECT_EQ(LiveData::signinfail_popover.get(), notice.get());
    EXPECT_EQ(types(), std::vector<std::string>{FleetingObjEvt::OVREVERYTHING_ENTITY_CREATED});
    EXPECT_DOUBLE_EQ(notice->x(), 160);
    EXPECT_DOUBLE_EQ(notice->y(), 408);
    EXPECT_DOUBLE_EQ(notice->scaleX(), 3);
    wait(290);
    EXPECT_DOUBLE_EQ(notice->alpha(), 0);
    wait(320);
    EXPECT_DOUBLE_EQ(notice->alpha(), 1);
    EXPECT_DOUBLE_EQ(notice->scaleX(), 1);
    wait(1780);  // 10 ms before the out phase
    EXPECT_DOUBLE_EQ(notice->scaleX(), 1);
    wait(420);
    EXPECT_EQ(count(FleetingObjEvt::OVREVERYTHING_ENTITY_DESTROYING), 1);
    // A notice that has run its course empties the slot in LiveData itself.
    EXPECT_EQ(LiveData::signinfail_popover.get(), nullptr);
    // Delay 0 starts the in phase at once.
    auto now = RenderedDisplayInOut::create("misc/signinfail", 100);
    wait(10);
    EXPECT_GT(now->alpha(), 0);
}

TEST_F(TransientPopsTest, ANewerSignInNoticeReplacesTheOldOne) {
    auto first = RenderedDisplayInOut::create("misc/signinfail", 500);
    wait(100);
    // Remembered at the moment of replacement; if it is unchanged later, the old notice's tweens
    // have stopped.
    const double scale = first->scaleX();
    auto second = RenderedDisplayInOut::create("misc/signinfail", 500);
    // The order matters: the old notice announces its end before the new one announces itself, so
    // a listener never has two at once.
    EXPECT_EQ(types(), (std::vector<std::string>{FleetingObjEvt::OVREVERYTHING_ENTITY_CREATED,
                                                 FleetingObjEvt::OVREVERYTHING_ENTITY_DESTROYING,
                                                 FleetingObjEvt::OVREVERYTHING_ENTITY_CREATED}));
    EXPECT_EQ(sent[1].args->at(0).asObject(), first.get());
    EXPECT_EQ(LiveData::signinfail_popover.get(), second.get());
    // The first one's pending out step and tweens are gone with it.
    wait(700);
    // By now the first notice's out phase, due at 500 ms, would have started and changed its
    // scale. Had its end step run, it could also have emptied the slot that now belongs to the
    // second.
    EXPECT_DOUBLE_EQ(first->scaleX(), scale);
    EXPECT_EQ(LiveData::signinfail_popover.get(), second.get());
    wait(500);
    EXPECT_EQ(LiveData::signinfail_popover.get(), nullptr);
    // One event for each notice: the first when it was replaced, the second at the end of its own
    // timeline.
    EXPECT_EQ(count(FleetingObjEvt::OVREVERYTHING_ENTITY_DESTROYING), 2);
}

}  // namespace
