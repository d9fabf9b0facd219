// The shared panels and bands: the level options' targets and captions, the
// sound options' mute step, the win options by level, and the
// single-instance life that all seven share.

#include <gtest/gtest.h>

#include <functional>

#include "../transitional/TransitionFixture.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "gridvale/uui/controls/UILevelOpts.h"
#include "gridvale/uui/controls/UISoundOpts.h"
#include "gridvale/uui/controls/UIWinScrnOpts.h"
#include "gridvale/uui/endoflvscrn/UIAMFinStatsScrn.h"
#include "gridvale/uui/endoflvscrn/UIEMFinStatsScrn.h"
#include "gridvale/uui/endoflvscrn/UIWinScrnAwards.h"
#include "gridvale/uui/endoflvscrn/UIWinScrnStars.h"
#include "platform/scene/Image.h"
#include "gridvale/util/GameUtil.h"
#include "platform/scene/Sprite.h"

using gridvale::audio::BGMPlayer;
using gridvale::data::LiveData;
using gridvale::data::StoredData;
using namespace gridvale::uui::controls;
using namespace gridvale::uui::endoflvscrn;
namespace E = gridvale::events;

namespace {

// Each test sets the static game state first, then asks a panel class for its single instance,
// puts it on the stage and presses its buttons or calls its handlers. Requested levels are
// collected in loads, which the tests compare with the expected targets. Because the instances and
// the mode flags are static, a panel has to leave the stage before the next row, or that row would
// meet the old instance. The later tests check this life cycle itself, and the result texts of the
// two final statistics panels.
class PanelsTest : public transtest::TransitionFixture {
protected:
    void SetUp() override {
        TransitionFixture::SetUp();
        LiveData::tutorial_fullinteraction_enabled = true;  // no tutorial veto on these buttons
    }
    // requireConf is static and the level options test leaves it false after its last pass, so it
    // is put back to true for whichever test runs next.
    void TearDown() override {
        UILevelOpts::requireConf = true;
        TransitionFixture::TearDown();
    }
    // The stage receives shared ownership through sharedSelf, while the test keeps only a raw
    // pointer. That pointer is for use while the panel is on the stage.
    template <class Panel>
    Panel* shown(Panel* p) {
        starling->stage().addChild(p->sharedSelf());
        return p;
    }
    // Taps the centre of the button's current bounds, so the tests need no fixed coordinates and
    // follow the panel's layout. Checks that come after a press also come after its wait(25).
    void press(gridvale::uui::btns::BtnUIRendered& b) {
        const auto r = b.getBounds(nullptr);
        tap(r.x + r.width / 2, r.y + r.height / 2);
        wait(25);
    }
};

// Tutorial mode leads to 100, endless and assault modes to 101, and ordinary levels to 0. Each row
// runs once with the question and once without it.
TEST_F(PanelsTest, LevelOptionsLeadByModeWithOrWithoutAQuestion) {
    struct Row {
        bool tutorial, endless, assault;
        int level, target;
        const char* caption;
    };
    const Row rows[] = {
        {true, false, false, 98, 100, "ui/misc/pmenu_nfo_lvsel"},
        {false, true, false, 77, 101, "ui/misc/pmenu_nfo_mainmenu"},
        {false, false, true, 78, 101, "ui/misc/pmenu_nfo_mainmenu"},
        {false, false, false, 12, 0, "ui/misc/pmenu_nfo_lvsel"},
        {false, false, false, 215, 0, "ui/misc/pmenu_nfo_lvsel"},
    };
    for (const Row& r : rows) {
        for (bool conf : {true, false}) {
            SCOPED_TRACE(r.level);
            loads.clear();
            LiveData::tutorial_mode = r.tutorial;
            LiveData::endless_mode = r.endless;
            LiveData::assault_mode = r.assault;
            LiveData::current_level = r.level;
            UILevelOpts::requireConf = conf;
            // The modes, the level and requireConf are set before get_i, so the panel is built
            // with this row's state. The captions checked next depend on the mode.
            UILevelOpts* p = shown(UILevelOpts::get_i());
            EXPECT_EQ(UILevelOpts::lvSelTarget(), r.target);
            EXPECT_EQ(p->nfoLvSel->texture(), frame("all", r.caption));
            EXPECT_EQ(p->nfoRestart->texture(),
                      frame("all", r.endless || r.assault ? "ui/misc/pmenu_nfo_restartsm" : "ui/misc/pmenu_nfo_restart"));
            press(*p->btnLvSel);  // disabled until enableBtns
            EXPECT_TRUE(loads.empty());
            UILevelOpts::enableBtns(true);
            press(*p->btnLvSel);
            // With the question on, the first press loads nothing and only brings up the
            // confirmation with its yes button.
            if (conf) {
                EXPECT_TRUE(loads.empty());
                EXPECT_TRUE(p->confLvSel->visible());
                EXPECT_TRUE(p->btnYes->visible());
                // Going back also disables the buttons, which is why enableBtns(true) is needed
                // again before restart can be pressed.
                Oper::dis(E::UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW);  // back to the choice, disabled
                EXPECT_FALSE(p->btnYes->visible());
                EXPECT_FALSE(p->btnLvSel->enabled());
                UILevelOpts::enableBtns(true);
                press(*p->btnRestart);
                press(*p->btnYes);
                // Only the restarted level is loaded. In the tutorial row that is 98 and not 100,
                // so the level select question abandoned earlier leaves no request behind.
                EXPECT_EQ(loads, std::vector<int>{r.level});
            } else {
                // Without the question each press loads at once, and the buttons still work after
                // the first one. The tutorial row collects 100 and then 98.
                EXPECT_EQ(loads, std::vector<int>{r.target});
                press(*p->btnRestart);
                EXPECT_EQ(loads, (std::vector<int>{r.target, r.level}));
            }
            // Leaving the stage makes the class forget this instance, so the next pass gets a
            // panel built for its own flags.
            starling->stage().removeChild(p);
        }
    }
}

// Unmuting at level 101 starts track 4 whether or not play is active. At the other levels here
// music starts only during active play, so level 12 plays when active and stays silent when not.
TEST_F(PanelsTest, TheMusicBoxStoresAndRestartsTheRightTrack) {
    struct Row {
        int level;
        bool active;
        int track;  // after unmuting; -2: nothing plays
    };
    const Row rows[] = {{101, false, 4}, {101, true, 4}, {0, false, -2}, {100, false, -2},
                        {0, true, 0},    {12, true, 0},  {12, false, -2}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        // The player is reset for each row, so a track started by the previous row cannot satisfy
        // the check on lastPlayedId.
        BGMPlayer::reset();
        // The mute state is held twice, in the stored settings and in the live data. Both start
        // muted here, and the handler has to change both.
        StoredData::setMusicMuted(true);
        LiveData::music_muted = true;
        LiveData::current_level = r.level;
        LiveData::in_active_play = r.active;
        UISoundOpts* p = shown(UISoundOpts::get_i());
        // The tick stands for muted, so it is visible before the first touch and gone after it.
        EXPECT_TRUE(p->tickMusic->visible());
        p->onTouchMusic();  // unmute
        EXPECT_FALSE(StoredData::isMusicMuted());
        EXPECT_FALSE(LiveData::music_muted);
        EXPECT_FALSE(p->tickMusic->visible());
        if (r.track == -2)
            EXPECT_FALSE(BGMPlayer::isPlaying);
        else
            EXPECT_TRUE(BGMPlayer::isPlaying);
        if (r.track == 4) {
            EXPECT_EQ(BGMPlayer::lastPlayedId, 4);
        }
        p->onTouchMusic();  // mute: stops at once
        EXPECT_TRUE(StoredData::isMusicMuted());
        EXPECT_FALSE(BGMPlayer::isPlaying);
        starling->stage().removeChild(p);
    }
    StoredData::setMusicMuted(false);
    LiveData::music_muted = false;
    UISoundOpts* p = shown(UISoundOpts::get_i());
    // The sound effects check works from whatever value is stored, so it does not depend on a
    // default. The two touches bring the stored value back to where it began.
    const bool sfx = StoredData::isSfxMuted();
    p->onTouchSfx();
    EXPECT_EQ(StoredData::isSfxMuted(), !sfx);
    EXPECT_EQ(LiveData::sfx_muted, !sfx);
    EXPECT_EQ(p->tickSfx->visible(), !sfx);
    p->onTouchSfx();
    LiveData::sfx_muted = false;
}

// Tutorials run downwards, 98 to 97 to 96, and the last one leads to level 1. The left button goes
// to 100 from the first two, and to 0 in all the other rows.
TEST_F(PanelsTest, WinOptionsOfferWhatFollowsEachLevel) {
    struct Row {
        int level;
        bool tutorial;
        const char* nfoLeft;
        const char* nfoRight;
        const char* skin;
        int left, right;  // -1: the outro plays
    };
    // The boundaries matter most here: 215 goes on to 216, while 66, 220 and 320 have no next
    // level to offer and lead to 101. Levels 36 and 99 get their own skin and caption for the
    // ending.
    const Row rows[] = {
        {98, true, "nfo_tutsel", "nfo_nexttut", "nextlv", 100, 97},
        {97, true, "nfo_tutsel", "nfo_nexttut", "nextlv", 100, 96},
        {96, true, "pmenu_nfo_lvsel", "nfo_begingame", "nextlv", 0, 1},
        {35, false, "pmenu_nfo_lvsel", "nfo_nextlv", "nextlv", 0, 0},
        {36, false, "pmenu_nfo_lvsel", "nfo_viewending", "viewending", 0, -1},
        {99, false, "pmenu_nfo_lvsel", "nfo_viewending", "viewending", 0, -1},
        {66, false, "pmenu_nfo_lvsel", "nfo_nextlv", "nextlv", 0, 101},  // 67: no level, the intro screen
        {215, false, "pmenu_nfo_lvsel", "nfo_nextlv", "nextlv", 0, 216},
        {220, false, "pmenu_nfo_lvsel", "nfo_nextlv", "nextlv", 0, 101},
        {320, false, "pmenu_nfo_lvsel", "nfo_nextlv", "nextlv", 0, 101},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        loads.clear();
        LiveData::current_level = r.level;
        LiveData::tutorial_mode = r.tutorial;
        UIWinScrnOpts* p = shown(UIWinScrnOpts::get_i());
        EXPECT_EQ(p->nfoLvSel->texture(), frame("all", std::string("ui/misc/") + r.nfoLeft));
        EXPECT_EQ(p->nfoNextLv->texture(), frame("all", std::string("ui/misc/") + r.nfoRight));
        EXPECT_EQ(p->btnNextLv->body().texture(), frame("all", std::string("ui/btns/") + r.skin + "_off"));
        // Both buttons are tried before they are enabled, since a new panel must ignore early
        // taps.
        press(*p->btnNextLv);
        press(*p->btnLvSel);
        EXPECT_TRUE(loads.empty()) << "presses before enableBtns(true) are ignored";
        UIWinScrnOpts::enableBtns(true);
        press(*p->btnLvSel);
        if (r.right >= 0) {
            press(*p->btnNextLv);
            // The order of the presses fixes the order in loads: level 98 gives 100 from the left
            // button, then 97 from the right one.
            EXPECT_EQ(loads, (std::vector<int>{r.left, r.right}));
        } else {
            // For the rows marked -1 the right button is not pressed after enabling, so only the
            // left target is expected.
            EXPECT_EQ(loads, std::vector<int>{r.left});
        }
        starling->stage().removeChild(p);
    }
}

// The seven single-instance classes share one life: built by get_i, never
// by isInitiated or get_inst, emptied and forgotten when they (or an
// ancestor) leave the stage, and built afresh by the next get_i.
TEST_F(PanelsTest, EverySinglePanelLivesFromGetIToLeavingTheStage) {
    struct Row {
        const char* name;
        // Wrapping the static calls in functions that return the common base pointer lets one loop
        // body serve seven otherwise separate classes.
        std::function<platform::DisplayObjectContainer*()> get_i;
        std::function<platform::DisplayObjectContainer*()> get_inst;
    };
    const Row rows[] = {
        {"UILevelOpts", [] { return UILevelOpts::get_i(); }, [] { return UILevelOpts::get_inst(); }},
        {"UISoundOpts", [] { return UISoundOpts::get_i(); }, [] { return UISoundOpts::get_inst(); }},
        {"UIWinScrnOpts", [] { return UIWinScrnOpts::get_i(); }, [] { return UIWinScrnOpts::get_inst(); }},
        {"UIWinScrnStars", [] { return UIWinScrnStars::get_i(); }, [] { return UIWinScrnStars::get_inst(); }},
        {"UIWinScrnAwards", [] { return UIWinScrnAwards::get_i(); }, [] { return UIWinScrnAwards::get_inst(); }},
        {"UIEMFinStatsScrn", [] { return UIEMFinStatsScrn::get_i(); }, [] { return UIEMFinStatsScrn::get_inst(); }},
        {"UIAMFinStatsScrn", [] { return UIAMFinStatsScrn::get_i(); }, [] { return UIAMFinStatsScrn::get_inst(); }},
    };
    for (const Row& r : rows) {
        // The panel is taken off either directly or together with the holder it sits in. Both must
        // end the instance, so a panel cannot rely on being removed by its own parent.
        for (bool viaAncestor : {false, true}) {
            SCOPED_TRACE(std::string(r.name) + (viaAncestor ? " via an ancestor" : ""));
            // Asking with get_inst must not build anything. On the second pass this also shows
            // that the first one left no instance behind.
            EXPECT_EQ(r.get_inst(), nullptr);
            auto* first = r.get_i();
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(r.get_i(), first);
            EXPECT_EQ(r.get_inst(), first);
            EXPECT_GT(first->numChildren(), 0);
            auto holder = std::make_shared<platform::Sprite>();
            starling->stage().addChild(holder);
            holder->addChild(first->sharedSelf());
            if (viaAncestor)
                starling->stage().removeChild(holder.get());
            else
                holder->removeChild(first);
            EXPECT_EQ(r.get_inst(), nullptr);
            EXPECT_EQ(first->numChildren(), 0);
            // The new instance must have its own contents, although the previous one was emptied.
            // It goes straight onto the stage this time, without a holder.
            auto* second = r.get_i();
            EXPECT_GT(second->numChildren(), 0);
            starling->stage().addChild(second->sharedSelf());
            starling->stage().removeChild(second);
            EXPECT_EQ(r.get_inst(), nullptr);
            // In the ancestor case the holder was already taken off above.
            if (!viaAncestor) starling->stage().removeChild(holder.get());
        }
    }
    // A new sound panel shows a change made elsewhere meanwhile.
    StoredData::setSfxMuted(true);
    UISoundOpts* p = shown(UISoundOpts::get_i());
    EXPECT_TRUE(p->tickSfx->visible());
    StoredData::setSfxMuted(false);
    starling->stage().removeChild(p);
    // The stored setting changed while the old panel was still showing, and the panel built
    // afterwards reads the new value.
    EXPECT_FALSE(shown(UISoundOpts::get_i())->tickSfx->visible());
}

TEST_F(PanelsTest, FinalStatisticsShowTheRunsResult) {
    EXPECT_EQ(UIEMFinStatsScrn::resultText(), gridvale::util::GameUtil::commaCoder(LiveData::get_highscore()));
    // The share is text and goes in unchanged after the wave number: 4 with "35" gives "WAVE
    // 4.35", and 1 with "00" keeps both zeros as "WAVE 1.00".
    const std::pair<int, const char*> waves[] = {{4, "35"}, {1, "00"}};
    for (const auto& [wave, share] : waves) {
        LiveData::current_enemy_wave = wave;
        LiveData::waveEnemies_completedFract = share;
        EXPECT_EQ(UIAMFinStatsScrn::resultText(), "WAVE " + std::to_string(wave) + "." + share);
    }
    EXPECT_EQ(UIAMFinStatsScrn::get_i()->alpha(), 0);
    // The panel was never put on a stage here, so leaving the stage cannot end it and it is
    // destroyed explicitly.
    UIAMFinStatsScrn::DestroyUIAMFinStatsScrn();
    EXPECT_FALSE(UIAMFinStatsScrn::isInitiated());
    LiveData::waveEnemies_completedFract = "00";
    LiveData::current_enemy_wave = 0;
}

}  // namespace
