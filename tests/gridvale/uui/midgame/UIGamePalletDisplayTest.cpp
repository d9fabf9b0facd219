// The turn-meter pallet: the bubbles for a count of turn atoms, the
// grow-in, scale-out and bounce of full bubbles, the slides, and the
// layouts of each kind of level switched in every order.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "HudFixture.h"
#include <cstdlib>
#include <filesystem>

#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/display/indicative/GlbTrnNumAnim.h"
#include "gridvale/util/DataStore.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "gridvale/uui/fonts/FntEMTS.h"
#include "gridvale/uui/fonts/Fnt11px3.h"
#include "gridvale/uui/fonts/FntHighScore.h"
#include "gridvale/uui/informational/UIAMSpecks.h"
#include "gridvale/uui/midgame/ExpPalletActsNum.h"
#include "gridvale/uui/midgame/ExpPalletUndoBtn.h"
#include "gridvale/uui/midgame/UIGamePalletDisplay.h"
#include "kv/ol/vor/kelvar/display/KvAnimatedSprite.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"

using gridvale::data::LiveData;
using gridvale::events::GameFlowEvt;
using gridvale::events::UICmdEvt;
using gridvale::uui::midgame::UIGamePalletDisplay;

namespace {

// The cases put one pallet on the stage, change LiveData or dispatch game events, advance the
// clock with wait, and then read the pallet's own members. The meter cases go through
// set_turnatoms and compare the strings that meter builds; the layout cases go through level,
// which wraps the mode changes in the two level events. LiveData is shared by the whole program,
// so the fixture keeps its state before a test and restores it after. Time matters throughout: a
// check right after a dispatch sees the immediate change, one after a wait sees where a tween has
// got to.
class UIGamePalletDisplayTest : public hudtest::HudFixture {
protected:
    // The state is kept before the bank is emptied, so that this write is not what gets recorded.
    // The bank is emptied before the pallet is built, so the pallet starts from zero atoms.
    void SetUp() override {
        HudFixture::SetUp();
        saved_.keep();
        LiveData::set_turnatoms(0);
        pallet = onStage(std::make_shared<UIGamePalletDisplay>());
    }
    // Reverses SetUp: the pallet leaves the stage before the state is restored, and the base
    // fixture goes last.
    void TearDown() override {
        starling->stage().removeChildren(0, -1, true);
        saved_.restore();
        HudFixture::TearDown();
    }
    // "A" for an animated bubble, else the still frame's fill value.
    std::vector<std::string> meter() const {
        std::vector<std::string> out;
        for (int i = 0; i < 5; ++i) {
            // An animation wins over the still frame. If the still bubble is visible beneath it
            // the entry reads "A+still", which no expected list contains, so the comparison fails.
            if (pallet->anims[i]) {
                out.push_back(pallet->statuses[i]->visible() ? "A+still" : "A");
                continue;
            }
            const auto& ref = pallet->textureRef;
            auto at = std::find(ref.begin(), ref.end(), pallet->statuses[i]->texture());
            // The fill value is the index of the texture in textureRef. A texture that is not in
            // the list gives the list's size, 21, which no case expects either.
            out.push_back(std::to_string(at - ref.begin()));
        }
        return out;
    }
    // The flags are written between the two events, so the old level is dismissed before the new
    // values appear and LEVEL_BEGIN already reads them. Modes left out of the call are set to
    // false, which clears those of the level before. It does not wait, so tweens have only just
    // started on return.
    void level(int id, bool endless = false, bool assault = false, bool puzzle = false) {
        Oper::dis(GameFlowEvt::LEVEL_ABOUTTOBEGIN);
        LiveData::current_level = id;
        LiveData::endless_mode = endless;
        LiveData::assault_mode = assault;
        LiveData::puzzle_mode = puzzle;
        Oper::dis(GameFlowEvt::LEVEL_BEGIN);
    }

    // Set by each SetUp; a plain pointer, so it does not keep the pallet alive once the stage has
    // been emptied.
    UIGamePalletDisplay* pallet = nullptr;

private:
    hudtest::PalletState saved_;
};

}  // namespace

TEST_F(UIGamePalletDisplayTest, TheMeterShowsBankedTurnsAndThePartialFill) {
    // Indexes 0 to 20 must exist for a still frame's index to equal the atoms left over: 37 is one
    // turn of 20 and 17 more, shown as "A", "17".
    ASSERT_EQ(pallet->textureRef.size(), 21u);
    using M = std::vector<std::string>;
    // Each row starts from the meter the row before left, so the order also tests rises and falls:
    // 100 to -5 empties a full meter. Values outside the bank read as its ends, -5 as 0 and 140 as
    // 100.
    const struct {
        int atoms;
        M expect;
    } cases[] = {
        {0, {"0", "0", "0", "0", "0"}},   {19, {"19", "0", "0", "0", "0"}}, {20, {"A", "0", "0", "0", "0"}},
        {37, {"A", "17", "0", "0", "0"}}, {80, {"A", "A", "A", "A", "0"}},  {99, {"A", "A", "A", "A", "19"}},
        {100, {"A", "A", "A", "A", "A"}}, {-5, {"0", "0", "0", "0", "0"}},  {140, {"A", "A", "A", "A", "A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.atoms);
        LiveData::set_turnatoms(c.atoms);
        EXPECT_EQ(meter(), c.expect);
        for (int i = 0; i < 5; ++i)
            if (!pallet->anims[i]) {
                EXPECT_DOUBLE_EQ(pallet->statuses[i]->alpha(), 0.8);
            }
        // Lets bubbles that grow in or scale out finish before the next count.
        wait(400);
    }
}

// The meter, the gauge and the flying turn number follow the two rules of
// the bank (atoms a turn, turns banked) and nothing else: one bubble a turn
// the bank holds, full at exactly the full bank, and the number flies to the
// bubble the atoms fill, in every layout that shows the meter.
TEST_F(UIGamePalletDisplayTest, TheBankRulesGiveTheBubblesAndWhereTheTurnNumberFlies) {
    using gridvale::consts::VUNDERTHEHOOD;
    // The loops below are derived from these two constants, so a changed rule changes the expected
    // values with it.
    constexpr int perTurn = VUNDERTHEHOOD::turnatoms_per_fullturn;
    constexpr int turns = VUNDERTHEHOOD::fullturns_max;
    ASSERT_EQ(pallet->num_statuses, turns);
    ASSERT_EQ(static_cast<int>(pallet->statuses.size()), turns);
    ASSERT_EQ(static_cast<int>(pallet->anims.size()), turns);
    const auto animated = [this] {
        return static_cast<int>(std::count_if(pallet->anims.begin(), pallet->anims.end(), [](auto& a) { return !!a; }));
    };
    gridvale::display::indicative::GlbTrnNumAnim number;
    // The two layouts put the bubbles at different places, the first at 96 or at 66, so the
    // number's target must move with them: 108 in one, 78 in the other.
    for (bool assault : {false, true}) {
        SCOPED_TRACE(assault ? "assault mode" : "a campaign level");
        level(assault ? VUNDERTHEHOOD::lv_assault : 5, false, assault);
        for (int banked = 0; banked <= turns; ++banked) {
            // The two ends of a partial fill: nothing left over, and one atom short of the next
            // turn.
            for (int part : {0, perTurn - 1}) {
                const int atoms = banked * perTurn + part;
                // With the bank full only the exact total is possible; five turns of 20 plus 19
                // would be 119, over the limit of 100.
                if (atoms > VUNDERTHEHOOD::turnatoms_totalfull) continue;
                SCOPED_TRACE(atoms);
                LiveData::set_turnatoms(atoms);
                EXPECT_EQ(LiveData::get_turns_available(), banked);
                EXPECT_EQ(LiveData::turnatomsFull(), banked == turns);
                EXPECT_EQ(animated(), banked);
                // A full bank has no bubble left to fill, so the number goes to the last one:
                // min(5, 4) is 4.
                const int filling = std::min(banked, turns - 1);
                // At the full bank the index would be one past the last bubble, hence the guard.
                if (banked < turns) {
                    EXPECT_EQ(pallet->setTextures[banked], part * pallet->max_tex / perTurn);
                }
                // The number lands on the middle of that bubble (24 units wide).
                EXPECT_EQ(number.get_targ_x(), pallet->statuses[filling]->x() + 12);
            }
        }
        // One turn too many must be cut back to the full bank by the setter.
        LiveData::set_turnatoms(VUNDERTHEHOOD::turnatoms_totalfull + perTurn);
        EXPECT_EQ(LiveData::get_turnatoms(), VUNDERTHEHOOD::turnatoms_totalfull) << "the bank holds no more";
        LiveData::set_turnatoms(0);
        wait(400);
    }
}

// Closes the two gates one at a time. The count is stored even while the meter ignores it: once
// both are open, LEVEL_BEGIN alone shows 45 as two full bubbles and 5, with no further
// set_turnatoms.
TEST_F(UIGamePalletDisplayTest, OutsideActivePlayOrWithAnotherSheetTheMeterStays) {
    LiveData::in_active_play = false;
    LiveData::set_turnatoms(45);
    EXPECT_EQ(meter(), (std::vector<std::string>{"0", "0", "0", "0", "0"}));
    LiveData::in_active_play = true;
    LiveData::active_spr_sheet = "intro";
    LiveData::set_turnatoms(45);
    EXPECT_EQ(meter(), (std::vector<std::string>{"0", "0", "0", "0", "0"}));
    LiveData::active_spr_sheet = "all";
    Oper::dis(GameFlowEvt::LEVEL_BEGIN);
    EXPECT_EQ(meter(), (std::vector<std::string>{"A", "A", "5", "0", "0"}));
}

TEST_F(UIGamePalletDisplayTest, AFullBubbleGrowsInAndAFullMeterBouncesInTurn) {
    for (int lv : {1, 98}) {
        SCOPED_TRACE(lv);
        LiveData::current_level = lv;
        // The time of one half of the bounce, up or down; level 98 takes twice as long as level 1.
        const int d = lv == 98 ? 400 : 200;
        LiveData::set_turnatoms(100);
        auto* a0 = pallet->anims[0].get();
        // Read before any time passes: the animation starts at three times its size, centred on
        // its bubble, 96 + 12 = 108.
        EXPECT_EQ(a0->scaleX(), 3);
        EXPECT_EQ(a0->x(), 108);
        EXPECT_EQ(a0->y(), 34);
        EXPECT_EQ(pallet->anims[4]->x(), 108 + 4 * 26);
        wait(351);  // the grow-in ends with the meter full: the bounce starts
        std::vector<double> peak(5, 0);
        // Long enough for the whole wave: the last bubble starts 4 x 50 ms late, needs d up and d
        // down, and 20 ms are spare. For d = 200 that is 620 steps.
        for (int t = 0; t < 50 * 4 + 2 * d + 20; ++t) {
            // Steps of 1 ms let the largest sampled scale come within 0.05 of the true peak.
            wait(1);
            for (int i = 0; i < 5; ++i) peak[i] = std::max(peak[i], pallet->anims[i]->scaleX());
            // By now bubble 0 has had its d ms and stands at the top, while bubble 4, 200 ms
            // behind, must still be clearly smaller.
            if (t == d - 2) {
                EXPECT_NEAR(pallet->anims[0]->scaleX(), 2.0, 0.05);
                EXPECT_LT(pallet->anims[4]->scaleX(), 1.9);
            }
        }
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(peak[i], 2.0, 0.05);
            EXPECT_NEAR(pallet->anims[i]->scaleX(), 1.0, 0.01);
        }
        // ALERT_TURNATOMSFULL: bubble i peaks 50 i ms after bubble 0.
        Oper::dis(UICmdEvt::ALERT_TURNATOMSFULL);
        wait(d + 50 * 2);
        EXPECT_NEAR(pallet->anims[2]->scaleX(), 2.0, 0.05);
        // Runs the remaining bubbles to their end, so the next level in the loop starts at rest.
        wait(2 * d + 300);
        LiveData::set_turnatoms(0);
        wait(400);
    }
}

TEST_F(UIGamePalletDisplayTest, ADropFromAFullMeterRetiresOnlyTheLastBubble) {
    LiveData::set_turnatoms(100);
    // Covers the grow-in and the bounce even at the slower pace, about 350 + 200 + 800 = 1350 ms.
    wait(1500);
    std::vector<kv::ol::vor::kelvar::display::KvAnimatedSprite*> before;
    // Equal addresses later prove that the first four animations were kept and not built again.
    for (auto& a : pallet->anims) before.push_back(a.get());
    // A weak pointer does not prolong the sprite's life, so expired tells when the pallet has let
    // go of it.
    std::weak_ptr<kv::ol::vor::kelvar::display::KvAnimatedSprite> leaving = pallet->anims[4];
    LiveData::set_turnatoms(80);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pallet->anims[i].get(), before[i]);
    // The slot is free and the still bubble is back at once, although the old sprite goes on
    // scaling out for a while.
    EXPECT_FALSE(pallet->anims[4]);
    EXPECT_TRUE(pallet->statuses[4]->visible());
    EXPECT_EQ(pallet->statuses[4]->texture(), pallet->textureRef[0]);
    wait(200);
    ASSERT_FALSE(leaving.expired());
    EXPECT_GT(leaving.lock()->scaleX(), 1.5);
    EXPECT_LT(leaving.lock()->alpha(), 1.0);
    wait(200);
    EXPECT_TRUE(leaving.expired());
}

TEST_F(UIGamePalletDisplayTest, TheNextLevelRetiresEveryAnimationAtOnceAndBuildsThemAgain) {
    LiveData::set_turnatoms(60);
    // No wait follows, so the level change comes while this bubble is still leaving. It is no
    // longer in anims, which is why the children are searched below as well.
    LiveData::set_turnatoms(40);  // bubble 2 scaling out
    std::weak_ptr<platform::DisplayObject> kept = pallet->anims[0];
    Oper::dis(GameFlowEvt::LEVEL_ABOUTTOBEGIN);
    EXPECT_TRUE(kept.expired());
    for (int c = 0; c < pallet->numChildren(); ++c)
        EXPECT_EQ(dynamic_cast<kv::ol::vor::kelvar::display::KvAnimatedSprite*>(pallet->getChildAt(c)), nullptr);
    EXPECT_FALSE(pallet->visible());
    EXPECT_EQ(pallet->y(), 486);
    Oper::dis(GameFlowEvt::LEVEL_BEGIN);
    // The bank itself was untouched, so 40 atoms give two bubbles again.
    EXPECT_EQ(meter(), (std::vector<std::string>{"A", "A", "0", "0", "0"}));
    EXPECT_TRUE(pallet->visible());
    // Halfway through the rise of 60 units, from 486 to 426, the pallet must lie strictly between
    // the ends; by 510 ms it rests.
    wait(250);
    EXPECT_GT(pallet->y(), 430);
    EXPECT_LT(pallet->y(), 480);
    wait(260);
    EXPECT_EQ(pallet->y(), 426);
}

TEST_F(UIGamePalletDisplayTest, TheScareAgainBarMovesThePalletOutAndBack) {
    Oper::dis(GameFlowEvt::SCAREAGAIN_INVOKE);  // already at 486: no tween
    EXPECT_FALSE(kv::ol::vor::core::KvEvtKingpin::hasTween(pallet, "y"));
    Oper::dis(GameFlowEvt::LEVEL_BEGIN);
    wait(510);
    Oper::dis(GameFlowEvt::SCAREAGAIN_INVOKE);
    // The bar's slides take 200 ms each way, against 500 ms for the rise at level begin.
    wait(201);
    EXPECT_EQ(pallet->y(), 486);
    Oper::dis(GameFlowEvt::SCAREAGAIN_DISMISS);
    wait(100);
    EXPECT_GT(pallet->y(), 430);
    wait(101);
    EXPECT_EQ(pallet->y(), 426);
}

TEST_F(UIGamePalletDisplayTest, AnAtlasReloadShowsStillBubblesAtZeroUntilTheNextChange) {
    LiveData::set_turnatoms(30);
    Oper::dis(UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW);
    EXPECT_TRUE(pallet->visible());
    // The full bubble survives the reload, but the 10 atoms of the partial one show as 0 until the
    // count changes to 31, which gives 11.
    EXPECT_EQ(meter(), (std::vector<std::string>{"A", "0", "0", "0", "0"}));
    LiveData::set_turnatoms(31);
    EXPECT_EQ(meter(), (std::vector<std::string>{"A", "11", "0", "0", "0"}));
}

// Which parts each kind of level shows, whatever came before.
TEST_F(UIGamePalletDisplayTest, LayoutsSwitchedInEveryOrder) {
    struct Kind {
        const char* name;
        int level;
        bool endless, assault, puzzle;
        int bubbleX;    // -1: bubbles hidden
        int specksX;    // -1: shuffle panel hidden
        bool score, restart, shadow;
        const char* plate;
    };
    // The shadow row sets no mode flag, so its level id alone sets it apart from the normal row.
    const Kind kinds[] = {
        {"normal", 5, false, false, false, 96, -1, false, false, false, "ui/actions/bgs/1"},
        {"assault", 78, false, true, false, 66, 208, false, false, false, "ui/actions/bgs/1"},
        {"endless", 77, true, false, false, -1, 214, true, false, false, "ui/endless/palbgs/1"},
        {"puzzle", 4, false, false, true, -1, -1, false, true, false, "ui/misc/blank"},
        {"shadow", 305, false, false, false, -1, -1, false, false, true, "ui/misc/blank"},
    };
    // Some parts are built when a layout first needs them, so a null pointer counts as hidden
    // here.
    auto check = [&](const Kind& k) {
        SCOPED_TRACE(k.name);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(pallet->statuses[i]->visible(), k.bubbleX >= 0);
            if (k.bubbleX >= 0) {
                EXPECT_EQ(pallet->statuses[i]->x(), k.bubbleX + 26 * i);
            }
        }
        EXPECT_EQ(pallet->amSpecks->visible(), k.specksX >= 0);
        if (k.specksX >= 0) {
            EXPECT_EQ(pallet->amSpecks->x(), k.specksX);
        }
        EXPECT_EQ(pallet->highScore && pallet->highScore->visible(), k.score);
        EXPECT_EQ(pallet->pzMdBtn && pallet->pzMdBtn->visible(), k.restart);
        EXPECT_EQ(pallet->expBg && pallet->expBg->visible(), k.shadow);
        EXPECT_EQ(pallet->expActsNum && pallet->expActsNum->visible(), k.shadow);
        EXPECT_EQ(pallet->expBtnActivate && pallet->expBtnActivate->visible(), k.shadow);
        if (pallet->expBtnTargs) {
            EXPECT_FALSE(pallet->expBtnTargs->visible());
        }
        if (pallet->expBtnUndo) {
            EXPECT_FALSE(pallet->expBtnUndo->visible());
        }
        EXPECT_EQ(pallet->bg->texture(), frame("all", k.plate));
        // Hidden even in endless mode, because the fade waits 600 ms and this loop lets no time
        // pass.
        EXPECT_EQ(pallet->topScores ? pallet->topScores->visible() : false, false);
    };
    // next_permutation reaches all 120 orders only from a sorted start. Together they put every
    // layout directly after every other.
    std::vector<int> order = {0, 1, 2, 3, 4};
    do {
        for (int k : order) {
            level(kinds[k].level, kinds[k].endless, kinds[k].assault, kinds[k].puzzle);
            check(kinds[k]);
        }
    } while (std::next_permutation(order.begin(), order.end()));
    // Each layout was built once: the same parts all along.
    auto* restart = pallet->pzMdBtn.get();
    auto* score = pallet->highScore.get();
    level(4, false, false, true);
    level(77, true);
    EXPECT_EQ(pallet->pzMdBtn.get(), restart);
    EXPECT_EQ(pallet->highScore.get(), score);
}

TEST_F(UIGamePalletDisplayTest, EndlessTopScoresFadeIn600MsAfterTheShowFromTheStoredList) {
    using gridvale::util::DataStore;
    // A store of its own.
    std::string dir = (std::filesystem::temp_directory_path() / "gridvale-hud-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so dir holds the created directory from
    // here on.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const char* before = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = before ? before : "";
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    // Released after the variable changes, so that no store opened under the old directory stays
    // in use.
    DataStore::release();
    // A destructor does the clean-up because a failing ASSERT returns early. The had flag tells a
    // variable that was not set from one set to an empty string.
    struct Restore {
        std::string dir, saved;
        bool had;
        ~Restore() {
            DataStore::release();
            if (had) setenv("XDG_DATA_HOME", saved.c_str(), 1);
            else unsetenv("XDG_DATA_HOME");
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } restore{dir, saved, before != nullptr};
    // The second pass replaces the scores with an empty list, so the texts must be read again at
    // each show: "900" and "800" turn into dashes.
    for (auto stored : {core::makeList({900, 800}), core::makeList()}) {
        DataStore::Put(gridvale::consts::VUNDERTHEHOOD::dsid_topscores, stored);
        level(77, true);
        ASSERT_TRUE(pallet->topScores);
        wait(590);
        EXPECT_FALSE(pallet->topScores->visible());
        wait(20);
        EXPECT_TRUE(pallet->topScores->visible());
        EXPECT_EQ(pallet->topScores->y(), -420);
        wait(600);
        EXPECT_EQ(pallet->topScores->alpha(), 1);
        const bool some = !stored->empty();
        EXPECT_EQ(pallet->topScores_scoreLeft->text(), some ? "900\n-" : "-\n-");
        EXPECT_EQ(pallet->topScores_scoreRight->text(), some ? "800\n-" : "-\n-");
    }
    // Leaving within the 600 ms drops the fade.
    level(77, true);
    wait(300);
    // Leaves at 300 ms; the check at 700 ms is past the moment the fade would have begun.
    level(5);
    wait(400);
    EXPECT_FALSE(pallet->topScores->visible());
}

TEST_F(UIGamePalletDisplayTest, ThePuzzleRestartFadesInAndAsksForTheReset) {
    watch({UICmdEvt::REQ_PUZZLEMODE_RESET});
    level(4, false, false, true);
    EXPECT_EQ(pallet->pzMdBtn->alpha(), 0);
    wait(810);
    EXPECT_EQ(pallet->pzMdBtn->alpha(), 1);
    // The pallet rests at 426 and the button sits 391 above that, so the tap lands at y = 35.
    tap(136, 426 - 391);
    wait(25);
    EXPECT_EQ(count(UICmdEvt::REQ_PUZZLEMODE_RESET), 1);
}

TEST_F(UIGamePalletDisplayTest, ShadowActivateAndResetAlternateAndTheCounterRefuses) {
    watch({UICmdEvt::REQ_FORCE_LINEACT});
    LiveData::set_currLineActsNum(3);
    level(305);
    // The pallet must have finished rising, or the tap at 426 + 36 would miss the button.
    wait(510);
    tap(140, 426 + 36);
    wait(25);
    EXPECT_EQ(count(UICmdEvt::REQ_FORCE_LINEACT), 1);
    // The press sends just the request; the test plays the act's start and end itself.
    Oper::dis(GameFlowEvt::LINEACT_INITED);
    EXPECT_FALSE(pallet->expBtnActivate->visible());
    EXPECT_TRUE(pallet->expBtnUndo->visible());
    EXPECT_FALSE(pallet->expBtnUndo->enabled());
    LiveData::set_currLineActsNum(2);
    EXPECT_EQ(pallet->expActsNum->fnt->text(), "2");
    Oper::dis(GameFlowEvt::LINEACT_COMPLETED);
    EXPECT_TRUE(pallet->expBtnActivate->visible());
    EXPECT_FALSE(pallet->expBtnUndo->visible());
    // The refusal bounce: 2.5 in 180 ms, "denied", back 80 ms later in 280 ms.
    sounds.clear();
    Oper::dis(UICmdEvt::REQ_BOUNCE_LINE_ACTS_NUM);
    wait(181);
    EXPECT_NEAR(pallet->expActsNum->fnt->scaleX(), 2.5, 0.01);
    EXPECT_EQ(sounds, (std::vector<std::string>{"common_denied"}));
    // 181 + 79 = 260 ms, the end of the 80 ms hold, so the number is still at full size.
    wait(79);
    EXPECT_NEAR(pallet->expActsNum->fnt->scaleY(), 2.5, 0.01);
    wait(290);
    EXPECT_NEAR(pallet->expActsNum->fnt->scaleX(), 1.0, 0.01);
    // A refusal leaves the count as it was.
    EXPECT_EQ(pallet->expActsNum->fnt->text(), "2");
}
