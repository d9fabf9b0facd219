// The pause menu: its layout on normal and other stages, what it sends
// when it opens and closes, the back key's first 400 ms, Targets by level,
// the clear of a level load (the music back to full volume), and fresh
// option panels after a close.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "gridvale/audio/BGMPlayer.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "gridvale/uui/controls/UILevelOpts.h"
#include "gridvale/uui/midgame/UIPauseMenu.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "platform/scene/Starling.h"

using gridvale::data::LiveData;
using gridvale::events::GameFlowEvt;
using gridvale::events::UICmdEvt;
using gridvale::uui::controls::UILevelOpts;
using gridvale::uui::controls::UISoundOpts;
using gridvale::uui::midgame::UIPauseMenu;

namespace {

// Opens the pause menu with REQ_SHOW_MAINMENU, lets its slides run by wait(), and closes it by
// dismiss(), the back key or a level clear. While open, the menu borrows the level and sound
// option panels, which are reached through static accessors and dropped again at the close. The
// mode flags, the pause and the music volume are static too, so tests set them before opening and
// put them back afterwards. The watched events show what opening, closing and the Targets button
// send.
class UIPauseMenuTest : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        saved_ = {LiveData::endless_mode, LiveData::assault_mode};
        // An ordinary stage is the default; a test that wants another kind turns its flag on
        // before opening.
        LiveData::endless_mode = LiveData::assault_mode = false;
        menu = onStage(std::make_shared<UIPauseMenu>());
        watch({UICmdEvt::DISALLOW_PLACEMENT, UICmdEvt::REALLOW_PLACEMENT, UICmdEvt::BUMPING_CHECK,
               GameFlowEvt::SHOW_TARGETS_INFO, GameFlowEvt::SHOW_EXP_TARGETS_INFO});
    }
    void TearDown() override {
        starling->stage().removeChildren(0, -1, true);
        // The level options panel is held statically and can outlive the stage, so it is taken off
        // this menu before the next test. There may be no instance, or one without a parent, hence
        // the two checks.
        if (auto* opts = UILevelOpts::get_inst())
            if (opts->parent()) opts->parent()->removeChild(opts);
        LiveData::endless_mode = saved_.endless;
        LiveData::assault_mode = saved_.assault;
        HudFixture::TearDown();
    }
    // Returns with the slides finished: the layout test reads the final positions straight after
    // it.
    void open() {
        Oper::dis(UICmdEvt::REQ_SHOW_MAINMENU);
        wait(500);
    }

    UIPauseMenu* menu = nullptr;

private:
    struct {
        bool endless, assault;
    } saved_{};
};

}  // namespace

TEST_F(UIPauseMenuTest, TheBandsSettleByTheKindOfStage) {
    struct Case {
        const char* what;
        // Points at the static flag to switch on for the case; null leaves the stage ordinary.
        bool* mode;
        int top, opts, sound;
        bool targets;
    };
    // The level options sit 100 below the top bar in every case (28 and 128, 42 and 142). Without
    // the Targets bar the sound options move up from 330 to 280.
    const Case cases[] = {
        {"normal", nullptr, 28, 128, 330, true},
        {"tutorial", &LiveData::tutorial_mode, 42, 142, 280, false},
        {"endless", &LiveData::endless_mode, 42, 142, 280, false},
        {"assault", &LiveData::assault_mode, 42, 142, 280, false},
        {"puzzle", &LiveData::puzzle_mode, 42, 142, 280, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.mode) *c.mode = true;
        open();
        EXPECT_TRUE(menu->visible());
        EXPECT_DOUBLE_EQ(menu->bg->alpha(), 0.75);
        EXPECT_EQ(menu->barTop->x(), 0);
        EXPECT_EQ(menu->barTop->y(), c.top);
        EXPECT_EQ(menu->barBtm->visible(), c.targets);
        if (c.targets) {
            EXPECT_EQ(menu->barBtm->x(), 0);
            EXPECT_EQ(menu->barBtm->y(), 228);
        }
        EXPECT_EQ(UILevelOpts::get_i()->x(), 0);
        EXPECT_EQ(UILevelOpts::get_i()->y(), c.opts);
        EXPECT_EQ(UISoundOpts::get_i()->y(), c.sound);
        EXPECT_TRUE(platform::Starling::gameIsPaused());
        menu->dismiss();
        // A close takes under 225 ms, as the back key test shows, so the menu is hidden before the
        // flag changes.
        wait(300);
        // saved_ does not cover the tutorial and puzzle flags, so they are cleared here, before
        // the next case opens the menu.
        if (c.mode) *c.mode = false;
    }
}

TEST_F(UIPauseMenuTest, TheBackKeyWorksOnceTheTopBarHasArrived) {
    Oper::dis(UICmdEvt::REQ_SHOW_MAINMENU);
    EXPECT_EQ(types(), (std::vector<std::string>{UICmdEvt::DISALLOW_PLACEMENT}));
    // Just inside the 400 ms in which the back key is ignored.
    wait(390);
    Oper::dis(UICmdEvt::REQ_ANDR_BACK);
    // Longer than a whole close, so a key wrongly accepted at 390 ms would have hidden the menu by
    // now.
    wait(300);
    EXPECT_TRUE(menu->visible());
    EXPECT_TRUE(UILevelOpts::get_i()->btnRestart->enabled());
    Oper::dis(UICmdEvt::REQ_ANDR_BACK);
    // Resume is disabled as soon as the close starts, while the menu is still sliding out.
    EXPECT_FALSE(menu->btnResume->enabled());
    // The menu stays visible and the game paused for the whole slide; both end together between
    // 215 and 225 ms.
    wait(215);
    EXPECT_TRUE(menu->visible());
    EXPECT_TRUE(platform::Starling::gameIsPaused());
    wait(10);
    EXPECT_FALSE(menu->visible());
    EXPECT_FALSE(platform::Starling::gameIsPaused());
    EXPECT_EQ(types(), (std::vector<std::string>{UICmdEvt::DISALLOW_PLACEMENT, UICmdEvt::REALLOW_PLACEMENT,
                                                 UICmdEvt::BUMPING_CHECK}));
    // The panels went and emptied themselves: the next open gets fresh ones.
    EXPECT_FALSE(UILevelOpts::isInitiated());
    EXPECT_FALSE(UISoundOpts::isInitiated());
    // Since neither panel exists at this point, the level options found on the menu below must
    // have been made for this opening.
    open();
    EXPECT_TRUE(UILevelOpts::requireConf);
    EXPECT_EQ(UILevelOpts::get_i()->parent(), menu);
}

TEST_F(UIPauseMenuTest, TargetsOpensThePanelOfTheLevel) {
    for (auto [level, type] : std::vector<std::pair<int, const char*>>{
             {12, GameFlowEvt::SHOW_TARGETS_INFO}, {205, GameFlowEvt::SHOW_TARGETS_INFO},
             {305, GameFlowEvt::SHOW_EXP_TARGETS_INFO}}) {
        SCOPED_TRACE(level);
        LiveData::current_level = level;
        open();
        // Drops what opening sent, so the list below holds nothing but the answer to the tap.
        sent.clear();
        // 228 is the y of the Targets bar on an ordinary stage and 39 a point inside it, so the
        // tap depends on the settled layout.
        tap(160, 228 + 39);
        wait(25);
        EXPECT_EQ(types(), (std::vector<std::string>{type}));
        menu->dismiss();
        wait(300);
    }
}

TEST_F(UIPauseMenuTest, ALevelLoadHidesItAtOnce) {
    open();
    // Nothing is waited for before the checks: a level load skips the slide, ends the pause and
    // drops both panels within the dispatch.
    Oper::dis(GameFlowEvt::LEVEL_CLEARPREVIOUS);
    EXPECT_FALSE(menu->visible());
    EXPECT_FALSE(platform::Starling::gameIsPaused());
    EXPECT_FALSE(UILevelOpts::isInitiated());
    EXPECT_FALSE(UISoundOpts::isInitiated());
    sent.clear();
    Oper::dis(UICmdEvt::REQ_ANDR_BACK);
    // Long enough for a close to finish, so an event sent at the end of one would be caught as
    // well.
    wait(300);
    EXPECT_TRUE(sent.empty());
    // Texture reloads move nothing.
    const double y = menu->barTop->y();
    Oper::dis(UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW);
    EXPECT_EQ(menu->barTop->y(), y);
    EXPECT_FALSE(menu->visible());
}

// Restart, next level or level select from the menu: the level's track must
// not stay ducked into the next screen, whether the menu was still sliding
// in or open; a load that finds the menu hidden leaves the music alone.
TEST_F(UIPauseMenuTest, ALevelLeftFromTheMenuTakesTheMusicBackToFullVolume) {
    using gridvale::audio::BGMPlayer;
    struct Case {
        const char* name;
        int openedMs;  // -1: never opened
        double after;
    };
    const Case cases[] = {{"open", 500, 1.0}, {"still sliding in", 100, 1.0}, {"never opened", -1, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The player is static, so each case starts from a reset one rather than from the volume
        // the last case left.
        BGMPlayer::reset();
        BGMPlayer::isPlaying = true;  // as while a level's track plays
        LiveData::music_muted = false;
        if (c.openedMs >= 0) {
            Oper::dis(UICmdEvt::REQ_SHOW_MAINMENU);
            wait(c.openedMs);
            // The music is ducked to 0.3 by 100 ms already, so the case that is still sliding in
            // has something to undo.
            EXPECT_DOUBLE_EQ(BGMPlayer::to_universal_m, 0.3);
        } else {
            // Neither the menu's 0.3 nor the full 1.0, so any change made by the hidden menu would
            // show.
            BGMPlayer::to_universal_m = 0.5;  // ducked by something else
        }
        Oper::dis(GameFlowEvt::LEVEL_CLEARPREVIOUS);
        EXPECT_DOUBLE_EQ(BGMPlayer::to_universal_m, c.after);
        // Lets whatever the case left moving run out before the next one resets the player.
        wait(600);
    }
    BGMPlayer::reset();
    BGMPlayer::isPlaying = false;
}
