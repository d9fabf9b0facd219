// The shadow-level targets panel: its twelve texts from the level's
// thresholds, its three markers checked against what the shadow award gives
// over every turn count, health and perfect-clear count in range, pausing
// only when the game ran, taps during the fade-in, and no rebuild on a
// second show.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "Q.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/entities/Protectee.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/fonts/FntLineActIn.h"
#include "gridvale/uui/midgame/UIExpTargetsInfo.h"
#include "gridvale/util/FlowUtil.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "platform/scene/Image.h"
#include "platform/scene/Starling.h"

using gridvale::consts::QCollectionsGame;
using gridvale::data::LevelsData;
using gridvale::data::LiveData;
using gridvale::events::GameFlowEvt;
using gridvale::events::UICmdEvt;
using gridvale::uui::midgame::UIExpTargetsInfo;
using gridvale::util::FlowUtil;

namespace {

// Feeds the panel made-up level thresholds and current values, shows it by event and reads back
// its texts, markers and positions. `thresholds` writes a level record under this id and makes it
// the current level, while `health` sets the fraction of a single registered protectee; both must
// run before the show event that is to reflect them. The panel keeps one tree for its lifetime and
// refreshes it on each show, so a test can change the values and show it again. Markers are
// compared with the ratings FlowUtil computes from the same LiveData values.
constexpr int kShadowLevel = 350;  // a shadow level id no table uses

// A protectee that was never set up: the mean health reads its fraction.
using HealthOnly = gridvale::entities::Protectee;

class UIExpTargetsInfoTest : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // Three ints filled by position: the order must follow the members of `saved_`, since the
        // compiler would not notice a swap.
        saved_ = {LiveData::total_turns_taken, LiveData::currPerfectClears, LiveData::current_level};
        panel = onStage(std::make_shared<UIExpTargetsInfo>());
        // Watched only after the panel is on the stage, so anything sent while it is set up stays
        // out of `sent`.
        watch({UICmdEvt::DISALLOW_PLACEMENT, UICmdEvt::REALLOW_PLACEMENT, UICmdEvt::BUMPING_CHECK});
    }
    void TearDown() override {
        // The collection is given a plain pointer, so the protectee is taken out before `prot_`
        // lets go of it. Otherwise later tests could read a dead object through the collection.
        if (prot_) Q::removeFromCollection(QCollectionsGame::PROTECTEE, prot_.get());
        prot_.reset();
        starling->stage().removeChildren(0, -1, true);
        // Tests here leave the game paused, some on purpose, and the pause is global.
        platform::Starling::unpauseGame();
        LiveData::total_turns_taken = saved_.turns;
        LiveData::currPerfectClears = saved_.clears;
        LiveData::current_level = saved_.level;
        HudFixture::TearDown();
    }
    void thresholds(double t, int m, int full, int none) {
        auto r = core::makeRecord();
        r->set("star3thresh_protsHealth", t);
        r->set("star3thresh_movesTaken", m);
        r->set("star3thresh_perfectClears_fullStar", full);
        r->set("star3thresh_perfectClears_noStar", none);
        LevelsData::levelsDataShim().put(kShadowLevel, r);
        LiveData::current_level = kShadowLevel;
    }
    // Makes and registers the protectee on the first call and later only changes its fraction.
    // With one protectee the mean is its own value, so 64 gives 0.64 and the panel's "64%".
    void health(int pct) {
        if (!prot_) {
            prot_ = std::make_shared<HealthOnly>();
            Q::putIntoCollection(QCollectionsGame::PROTECTEE, prot_.get());
        }
        prot_->hpFraction = pct / 100.0;
    }

    // Does not own the panel; it must not be used once TearDown has emptied the stage.
    UIExpTargetsInfo* panel = nullptr;

private:
    struct {
        int turns, clears, level;
    } saved_{};
    std::shared_ptr<HealthOnly> prot_;
};

}  // namespace

TEST_F(UIExpTargetsInfoTest, TextsFromTheThresholds) {
    struct Case {
        double t;
        int m, full, none;
        std::vector<std::string> texts;  // vip full, half, none; clears full, half, none; turns full, half, none
    };
    // The half range for clears runs from one above `none` to one below `full`: 5 and 0 give
    // "1-4", and 4 and 2 give the single "3". With 3 and 2 no count lies between, yet the text
    // still reads "2" beside "0-2". For turns, the half star ends at 1.6 times the full limit: 10
    // gives 16 and 20 gives 32.
    const Case cases[] = {
        {0.8, 10, 3, 2, {"80%+", "50-79%", "1-49%", "3+", "2", "0-2", "_10", "11-16", "17+"}},
        {0.8, 20, 5, 0, {"80%+", "50-79%", "1-49%", "5+", "1-4", "0", "_20", "21-32", "33+"}},
        {0.75, 10, 2, 0, {"75%+", "47-74%", "1-46%", "2+", "1", "0", "_10", "11-16", "17+"}},
        {0.6, 10, 4, 2, {"60%+", "37-59%", "1-36%", "4+", "3", "0-2", "_10", "11-16", "17+"}},
    };
    for (const auto& c : cases) {
        // Joins the two clear limits into a label that differs for each case: 32, 50, 20 and 42.
        SCOPED_TRACE(c.full * 10 + c.none);
        thresholds(c.t, c.m, c.full, c.none);
        health(64);
        LiveData::total_turns_taken = 12;
        LiveData::currPerfectClears = 1;
        // The panel's tree survives from case to case, so from the second case on this also checks
        // that a show rewrites the old texts. They are read without a wait and so must be set
        // within the dispatch.
        Oper::dis(GameFlowEvt::SHOW_EXP_TARGETS_INFO);
        const std::vector<std::string> got = {
            panel->vip_full->text(),        panel->vip_half->text(),        panel->vip_none->text(),
            panel->perfClears_full->text(), panel->perfClears_half->text(), panel->perfClears_none->text(),
            panel->turns_full->text(),      panel->turns_half->text(),      panel->turns_none->text()};
        EXPECT_EQ(got, c.texts);
        EXPECT_EQ(panel->turns_current->text(), "12");
        EXPECT_EQ(panel->perfClears_current->text(), "1");
        EXPECT_EQ(panel->vip_current->text(), "64%");
        closeTargets();
    }
}

TEST_F(UIExpTargetsInfoTest, MarkersAreTheRatingsTheShadowAwardGives) {
    struct Case {
        double t;
        int m, full, none;
    };
    // The last case has full 1 and none 0, which like 3 and 2 leaves no count for the half star.
    for (const Case c : {Case{0.8, 10, 3, 2}, Case{0.8, 20, 5, 0}, Case{0.75, 16, 1, 0}}) {
        thresholds(c.t, c.m, c.full, c.none);
        // Read after `thresholds`, because it depends on the current level. A full limit of 10
        // gives 16 here, so the first loop below runs over turns 0 to 21.
        const int m2 = FlowUtil::getMovesTaken_halfStar();
        auto check = [&](int turns, int pct, int clears) {
            LiveData::total_turns_taken = turns;
            LiveData::currPerfectClears = clears;
            health(pct);
            // The award is computed from the values just set, and the panel is then shown with the
            // same ones. The show event is repeated while the panel is still open, so the markers
            // must move at once on each show.
            FlowUtil::calcStarsToAward();
            Oper::dis(GameFlowEvt::SHOW_EXP_TARGETS_INFO);
            // The shadow award stores health, perfect clears, then turns.
            ASSERT_EQ(markerColumn(*panel->ind_vip), LiveData::currlv_staraward_protshp) << pct;
            ASSERT_EQ(markerColumn(*panel->ind_perfClears), LiveData::currlv_staraward_mvs) << clears;
            ASSERT_EQ(markerColumn(*panel->ind_turns), LiveData::currlv_staraward_unitsval) << turns;
        };
        // Each loop varies one value and holds the other two still, so a mismatch points to a
        // single row. The ranges run past the last limit to cover both sides of it.
        for (int turns = 0; turns <= m2 + 5; ++turns) check(turns, 100, 0);
        for (int pct = 0; pct <= 100; ++pct) check(0, pct, 0);
        for (int clears = 0; clears <= c.full + 2; ++clears) check(0, 100, clears);
        closeTargets();
    }
    // The bounds of the ruling: 10 under the full star, 16 under the half, 17 under none.
    thresholds(0.8, 10, 3, 2);
    for (auto [turns, col] : {std::pair{10, 2}, {11, 1}, {16, 1}, {17, 0}}) {
        LiveData::total_turns_taken = turns;
        Oper::dis(GameFlowEvt::SHOW_EXP_TARGETS_INFO);
        EXPECT_EQ(markerColumn(*panel->ind_turns), col) << turns;
    }
    // Full 3 and none 2: the half star is never the marker's column.
    for (int clears = 0; clears <= 5; ++clears) {
        LiveData::currPerfectClears = clears;
        Oper::dis(GameFlowEvt::SHOW_EXP_TARGETS_INFO);
        EXPECT_NE(markerColumn(*panel->ind_perfClears), 1) << clears;
    }
}

TEST_F(UIExpTargetsInfoTest, LayoutOfTheRows) {
    thresholds(0.8, 10, 3, 2);
    Oper::dis(GameFlowEvt::SHOW_EXP_TARGETS_INFO);
    // Longer than the staggered slide-in, so the rows have come to rest at x 0.
    wait(600);
    EXPECT_DOUBLE_EQ(panel->title->x(), 160);
    EXPECT_DOUBLE_EQ(panel->title->y(), 27);
    const std::pair<kv::ol::vor::kelvar::display::KvDisplayObjContainer*, double> rows[] = {
        {panel->vip.get(), 120}, {panel->perfClears.get(), 260}, {panel->turns.get(), 400}};
    for (auto [row, y] : rows) {
        EXPECT_DOUBLE_EQ(row->x(), 0);
        EXPECT_DOUBLE_EQ(row->y(), y);
        // Fatal, because the child lookups below rely on these indexes. The nine are the five
        // named below, the current value and the three threshold texts.
        ASSERT_EQ(row->numChildren(), 9);
    }
    // Children 0 to 4 are the band, marker, header, "now" and stars, in that order.
    EXPECT_EQ(panel->vip->getChildAt(1), panel->ind_vip.get());
    EXPECT_EQ(panel->turns->getChildAt(1), panel->ind_turns.get());
    EXPECT_DOUBLE_EQ(panel->vip->getChildAt(2)->x(), 31);
    EXPECT_DOUBLE_EQ(panel->perfClears->getChildAt(2)->x(), 24);
    EXPECT_DOUBLE_EQ(panel->turns->getChildAt(3)->x(), 248);
    EXPECT_DOUBLE_EQ(panel->turns->getChildAt(4)->y(), -12);
    EXPECT_EQ(panel->turns->getChildAt(5), panel->turns_current.get());
    EXPECT_EQ(panel->turns_current->format().color, 0xFFFD5Cu);
    EXPECT_DOUBLE_EQ(panel->vip_none->x(), -4);
    EXPECT_DOUBLE_EQ(panel->vip_full->x(), 194);
    closeTargets();
}

TEST_F(UIExpTargetsInfoTest, RowsSlideInStaggeredAndOutAgain) {
    thresholds(0.8, 10, 3, 2);
    Oper::dis(GameFlowEvt::SHOW_EXP_TARGETS_INFO);
    // Rows start at 360, beyond the right edge of the 320-wide screen, and are put there within
    // the dispatch.
    EXPECT_DOUBLE_EQ(panel->vip->x(), 360);
    wait(60);  // the health row has started, the other two not yet
    EXPECT_LT(panel->vip->x(), 360);
    EXPECT_DOUBLE_EQ(panel->perfClears->x(), 360);
    EXPECT_DOUBLE_EQ(panel->turns->x(), 360);
    // By now 560 have passed since the show, enough for the last row to arrive and for taps to be
    // accepted.
    wait(500);
    EXPECT_DOUBLE_EQ(panel->turns->x(), 0);
    Oper::dis(UICmdEvt::INPUT_TOUCH_ENDED);
    wait(200);
    // The rows leave on the side opposite to where they came in, and the panel hides itself once
    // they are out.
    EXPECT_DOUBLE_EQ(panel->vip->x(), -360);
    EXPECT_DOUBLE_EQ(panel->title->x(), -200);
    EXPECT_FALSE(panel->visible());
}

TEST_F(UIExpTargetsInfoTest, PausesOnlyWhenTheGameRanAndIgnoresTapsDuringTheFadeIn) {
    thresholds(0.8, 10, 3, 2);
    LiveData::total_turns_taken = 3;
    Oper::dis(GameFlowEvt::SHOW_EXP_TARGETS_INFO);
    EXPECT_TRUE(platform::Starling::gameIsPaused());
    EXPECT_EQ(types(), (std::vector<std::string>{UICmdEvt::DISALLOW_PLACEMENT}));
    // Kept to compare with after the second show; equal pointers mean that the tree was reused and
    // not built again.
    auto* bg = panel->bg.get();
    auto* firstRow = panel->vip.get();
    // Still within the fade-in, so neither the tap nor the back key may close the panel.
    wait(150);
    Oper::dis(UICmdEvt::INPUT_TOUCH_ENDED);
    Oper::dis(UICmdEvt::REQ_ANDR_BACK);
    // Brings the total to 320, just past the fade-in: the backdrop has its final alpha and the
    // next tap counts.
    wait(170);
    EXPECT_DOUBLE_EQ(panel->bg->alpha(), 0.94);
    EXPECT_TRUE(panel->visible());
    Oper::dis(UICmdEvt::INPUT_TOUCH_ENDED);
    Oper::dis(UICmdEvt::INPUT_TOUCH_ENDED);  // once closing, a second tap changes nothing
    wait(170);
    EXPECT_FALSE(panel->visible());
    EXPECT_FALSE(platform::Starling::gameIsPaused());
    // One closing event of each kind, although two taps were sent: the second found the panel
    // already closing.
    EXPECT_EQ(types(), (std::vector<std::string>{UICmdEvt::DISALLOW_PLACEMENT, UICmdEvt::REALLOW_PLACEMENT,
                                                 UICmdEvt::BUMPING_CHECK}));
    // Over the paused game (the pause menu) it leaves the pause alone, keeps
    // its tree and shows the new values.
    sent.clear();
    LiveData::total_turns_taken = 14;
    // The pause has to come before the show event, since the panel then finds a game that is not
    // running. It must neither send its placement events nor lift the pause when it closes.
    platform::Starling::pauseGame();
    Oper::dis(GameFlowEvt::SHOW_EXP_TARGETS_INFO);
    EXPECT_EQ(panel->bg.get(), bg);
    EXPECT_EQ(panel->vip.get(), firstRow);
    EXPECT_EQ(panel->turns_current->text(), "14");
    // 14 turns lie between 11 and 16, so the marker stands under the half star.
    EXPECT_EQ(markerColumn(*panel->ind_turns), 1);
    closeTargets();
    EXPECT_TRUE(platform::Starling::gameIsPaused());
    EXPECT_TRUE(sent.empty());
    // With the panel closed, the back key must leave it hidden.
    Oper::dis(UICmdEvt::REQ_ANDR_BACK);
    EXPECT_FALSE(panel->visible());
}
