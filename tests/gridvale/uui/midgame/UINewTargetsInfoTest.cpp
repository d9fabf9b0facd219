// The targets panel: its twelve texts and three markers from a level's
// thresholds and the values reached, the markers checked against what the
// award gives, pausing only when the game ran, taps during the fade-in, and
// no rebuild on a second show.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/fonts/FntLineActIn.h"
#include "gridvale/uui/midgame/UINewTargetsInfo.h"
#include "gridvale/util/FlowUtil.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "platform/scene/Image.h"
#include "platform/scene/Starling.h"

using gridvale::data::LevelsData;
using gridvale::data::LiveData;
using gridvale::events::GameFlowEvt;
using gridvale::events::UICmdEvt;
using gridvale::uui::midgame::UINewTargetsInfo;
using gridvale::util::FlowUtil;

namespace {

// Puts a targets panel on the test stage and drives it with dispatched events, then reads its
// public fields. Each test first stores a level record through thresholds() and makes that level
// current, because a show works from the current level and from the turns and best unit held in
// LiveData. Those values and the pause flag are static, so the fixture puts the two numbers back
// and unpauses after each test. Time moves by wait(), which lets the last test act inside the
// fade-in.
constexpr int kLevel = 150;  // a level id no table uses

class UINewTargetsInfoTest : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        saved_ = {LiveData::total_turns_taken, LiveData::highest_createdunit_value};
        // The fixture keeps a plain pointer and owns nothing, so panel must not be used once the
        // stage has been emptied in TearDown.
        panel = onStage(std::make_shared<UINewTargetsInfo>());
        // types() and sent see just these three events, which is why the shows the tests dispatch
        // are missing from the expected lists.
        watch({UICmdEvt::DISALLOW_PLACEMENT, UICmdEvt::REALLOW_PLACEMENT, UICmdEvt::BUMPING_CHECK});
    }
    void TearDown() override {
        starling->stage().removeChildren(0, -1, true);
        // The last test ends with the game still paused on purpose, and the flag is static, so it
        // would carry over into the next test.
        platform::Starling::unpauseGame();
        LiveData::total_turns_taken = saved_.turns;
        LiveData::highest_createdunit_value = saved_.best;
        HudFixture::TearDown();
    }
    // The first value is a fraction of health, so 0.8 is shown as 80%; the other two are a number
    // of moves and a unit value. Call it before a show or any FlowUtil threshold call, as both
    // depend on the current level.
    void thresholds(double t, int m, int u) {
        auto r = core::makeRecord();
        r->set("star3thresh_protsHealth", t);
        r->set("star3thresh_movesTaken", m);
        r->set("star3thresh_unitsValue", u);
        LevelsData::levelsDataShim().put(kLevel, r);
        LiveData::current_level = kLevel;
    }

    UINewTargetsInfo* panel = nullptr;

private:
    struct {
        int turns, best;
    } saved_{};
};

}  // namespace

TEST_F(UINewTargetsInfoTest, TextsFromTheThresholds) {
    struct Case {
        double t;
        int m, u;
        std::vector<std::string> texts;  // vip full, half, none; turns full, half, none; tier full, half, none
    };
    // The half band for turns ends at 1.6 times the full limit: 20 gives 21-32 and then 33+, 10
    // gives 11-16 and then 17+.
    const Case cases[] = {
        {0.8, 20, 4, {"80%+", "50-79%", "1-49%", "_20", "21-32", "33+", "[3{+", "[2}", "[1\\"}},
        {0.8, 10, 6, {"80%+", "50-79%", "1-49%", "_10", "11-16", "17+", "[4]", "[4]", "_[3{"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m);
        thresholds(c.t, c.m, c.u);
        // The reached values stay the same in both cases, so the current texts must not change
        // with the thresholds.
        LiveData::total_turns_taken = 12;
        LiveData::highest_createdunit_value = 3;
        Oper::dis(GameFlowEvt::SHOW_TARGETS_INFO);
        const std::vector<std::string> got = {
            panel->vip_full->text(),   panel->vip_half->text(),   panel->vip_none->text(),
            panel->turns_full->text(), panel->turns_half->text(), panel->turns_none->text(),
            panel->tier_full->text(),  panel->tier_half->text(),  panel->tier_none->text()};
        EXPECT_EQ(got, c.texts);
        EXPECT_EQ(panel->turns_current->text(), "12");
        EXPECT_EQ(panel->tier_current->text(), "[2}");
        // The test sets no health of its own, so the expected percentage comes from the same
        // function the game uses.
        EXPECT_EQ(panel->vip_current->text(), std::to_string(FlowUtil::calcAllProtsAvgHPRemainingPct()) + "%");
        closeTargets();
    }
}

TEST_F(UINewTargetsInfoTest, MarkersAreTheRatingsTheAwardGives) {
    for (int m : {20, 10}) {
        for (int u : {4, 6}) {
            thresholds(0.8, m, u);
            // Read after thresholds(), since it depends on the level just stored. If it is 32, the
            // end of the half band for 20 moves, the turns loop runs from 0 to 37.
            const int m2 = FlowUtil::getMovesTaken_halfStar();
            // Each row is rated alone; a show reads the values anew each time.
            auto check = [&](int turns, int best) {
                LiveData::total_turns_taken = turns;
                LiveData::highest_createdunit_value = best;
                // Fills the currlv_staraward values compared below, so it has to follow the two
                // assignments above.
                FlowUtil::calcStarsToAward();
                Oper::dis(GameFlowEvt::SHOW_TARGETS_INFO);
                // A failed ASSERT returns from the lambda alone: the other rows of this pair are
                // skipped, but the loops go on.
                ASSERT_EQ(markerColumn(*panel->ind_turns), LiveData::currlv_staraward_mvs) << m << " " << turns;
                ASSERT_EQ(markerColumn(*panel->ind_tier), LiveData::currlv_staraward_unitsval) << u << " " << best;
                ASSERT_EQ(markerColumn(*panel->ind_vip), LiveData::currlv_staraward_protshp);
            };
            // Runs past the half limit so that the marker passes through every column; the next
            // loop does the same across the tier threshold, 0 to 5 when u is 4.
            for (int turns = 0; turns <= m2 + 5; ++turns) check(turns, 0);
            for (int best = 0; best <= u + 1; ++best) check(0, best);
            // After the first show, the shows above reach a panel that is already open, so they
            // also cover refreshing in place.
            closeTargets();
        }
    }
}

TEST_F(UINewTargetsInfoTest, PausesOnlyWhenTheGameRanAndIgnoresTapsDuringTheFadeIn) {
    thresholds(0.8, 20, 4);
    Oper::dis(GameFlowEvt::SHOW_TARGETS_INFO);
    EXPECT_TRUE(platform::Starling::gameIsPaused());
    EXPECT_EQ(types(), (std::vector<std::string>{UICmdEvt::DISALLOW_PLACEMENT}));
    // Kept to compare addresses at the second show: a rebuilt panel would hold other objects.
    auto* bg = panel->bg.get();
    auto* firstRow = panel->vip.get();
    // Halfway through the fade-in, both ways of closing must be ignored. At 320 ms the background
    // has its full 0.94 and the panel is still up.
    wait(150);
    Oper::dis(UICmdEvt::INPUT_TOUCH_ENDED);
    Oper::dis(UICmdEvt::REQ_ANDR_BACK);
    wait(170);
    EXPECT_DOUBLE_EQ(panel->bg->alpha(), 0.94);
    EXPECT_TRUE(panel->visible());
    // The same tap now closes the panel, which shows that the earlier one was refused for its
    // timing.
    Oper::dis(UICmdEvt::INPUT_TOUCH_ENDED);
    wait(170);
    EXPECT_FALSE(panel->visible());
    EXPECT_FALSE(platform::Starling::gameIsPaused());
    EXPECT_EQ(types(), (std::vector<std::string>{UICmdEvt::DISALLOW_PLACEMENT, UICmdEvt::REALLOW_PLACEMENT,
                                                 UICmdEvt::BUMPING_CHECK}));
    // Over the paused game (the pause menu) it leaves the pause alone; no rebuild.
    sent.clear();
    platform::Starling::pauseGame();
    Oper::dis(GameFlowEvt::SHOW_TARGETS_INFO);
    EXPECT_EQ(panel->bg.get(), bg);
    EXPECT_EQ(panel->vip.get(), firstRow);
    closeTargets();
    EXPECT_TRUE(platform::Starling::gameIsPaused());
    // As the panel did not pause the game itself, it sends no placement events either, on opening
    // or on closing.
    EXPECT_TRUE(sent.empty());
    Oper::dis(UICmdEvt::REQ_ANDR_BACK);
    EXPECT_FALSE(panel->visible());
}
