// Every tutorial played from its first step to its end on the real game
// root, headless on the virtual clock with a fixed seed and a profile of
// the test's own, by a bot that only touches the screen through the root's
// touch path. Like a player following the pictures, it taps a prompt once
// it has slid in far enough to take the tap (at a point no touch window
// covers), and otherwise taps where the open touch windows point: a free
// tile for a speck (the one that matches most neighbours in free play), a
// piece for an anti speck (twice: the second tap confirms). It never calls
// the conductor or the scripts and never sends the events steps wait for;
// it reads the screen: the prompt's place, the open windows, the board.

#include "TutorialPlayFixture.h"

namespace tutorialplay {
namespace {

// --- Tutorial 1 ------------------------------------------------------------------

TEST_F(TutorialPlayThrough, Tutorial1FromTheWelcomeToTheFullTurnMeterThenTheNextTutorial) {
    const Tut1Result r = playTutorial1();
    // Step 3 opened the 27 tiles without a placed piece.
    bool sawReveal = false;
    for (const auto& h : seen) {
        if (h.type != UICmdEvt::TUTCOVER_UNCOVERERS || !h.data.asList() || h.data.asList()->size() != 27) continue;
        sawReveal = true;
        for (const core::Value& v : *h.data.asList()) EXPECT_EQ(v.asRecord()->get("type").toString(), "tile");
    }
    EXPECT_TRUE(sawReveal);
    // The merges of the scripted placements, where the steps put them.
    struct Expect { int afterStep; int x, y, kind; };
    const Expect merges[] = {
        {4, 1, 3, 2},                                   // the yellow speck, alone
        {7, 3, 3, 50},  {7, 4, 3, 0},  {7, 5, 3, 0},    // a row of blue: a wizard
        {9, 4, 2, 50},  {9, 4, 0, 0},  {9, 4, 1, 0},    // a column: a second wizard
        {10, 0, 1, 54}, {10, 0, 0, 0}, {10, 1, 1, 0},   // an L of yellow: a barbarian
        {12, 0, 0, 54}, {12, 0, 1, 54},                 // the issued barbarian beside it
        {15, 3, 2, 60}, {15, 3, 3, 0}, {15, 4, 2, 0},   // three wizards: a sorcerer
        {26, 3, 0, 4},                                  // the blue speck of the +1
    };
    for (const Expect& e : merges) {
        ASSERT_TRUE(r.boards.count(e.afterStep));
        std::istringstream rows(r.boards.at(e.afterStep));
        std::string row;
        for (int y = 0; y <= e.y; ++y) std::getline(rows, row);
        std::istringstream cells(row);
        std::string cell;
        for (int x = 0; x <= e.x; ++x) cells >> cell;
        EXPECT_EQ(cell, e.kind ? std::to_string(e.kind) : ".") << "after step " << e.afterStep << " at " << e.x << ","
                                                               << e.y << "\n" << r.boards.at(e.afterStep);
    }
    EXPECT_EQ(r.boards.at(19).find("15"), std::string::npos) << "the megaspeck merged\n" << r.boards.at(19);
    EXPECT_EQ(r.storedAfter22, 15) << "the megaspeck went into storage";
    EXPECT_TRUE(r.largeAnimAt26);
    EXPECT_EQ(r.atomsAfter.at(26), r.atomsAfter.at(25) + 1) << "step 26's placement awards +1";
    EXPECT_TRUE(r.cleared);
    EXPECT_EQ(r.atomsAtEnd, 100);
    EXPECT_GT(r.freePlacements, 0);
    EXPECT_EQ(r.next, 97);
    EXPECT_TRUE(StoredData::getTutorialsDone() && !StoredData::getTutorialsDone()->empty() &&
                (*StoredData::getTutorialsDone())[0].asBool());
    // The same seed plays the same tutorial again, on the same step map.
    const auto* map = TutorialConductor::get_tutorials()[0]->get_shim().get();
    root->loadLv(100);  // back to the menu, as the end screen's button does
    waitLoaded();
    wait(1000);
    expectTornDown("tutorial 1 left");
    seen.clear();
    placements = 0;
    const Tut1Result again = playTutorial1();
    EXPECT_EQ(again.boards, r.boards);
    // (Free play is not compared: the board's animations draw from the game's
    // random source at times that depend on the frame, so its length varies.)
    EXPECT_TRUE(again.cleared);
    EXPECT_EQ(TutorialConductor::get_tutorials()[0]->get_shim().get(), map);
}

// --- Tutorial 2 ------------------------------------------------------------------

TEST_F(TutorialPlayThrough, Tutorial2FromTheVipToTheFinalFightAndTheNextTutorial) {
    std::map<int, StepLook> at;
    onStep = [&](int step) {
        StepLook& l = at[step];
        if (auto* vip = dynamic_cast<gridvale::entities::Protectee*>(Q::getObject("p"))) {
            l.vip = {vip->get_currTileX(), vip->get_currTileY()};
            l.vipHp = vip->get_hp();
        }
        for (const auto& e : Q::getObjects(gridvale::consts::QCollectionsGame::ENEMY))
            if (auto* n = dynamic_cast<gridvale::entities::Enemy*>(e.get())) l.enemyHp[n->kind] = n->get_hp();
        l.hand = hand() ? hand()->kind : 0;
        l.lockLineage = LiveData::forced_lineage;
        l.lockTurns = LiveData::forced_lineage_turns;
        l.kind35 = kindAt(3, 5);
        l.startMs = platform::Clock::nowMs();
        if (step == 55) fighting = true;
    };
    // Step by step as on the phone (a frame every 16 ms), placing no sooner
    // than a player who has just seen the step come up.
    frameMs = 16;
    reactMs = 300;
    std::vector<std::pair<int, int>> issued;  // step, kind
    onIssue = [&](int step, int kind) { issued.push_back({step, kind}); };
    start(97);
    const int reached = playUntilStuck(12000, 600000);
    ASSERT_EQ(reached, 55) << "stopped at step " << reached << "\n" << boardKinds() << describe();
    // 1-6: the VIP is forced one row up by the first placement.
    EXPECT_EQ(at[6].vip, (Tile{3, 3}));
    EXPECT_EQ(at[7].vip, (Tile{3, 2}));
    // 17: the orc's count reaches 0 and it strikes the VIP.
    EXPECT_LT(at[19].vipHp, at[17].vipHp) << "the orc struck";
    // 27-37: the viking acts twice on the orc, then is a rock.
    EXPECT_LT(at[30].enemyHp[3], at[27].enemyHp[3]) << "the first attack";
    EXPECT_LT(at[37].enemyHp[3], at[30].enemyHp[3]) << "the second attack";
    EXPECT_EQ(at[38].kind35, 37) << "the viking became a rock";
    // 41: the issued rock on (4, 4) matches the viking's rock and the one on
    // (4, 5): a blue lock for nine issues.
    EXPECT_EQ(at[41].hand, 37);
    EXPECT_EQ(at[42].lockLineage, 1);
    EXPECT_EQ(at[42].lockTurns, 9);
    EXPECT_EQ(at[43].hand, 4) << "the forced blue speck";
    for (int step = 44; step <= 51; ++step)
        EXPECT_EQ(gridvale::data::UnitsData::getLineageFromUnit(at[step].hand), 1) << "step " << step;
    // 51: the bandit stands when the step begins, and the speck issued
    // after its placement is a green one.
    EXPECT_FALSE(at[50].enemyHp.count(1));
    EXPECT_TRUE(at[52].enemyHp.count(1));
    // (The speck that step 50's placement issued comes in hand as step 51
    // begins; the one its own placement issues is the last seen in it.)
    std::vector<int> in51;
    for (const auto& [step, kind] : issued)
        if (step == 51) in51.push_back(kind);
    ASSERT_EQ(in51.size(), 2u);
    EXPECT_EQ(gridvale::data::UnitsData::getLineageFromUnit(in51.front()), 1);
    EXPECT_EQ(in51.back(), 3);
    EXPECT_EQ(at[52].hand, 3);
    // 55: the fight goes on until both enemies are dead and the level clears.
    ASSERT_TRUE(playUntil([] { return LiveData::level_over; }, 600000))
        << "the final fight is not won within ten minutes\n" << boardKinds() << describe();
    EXPECT_EQ(countOf(GameFlowEvt::GAME_OVER_TRIGGERED), 0);
    wait(2000);
    EXPECT_EQ(countOf(GameFlowEvt::LEVELWIN_TRIGGERED), 1) << attacks << " attacks\n" << boardKinds();
    EXPECT_EQ(LiveData::get_next_level(), 96);
}

TEST_F(TutorialPlayThrough, AnExplanationLeftHalfWayLeavesNothingToTheNextLevel) {
    StoredData::setEndlessModeExplained(false);
    start(77);
    ASSERT_TRUE(playUntil([] { return TutorialConductor::currNodeIndex >= 2; }, 20000, 1));
    root->loadLv(5);
    waitLoaded();
    wait(3000);
    expectTornDown("level 77 left during its explanation");
    EXPECT_FALSE(LiveData::tutorial_mode);
    EXPECT_FALSE(StoredData::endlessModeExplained());
    const int step = TutorialConductor::currNodeIndex;
    wait(3000);
    EXPECT_EQ(TutorialConductor::currNodeIndex, step) << "no step of the left explanation runs";
}

// --- Tutorials 4 to 6 --------------------------------------------------------------

TEST_F(TutorialPlayThrough, EachExplanationBeginsItsLevelOnceAtItsTimeAndMarksOnlyItsOwnMode) {
    struct Case { int level; double beginMs; bool endless, assault; };
    const Case cases[] = {{77, 5900, true, false}, {78, 5900, false, true}, {301, 12410, false, false}};
    for (const Case& c : cases) {
        seen.clear();
        StoredData::setEndlessModeExplained(false);
        StoredData::setAssaultModeExplained(false);
        start(c.level);
        ASSERT_TRUE(playUntil([&] { return countOf(GameFlowEvt::LEVEL_BEGIN) > 0; }, 30000, 1))
            << c.level << " step " << TutorialConductor::currNodeIndex << " mode " << LiveData::tutorial_mode
            << " shows " << countOf(UICmdEvt::TUTCOVER_SHOW) << " level " << LiveData::current_level
            << " prompt " << (TutorialConductor::display && TutorialConductor::display->lastNextBtn
                                   ? TutorialConductor::display->lastNextBtn->x() : -1);
        const auto shows = timesOf(UICmdEvt::TUTCOVER_SHOW);
        ASSERT_FALSE(shows.empty()) << c.level;
        wait(500);
        EXPECT_EQ(countOf(GameFlowEvt::LEVEL_BEGIN), 1) << c.level;
        EXPECT_NEAR(timesOf(GameFlowEvt::LEVEL_BEGIN)[0] - shows.front(), c.beginMs, 9) << c.level;
        EXPECT_EQ(StoredData::endlessModeExplained(), c.endless) << c.level;
        EXPECT_EQ(StoredData::assaultModeExplained(), c.assault) << c.level;
        EXPECT_FALSE(LiveData::tutorial_mode) << c.level;
        expectTornDown("level " + std::to_string(c.level));
    }
    // Started again: the explained modes begin at once, level 301 explains again.
    for (const auto& [level, explains] : {std::pair(77, false), std::pair(78, false), std::pair(301, true)}) {
        StoredData::setEndlessModeExplained(true);
        StoredData::setAssaultModeExplained(true);
        seen.clear();
        start(level);
        ASSERT_TRUE(playUntil([&] { return countOf(GameFlowEvt::LEVEL_BEGIN) > 0; }, 30000, 1)) << level;
        EXPECT_EQ(countOf(UICmdEvt::TUTCOVER_SHOW) > 0, explains) << level;
    }
}

}  // namespace
}  // namespace tutorialplay
