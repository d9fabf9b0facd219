// The menu controller and its navigation on the virtual clock, in a booted
// game root: the landscape, the columns, the tint, the screen switches, the
// back key, the cold-start animation, the sections and the rebuild after a
// level.

#include <gtest/gtest.h>

#include <cmath>

#include "GridVale.h"
#include "MenuFixture.h"
#include "gridvale/uui/transitional/UILvLoadScreen.h"
#include "gridvale/audio/BGMPlayer.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/display/eyecandy/SimplestAnim.h"
#include "gridvale/ext/GameCenterConductor.h"
#include "gridvale/uui/btns/KvBtnUIRendered.h"
#include "gridvale/uui/intromenu/ExpLvSelScrn.h"
#include "gridvale/uui/intromenu/LvSelectScreen.h"
#include "gridvale/uui/intromenu/LvTutorialScreen.h"
#include "gridvale/uui/intromenu/UIDonorScreen.h"
#include "gridvale/uui/intromenu/UIIntroSectEndlessModes.h"
#include "gridvale/uui/intromenu/UIMiniSectTopScores.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"

namespace menutest {
namespace {

using gridvale::data::LiveData;
using gridvale::data::StoredData;

using UIMenuIntroTest = MenuTest;

TEST_F(UIMenuIntroTest, AnimYLiftsTheLayersByTheirDepthAndTheStripsWrap) {
    boot();
    UIMenuIntro m(true);
    m.setupCore();
    const double fg0 = m.fg->y(), b4 = m.bgm4->y(), b3 = m.bgm3->y(), b2 = m.bgm2->y();
    EXPECT_DOUBLE_EQ(fg0, 1260);
    EXPECT_DOUBLE_EQ(b4, 1006);
    EXPECT_DOUBLE_EQ(b3, 916);
    EXPECT_DOUBLE_EQ(b2, 638);
    m.set_animY(300);
    EXPECT_DOUBLE_EQ(fg0 - m.fg->y(), 900);
    EXPECT_DOUBLE_EQ(b4 - m.bgm4->y(), 750);
    EXPECT_DOUBLE_EQ(b3 - m.bgm3->y(), 600);
    EXPECT_DOUBLE_EQ(b2 - m.bgm2->y(), 450);

    struct Strip {
        double from, fg, trees;
    };
    for (const Strip s : {Strip{-49, -25, -1}, Strip{30, -18, -18}, Strip{0, 0, 0}, Strip{-48, -48, -48}}) {
        m.fg->setX(s.from);
        m.bgm3->setX(s.from);
        m.checkAll();
        EXPECT_DOUBLE_EQ(m.fg->x(), s.fg) << s.from;
        EXPECT_DOUBLE_EQ(m.bgm3->x(), s.trees) << s.from;
    }
    // Parallax of a slide by -368: the far hills a quarter, the trees a third,
    // the near hills a half, the columns fully; the sky stays.
    m.fg->setX(0);
    m.bgm3->setX(0);
    const double bgm2x = m.bgm2->x(), bgm4x = m.bgm4->x(), bgx = m.bg->x();
    m.set_animX(-368);
    EXPECT_DOUBLE_EQ(m.bgm2->x(), bgm2x - 92);
    EXPECT_DOUBLE_EQ(m.bgm4->x(), bgm4x - 184);
    EXPECT_DOUBLE_EQ(m.bg->x(), bgx);
    EXPECT_GE(m.fg->x(), -48);
    EXPECT_LE(m.fg->x(), 0);
    EXPECT_DOUBLE_EQ(m.screenIntro->x(), -368);
    EXPECT_DOUBLE_EQ(m.screenLvSelect->x(), 0);
    EXPECT_DOUBLE_EQ(m.screenTutorial->x(), 368);
    EXPECT_DOUBLE_EQ(m.screenSettings->x(), -736);
    m.fullRemoval();
}

TEST_F(UIMenuIntroTest, OffsetsShiftTheLandscapeAndTheLogos) {
    boot();
    struct Case {
        int xOffset, shift;
    };
    for (const Case c : {Case{0, 0}, Case{1, 24}, Case{24, 24}, Case{25, 48}, Case{48, 48}}) {
        GridVale::xOffset = c.xOffset;
        UIMenuIntro m(true);
        m.setupCore();
        EXPECT_EQ(m.scaledOffsetX, c.shift) << c.xOffset;
        EXPECT_DOUBLE_EQ(m.core->x(), -c.shift) << c.xOffset;
        m.fullRemoval();
    }
    GridVale::xOffset = 0;
    for (const auto& [offset, k] : {std::pair{15, 7}, std::pair{-15, -7}}) {
        GridVale::yOffset = offset;
        UIMenuIntro m(true);
        EXPECT_EQ(m.logo_1_hide_y, 128 - k);
        EXPECT_EQ(m.logo_1_home_y, 88 - k);
        EXPECT_EQ(m.logo_2_home_y, 136 - k);
    }
    GridVale::yOffset = 0;
}

TEST_F(UIMenuIntroTest, TintFollowsTheSlideIntoAndOutOfTheSecondCampaignAndRecoloursOnlyOnAChange) {
    UIMenuIntro& m = coldStart();
    const int before = m.recolourings;
    m.toScreen(m.scrnid_exp_postbought);
    wait(400);
    EXPECT_GT(m.mBgsCol, 0.0);
    EXPECT_LT(m.mBgsCol, 1.0);
    wait(500);
    EXPECT_EQ(m.lastBgColSet, m.bgs_col_exp) << "normal mode's tint at the end";
    const int into = m.recolourings - before;
    EXPECT_GT(into, 1);
    EXPECT_LE(into, 800) << "at most one recolouring a frame, only on a change";
    // The mode switch fades between the two tints; without an argument it
    // means shadow.
    Oper::dis(gridvale::events::UICmdEvt::REQ_EXPLVSELMODE);
    wait(300);
    EXPECT_EQ(m.lastBgColSet, m.bgs_col_exp_hardmode);
    // While transitions are off the value moves, the colour stays.
    LiveData::can_uimenu_exp_bgcol_transition = false;
    const int frozen = m.recolourings;
    m.onChangedExpLvSelMode(true);
    wait(300);
    EXPECT_EQ(m.recolourings, frozen);
    EXPECT_DOUBLE_EQ(m.mBgsCol, 1.0);
    LiveData::can_uimenu_exp_bgcol_transition = true;
    // Leaving fades back to no tint; other slides leave the tint alone.
    StoredData::set_lastExpLvSelMode_isNormal(true);
    m.toScreen(m.scrnid_intro);
    wait(900);
    EXPECT_EQ(m.lastBgColSet, m.bgs_col_vanilla);
    const int settled = m.recolourings;
    m.toScreen(m.scrnid_settings);
    wait(900);
    EXPECT_EQ(m.recolourings, settled);
}

TEST_F(UIMenuIntroTest, ToScreenShowsTheWayAndEnablesOnlyTheTargetAtTheEnd) {
    UIMenuIntro& m = coldStart();
    int credits = 0;
    gridvale::ext::GameCenterConductor::earnObserver = [&](const std::string& id, int delay) {
        if (id == "firstocc_seecreds" && delay == 800) ++credits;
    };
    // The play button's placeholder: the tutorial select on a fresh profile.
    m.toScreen(m.scrnid_dynamicplay);
    EXPECT_EQ(m.currScrnId, m.scrnid_tutorial);
    EXPECT_TRUE(m.midScrnChange);
    EXPECT_TRUE(m.screenLvSelect->visible()) << "the slide crosses column 1";
    EXPECT_FALSE(m.btnPlay->enabled());
    wait(810);
    EXPECT_FALSE(m.midScrnChange);
    EXPECT_FALSE(m.screenLvSelect->visible());
    EXPECT_FALSE(m.screenIntro->visible());
    EXPECT_TRUE(m.screenTutorial->btnBack->enabled());
    EXPECT_DOUBLE_EQ(m.mAnimX, -736);
    // Back to whichever screen opened it.
    m.toScreen(m.scrnid_dynamiclast);
    EXPECT_EQ(m.currScrnId, m.scrnid_intro);
    EXPECT_TRUE(m.screenLvSelect->visible());
    wait(810);
    EXPECT_FALSE(m.screenLvSelect->visible());
    EXPECT_FALSE(m.screenTutorial->visible());
    EXPECT_TRUE(m.btnPlay->enabled());
    // Credits: the achievement every time, after 800 ms.
    for (int i = 0; i < 2; ++i) {
        m.toScreen(m.scrnid_credits);
        wait(810);
        EXPECT_TRUE(m.btnCrBack->enabled());
        EXPECT_DOUBLE_EQ(m.mAnimX, 368);
        m.toScreen(m.scrnid_intro);
        wait(810);
    }
    EXPECT_EQ(credits, 2);
    gridvale::ext::GameCenterConductor::earnObserver = nullptr;
    // Once the tutorials are explained play leads to the level select.
    StoredData::skippedTutorial();
    m.toScreen(m.scrnid_dynamicplay);
    EXPECT_EQ(m.currScrnId, m.scrnid_lvsel);
    wait(810);
}

TEST_F(UIMenuIntroTest, BackKeyPerScreenAndItsGuards) {
    UIMenuIntro& m = coldStart();
    struct Case {
        const char* name;
        int screen;
        int expected;  // -1: the exit question
    };
    const Case cases[] = {
        {"intro", m.scrnid_intro, -1},
        {"level select", m.scrnid_lvsel, m.scrnid_intro},
        {"settings", m.scrnid_settings, m.scrnid_intro},
        {"credits", m.scrnid_credits, m.scrnid_intro},
        {"tutorial select", m.scrnid_tutorial, m.scrnid_intro},
        {"endless", m.scrnid_endless, m.scrnid_intro},
        {"assault", m.scrnid_assault, m.scrnid_intro},
        {"supporters", m.scrnid_donors, m.scrnid_intro},
        {"second campaign", m.scrnid_exp_postbought, m.scrnid_intro},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.screen != m.scrnid_intro) {
            m.toScreen(c.screen);
            // During the slide the key does nothing.
            backKey(10);
            EXPECT_EQ(m.currScrnId, c.screen);
            wait(900);
        }
        backKey();
        if (c.expected < 0) {
            EXPECT_TRUE(gridvale::uui::midgame::UIDismisserPop::get_i().shown());
            EXPECT_TRUE(LiveData::dismisserpop_shown);
            // The key again answers "no".
            backKey();
            EXPECT_FALSE(gridvale::uui::midgame::UIDismisserPop::get_i().shown());
            EXPECT_FALSE(LiveData::dismisserpop_shown);
        } else {
            EXPECT_EQ(m.currScrnId, c.expected);
        }
        wait(1200);
    }
    // While a cut scene lies over the menu only the scene hears the key.
    LiveData::total_game_interaction_disabled = true;
    backKey();
    EXPECT_FALSE(gridvale::uui::midgame::UIDismisserPop::get_i().shown());
    LiveData::total_game_interaction_disabled = false;
}

TEST_F(UIMenuIntroTest, ColdStartBuildsTheIntroUpOnAFreshProfile) {
    boot();
    UIMenuIntro& m = menu();
    sounds.clear();
    EXPECT_FALSE(m.btnPlay->visible());
    EXPECT_DOUBLE_EQ(m.logo_1->alpha(), 0);
    EXPECT_DOUBLE_EQ(m.fg->y(), 1260);
    EXPECT_EQ(m.btnIntro->body().texture(),
              kv::ol::vor::kelvar::asset::KvAssetsCache::getAtlasTexture("intro")->getTexture("btns/intromovie_on"))
        << "the movie button rests on its pressed skin until the scene was seen";
    wait(9000);
    EXPECT_NEAR(m.fg->y(), 360, 1e-9);
    EXPECT_DOUBLE_EQ(m.eyeCandy->y(), m.fg->y());
    EXPECT_DOUBLE_EQ(m.bg->y(), -580);
    EXPECT_DOUBLE_EQ(m.logo_1->alpha(), 1);
    EXPECT_DOUBLE_EQ(m.logo_2->scaleX(), 2);
    expectIntroHome(m);
    EXPECT_FALSE(m.btnAch->visible());
    EXPECT_TRUE(m.btnExp->visible());
    EXPECT_DOUBLE_EQ(m.btnExp->alpha(), 1);
    EXPECT_DOUBLE_EQ(m.btnPlay->alpha(), 1);
    {
        const auto b = m.btnExp->getBounds(&starling->stage());
        EXPECT_NEAR(b.x + b.width / 2, 160, 1);
        EXPECT_NEAR(b.y + b.height / 2, 362, 1);
        EXPECT_GT(b.width, 100);
    }
    ASSERT_TRUE(m.alertCSIntro);
    EXPECT_DOUBLE_EQ(m.alertCSIntro->x(), 232);
    EXPECT_DOUBLE_EQ(m.alertCSIntro->y(), 16);
    ASSERT_TRUE(m.expBtnFilter);
    int bashes = 0;
    for (const auto& s : sounds) bashes += s == "common_intro_btnbash";
    EXPECT_EQ(bashes, 7) << "play, endless, assault, second campaign, settings, credits and the top pair; not achievements";
    // The movie: the alert and the swapped skin go for good.
    m.spawnCSIntro();
    EXPECT_FALSE(m.alertCSIntro);
    EXPECT_TRUE(StoredData::seenIntroCS());
    m.toScreen(m.scrnid_settings);
    wait(900);
    m.toScreen(m.scrnid_intro);
    wait(900);
    EXPECT_FALSE(m.alertCSIntro);
}

TEST_F(UIMenuIntroTest, EverySectionInAndOutLeavesTheIntroHomeInAnyOrder) {
    UIMenuIntro& m = coldStart();
    const int order[] = {m.scrnid_endless, m.scrnid_donors, m.scrnid_assault, m.scrnid_endless, m.scrnid_assault,
                         m.scrnid_donors};
    for (int section : order) {
        SCOPED_TRACE(section);
        m.toScreen(section);
        wait(900);
        EXPECT_LT(m.logo_1->y(), 0) << "the logos flew out";
        EXPECT_TRUE(m.screenIntro->visible());
        m.toScreen(m.scrnid_intro);
        wait(1200);
        expectIntroHome(m);
    }
    // The sections at rest after a visit.
    EXPECT_DOUBLE_EQ(m.screenEndless->btnPlay->y(), 580);
    EXPECT_DOUBLE_EQ(m.screenEndless->topScores->y(), -360);
    EXPECT_DOUBLE_EQ(m.screenDonors->btnBack->x(), -52);
}

// Two buttons of one screen pressed within their 20 ms (two fingers, two
// quick clicks) ask for two switches: the one asked for while the other
// slides is dropped, so the first one opens alone and its way back leaves
// the intro as a single switch does.
TEST_F(UIMenuIntroTest, ASwitchAskedForWhileAnotherSlidesIsDroppedAndTheFirstComesBackWhole) {
    UIMenuIntro& m = coldStart();
    struct Case {
        const char* name;
        int first, second, gapMs;
    };
    const Case cases[] = {
        {"endless, then assault", m.scrnid_endless, m.scrnid_assault, 8},
        {"assault, then endless", m.scrnid_assault, m.scrnid_endless, 0},
        {"endless, then the supporters", m.scrnid_endless, m.scrnid_donors, 25},
        {"the supporters, then assault", m.scrnid_donors, m.scrnid_assault, 16},
        {"assault, then settings", m.scrnid_assault, m.scrnid_settings, 8},
        {"settings, then endless late in the slide", m.scrnid_settings, m.scrnid_endless, 790},
        {"play, then credits", m.scrnid_dynamicplay, m.scrnid_credits, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.toScreen(c.first);
        wait(c.gapMs);
        m.toScreen(c.second);
        const int opened = c.first == m.scrnid_dynamicplay ? m.scrnid_tutorial : c.first;
        EXPECT_EQ(m.currScrnId, opened);
        EXPECT_EQ(m.lastScrnId, m.scrnid_intro);
        wait(1200);
        EXPECT_FALSE(m.midScrnChange);
        EXPECT_EQ(m.currScrnId, opened);
        EXPECT_EQ(sectionAtRest(*m.screenEndless), opened != m.scrnid_endless);
        EXPECT_EQ(sectionAtRest(*m.screenAssault), opened != m.scrnid_assault);
        EXPECT_EQ(sectionAtRest(*m.screenDonors), opened != m.scrnid_donors);
        EXPECT_EQ(m.screenSettings->visible(), opened == m.scrnid_settings);
        EXPECT_FALSE(m.screenCredits->visible());
        // One back leaves it, and the intro is whole again: every element
        // home, every section away, its buttons live, the back key asking
        // to exit.
        backKey();
        wait(1500);
        EXPECT_EQ(m.currScrnId, m.scrnid_intro);
        expectIntroHome(m);
        EXPECT_TRUE(sectionAtRest(*m.screenEndless));
        EXPECT_TRUE(sectionAtRest(*m.screenAssault));
        EXPECT_TRUE(sectionAtRest(*m.screenDonors));
        EXPECT_FALSE(m.screenSettings->visible());
        EXPECT_FALSE(m.screenTutorial->visible());
        EXPECT_TRUE(m.btnEndless->enabled());
        EXPECT_TRUE(m.btnAssault->enabled());
        backKey();
        EXPECT_TRUE(gridvale::uui::midgame::UIDismisserPop::get_i().shown());
        backKey();
    }
}

TEST_F(UIMenuIntroTest, ASectionOpenedDuringTheColdStartKeepsItsButtonsAwayAndComesHomeAfter) {
    boot();
    UIMenuIntro& m = menu();
    wait(5000);  // the play button is in; the later buttons are still to come
    m.toScreen(m.scrnid_endless);
    wait(1500);
    EXPECT_DOUBLE_EQ(m.btnExp->y(), m.em_y_exp) << "no late step pulls the second-campaign button back";
    EXPECT_DOUBLE_EQ(m.btnCredits->x(), m.em_x_credits);
    m.toScreen(m.scrnid_intro);
    wait(2000);
    expectIntroHome(m);
    EXPECT_EQ(m.screenIntro->numChildren() - (m.alertCSIntro ? 1 : 0), 12) << "one alert at most";
}

TEST_F(UIMenuIntroTest, RebuildAfterALevelOpensEachScreenAtOnce) {
    struct Case {
        int target, lastLevel;
        UIMenuIntro::Screen screen;
        int current;
    };
    for (const Case c : {Case{0, 5, UIMenuIntro::Screen::LevelSelect, 101}, Case{0, 205, UIMenuIntro::Screen::ExpLevelSelect, 101},
                         Case{100, 98, UIMenuIntro::Screen::TutorialSelect, 100},
                         Case{101, 5, UIMenuIntro::Screen::Intro, 101}}) {
        SCOPED_TRACE(c.target);
        GridVale& g = bootIntoLevel(c.lastLevel);
        LiveData::current_level = c.lastLevel;
        g.loadLv(c.target);
        waitLoaded();
        ASSERT_TRUE(g.intro);
        UIMenuIntro& m = *g.intro;
        EXPECT_EQ(m.setupDone().size(), 8u);
        EXPECT_EQ(m.screen(), c.screen);
        EXPECT_EQ(LiveData::current_level, c.current);
        EXPECT_FALSE(m.midScrnChange);
        expectIntroHome(m);
        EXPECT_NEAR(m.fg->y(), 360, 1e-9);
        if (c.screen == UIMenuIntro::Screen::LevelSelect) {
            EXPECT_TRUE(m.screenLvSelect->btnBack->enabled());
        }
        if (c.screen == UIMenuIntro::Screen::ExpLevelSelect) {
            EXPECT_TRUE(m.screenExpLvSel->btnBack->enabled());
            EXPECT_EQ(m.lastBgColSet, m.bgs_col_exp);
        }
        if (c.screen == UIMenuIntro::Screen::TutorialSelect) {
            EXPECT_TRUE(m.screenTutorial->btnBack->enabled());
        }
        if (c.screen == UIMenuIntro::Screen::Intro) {
            EXPECT_TRUE(m.btnPlay->enabled());
        }
        // The supporters section is set up as after a cold start.
        ASSERT_TRUE(m.screenDonors->btnDonate);
        EXPECT_EQ(gridvale::audio::BGMPlayer::lastPlayedId, gridvale::audio::BGMPlayer::TRACK_INTRO);
        TearDown();
        SetUp();
    }
}

// Back from a level, the level select is up while the load screen still
// shrinks away; a level picked then is refused by the root (one load at a
// time) and the menu stays whole: its controls live, its back key heard, and
// the next pick starts the level.
TEST_F(UIMenuIntroTest, ALevelPickedWhileTheLoadScreenLeavesIsRefusedAndTheMenuStaysLive) {
    GridVale& g = bootIntoLevel(5);
    LiveData::current_level = 5;
    g.loadLv(0);
    for (int i = 0; i < 20000 && g.lvLoad && g.lvLoad->scaleX() == 1; ++i) wait(1);
    ASSERT_TRUE(g.lvLoad) << "the load screen is leaving";
    ASSERT_TRUE(g.intro);
    UIMenuIntro& m = *g.intro;
    ASSERT_EQ(m.screen(), UIMenuIntro::Screen::LevelSelect);
    levelsBuilt.clear();
    m.screenLvSelect->onLvSelected(0);
    EXPECT_EQ(g.lvToLoad, 0) << "the running load goes on";
    EXPECT_TRUE(m.screenLvSelect->btnBack->enabled());
    for (auto& b : m.screenLvSelect->d_btns) EXPECT_TRUE(b->enabled());
    waitLoaded();
    ASSERT_EQ(g.intro.get(), &m);
    // The back key is still heard...
    backKey(900);
    EXPECT_EQ(m.screen(), UIMenuIntro::Screen::Intro);
    m.toScreen(m.scrnid_lvsel);
    wait(900);
    // ...and the next pick is taken.
    m.screenLvSelect->onLvSelected(0);
    EXPECT_TRUE(g.lvLoad);
    EXPECT_EQ(g.lvToLoad, 1);
    waitLoaded();
    EXPECT_EQ(levelsBuilt, std::vector<int>{1});
}

TEST_F(UIMenuIntroTest, LevelsLeaveOnceAndHundredBuildsLeaveNothingBehind) {
    UIMenuIntro& m = coldStart();
    m.toScreen(m.scrnid_endless);
    wait(900);
    tap(m.screenEndless->btnPlay.get(), 1);
    tap(m.screenEndless->btnPlay.get(), 1);
    wait(50);
    EXPECT_TRUE(root->lvLoad);
    waitLoaded();
    EXPECT_EQ(levelsBuilt, std::vector<int>{77}) << "one load for a double tap";
    EXPECT_FALSE(root->intro);

    for (int i = 0; i < 100; ++i) {
        auto menu = std::make_shared<UIMenuIntro>(true);
        root->addChild(menu);
        for (auto step : {&UIMenuIntro::setupCore, &UIMenuIntro::setupIntroScreen, &UIMenuIntro::setupSettingsScreen,
                          &UIMenuIntro::setupCreditsScreen, &UIMenuIntro::setupEndlessScreen,
                          &UIMenuIntro::setupAssaultScreen, &UIMenuIntro::setupDonorScreen, &UIMenuIntro::initBtnStates})
            ((*menu).*step)();
        menu->setStateAtIntroScreen();
        menu->toScreen(menu->scrnid_endless);
        menu->fullRemoval();
        root->removeChild(menu.get());
        menu->Destroy();
    }
    wait(2000);
    // None of them hears the back key any more.
    backKey(10);
    EXPECT_FALSE(gridvale::uui::midgame::UIDismisserPop::get_i().shown());
}

}  // namespace
}  // namespace menutest
