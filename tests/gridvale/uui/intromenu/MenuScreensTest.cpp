// The menu's screens as built, on the virtual clock in a booted game root:
// the first campaign's unlock rule and tab history, the second campaign's
// nodes and mode, the tutorial select, the score and supporter lists, the
// colour-blind pop-up, the sections' pending steps, and a player's walk over
// every screen by taps on the real buttons.

#include <gtest/gtest.h>

#include <chrono>

#include "MenuFixture.h"
#include "core/Json.h"
#include "core/Random.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/DonorList.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/uui/btns/BtnUIRendMultiState.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "gridvale/uui/btns/KvBtnUIRendered.h"
#include "gridvale/uui/fonts/FntTopScore.h"
#include "gridvale/uui/intromenu/ColourblindSelection.h"
#include "gridvale/uui/intromenu/ExpLSSNode.h"
#include "gridvale/uui/intromenu/ExpLvSelScrn.h"
#include "gridvale/uui/intromenu/LvSelectScreen.h"
#include "gridvale/uui/intromenu/LvTutorialScreen.h"
#include "gridvale/uui/intromenu/UIDonorScreen.h"
#include "gridvale/uui/intromenu/UIIntroSectEndlessModes.h"
#include "gridvale/uui/intromenu/UIMiniSectTopScores.h"
#include "gridvale/util/DataStore.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "platform/net/HttpGet.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"
#include "../../data/LoopbackHttpServer.h"

namespace menutest {
namespace {

using gridvale::data::LiveData;
using gridvale::data::StoredData;
using gridvale::util::DataStore;
using gridvale::test::LoopbackHttpServer;
using namespace gridvale::uui::intromenu;

// Boots the menu for each test, writes the player's records through DataStore, moves the screens
// by direct calls or by taps on their buttons, and checks what they show. Pictures are compared by
// texture: frame() fetches the intro atlas's texture of a name, and the display object must hold
// that same one. Records have to be written before the call that makes a screen read them again. A
// tap lands where the button stands at that moment, so the tests let a slide end, mostly with 900
// ms, before they tap.
std::shared_ptr<platform::Texture> frame(const std::string& name) {
    return kv::ol::vor::kelvar::asset::KvAssetsCache::getAtlasTexture("intro")->getTexture(name);
}

class MenuScreensTest : public MenuTest {};

// What the profile's record unlocked is open, however the level before was
// rated: an entry of 0 is a level unlocked but not rated yet.
TEST_F(MenuScreensTest, FirstCampaignOpensTheLevelsTheProfileUnlocked) {
    UIMenuIntro& m = coldStart();
    LvSelectScreen& s = *m.screenLvSelect;
    struct Case {
        const char* name;
        const char* stars;  // the stored record
        int level;
        bool open;
        // A closed level shows frame 0 and an open one its entry plus 1: an entry of 0 gives frame
        // 1, and 6 gives frame 7.
        int starFrame;
    };
    const Case cases[] = {
        {"level 1 on a fresh profile", nullptr, 1, true, 1},
        {"level 2 on a fresh profile", nullptr, 2, false, 0},
        {"after half a star", "[1, 0]", 2, true, 1},
        {"after a clear with nothing", "[0, 0]", 2, true, 1},
        {"behind a puzzle level", "[1, 1, 1, 0, 0]", 5, true, 1},
        {"past the last unlocked one", "[1, 1, 1, 0, 0]", 6, false, 0},
        {"three full stars", "[6, 3]", 1, true, 7},
        {"across the world boundary", "[1,1,1,1,1,1,1,1,2,0]", 10, true, 1},
        {"a null entry", "[1, null]", 2, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case replaces the record of the one before; a null value stands for a profile
        // without one.
        if (c.stars) DataStore::Put("stars", *core::Json::parse(c.stars));
        else DataStore::Put("stars", core::Value());
        // Nine levels to a tab: level 10 gives tab 1 and slot 0.
        const int tab = (c.level - 1) / 9;
        s.onTouchTab(tab);
        // The record changes between cases while the tab often stays the same, so the boxes are
        // refreshed explicitly.
        s.refreshLockage();
        const std::size_t slot = static_cast<std::size_t>((c.level - 1) % 9);
        EXPECT_EQ(s.d_nums[slot]->texture(), frame("nums/lvselbox/" + std::to_string(c.open ? c.level : 0)));
        EXPECT_EQ(s.d_stars[slot]->texture(), frame("nums/lvselstars/" + std::to_string(c.starFrame)));
        EXPECT_EQ(StoredData::getLastLvSelTab(), tab);
    }
    // The win screen's next button loads such a level; the select takes a
    // tap on it too.
    DataStore::Put("stars", *core::Json::parse("[0, 0]"));
    s.onTouchTab(0);
    // The argument is the slot on the current tab, counted from 0: slot 1 of tab 0 is level 2.
    s.onLvSelected(1);
    EXPECT_TRUE(root->lvLoad);
    EXPECT_EQ(root->lvToLoad, 2);
}

TEST_F(MenuScreensTest, TabHistoryKeepsTheLastTenAndTheSequenceUnlocksEveryLevel) {
    UIMenuIntro& m = coldStart();
    LvSelectScreen& s = *m.screenLvSelect;
    const auto& seq = gridvale::consts::VUNDERTHEHOOD::ulpw;
    // Nine touches never complete it.
    s.lastChosens.clear();
    // Starting at the second entry leaves the sequence one touch short.
    for (std::size_t i = 1; i < seq.size(); ++i) s.onTouchTab(seq[i]);
    s.onTutUp();
    EXPECT_FALSE(LiveData::cheat_all_levels_unlocked);
    // A wrong entry spoils it.
    s.lastChosens.clear();
    // Only the fifth entry is altered, to the next of the four tabs, so the length is right and
    // the content wrong.
    for (std::size_t i = 0; i < seq.size(); ++i) s.onTouchTab(i == 4 ? (seq[i] + 1) % 4 : seq[i]);
    s.onTutUp();
    EXPECT_FALSE(LiveData::cheat_all_levels_unlocked);
    // Eleven touches keep the last ten, which match.
    s.onTouchTab(3);
    // The history is not cleared before this attempt, unlike the two above, so older touches must
    // drop out for the sequence to match.
    for (int t : seq) s.onTouchTab(t);
    EXPECT_EQ(s.lastChosens.size(), 10u);
    // Drops whatever the tab touches played, so that the list holds just the sound of the unlock.
    sounds.clear();
    s.onTutUp();
    EXPECT_TRUE(LiveData::cheat_all_levels_unlocked);
    EXPECT_EQ(sounds, std::vector<std::string>{"statuses_PLUSHP"});
    // A closed level now starts, once.
    s.onTouchTab(3);
    // Tab 3, slot 8 is level 3 * 9 + 8 + 1 = 36. The second call must be ignored, or the level
    // would be built twice.
    s.onLvSelected(8);
    s.onLvSelected(8);
    wait(100);
    EXPECT_TRUE(s.chosen);
    EXPECT_TRUE(root->lvLoad);
    waitLoaded();
    EXPECT_EQ(levelsBuilt, std::vector<int>{36});
}

TEST_F(MenuScreensTest, SecondCampaignNodesFollowTheRecordsOfTheMode) {
    UIMenuIntro& m = coldStart();
    // Keys from 201 belong to the normal mode and keys from 301 to the shadow mode: 206 is node 6
    // in normal, 316 is node 16 in shadow. They are stored before the screen opens.
    DataStore::Put("TESTexplvst_206", 0);
    DataStore::Put("TESTexplvst_211", 6);
    DataStore::Put("TESTexplvst_316", 3);
    DataStore::Put("TESTexplvst_215", 0);
    m.toScreen(m.scrnid_exp_postbought);
    wait(900);
    ExpLvSelScrn& s = *m.screenExpLvSel;
    // Returns a reference, so a number without a node throws instead of giving null.
    auto node = [&](int n) -> ExpLSSNode& {
        for (auto& x : s.nodes)
            if (x->num == n) return *x;
        throw std::runtime_error("no node");
    };
    struct Case {
        bool normal;
        int n;
        const char* box;
        // Worked out as the stored value plus 1: 211 holds 6 and shows frame 7, 316 holds 3 and
        // shows frame 4. Node 1 is open in both modes without a record.
        int stars;  // -1: no star row and no button
    };
    // The normal cases come first, so the mode is switched just once. Nodes 6 and 11 are open in
    // normal and closed in shadow, which shows whether the switch takes their stars and button
    // away.
    const Case cases[] = {
        {true, 1, "1", 1},   {true, 2, "0", -1},   {true, 6, "6_pz", 1}, {true, 11, "11_pz", 7},
        {true, 16, "0", -1}, {false, 1, "1", 1},   {false, 6, "0", -1},  {false, 11, "0", -1},
        {false, 16, "16", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + (c.normal ? " normal" : " shadow"));
        if (s.get_currModeIsNormal() != c.normal) tap(s.btnMode.get());
        EXPECT_EQ(s.get_currModeIsNormal(), c.normal);
        ExpLSSNode& x = node(c.n);
        EXPECT_EQ(x.mNumDisplay->texture(), frame(std::string("nums/explvselbox/") + c.box));
        if (c.stars < 0) {
            EXPECT_FALSE(x.mStarsDisplay);
            EXPECT_FALSE(x.mBtn);
            EXPECT_EQ(x.numChildren(), 1) << "no leftover child";
        } else {
            ASSERT_TRUE(x.mStarsDisplay);
            EXPECT_EQ(x.mStarsDisplay->texture(), frame("nums/explvselstars/" + std::to_string(c.stars)));
            // The number box, the star row and the button.
            EXPECT_EQ(x.numChildren(), 3);
        }
    }
    // Statues: the third pole's in normal mode is open.
    if (!s.get_currModeIsNormal()) tap(s.btnMode.get());
    EXPECT_TRUE(s.btnBoss[2]->enabled());
    EXPECT_FALSE(s.btnBoss[0]->enabled());
    EXPECT_TRUE(s.starsBoss[2]->visible());
    // Index 2 is level 215, open although its record is 0. The second tap must not build the level
    // again.
    tap(s.btnBoss[2].get());
    tap(s.btnBoss[2].get());
    waitLoaded();
    EXPECT_EQ(levelsBuilt, std::vector<int>{215});
}

TEST_F(MenuScreensTest, TutorialSelectReadsItsArray) {
    UIMenuIntro& m = coldStart();
    LvTutorialScreen& t = *m.screenTutorial;
    struct Case {
        const char* done;
        bool tick1, tick2, tick3;
        const char* title2;
        const char* title3;
        bool row2, row3, skip;
    };
    // A 1 in an entry ticks its row, and a ticked row opens the next. A 2 in the third entry gives
    // no tick but hides the skip button as a 1 does, and a missing third entry counts as 0.
    const Case cases[] = {
        {"[0,0,0]", false, false, false, "off", "off", false, false, true},
        {"[1,0,0]", true, false, false, "on", "off", true, false, true},
        {"[1,1,0]", true, true, false, "on", "on", true, true, true},
        {"[1,1,1]", true, true, true, "on", "on", true, true, false},
        {"[0,0,2]", false, false, false, "off", "off", false, false, false},
        {"[1,0,2]", true, false, false, "on", "off", true, false, false},
        {"[1,1,2]", true, true, false, "on", "on", true, true, false},
        {"[1,1]", true, true, false, "on", "on", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.done);
        DataStore::Put("tutsdone", *core::Json::parse(c.done));
        // The screen reads the record when it becomes visible, so it is hidden first. The first
        // two ticks are cleared by hand, so that none seen later is left over from the case
        // before.
        t.setVisible(false);
        t.tick_1->setVisible(false);
        t.tick_2->setVisible(false);
        t.setVisible(true);
        EXPECT_EQ(t.tick_1->visible(), c.tick1);
        EXPECT_EQ(t.tick_2->visible(), c.tick2);
        EXPECT_EQ(t.tick_3->visible(), c.tick3);
        EXPECT_EQ(t.header_2->texture(), frame(std::string("intro/tutitem_2_") + c.title2));
        EXPECT_EQ(t.header_3->texture(), frame(std::string("intro/tutitem_3_") + c.title3));
        EXPECT_EQ(t.btn_2->enabled(), c.row2);
        EXPECT_EQ(t.btn_3->enabled(), c.row3);
        EXPECT_EQ(t.btnSkip->visible(), c.skip);
    }
    // The question: fades in while rising 16 units, answers after 300 ms.
    DataStore::Put("tutsdone", *core::Json::parse("[0,0,0]"));
    m.toScreen(m.scrnid_tutorial);
    wait(900);
    // A short settle catches the question midway through its fade: visible, but its buttons do not
    // answer yet.
    tap(t.btnSkip.get(), 30);
    EXPECT_TRUE(t.skip->visible());
    EXPECT_FALSE(t.skipYes->enabled());
    wait(300);
    EXPECT_DOUBLE_EQ(t.skip->y(), 76);
    EXPECT_TRUE(t.skipYes->enabled());
    tap(t.skipNo.get(), 330);
    EXPECT_FALSE(t.skip->visible());
    // Sixteen units below its resting place of 76, ready to rise again the next time.
    EXPECT_DOUBLE_EQ(t.skip->y(), 92);
    tap(t.btnSkip.get(), 330);
    // The current screen changes at once, but the tutorial select stays visible until the slide is
    // over.
    tap(t.skipYes.get(), 30);
    EXPECT_TRUE(StoredData::tutorialsExplained());
    EXPECT_EQ(m.currScrnId, m.scrnid_lvsel);
    wait(900);
    EXPECT_FALSE(t.visible());
}

TEST_F(MenuScreensTest, ScoreLinesAndTheSupportersThroughTheRealRequest) {
    UIMenuIntro& m = coldStart();
    // Each of the five entries makes one line, and a score of 0 leaves its line empty. Endless
    // scores are whole numbers with thousands separators, assault scores waves with two decimals.
    DataStore::Put("topscores", *core::Json::parse("[1234567, 12345, 0, 0, 0]"));
    DataStore::Put("topassaultscores", *core::Json::parse("[12.5, 12, 0, 0, 0]"));
    m.toScreen(m.scrnid_endless);
    wait(900);
    UIMiniSectTopScores& e = *m.screenEndless->topScores;
    EXPECT_EQ(e.scores->text(), "1,234,567\n12,345\n\n\n\n");
    EXPECT_EQ(e.numChildren(), 4) << "title, frame, rank numbers, lines";
    EXPECT_DOUBLE_EQ(e.y(), 27);
    EXPECT_DOUBLE_EQ(m.screenEndless->btnGlobal->x(), 247);
    m.toScreen(m.scrnid_intro);
    // Leaving one of these sections takes longer than entering it, hence more than the usual 900
    // ms.
    wait(1200);
    m.toScreen(m.scrnid_assault);
    wait(900);
    EXPECT_EQ(m.screenAssault->topScores->scores->text(), "WAVE 12.50\nWAVE 12.00\n\n\n\n");
    m.toScreen(m.scrnid_intro);
    wait(1200);

    // The supporters through a server on loopback.
    std::string body = "[";
    // Twelve supporters arrive although the request asks for ten, and eight are shown. The second
    // name has 25 letters and is cut to 17 and three dots, 20 characters in all.
    for (int i = 0; i < 12; ++i)
        body += std::string(i ? "," : "") + R"({"username":")" + (i == 1 ? std::string(25, 'A') : "FAN" + std::to_string(i)) +
                R"(","total_lifetime_donations":5,"is_subscribed":false})";
    body += "]";
    // The handler holds the body by reference, so the body is declared first and outlives the
    // server.
    LoopbackHttpServer server([&](const std::string&) { return LoopbackHttpServer::answer(body); });
    // Address and key must be set before the screen opens, because opening it sends the request.
    setenv("GRIDVALE_LEADERBOARD_URL", server.base().c_str(), 1);
    setenv("GRIDVALE_LEADERBOARD_KEY", "123e4567-e89b-12d3-a456-426614174000", 1);
    gridvale::data::DonorList::setTransportForTests({true, 2000, 5000});
    m.toScreen(m.scrnid_donors);
    UIMiniSectTopScores& d = *m.screenDonors->topScores;
    // The answer comes over a real socket, so the limit is in real time, while each wait(5) lets
    // the game run and take the answer in.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (d.scores->text().empty() && std::chrono::steady_clock::now() < deadline) wait(5);
    EXPECT_EQ(d.scores->text(), "1. FAN0\n2. " + std::string(17, 'A') + "...\n3. FAN2\n4. FAN3\n5. FAN4\n6. FAN5\n7. FAN6\n8. FAN7");
    EXPECT_NE(server.requests().at(0).find("limit=10"), std::string::npos);
    // An answer to an older request than the latest is dropped.
    const int latest = d.latestRequest;
    // An empty list makes the page say that nothing is available, so the stale one would visibly
    // replace the names. The same list under the latest number does so below.
    d.onDonators(latest - 1, std::make_shared<core::List>());
    EXPECT_NE(d.scores->text(), gridvale::uui::fonts::FntTopScore::UNAVAILABLE);
    d.onDonators(latest, std::make_shared<core::List>());
    EXPECT_EQ(d.scores->text(), gridvale::uui::fonts::FntTopScore::UNAVAILABLE);
    wait(900);
    // Requests end before the server goes out of scope, and the transport and environment go back
    // for the tests that follow.
    platform::net::HttpGet::abortAll();
    gridvale::data::DonorList::setTransportForTests({});
    unsetenv("GRIDVALE_LEADERBOARD_URL");
    unsetenv("GRIDVALE_LEADERBOARD_KEY");
}

TEST_F(MenuScreensTest, TheSupportersPageSaysNotAvailableWhenTheServiceRedirectsElsewhere) {
    UIMenuIntro& m = coldStart();
    const std::string key = "123e4567-e89b-12d3-a456-426614174000";
    // Holds a proper list, so following the redirect would put a name on the page instead of the
    // notice. It is declared first because the other server's handler uses its address.
    LoopbackHttpServer other([](const std::string&) {
        return LoopbackHttpServer::answer(R"([{"username":"FAN","total_lifetime_donations":5,"is_subscribed":false}])");
    });
    LoopbackHttpServer service([&](const std::string&) {
        return LoopbackHttpServer::answer("", 307, "Location: " + other.base() + "/\r\n");
    });
    setenv("GRIDVALE_LEADERBOARD_URL", service.base().c_str(), 1);
    setenv("GRIDVALE_LEADERBOARD_KEY", key.c_str(), 1);
    gridvale::data::DonorList::setTransportForTests({true, 2000, 5000});
    m.toScreen(m.scrnid_donors);
    UIMiniSectTopScores& d = *m.screenDonors->topScores;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (d.scores->text().empty() && std::chrono::steady_clock::now() < deadline) wait(5);
    EXPECT_EQ(d.scores->text(), gridvale::uui::fonts::FntTopScore::UNAVAILABLE);
    // One request means that the redirect is not retried, and none at the other server means that
    // neither the request nor its key goes on to another host.
    EXPECT_EQ(service.requests().size(), 1u);
    EXPECT_TRUE(other.requests().empty());
    wait(900);
    platform::net::HttpGet::abortAll();
    gridvale::data::DonorList::setTransportForTests({});
    unsetenv("GRIDVALE_LEADERBOARD_URL");
    unsetenv("GRIDVALE_LEADERBOARD_KEY");
}

TEST_F(MenuScreensTest, ColourBlindTintsAreStoredAtOnceAndTheBackKeyClosesOnlyThePopUp) {
    UIMenuIntro& m = coldStart();
    m.toScreen(m.scrnid_settings);
    wait(900);
    m.invokeColourblind();
    ASSERT_TRUE(m.popColourblind);
    EXPECT_FALSE(m.screenSettings->visible());
    auto* grid = dynamic_cast<ColourblindSelection*>(m.popColourblind->getChildAt(1));
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->btns.size(), 8u);
    // White leaves a picture's colours as they are, so every button starts without a tint.
    for (auto& b : grid->btns) EXPECT_EQ(b->body().color(), 0xFFFFFFu);
    // Four buttons to a row: the fifth starts the second row, 60 units down.
    EXPECT_DOUBLE_EQ(grid->btns[4]->x(), 0);
    EXPECT_DOUBLE_EQ(grid->btns[4]->y(), 60);
    // The tint is drawn at random, so a fixed seed makes each run draw the same one.
    core::Random::game().seed(7);
    tap(grid->btns[2].get());
    // Button indices count from 0 and the stored tints from 1, so button 2 sets tint 3, both in
    // the profile and in the running game.
    const int tint = StoredData::getColMod(3);
    EXPECT_GT(tint, 0);
    EXPECT_EQ(LiveData::colmod_3, tint);
    EXPECT_EQ(grid->btns[2]->body().color(), static_cast<unsigned>(tint));
    // Back closes the pop-up and keeps the change; a second back leaves.
    backKey();
    EXPECT_FALSE(m.popColourblind);
    EXPECT_TRUE(m.screenSettings->visible());
    EXPECT_EQ(StoredData::getColMod(3), tint);
    m.invokeColourblind();
    m.resetColorblind();
    EXPECT_EQ(StoredData::getColMod(3), 0);
    // Fetched anew from the pop-up, because the grid found earlier belonged to the one that was
    // closed.
    auto* again = dynamic_cast<ColourblindSelection*>(m.popColourblind->getChildAt(1));
    EXPECT_EQ(again->btns[2]->body().color(), 0xFFFFFFu);
    m.saveColorblind();
    EXPECT_FALSE(m.popColourblind);
    backKey();
    EXPECT_EQ(m.currScrnId, m.scrnid_intro);
    wait(900);
}

TEST_F(MenuScreensTest, ASectionDestroyedRightAfterShowRunsNothingLater) {
    UIMenuIntro& m = coldStart();
    m.screenEndless->show();
    m.screenDonors->show();
    // Stops partway through the sections' entrance, so that steps of it are still pending when
    // both are destroyed. The 600 ms after that give any such step time to run.
    wait(100);
    m.destroyEnlessScreen();
    m.destroyDonorScreen();
    wait(600);
    EXPECT_FALSE(m.screenEndless);
    EXPECT_FALSE(m.screenDonors);
}

// A player's walk from a cold start on a fresh profile: every screen, every
// edge of the screen graph, the back key on every screen.
// The credits pages set their lines at fixed places, further right line by
// line: each line's picture must end inside the stage, or its words run off
// the right edge.
TEST_F(MenuScreensTest, EveryCreditsLineEndsInsideTheStage) {
    UIMenuIntro& m = coldStart();
    for (platform::Sprite* page : {m.cred_whos.get(), m.cred_st.get(), m.cred_mk.get()}) {
        ASSERT_NE(page, nullptr);
        for (int i = 0; i < page->numChildren(); ++i) {
            // Measured in the page's own space, so the two hidden pages are checked without
            // switching to them.
            const platform::Rectangle r = page->getChildAt(i)->getBounds(page);
            EXPECT_GE(r.x, 0) << "line " << i;
            EXPECT_LE(r.right(), 320) << "line " << i << " at x " << r.x << ", " << r.width << " wide";
        }
    }
}

TEST_F(MenuScreensTest, PlayerWalkOverEveryScreen) {
    UIMenuIntro& m = coldStart();
    auto at = [&](int id) { EXPECT_EQ(m.currScrnId, id); };
    const int slide = 900;
    tap(m.btnPlay.get(), slide);  // play -> tutorial select (fresh profile)
    at(m.scrnid_tutorial);
    tap(m.screenTutorial->btnBack.get(), slide);  // back -> intro
    at(m.scrnid_intro);
    tap(m.btnSettings.get(), slide);  // the credits button
    at(m.scrnid_credits);
    // Three pages, so three switches come back to the first.
    for (int i = 0; i < 3; ++i) tap(m.cred_switchBtn.get());
    EXPECT_TRUE(m.cred_whos->visible());
    tap(m.btnCrBack.get(), slide);
    at(m.scrnid_intro);
    tap(m.btnCredits.get(), slide);  // the settings button
    at(m.scrnid_settings);
    backKey(slide);
    at(m.scrnid_intro);
    tap(m.btnCredits.get(), slide);
    tap(m.btnSetBack.get(), slide);
    at(m.scrnid_intro);
    for (auto [btn, id] : {std::pair{m.btnEndless.get(), m.scrnid_endless}, std::pair{m.btnAssault.get(), m.scrnid_assault},
                           std::pair{m.btnDonors.get(), m.scrnid_donors}}) {
        SCOPED_TRACE(id);
        tap(btn, slide);
        at(id);
        backKey(slide + 400);
        at(m.scrnid_intro);
        tap(btn, slide);
        // The supporters' section is a type of its own, while the endless and assault sections
        // share one, hence the nested choice.
        auto* back = id == m.scrnid_donors ? m.screenDonors->btnBack.get()
                                           : (id == m.scrnid_endless ? m.screenEndless : m.screenAssault)->btnBack.get();
        tap(back, slide + 400);
        at(m.scrnid_intro);
    }
    tap(m.btnExp.get(), slide);
    at(m.scrnid_exp_postbought);
    backKey(slide);
    at(m.scrnid_intro);
    tap(m.btnExp.get(), slide);
    tap(m.screenExpLvSel->btnBack.get(), slide);
    at(m.scrnid_intro);
    // Skip the tutorials: the level select, its tutorial button, back twice.
    tap(m.btnPlay.get(), slide);
    tap(m.screenTutorial->btnSkip.get(), 330);
    tap(m.screenTutorial->skipYes.get(), slide);
    at(m.scrnid_lvsel);
    // Opened from the level select, the tutorial select goes back there; opened from the intro, as
    // at the start of the walk, it goes back to the intro.
    tap(m.screenLvSelect->btnTut.get(), slide);
    at(m.scrnid_tutorial);
    backKey(slide);
    at(m.scrnid_lvsel);
    tap(m.screenLvSelect->btnBack.get(), slide);
    at(m.scrnid_intro);
    // With the tutorials skipped, play now leads straight to the level select.
    tap(m.btnPlay.get(), slide);
    at(m.scrnid_lvsel);
    backKey(slide);
    at(m.scrnid_intro);
    tap(m.btnPlay.get(), slide);
    // A tutorial from its select, then level 1 from the level select.
    at(m.scrnid_lvsel);
    EXPECT_TRUE(m.screenLvSelect->d_btns[0]->enabled());
    // The first tap settles for just 1 ms, so the second arrives before the level is loaded; still
    // one level is built.
    tap(m.screenLvSelect->d_btns[0].get(), 1);
    tap(m.screenLvSelect->d_btns[0].get(), 40);
    // Read before the load ends: m refers to the root's intro, which is gone once the level is up.
    EXPECT_TRUE(m.screenLvSelect->chosen);
    waitLoaded();
    EXPECT_EQ(levelsBuilt, std::vector<int>{1});
    EXPECT_FALSE(root->intro);
}

}  // namespace
}  // namespace menutest
