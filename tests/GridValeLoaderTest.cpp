// The level loader on the virtual clock: one row per kind of move between
// the menu and the levels, with the steps, the fractions and their timing,
// the atlases and fonts, the events in order and the board's slide.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ErrorOf.h"
#include "core/Failsafe.h"
#include "ShellFixture.h"
#include "gridvale/data/StoredData.h"
#include "platform/app/Assets.h"
#include "platform/text/BitmapFont.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/TextureAtlas.h"
#include "gridvale/conductors/TutorialConductor.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/intromenu/UIMenuIntro.h"
#include "gridvale/uui/transitional/UILvLoadScreen.h"
#include "kv/ol/vor/kelvar/display/KvDisplayBase.h"
#include "kv/ol/vor/kelvar/display/KvDisplayBaseNaive.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "platform/text/TextField.h"

namespace {

using gridvale::data::LiveData;
using gridvale::events::GameFlowEvt;
using gridvale::events::UICmdEvt;
using gridvale::uui::intromenu::UIMenuIntro;
using shelltest::ShellTest;

// Runs whole loads between the menu and the levels and checks the events they send and the state
// they leave. A load puts up the load screen, which calls back once it has dropped in; then the
// atlas is swapped if the target needs another one, and a queue of named steps is worked off with
// progress fractions in between. The tests step the clock until the load is over. One load runs at
// a time, and a step that throws sends the game back to the main menu.
class GridValeLoaderTest : public ShellTest {
protected:
    // Boots to the menu, then (when `from` is a level) loads that level.
    GridVale& startAt(int from) {
        // Leaves the shell as if the player stood at `from`. A level is reached through a real
        // load, while a menu code is only written to `current_level` after booting. The lists are
        // emptied last, so a test sees just the move it starts.
        GridVale& g = boot();
        wait(1);
        if (!GridVale::isMenuCode(from)) {
            load(from);
            waitLoaded();
        } else {
            LiveData::current_level = from;
        }
        heard.clear();
        levelsBuilt.clear();
        return g;
    }
    // A load as the screen that starts it asks for it: the menu passes its
    // own removal.
    void load(int target) {
        GridVale& g = *root;
        // The removal callbacks go along only when a menu is up and the target is a level; in the
        // other cases the target alone is passed.
        if (g.intro && !GridVale::isMenuCode(target)) {
            g.loadLv(target, core::Callback::method(g.intro.get(), &UIMenuIntro::fullRemoval),
                     core::Callback::method(g.intro.get(), &UIMenuIntro::finalRemoval));
        } else {
            g.loadLv(target);
        }
    }
    // When each progress fraction was heard, in ms and in order of arrival, so the gaps between
    // neighbours give the pace of the steps.
    std::vector<double> fractionTimes() const {
        std::vector<double> out;
        for (const auto& h : heard)
            if (h.type == UICmdEvt::SET_LVLOAD_FRACT) out.push_back(h.atMs);
        return out;
    }
};

std::vector<double> steps(std::initializer_list<double> values) { return values; }

// A failed ASSERT leaves only this helper, not the calling test, but it does keep the loop from
// reading past the shorter list. The tolerance absorbs floating-point rounding in the fractions.
void expectFractions(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << "fraction " << i;
}

TEST_F(GridValeLoaderTest, EveryKindOfMoveRunsItsStepsWithItsFractions) {
    struct Case {
        const char* name;
        int from, target;
        bool debugging;
        std::vector<double> fractions;
        bool atlasSwitch;
        std::string atlasAfter;
        int levelBuilt;  // 0: none
        UIMenuIntro::Screen screen;
        // For a target that is no level this is the menu code the game settles on, such as 101
        // after asking for 37; the debugging row asks for 5 and ends on 99.
        int currentAfter;
    };
    // Eight set-up steps and the state setter (and, for the level selects,
    // the cold-intro code).
    const std::vector<double> screenFractions = {3.0 / 12, 4.0 / 12, 5.0 / 12, 6.0 / 12, 7.0 / 12,
                                                 8.0 / 12, 9.0 / 12, 10.0 / 12, 11.0 / 12, 1.0};
    // The values fit (3 + steps done) / (3 + steps). Nine steps give twelfths from 3/12 in ten
    // fractions, ten steps give thirteenths in eleven, and the seven steps of a first level give
    // tenths from 0.3 in eight.
    const std::vector<double> menuFractions = {3.0 / 13,  4.0 / 13,  5.0 / 13,  6.0 / 13,  7.0 / 13, 8.0 / 13,
                                               9.0 / 13, 10.0 / 13, 11.0 / 13, 12.0 / 13, 1.0};
    // Target 0 picks its screen by the level being left: 5 leads to the first campaign's select,
    // 205 to the second's. 37, 221 and 321 each lie just past a range of levels and end on the
    // intro screen. Between two levels the atlas stays, which leaves just the fractions 0.8 and
    // 1.0.
    const Case cases[] = {
        {"first level of the run", 101, 5, false, steps({0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}), true, "all", 5,
         UIMenuIntro::Screen::None, 5},
        {"next level", 5, 6, false, steps({0.8, 1.0}), false, "all", 6, UIMenuIntro::Screen::None, 6},
        {"restart", 5, 5, false, steps({0.8, 1.0}), false, "all", 5, UIMenuIntro::Screen::None, 5},
        {"level select from the first campaign", 5, 0, false, menuFractions, true, "intro", 0,
         UIMenuIntro::Screen::LevelSelect, 101},
        {"level select from the second campaign", 205, 0, false, menuFractions, true, "intro", 0,
         UIMenuIntro::Screen::ExpLevelSelect, 101},
        {"tutorial select", 5, 100, false, screenFractions, true, "intro", 0,
         UIMenuIntro::Screen::TutorialSelect, 100},
        {"intro screen", 5, 101, false, screenFractions, true, "intro", 0,
         UIMenuIntro::Screen::Intro, 101},
        {"second campaign's level select", 5, 401, false, screenFractions, true,
         "intro", 0, UIMenuIntro::Screen::ExpLevelSelect, 0},
        {"one past the first campaign", 5, 37, false, screenFractions, true, "intro",
         0, UIMenuIntro::Screen::Intro, 101},
        {"one past the second campaign", 5, 221, false, screenFractions, true,
         "intro", 0, UIMenuIntro::Screen::Intro, 101},
        {"one past the shadow levels", 5, 321, false, screenFractions, true,
         "intro", 0, UIMenuIntro::Screen::Intro, 101},
        {"a debugging build", 101, 5, true, steps({0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}), true, "all", 99,
         UIMenuIntro::Screen::None, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridVale& g = startAt(c.from);
        // Set only now, so that it acts on the load under test and not on the way to the starting
        // point.
        GridVale::debugging = c.debugging;
        storeRecord(R"({"lv": 3})");
        const std::string before = LiveData::active_spr_sheet;
        load(c.target);
        EXPECT_EQ(gridvale::util::DataStore::peek("unfings").asText(), "") << "the record goes at once";
        EXPECT_TRUE(LiveData::total_game_interaction_disabled);
        waitLoaded();
        EXPECT_FALSE(g.lvLoad);
        expectFractions(fractions(), c.fractions);
        // 60 ms after the atlas, then 50 ms between steps.
        const auto times = fractionTimes();
        for (std::size_t i = 1; i < times.size(); ++i)
            EXPECT_DOUBLE_EQ(times[i] - times[i - 1], (c.atlasSwitch && i == 1) ? 60 : 50) << "step " << i;
        EXPECT_EQ(LiveData::active_spr_sheet, c.atlasAfter);
        if (c.atlasSwitch) {
            EXPECT_EQ(LiveData::last_active_spr_sheet, before);
        }
        // The old atlas must be gone, not just joined by the new one; "persistent" survives each
        // move.
        EXPECT_EQ(atlases(), (std::vector<std::string>{c.atlasAfter, "persistent"}));
        EXPECT_EQ(registeredFonts(), c.atlasAfter == "all" ? shelltest::allFonts()
                                                           : std::vector<std::string>{"11px16intro"});
        // A move ends in one of two states: a level was built and the menu is gone, or a menu
        // stands and no level was built.
        if (c.levelBuilt) {
            EXPECT_EQ(levelsBuilt, std::vector<int>{c.levelBuilt});
            EXPECT_FALSE(g.intro);
        } else {
            EXPECT_TRUE(levelsBuilt.empty());
            ASSERT_TRUE(g.intro);
            EXPECT_EQ(g.intro->screen(), c.screen);
            EXPECT_EQ(g.intro->setupDone().size(), 8u);
        }
        EXPECT_EQ(LiveData::current_level, c.currentAfter);
        // The events of the move, in order (the fractions left out).
        std::vector<std::string> events;
        for (const auto& h : heard)
            if (h.type != UICmdEvt::SET_LVLOAD_FRACT) events.push_back(h.type);
        // Both kinds of move clear the previous level and hide the game display first. Only a
        // built level shows it again and announces its start, so a menu move yields three events
        // and a level five.
        std::vector<std::string> want = {GameFlowEvt::LEVEL_CLEARPREVIOUS, UICmdEvt::GAMEDISPLAY_MEMBERS_HIDE};
        if (c.levelBuilt) want.push_back(UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW);
        want.push_back(UICmdEvt::REQ_LVINTRODISPLAY_BEGIN);
        if (c.levelBuilt) want.push_back(GameFlowEvt::LEVEL_ABOUTTOBEGIN);
        EXPECT_EQ(events, want);
        EXPECT_EQ(g.sprSheetToLoad, std::optional<std::string>(""));
        EXPECT_EQ(rootChildNames().back(), "ovrevry");
        // Each row gets a fresh shell, so nothing of one move leaks into the next. The closing
        // SetUp also leaves something for the TearDown that gtest itself runs after the test.
        TearDown();
        SetUp();
    }
}

TEST_F(GridValeLoaderTest, FirstLevelBuildsTheGameScreenAndSlidesTheBoardIn) {
    GridVale& g = startAt(101);
    g.loadLv(5);
    // The load screen drops in and calls back 300 ms after it arrived.
    wait(gridvale::uui::transitional::UILvLoadScreen::dropInMs + 299);
    // One millisecond short of the callback nothing has been sent; the next one swaps the atlas
    // and fills the step queue.
    EXPECT_TRUE(heard.empty());
    wait(1);
    EXPECT_EQ(atlases(), (std::vector<std::string>{"all", "persistent"}));
    // The whole queue, untouched so far: seven steps, which at their pace of 50 ms end well inside
    // the 1000 ms the loop below allows.
    EXPECT_EQ(g.pendingStepNames(),
              (std::vector<std::string>{"setupGameListeners", "setupClassListeners", "setupGameBases_1",
                                        "setupGameBases_2", "initDatas", "initToLoadLv", "initLvLoadingBits_1"}));
    // During the load the load screen lies above the top layer.
    for (int i = 0; i < 1000 && !g.pendingStepNames().empty(); ++i) wait(1);
    auto names = rootChildNames();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[names.size() - 2], "ovrevry");
    EXPECT_EQ(names.back(), "UILvLoadScreen");
    // The board is parked 580 above its resting place of 0 and is still there when the queue has
    // run empty.
    EXPECT_EQ(g.gameBase->y(), -580);
    ASSERT_TRUE(g.lvAnimInBg);
    EXPECT_EQ(g.gameBase->getChildIndex(g.lvAnimInBg.get()), 0);
    // The bar's last sweep (at most 1000 ms) and 250 ms, then the board slides
    // 200 ms later over 2000 ms.
    for (int i = 0; i < 1250 && heardTypes().back() != GameFlowEvt::LEVEL_ABOUTTOBEGIN; ++i) wait(1);
    EXPECT_EQ(heardTypes().back(), GameFlowEvt::LEVEL_ABOUTTOBEGIN);
    // The 200 ms delay plus half of the 2000 ms slide, so the board must lie strictly between its
    // two ends; 1001 ms more carry it just past the finish.
    wait(200 + 1000);
    EXPECT_GT(g.gameBase->y(), -580);
    EXPECT_LT(g.gameBase->y(), 0);
    wait(1001);
    EXPECT_EQ(g.gameBase->y(), 0);
    EXPECT_FALSE(g.lvAnimInBg);
    EXPECT_FALSE(g.lvLoad);
    EXPECT_EQ(rootChildNames().back(), "ovrevry");
    EXPECT_TRUE(g.hasInitedGameBase);
}

TEST_F(GridValeLoaderTest, TheGameScreenStacksItsLayersInOrder) {
    GridVale& g = startAt(101);
    load(5);
    waitLoaded();
    wait(2500);  // the board has slid in
    // Children are listed from back to front, so a later name is drawn over those before it. A
    // layer inserted at the wrong place could be covered or could take touches meant for another.
    EXPECT_EQ(rootChildNames(),
              (std::vector<std::string>{"GmBase", "MergeResultDisplay", "btn_menu", "btn_stock", "TileCursor",
                                        "ovrallgame", "CoverGameplay", "ovrcover", "UIUnitInfoOverlay",
                                        "UIEnemyInfoOverlay", "UIProtecteeInfoOverlay", "NoActsLeftDisplay",
                                        "LvIntroDisplay", "UIStockMenu", "UIPauseMenu", "UIWinLossScreen",
                                        "UINewTargetsInfo", "UIExpTargetsInfo", "ovrevry"}));
    std::vector<std::string> board;
    for (int i = 0; i < g.gameBase->numChildren(); ++i) board.push_back(g.gameBase->getChildAt(i)->name());
    EXPECT_EQ(board, (std::vector<std::string>{"StageMapDisplay", "ColouredGrid", "LineGrid", "lowgrnd", "ovrunits",
                                               "btn_undo", "ovrgame", "sky", "UIWaveInfo", "uitd",
                                               "UIScareAgainDisplay"}));
    EXPECT_EQ(g.gameBase->id(), "GmBase");
    EXPECT_TRUE(g.gameBase->getChildByName("lowgrnd")->touchable());
    EXPECT_FALSE(g.gameBase->getChildByName("sky")->touchable());
    EXPECT_TRUE(g.ovrCover->touchable());
    EXPECT_TRUE(g.ovrEverything->touchable());
    // A return to the menu and back reuses the screen: no second build.
    load(101);
    waitLoaded();
    load(6);
    waitLoaded();
    wait(2500);
    // 19 is the length of the list checked above: a second build would add to it, and so would a
    // leftover menu or load screen.
    EXPECT_EQ(rootChildNames().size(), 19u);
    EXPECT_FALSE(g.intro);
}

TEST_F(GridValeLoaderTest, OneLoadAtATime) {
    GridVale& g = startAt(101);
    g.loadLv(5);
    auto* screen = g.lvLoad.get();
    wait(100);
    g.loadLv(7);
    // The second request leaves the running load as it was, down to the same load screen and
    // target.
    EXPECT_EQ(g.lvLoad.get(), screen);
    EXPECT_EQ(g.lvToLoad, 5);
    EXPECT_TRUE(logged("ignored"));
    waitLoaded();
    EXPECT_EQ(levelsBuilt, std::vector<int>{5});
    // An empty step list does nothing.
    g.loadLvNextBit();
}

// A load whose step throws ends in the main menu, and the game goes on: the
// next load is taken and builds its level. The same whether failures are
// contained (release) or go through (debug builds and tests).
TEST_F(GridValeLoaderTest, AFailingStepEndsTheLoadInTheMainMenu) {
    // Where a load is made to break: while the level is built, while its atlas page is read, or
    // after the atlas is in but before its fonts are.
    enum class Fault { LevelSetUp, Atlas, Fonts };
    struct Case {
        const char* name;
        int from, target;
        Fault fault;
        const char* logLine;
    };
    const Case cases[] = {
        {"the first level's set-up", 101, 5, Fault::LevelSetUp, "the board cannot be rebuilt"},
        {"the next level's set-up", 5, 6, Fault::LevelSetUp, "the board cannot be rebuilt"},
        {"the level atlas", 101, 5, Fault::Atlas, "cannot read assets/atlases/gridvale.consts.Kv_SPRSH_ALL_all.png"},
        {"the level fonts", 101, 5, Fault::Fonts, "no glyph page"},
    };
    for (const bool contained : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (contained ? ", contained" : ", not contained"));
            core::Failsafe::Containing containing(contained);
            GridVale& g = startAt(c.from);
            // Puts a resumable record in place, so the later check for an empty one shows that the
            // failed load dropped it.
            storeRecord(resumable(c.from == 101 ? 7 : c.from));
            failBuild = c.fault == Fault::LevelSetUp;
            if (c.fault == Fault::Atlas) {
                // Breaks just the level atlas. The menu's page still loads, and without it the way
                // back could not succeed.
                GridVale::ForTests::atlasPage = [](const std::string& path) -> std::shared_ptr<platform::Texture> {
                    if (path.find("_ALL_") != std::string::npos) throw std::runtime_error("bad PNG");
                    return platform::Texture::fromColor(2048, 2048, 0xFFFFFFFF);
                };
            }
            load(c.target);
            if (c.fault == Fault::Fonts) {
                // The atlas goes between its registration and its fonts'.
                for (int i = 0; i < 2000 && atlases() != std::vector<std::string>{"all", "persistent"}; ++i) wait(1);
                // Polling in steps of 1 ms notices the atlas as soon as it is registered, which
                // leaves time to pull it away before the step that needs it for the fonts.
                GridVale::disposeAtlasTexture("all");
            }
            // Two loads may run here, the failing one and the one back to the menu. The 1 ms
            // between the waits covers the second starting only after the first has ended.
            waitLoaded();
            wait(1);
            waitLoaded();
            EXPECT_TRUE(logged(c.logLine));
            EXPECT_TRUE(logged("back to the main menu"));
            EXPECT_FALSE(g.lvLoad);
            const auto children = rootChildNames();
            // Counted rather than looked up, so that a load screen left behind or a second menu
            // would show.
            EXPECT_EQ(std::count(children.begin(), children.end(), "UILvLoadScreen"), 0);
            EXPECT_EQ(std::count(children.begin(), children.end(), "UIMenuIntro"), 1);
            ASSERT_TRUE(g.intro);
            EXPECT_EQ(g.intro->screen(), UIMenuIntro::Screen::Intro);
            EXPECT_EQ(LiveData::current_level, 101);
            EXPECT_EQ(LiveData::active_spr_sheet, "intro");
            EXPECT_EQ(atlases(), (std::vector<std::string>{"intro", "persistent"}));
            EXPECT_EQ(registeredFonts(), std::vector<std::string>{"11px16intro"});
            EXPECT_EQ(gridvale::util::DataStore::peek("unfings").asText(), "");
            EXPECT_FALSE(starling->stage().getChildByName("fatalErrorMsg"));
            // The game goes on: the next load is taken and builds its level.
            failBuild = false;
            // From here each atlas page is a plain 2048 by 2048 texture, so the fault of this row
            // cannot reach the next load.
            GridVale::ForTests::atlasPage = [](const std::string&) {
                return platform::Texture::fromColor(2048, 2048, 0xFFFFFFFF);
            };
            levelsBuilt.clear();
            load(8);
            EXPECT_TRUE(g.lvLoad);
            waitLoaded();
            EXPECT_EQ(levelsBuilt, std::vector<int>{8});
            EXPECT_FALSE(g.intro);
            EXPECT_EQ(atlases(), (std::vector<std::string>{"all", "persistent"}));
            TearDown();
            SetUp();
        }
    }
}

// Should the way back to the menu fail as well, the fatal-error display is
// the last resort, and no load screen is left waiting.
TEST_F(GridValeLoaderTest, AMenuThatCannotBeLoadedEndsInTheFatalDisplay) {
    GridVale& g = startAt(5);
    // Set once level 5 is up, so the start itself works. The requested menu and the fallback to
    // the main menu both need this page, so both fail.
    GridVale::ForTests::atlasPage = [](const std::string& path) -> std::shared_ptr<platform::Texture> {
        if (path.find("_INTRO_") != std::string::npos) throw std::runtime_error("bad PNG");
        return platform::Texture::fromColor(2048, 2048, 0xFFFFFFFF);
    };
    load(0);
    // Bounded, so a display that never comes fails the check below instead of hanging the test.
    for (int i = 0; i < 20000 && !starling->stage().getChildByName("fatalErrorMsg"); ++i) wait(1);
    EXPECT_TRUE(starling->stage().getChildByName("fatalErrorMsg"));
    EXPECT_FALSE(g.lvLoad);
    wait(3000);
    EXPECT_FALSE(g.lvLoad);
}

TEST_F(GridValeLoaderTest, LeavingATutorialEndsItBeforeAnyStep) {
    GridVale& g = startAt(96);
    // The counter is static and may carry counts from earlier tests, so only the difference is
    // checked.
    const int before = gridvale::conductors::TutorialConductor::completions;
    gridvale::data::StoredData::set_wasMidTut(true);
    g.loadLv(100);
    // The tutorial must already be over at the moment the load screen calls back. The count is
    // read again after the load to show that no later step ends it a second time.
    wait(gridvale::uui::transitional::UILvLoadScreen::dropInMs + 300);
    EXPECT_EQ(gridvale::conductors::TutorialConductor::completions, before + 1);
    EXPECT_FALSE(gridvale::data::StoredData::get_wasMidTut());
    waitLoaded();
    EXPECT_EQ(gridvale::conductors::TutorialConductor::completions, before + 1);
}

TEST_F(GridValeLoaderTest, TheMenuReturnsUnderTheLoadScreenBeforeAnyStep) {
    GridVale& g = startAt(5);
    // A value other than -1, so that the check below proves the return to the menu reset it.
    gridvale::audio::BGMPlayer::lastPlayedId = 4;
    g.loadLv(0);
    wait(gridvale::uui::transitional::UILvLoadScreen::dropInMs + 300);
    ASSERT_TRUE(g.intro);
    // At this point the menu is only a frame: it stands beneath the load screen, but none of its
    // set-up steps have run.
    EXPECT_TRUE(g.intro->frameOnly());
    EXPECT_EQ(gridvale::audio::BGMPlayer::lastPlayedId, -1);
    EXPECT_LT(g.getChildIndex(g.intro.get()), g.getChildIndex(g.lvLoad.get()));
    EXPECT_EQ(g.intro->setupDone(), std::vector<std::string>{});
    waitLoaded();
    auto* menu = g.intro.get();
    // Holds a reference of its own, so `menu` can still be examined after the root has let go of
    // it.
    auto keep = g.intro;
    GridVale::killMainMenu();
    EXPECT_FALSE(g.intro);
    EXPECT_EQ(menu->parent(), nullptr);
    EXPECT_FALSE(menu->destroying()) << "the root does not dispose the menu";
}

TEST_F(GridValeLoaderTest, AtlasNamesAreCheckedAndMissingAtlasesLogged) {
    boot();
    bool loaded = false;
    auto onLoaded = core::Callback::bound(root.get(), [&] { loaded = true; });
    // This atlas is already there after booting, yet asking for it is refused with the same error
    // as an unknown name.
    EXPECT_EQ(errorOf([&] { GridVale::loadAtlasTexture("persistent", onLoaded); }),
              "unspecified texture atlas name :: persistent");
    EXPECT_EQ(errorOf([&] { GridVale::loadAtlasTexture("bogus", onLoaded); }), "unspecified texture atlas name :: bogus");
    for (const char* name : {"tut", "cs", "extra"}) {
        if (platform::Assets::exists("assets/atlases/gridvale.consts.Kv_SPRSH_TUT_tut.png")) break;
        std::string upper = name;
        // The result of toupper is undefined for negative values other than EOF, hence the cast
        // through unsigned char.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (platform::Assets::exists("assets/atlases/gridvale.consts.Kv_SPRSH_" + upper + "_" + name + ".png"))
            continue;  // embedded: loaded for real elsewhere
        // A missing page is logged, not thrown, and the callback is not run, so a caller waiting
        // on it hears nothing.
        GridVale::loadAtlasTexture(name, onLoaded);
        EXPECT_FALSE(loaded) << name;
        EXPECT_TRUE(logged(std::string("_") + name + ".png")) << name;
    }
    EXPECT_EQ(atlases(), (std::vector<std::string>{"intro", "persistent"}));
    GridVale::loadAtlasTexture("all", onLoaded);
    // Already true when the call returns: this load runs its callback before handing back control.
    EXPECT_TRUE(loaded);
    GridVale::disposeAtlasTexture("all");
    EXPECT_EQ(atlases(), (std::vector<std::string>{"intro", "persistent"}));
}

// After menu -> level -> menu -> level every text field draws from the live
// glyph page of its font and none from a disposed page.
TEST_F(GridValeLoaderTest, TextFieldsFollowTheFontsAcrossAtlasSwitches) {
    GridVale& g = startAt(101);
    load(5);
    waitLoaded();
    auto field = std::make_shared<platform::TextField>(100, 20, "SCORE 12");
    field->format().font = "kro65";
    // Hangs on the root, so it outlives the level and the menu while the atlas goes and returns.
    g.addChild(field);
    // Leaving for the menu drops "all" and its fonts; the load after it brings a new page under
    // the same font name.
    load(101);
    waitLoaded();
    load(6);
    waitLoaded();
    EXPECT_EQ(field->text(), "SCORE 12");
    auto font = platform::TextField::getCompositor("kro65");
    ASSERT_TRUE(font);
    auto live = kv::ol::vor::kelvar::asset::KvAssetsCache::getAtlasTexture("all")->getTexture("ui/fonts/kro65");
    // Roots are compared because a region of an atlas is a texture object of its own over a shared
    // page.
    EXPECT_EQ(font->texture()->root(), live->root());
    EXPECT_FALSE(font->texture()->root()->disposed());
}

}  // namespace
