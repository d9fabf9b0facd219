// The end-of-level screen and its rows: star and award pops, the win and
// loss time lines with their music and sounds, and `clear` at any moment.

#include <gtest/gtest.h>

#include "../transitional/TransitionFixture.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "gridvale/uui/controls/UILevelOpts.h"
#include "gridvale/uui/controls/UIWinScrnOpts.h"
#include "gridvale/uui/endoflvscrn/UIEMFinStatsScrn.h"
#include "gridvale/uui/endoflvscrn/UIWinLossScreen.h"
#include "gridvale/uui/endoflvscrn/UIWinScrnAwards.h"
#include "gridvale/uui/endoflvscrn/UIWinScrnStars.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Starling.h"

using gridvale::audio::BGMPlayer;
using gridvale::data::LiveData;
using namespace gridvale::uui::controls;
using namespace gridvale::uui::endoflvscrn;
namespace E = gridvale::events;

namespace {

// The tests fire game flow events at a screen on the stage, move time forward with wait, and check
// what has appeared just before and exactly at a given moment. The win and loss events start a
// sequence that builds the shared panels step by step, and LEVEL_CLEARPREVIOUS takes them away,
// hides the screen and resumes the game. Star and award rows are first tested alone, by setting
// their ratings or ids in LiveData before show. The last tests interrupt and repeat sequences to
// prove that nothing from an old one lives on.
class WinLossScreenTest : public transtest::TransitionFixture {
protected:
    // The fixture has to be set up before the screen is put on its stage. The screen must exist
    // before any event is sent, as the tests start it only through events.
    void SetUp() override {
        TransitionFixture::SetUp();
        screen = onStage(std::make_shared<UIWinLossScreen>());
    }
    // A loss turns the static requireConf off, so it is restored here for the tests that follow.
    void TearDown() override {
        UILevelOpts::requireConf = true;
        TransitionFixture::TearDown();
    }
    // Each comparison adds 1 for a match and 0 otherwise, so the result is the number of times s
    // was played.
    int countSound(const std::string& s) const {
        int n = 0;
        for (const auto& x : sounds) n += x == s;
        return n;
    }
    UIWinLossScreen* screen = nullptr;
};

// A rating of 0 leaves its star transparent, 1 shows the half star and 2 the full one. The sound
// belongs to the star's place and not to the order of popping, so ratings 0, 0, 2 play only
// common_star_3.
TEST_F(WinLossScreenTest, StarsPopByRatingWithTheirSounds) {
    struct Row {
        int a, b, c;
        std::vector<std::string> sounds;
    };
    const Row rows[] = {
        {0, 0, 0, {}},
        {0, 0, 2, {"common_star_3"}},
        {1, 1, 1, {"common_star_1", "common_star_2", "common_star_3"}},
        {2, 1, 2, {"common_star_1", "common_star_2", "common_star_3"}},
    };
    for (const Row& r : rows) {
        sounds.clear();
        LiveData::currlv_staraward_protshp = r.a;
        LiveData::currlv_staraward_mvs = r.b;
        LiveData::currlv_staraward_unitsval = r.c;
        auto* row = UIWinScrnStars::get_i();
        starling->stage().addChild(row->sharedSelf());
        row->show();
        EXPECT_EQ(row->star_1->alpha(), 0);
        wait(180);
        wait(180);
        // The three waits add up to 180 + 180 + 638 = 998, when the targets must still be hidden.
        // The next wait of 5 reaches 1003, by which time they must be visible.
        wait(999 - 360 - 1);
        EXPECT_FALSE(row->targets->visible());
        wait(5);
        EXPECT_TRUE(row->targets->visible());
        // This leaves time for all the pops and fades to finish, so the checks below see final
        // values of alpha and scale.
        wait(900);
        EXPECT_EQ(sounds, r.sounds);
        const int ratings[3] = {r.a, r.b, r.c};
        kv::ol::vor::kelvar::display::KvImage* stars[3] = {row->star_1.get(), row->star_2.get(), row->star_3.get()};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(stars[i]->alpha(), ratings[i] > 0 ? 1 : 0) << i;
            if (ratings[i] > 0) {
                EXPECT_EQ(stars[i]->scaleX(), 1);
                EXPECT_EQ(stars[i]->texture(), ratings[i] == 1 ? row->tex_halfstar : row->tex_star);
            }
        }
        EXPECT_EQ(row->targets->alpha(), 1);
        starling->stage().removeChild(row);
    }
    // Removed before its pops: none runs, nothing is reached.
    LiveData::currlv_staraward_protshp = 0;
    LiveData::currlv_staraward_mvs = 2;
    LiveData::currlv_staraward_unitsval = 2;
    sounds.clear();
    auto* row = UIWinScrnStars::get_i();
    starling->stage().addChild(row->sharedSelf());
    row->show();
    starling->stage().removeChild(row);
    // The targets would have appeared by 1003, so waiting 1500 goes past that moment and would
    // expose a pop that outlived the row.
    wait(1500);
    EXPECT_TRUE(sounds.empty());
}

// Awards are centred on x 160 and stand 64 apart: one at 160, two at 128 and 192, three at 96, 160
// and 224. An empty list shows the "none" picture without a sound, and a list of four shows
// nothing at all.
TEST_F(WinLossScreenTest, AwardsPopByNumber) {
    struct Row {
        std::vector<double> ids;
        std::vector<int> xs;
        std::vector<std::string> frames;
        int sounds;
    };
    // The stage number is part of the picture for award 2, which becomes 2_4 here. The other
    // awards in the table have no such suffix.
    LiveData::current_stage = 4;
    const Row rows[] = {
        {{}, {160}, {"ui/stock/awards/none"}, 0},
        {{2}, {160}, {"ui/stock/awards/2_4"}, 1},
        {{0, 3}, {128, 192}, {"ui/stock/awards/0", "ui/stock/awards/3"}, 2},
        {{1, 1, 0}, {96, 160, 224}, {"ui/stock/awards/1", "ui/stock/awards/1", "ui/stock/awards/0"}, 3},
        {{0, 1, 2, 3}, {}, {}, 0},
    };
    for (const Row& r : rows) {
        sounds.clear();
        SCOPED_TRACE(r.ids.size());
        LiveData::stockitem_awards = r.ids;
        auto* row = UIWinScrnAwards::get_i();
        starling->stage().addChild(row->sharedSelf());
        row->show();
        wait(1000);
        kv::ol::vor::kelvar::display::KvImage* awards[3] = {row->award_1.get(), row->award_2.get(),
                                                            row->award_3.get()};
        for (std::size_t i = 0; i < 3; ++i) {
            const bool used = i < r.xs.size();
            EXPECT_EQ(awards[i]->visible(), used) << i;
            // A slot beyond the expected ones only has to be hidden, so its position and texture
            // are not compared.
            if (!used) continue;
            EXPECT_EQ(awards[i]->x(), r.xs[i]);
            EXPECT_EQ(awards[i]->texture(), frame("all", r.frames[i]));
            EXPECT_EQ(awards[i]->alpha(), 1);
            EXPECT_EQ(awards[i]->scaleX(), 1);
        }
        EXPECT_EQ(countSound("common_stockitem_awarded"), r.sounds);
        // The instance already exists, so this call builds nothing new but still resets the awards
        // on the row being shown.
        UIWinScrnAwards::get_i();
        EXPECT_FALSE(row->award_1->visible()) << "get_i hides the awards again";
        starling->stage().removeChild(row);
    }
    EXPECT_EQ(UIWinScrnAwards::getTexture(), frame("all", "ui/stock/awards/none"));
    // No id and a negative id both fall back to the "none" picture.
    EXPECT_EQ(UIWinScrnAwards::getTexture(-1), frame("all", "ui/stock/awards/none"));
}

// Ordinary wins show stars and awards, puzzles only awards, the game win only stars, and tutorials
// neither, which is why the tutorial options come first, at 2400.
TEST_F(WinLossScreenTest, WinTimeLinesFollowTheKindOfWin) {
    struct Row {
        const char* kind;
        int level;
        bool tutorial, puzzle, muted;
        // Times count from the win event. The buttons become usable 400 after the options appear,
        // or 800 after for the game win.
        int optsAt, enabledAt;
        bool stars, awards;
        // How often common_victoryin is heard: once when the music is muted, and once for the game
        // win even with music on.
        int victoryin;
    };
    const Row rows[] = {
        {"ordinary", 13, false, false, false, 6100, 6500, true, true, 0},
        {"ordinary muted", 13, false, false, true, 6100, 6500, true, true, 1},
        {"puzzle", 4, false, true, false, 3800, 4200, false, true, 0},
        {"tutorial", 98, true, false, false, 2400, 2800, false, false, 0},
        {"game win", 36, false, false, false, 6700, 7500, true, false, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        sounds.clear();
        BGMPlayer::reset();
        LiveData::current_level = r.level;
        LiveData::tutorial_mode = r.tutorial;
        LiveData::puzzle_mode = r.puzzle;
        LiveData::music_muted = r.muted;
        Oper::dis(E::GameFlowEvt::LEVELWIN_TRIGGERED);
        EXPECT_TRUE(platform::Starling::gameIsPaused());
        EXPECT_TRUE(screen->visible());
        // Stopping one step before the options are due pins down the exact time, since the wait(1)
        // below must be what brings them.
        wait(r.optsAt - 1);
        EXPECT_FALSE(UIWinScrnOpts::isInitiated());
        EXPECT_EQ(UIWinScrnStars::isInitiated(), r.stars);
        EXPECT_EQ(UIWinScrnAwards::isInitiated(), r.awards);
        // The reset above leaves -1, so a muted win must not have started a track at all, while
        // the other kinds have played track 6.
        EXPECT_EQ(BGMPlayer::lastPlayedId, r.muted ? -1 : 6);
        wait(1);
        ASSERT_TRUE(UIWinScrnOpts::isInitiated());
        auto* opts = UIWinScrnOpts::get_inst();
        EXPECT_FALSE(opts->btnNextLv->enabled());
        wait(r.enabledAt - r.optsAt);
        EXPECT_TRUE(opts->btnNextLv->enabled());
        EXPECT_EQ(countSound("common_victoryin"), r.victoryin);
        // Clearing must undo everything at once, with no wait before the checks: the pause, the
        // screen and each panel the win had built.
        Oper::dis(E::GameFlowEvt::LEVEL_CLEARPREVIOUS);
        EXPECT_FALSE(platform::Starling::gameIsPaused());
        EXPECT_FALSE(screen->visible());
        EXPECT_FALSE(UIWinScrnOpts::isInitiated());
        EXPECT_FALSE(UIWinScrnStars::isInitiated());
        EXPECT_FALSE(UIWinScrnAwards::isInitiated());
        EXPECT_EQ(screen->titleGameWin, nullptr);
    }
    LiveData::tutorial_mode = false;
}

// The options panel appears at 350, its music has started by 550 and its buttons work from 2450.
// The final statistics of endless mode come up with the options in the endless row only.
TEST_F(WinLossScreenTest, LossTimeLinesShowTheirPanels) {
    struct Row {
        const char* kind;
        bool endless, assault;
        double optsY;
    };
    const Row rows[] = {{"endless", true, false, 300}, {"assault", false, true, 300}, {"other", false, false, 250}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        BGMPlayer::reset();
        loads.clear();
        LiveData::endless_mode = r.endless;
        LiveData::assault_mode = r.assault;
        // Endless and assault modes are paired with their own levels, 77 and 78, and the third row
        // uses the ordinary level 12.
        LiveData::current_level = r.endless ? 77 : r.assault ? 78 : 12;
        Oper::dis(E::GameFlowEvt::GAME_OVER_TRIGGERED);
        wait(349);
        EXPECT_FALSE(UILevelOpts::isInitiated());
        wait(1);
        ASSERT_TRUE(UILevelOpts::isInitiated());
        // The defeat screen switches the question off, so a press on restart or level select there
        // acts directly.
        EXPECT_FALSE(UILevelOpts::requireConf);
        EXPECT_EQ(UIEMFinStatsScrn::isInitiated(), r.endless);
        wait(200);
        EXPECT_EQ(BGMPlayer::lastPlayedId, 3);
        // 350 and 200 have already passed, so this wait of 1899 ends at 2449, one step before the
        // buttons are enabled.
        wait(2450 - 550 - 1);
        EXPECT_FALSE(UILevelOpts::get_inst()->btnRestart->enabled());
        wait(1);
        EXPECT_TRUE(UILevelOpts::get_inst()->btnRestart->enabled());
        // The panel sits at 300 in endless and assault modes, 50 further down than after an
        // ordinary loss.
        EXPECT_EQ(UILevelOpts::get_inst()->y(), r.optsY);
        Oper::dis(E::GameFlowEvt::LEVEL_CLEARPREVIOUS);
        EXPECT_FALSE(UILevelOpts::isInitiated());
        EXPECT_FALSE(UIEMFinStatsScrn::isInitiated());
    }
}

TEST_F(WinLossScreenTest, ClearInTheMiddleEndsTheSequence) {
    // The moments are spread over the ordinary win, whose options appear at 6100 and are enabled
    // at 6500. At 0 no time has passed since the event, and 6200 falls between the options
    // appearing and their being enabled.
    for (int at : {0, 100, 400, 1900, 2300, 2800, 4600, 5100, 6200}) {
        SCOPED_TRACE(at);
        LiveData::current_level = 13;
        Oper::dis(E::GameFlowEvt::LEVELWIN_TRIGGERED);
        wait(at);
        Oper::dis(E::GameFlowEvt::LEVEL_CLEARPREVIOUS);
        // 8000 is longer than the whole sequence, so a step that was still scheduled after the
        // clear would run here and bring something back.
        wait(8000);
        EXPECT_FALSE(screen->visible());
        EXPECT_EQ(screen->numChildren(), 2) << "only the cover and the title";
        EXPECT_FALSE(UIWinScrnOpts::isInitiated());
        EXPECT_FALSE(platform::Starling::gameIsPaused());
    }
    // The next win offers the right next level.
    LiveData::current_level = 14;
    Oper::dis(E::GameFlowEvt::LEVELWIN_TRIGGERED);
    wait(6500);
    // The request is made directly, without a tap. Level 14 must give 15, and since loads holds
    // nothing else, the interrupted wins requested no level.
    UIWinScrnOpts::get_inst()->reqNext();
    EXPECT_EQ(loads, std::vector<int>{15});
    Oper::dis(E::GameFlowEvt::LEVEL_CLEARPREVIOUS);
    // A clear while hidden only resumes the game.
    platform::Starling::pauseGame();
    Oper::dis(E::GameFlowEvt::LEVEL_CLEARPREVIOUS);
    EXPECT_FALSE(platform::Starling::gameIsPaused());
    EXPECT_EQ(screen->numChildren(), 2);
}

TEST_F(WinLossScreenTest, AHundredSequencesInARowLeaveNothingBehind) {
    for (int i = 0; i < 100; ++i) {
        LiveData::current_level = 13;
        // Endless mode is on for every third round, so it meets losses (0, 6, 12) as well as wins
        // (3, 9, 15).
        LiveData::endless_mode = i % 3 == 0;
        Oper::dis(i % 2 ? E::GameFlowEvt::LEVELWIN_TRIGGERED : E::GameFlowEvt::GAME_OVER_TRIGGERED);
        // Wins, the odd rounds, are cut at times from 360 to 6240, and losses from 100 to 2550.
        // The clears therefore land at many different steps, the last losses even after their
        // buttons are enabled.
        wait(i % 2 ? 300 + i * 60 : 100 + i * 25);
        Oper::dis(E::GameFlowEvt::LEVEL_CLEARPREVIOUS);
    }
    // Nothing is waited for between the rounds, so leftovers of any of them would still be due and
    // get their chance to run now.
    wait(8000);
    EXPECT_EQ(screen->numChildren(), 2);
    for (bool live : {UILevelOpts::isInitiated(), UIWinScrnOpts::isInitiated(), UIWinScrnStars::isInitiated(),
                      UIWinScrnAwards::isInitiated(), UIEMFinStatsScrn::isInitiated()})
        EXPECT_FALSE(live);
}

}  // namespace

namespace {

// The level ends while another owner (the pause menu) shows the level
// options: the defeat screen shows a full panel of its own.
TEST_F(WinLossScreenTest, ALossUnderAnotherOwnersPanelShowsAFreshOne) {
    auto pauseMenu = std::make_shared<platform::Sprite>();
    starling->stage().addChild(pauseMenu);
    UILevelOpts::requireConf = true;
    // The single instance now belongs to the menu, so the defeat screen cannot simply count on
    // get_i giving it an unused panel.
    pauseMenu->addChild(UILevelOpts::get_i()->sharedSelf());
    Oper::dis(E::GameFlowEvt::GAME_OVER_TRIGGERED);
    // 2500 is past 2450, when a loss enables its buttons, so the check on btnRestart can expect
    // true.
    wait(2500);
    UILevelOpts* opts = UILevelOpts::get_inst();
    ASSERT_NE(opts, nullptr);
    // The current instance must be the one inside the defeat screen, and it must have its contents
    // even though the menu's panel was given up.
    EXPECT_EQ(opts->parent(), screen);
    EXPECT_GT(opts->numChildren(), 0);
    EXPECT_TRUE(opts->btnRestart->enabled());
    EXPECT_FALSE(UILevelOpts::requireConf);
    Oper::dis(E::GameFlowEvt::LEVEL_CLEARPREVIOUS);
}

}  // namespace
