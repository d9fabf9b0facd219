// The tutorial scripts' step actions against the real pools and the live
// level state, on a level played headless (an endless game: a board without
// enemies of its own): the orc failsafe in each board state, the turn-atom
// grants and their cap, the lineage hint, the bandit and its forced speck,
// the anti speck with and without a speck in hand, the medusa, both final
// battles and the three explanations' endings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Q.h"
#include "gridvale/conductors/TutorialConductor.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/data/TutLv2Data.h"
#include "gridvale/data/TutLv3Data.h"
#include "gridvale/data/TutLv4Data.h"
#include "gridvale/data/TutLv5Data.h"
#include "gridvale/data/TutLv6Data.h"
#include "gridvale/objpools/entities/PLEnemy.h"
#include "platform/animation/Juggler.h"
#include "platform/scene/Starling.h"

#include "gridvale/play/PlayFixture.h"

namespace playtest {
namespace {

using entitytest::Enemy;
using entitytest::EnemyPool;
using gridvale::conductors::TutorialConductor;
using gridvale::data::StoredData;
using gridvale::data::TutLv2Data;
using gridvale::data::TutLv3Data;

// Gives each test a running level with a speck in hand and no enemies. The script actions write to
// static state in LiveData and the conductor, which outlives a test, so whatever a new test
// changes there has to be put back in TearDown.
class TutScriptActions : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        begin(77);
        ASSERT_TRUE(inHand());
        // Clears enemies the begun level may hold, then lets 50 ms run, so the tests can count
        // enemies from zero.
        for (Enemy* e : EnemyPool::inUse()) e->Destroy();
        pass(50);
        // Subscribed after begin, so a level start during the set-up is not counted. The callback
        // captures this fixture and therefore must be removed before the fixture goes away.
        Oper::evtAlways(&listener_, ev::GameFlowEvt::LEVEL_BEGIN,
                        core::Callback::bound(&listener_, [this] { ++levelBegins; }));
    }
    // The listener goes first, because its callback points into this object. The LiveData and
    // conductor resets come before the base class takes down the level.
    void TearDown() override {
        Oper::evtRmvAllFromClass(&listener_);
        TutorialConductor::reset();
        LiveData::tutorial_settings_reset();
        LiveData::endless_mode = false;
        LiveData::lineagelock_forced_lineage = 0;
        PlayTest::TearDown();
    }
    // Returns a copy of raw pointers, so a caller can destroy enemies while looping without
    // changing the collection it walks. The pointers own nothing and must not be used once their
    // enemy is destroyed.
    static std::vector<Enemy*> enemies() {
        std::vector<Enemy*> out;
        for (const auto& e : Q::getObjects(gridvale::consts::QCollectionsGame::ENEMY))
            if (auto* enemy = dynamic_cast<Enemy*>(e.get())) out.push_back(enemy);
        return out;
    }
    static Enemy* enemy(const core::RecordPtr& record) { return gridvale::objpools::entities::PLEnemy::Create(record); }
    int levelBegins = 0;

private:
    // An empty object that serves only as the identity under which the event is registered and
    // later removed.
    class Listener : public core::Object {};
    Listener listener_;
};

// Runs the failsafe on four boards. Only a board holding nothing but one placed orc is kept; the
// other three must end with a single placed orc in column 2, whatever stood there before.
TEST_F(TutScriptActions, TheOrcFailsafeLeavesExactlyOnePlacedOrcInColumnTwo) {
    struct Case {
        const char* board;
        std::vector<core::RecordPtr> spawn;
        bool kept;
    };
    // With immediateInit the orc is placed on creation, without it the orc is still walking in.
    // The debugTurnCount of 2 is the same count that the failsafe's own orc must show below.
    auto orc = [](bool placed) {
        return core::makeRecord({{"kind", 3}, {"tileX", 2}, {"tileY", 0}, {"immediateInit", placed}, {"debugTurnCount", 2}});
    };
    const Case cases[] = {
        {"no enemy", {}, false},
        {"one placed orc", {orc(true)}, true},
        {"one orc walking in", {orc(false)}, false},
        {"two enemies", {orc(true), core::makeRecord({{"kind", 1}, {"tileX", 0}, {"tileY", 0}})}, false},
    };
    for (const Case& c : cases) {
        // Removes the orc left by the previous case, so each board starts from its own spawn list
        // alone.
        for (Enemy* e : enemies()) e->Destroy();
        for (const auto& r : c.spawn) enemy(r);
        const std::vector<Enemy*> before = enemies();
        TutLv2Data::orcFailsafe();
        const std::vector<Enemy*> after = enemies();
        // Must be an assertion that stops the test, since the lines below index the first element.
        ASSERT_EQ(after.size(), 1u) << c.board;
        EXPECT_EQ(after[0]->kind, 3) << c.board;
        EXPECT_TRUE(after[0]->placed) << c.board;
        EXPECT_EQ(after[0]->get_currTileX(), 2) << c.board;
        EXPECT_EQ(after[0]->turnCount, 2) << c.board;
        if (c.kept) {
            // Compares pointers, so the orc must be the same object, not a new one that looks
            // alike.
            EXPECT_EQ(after, before) << c.board << ": the orc in place is left alone";
        }
        pass(50);
    }
}

TEST_F(TutScriptActions, TurnAtomGrantsStopAtTheGaugesCap) {
    // The grants of the second tutorial add 40 and those of the third add 80, cut at 100: 70 + 40
    // would be 110 and gives 100, 30 + 40 gives 70, 10 + 80 gives 90, and 95 + 80 gives 100.
    struct Case { void (*grant)(); int from; int to; };
    const Case cases[] = {
        {&TutLv2Data::grantTurnAtomsNow, 70, 100},
        {&TutLv2Data::grantTurnAtomsNow, 30, 70},
        {&TutLv3Data::grantTurnAtoms, 10, 90},
        {&TutLv3Data::grantTurnAtoms, 20, 100},
        {&TutLv3Data::grantTurnAtoms, 95, 100},
    };
    for (const Case& c : cases) {
        LiveData::set_turnatoms(c.from);
        c.grant();
        EXPECT_EQ(LiveData::get_turnatoms(), c.to) << c.from;
    }
    // The later grant comes 800 ms after the step.
    LiveData::set_turnatoms(10);
    TutLv2Data::grantTurnAtomsLater();
    // Time stops 10 ms short of the delay and then goes 10 ms past it, which brackets the moment
    // of the grant. The gauge then goes from 10 to 50.
    pass(790, 10);
    EXPECT_EQ(LiveData::get_turnatoms(), 10);
    pass(20, 10);
    EXPECT_EQ(LiveData::get_turnatoms(), 50);
}

TEST_F(TutScriptActions, TheBanditStandsAtOnceAndTheSpeckAfterItIsGreen) {
    TutLv2Data::forceBoonLineage();
    EXPECT_EQ(LiveData::lineagelock_forced_lineage, 1);
    TutLv2Data::spawnBandit();
    const auto now = enemies();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0]->kind, 1);
    EXPECT_TRUE(now[0]->placed);
    EXPECT_EQ(now[0]->get_currTileX(), 0);
    // The bandit is placed at once, but the forced kind is set only 100 ms later, so it must still
    // read 0 here.
    EXPECT_EQ(LiveData::forceNextUnitToBe, 0);
    pass(100, 10);
    EXPECT_EQ(LiveData::forceNextUnitToBe, 3);
    const auto free = freeTiles();
    ASSERT_FALSE(free.empty());
    ASSERT_TRUE(turn(free.front().first, free.front().second));
    ASSERT_TRUE(inHand());
    EXPECT_EQ(inHand()->kind, 3);
    // Forcing lasts for one issue: handing out the green speck sets the field back to 0, and the
    // speck after it is drawn as usual.
    EXPECT_EQ(LiveData::forceNextUnitToBe, 0);
}

// A placement within the 100 ms after the bandit came issues a drawn speck:
// the green one is not forced yet, and it goes to the issue after.
TEST_F(TutScriptActions, APlacementBeforeTheGreenSpeckIsForcedLeavesItForTheNextIssue) {
    TutLv2Data::spawnBandit();
    auto free = freeTiles();
    ASSERT_GE(free.size(), 2u);
    const auto* before = inHand();
    const double placedAt = platform::Clock::nowMs();
    // A tap with 50 ms after it keeps the placement and the next issue inside the 100 ms window,
    // which the assertion on the clock confirms. The later 60 ms bring the total to 110 and pass
    // the window's end.
    tap(free[0].first, free[0].second);
    pass(50, 10);
    ASSERT_TRUE(inHand());
    ASSERT_NE(inHand(), before) << "the placement issued the next speck at once";
    ASSERT_LT(platform::Clock::nowMs() - placedAt, 100);
    EXPECT_EQ(LiveData::forceNextUnitToBe, 0) << "issued before the green speck was forced";
    pass(60, 10);
    EXPECT_EQ(LiveData::forceNextUnitToBe, 3);
    // Read again because the first placement has changed which tiles are free.
    free = freeTiles();
    ASSERT_TRUE(turn(free.front().first, free.front().second));
    EXPECT_EQ(inHand()->kind, 3);
}

TEST_F(TutScriptActions, TheAntiSpeckReplacesTheSpeckInHandAndNeverMakesASecond) {
    Unit* before = inHand();
    ASSERT_TRUE(before);
    TutLv3Data::issueAntiSpeckLater();
    // The action is due at 1100 ms: at 1090 the old speck is still in hand, at 1110 the anti speck
    // has taken its place.
    pass(1090, 10);
    EXPECT_EQ(inHand(), before);
    pass(20, 10);
    ASSERT_TRUE(inHand());
    EXPECT_EQ(inHand()->kind, 16);
    EXPECT_TRUE(inHand()->isAntiUnit);
    // Counts the units still being placed. One means the old speck was taken away and not left
    // beside the new one.
    EXPECT_EQ(Q::getObjects(gridvale::consts::QCollectionsGame::UNIT, Q::_EQ("isPlacing", true)).size(), 1u);
    // With no speck in hand (a turn running) nothing is issued.
    Unit* anti = inHand();
    // Lowering the flag by hand stands in for a running turn. The unit count is the real proof
    // that nothing was issued, and the flag is raised again so the level is left as it was found.
    anti->isPlacing = false;
    const int units = Q::collectionLength(gridvale::consts::QCollectionsGame::UNIT);
    TutLv3Data::issueAntiSpeckNow();
    EXPECT_EQ(Q::collectionLength(gridvale::consts::QCollectionsGame::UNIT), units);
    EXPECT_EQ(inHand(), anti);
    anti->isPlacing = true;
}

TEST_F(TutScriptActions, TheMedusaComesLaterInColumnThreeWithOneHitPointAndCountOne) {
    TutLv3Data::spawnMedusaLater();
    // The medusa is due at 1500 ms, so the board is still empty at 1490 and holds her at 1510.
    pass(1490, 10);
    EXPECT_TRUE(enemies().empty());
    pass(20, 10);
    ASSERT_EQ(enemies().size(), 1u);
    Enemy* medusa = enemies()[0];
    EXPECT_EQ(medusa->kind, 10);
    EXPECT_EQ(medusa->get_currTileX(), 3);
    EXPECT_TRUE(medusa->placed);
    EXPECT_EQ(medusa->turnCount, 1);
    // The hit points are read after a further 150 ms, while kind, column and turn count are
    // checked as soon as she stands.
    pass(150);
    EXPECT_EQ(medusa->get_hp(), 1);
}

// A run that ends takes its delayed actions out of the animation queue at
// once (they would do nothing when their time came): none waits there, and
// none acts later.
TEST_F(TutScriptActions, ARunThatEndsTakesItsDelayedActionsOutOfTheQueue) {
    // Each row names an action that queues something for later, with its delay. A new delayed
    // action in the scripts belongs in this list too.
    struct Case { const char* what; void (*later)(); };
    const Case cases[] = {
        {"the anti speck (1100 ms)", &TutLv3Data::issueAntiSpeckLater},
        {"the wave indicator (1000 ms)", &TutLv3Data::showWavesIndicatorLater},
        {"the medusa (1500 ms)", &TutLv3Data::spawnMedusaLater},
        {"the cursor hidden (100 ms)", &TutLv3Data::preExecution},
        {"the turn atoms (800 ms)", &TutLv2Data::grantTurnAtomsLater},
        {"the green speck (100 ms)", &TutLv2Data::spawnBandit},
    };
    auto& queue = platform::Starling::currentJuggler();
    for (const Case& c : cases) {
        pass(20);  // whatever the level itself queued settles
        Unit* speck = inHand();
        const int atoms = LiveData::get_turnatoms();
        const std::size_t before = queue.size();
        c.later();
        // Only growth is required, since an action may queue more than its delayed call;
        // spawnBandit, for one, also creates an enemy at once. The size after the call is the
        // reference for the next check.
        ASSERT_GT(queue.size(), before) << c.what;
        const std::size_t queued = queue.size();
        TutorialConductor::tutorialCompleted();
        // Ending the run must remove exactly one entry, the delayed action, and leave other
        // animations alone. A queue that grew from 3 to 5 would have to go to 4.
        EXPECT_EQ(queue.size(), queued - 1) << c.what << ": the delayed action left the queue";
        // Longer than the longest delay in the list, 1500 ms, so an action that survived would
        // have shown its effect by now.
        pass(2000);
        EXPECT_EQ(inHand(), speck) << c.what;
        EXPECT_EQ(LiveData::get_turnatoms(), atoms) << c.what;
        EXPECT_EQ(LiveData::forceNextUnitToBe, 0) << c.what;
        // An enemy may rightly be here, as the bandit comes at once; only a medusa would be a late
        // action. Destroying them gives the next case an empty board.
        for (Enemy* e : enemies()) {
            EXPECT_NE(e->kind, 10) << c.what << ": a medusa";
            e->Destroy();
        }
        pass(200);
    }
}

TEST_F(TutScriptActions, BothFinalBattlesHandTheLevelOverTheirOwnWay) {
    struct Case { void (*begin)(); bool buttonsRefused; };
    const Case cases[] = {{&TutLv2Data::beginFinalBattle, true}, {&TutLv3Data::beginFinalBattle, false}};
    for (const Case& c : cases) {
        LiveData::tutorial_mode = true;
        LiveData::tutorial_alt_tc = true;
        LiveData::forced_fullyhide_currplace = true;
        // Set to the opposite of what is expected, so the check passes only if the battle writes
        // the flag itself. The two tutorials leave it in different states.
        LiveData::tutorial_menubtnsinteraction_disabled = !c.buttonsRefused;
        c.begin();
        EXPECT_TRUE(LiveData::tutorial_mode) << "tutorial mode stays on";
        EXPECT_EQ(LiveData::wave_enemies_left, 2);
        EXPECT_TRUE(LiveData::covergameplay_touchallowed);
        EXPECT_TRUE(LiveData::tutorial_fullinteraction_enabled);
        EXPECT_EQ(LiveData::tutorial_menubtnsinteraction_disabled, c.buttonsRefused);
        EXPECT_TRUE(LiveData::tutorial_goEasy);
        EXPECT_FALSE(LiveData::tutorial_alt_tc);
        EXPECT_FALSE(LiveData::forced_fullyhide_currplace);
    }
    EXPECT_EQ(LiveData::current_enemy_wave, 1);
    // The third tutorial's battle takes 4 hit points off the caster.
    TutLv3Data::spawnBanditProphet();
    // The at call throws if nothing was spawned, which fails the test instead of reading past the
    // end.
    Enemy* prophet = enemies().at(0);
    ASSERT_TRUE(prophet->get_isCaster());
    const int hp = prophet->get_hp();
    TutLv3Data::beginFinalBattle();
    EXPECT_EQ(prophet->get_hp(), hp - 4);
}

TEST_F(TutScriptActions, ExplanationsEndBeginningTheLevelOnceAndMarkOnlyTheirOwnMode) {
    struct Case { void (*finish)(); bool endless; bool assault; };
    const Case cases[] = {{&gridvale::data::TutLv4Data::finishEndlessTutorial, true, false},
                          {&gridvale::data::TutLv5Data::finishAssaultTutorial, false, true},
                          {&gridvale::data::TutLv6Data::finishShadowTutorial, false, false}};
    for (const Case& c : cases) {
        // Both marks are stored data and would carry over from the previous case, so each round
        // clears them first.
        StoredData::setEndlessModeExplained(false);
        StoredData::setAssaultModeExplained(false);
        // These flags start as the opposite of their expected end state, so finish has to write
        // each of them for the checks to hold.
        LiveData::tutorial_mode = true;
        LiveData::tutorial_fullinteraction_enabled = false;
        LiveData::tutorial_menubtnsinteraction_disabled = true;
        LiveData::tutorial_goEasy = true;
        StoredData::set_wasMidTut(true);
        // Both counters keep running from case to case, so the test compares differences; exactly
        // one more means the level begins once and not twice.
        const int begins = levelBegins, completions = TutorialConductor::completions;
        c.finish();
        EXPECT_EQ(levelBegins, begins + 1);
        EXPECT_EQ(TutorialConductor::completions, completions + 1);
        EXPECT_FALSE(LiveData::tutorial_mode);
        EXPECT_TRUE(LiveData::tutorial_fullinteraction_enabled);
        EXPECT_FALSE(LiveData::tutorial_menubtnsinteraction_disabled);
        EXPECT_FALSE(LiveData::tutorial_goEasy);
        EXPECT_FALSE(StoredData::get_wasMidTut());
        // The shadow explanation has no mark of its own here, so after it both must still be
        // false.
        EXPECT_EQ(StoredData::endlessModeExplained(), c.endless);
        EXPECT_EQ(StoredData::assaultModeExplained(), c.assault);
    }
}

}  // namespace
}  // namespace playtest
