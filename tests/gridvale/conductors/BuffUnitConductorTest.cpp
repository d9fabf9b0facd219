// The buffs in a level played headless: the acting order of a line action,
// the walk of its cast, its steps after the enemy flow, the perfect-clear
// test, the hailstorm's removals and strikes, the lineage lock, the mega
// speck's cure and unknown buff types.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Failsafe.h"
#include "gridvale/conductors/BuffUnitConductor.h"
#include "gridvale/data/EnemiesData.h"
#include "gridvale/data/ProtecteesData.h"
#include "gridvale/data/UnitEntityBuffTypes.h"
#include "gridvale/objpools/display/PLGlbTrnNumAnim.h"
#include "gridvale/play/EmptiedLevelFixture.h"

namespace playtest {
namespace {

using entitytest::Enemy;
using gridvale::conductors::BuffUnitConductor;
using gridvale::data::EnemiesData;
using gridvale::data::UnitsData;
using gridvale::entities::Protectee;

// Plays buffs on an emptied level and logs the three events that the tests count: a speck being
// made to act, the end of the line action's flow, and the ban on undo. A typical test sets the
// cast with cast(), places specks, calls BuffUnitConductor, sends ENEMY_FLOW_ENDED and moves time
// on with pass(). The conductor and LiveData hold static state, so the order of these calls
// matters.
class Buffs : public EmptiedLevelTest {
protected:
    void SetUp() override {
        EmptiedLevelTest::SetUp();
        for (const char* type : {ev::GameFlowEvt::FORCE_MANUALUNITACTIONING, ev::GameFlowEvt::LINEACT_FLOW_ENDED,
                                 ev::UICmdEvt::DISALLOW_UNDO})
            record(type, [this, t = std::string(type)](const core::List&) { events.push_back(t); });
    }
    void TearDown() override {
        // The conductor's list of waiting specks is static, so it is dropped before the base
        // fixture takes the level apart.
        BuffUnitConductor::reset();
        EmptiedLevelTest::TearDown();
    }

    // A speck on a tile with its moves (-1: as made).
    Unit* speck(int kind, int x, int y, int moves = -1) {
        // The qualified name is needed: a plain speck(kind, x, y) would pick this same method with
        // moves = -1 and recurse without end.
        Unit* u = EmptiedLevelTest::speck(kind, x, y);
        // Zero is a real move count, so only a negative value means "leave as made". A null speck
        // is passed on for the caller to assert on.
        if (u && moves >= 0) u->movesTotal = moves;
        return u;
    }
    // Fills in the static record of the last cast, which must be set before procLineAct or
    // sortActUponUnits is called. The four lengths count tiles outward from the cast point and
    // leave out the point itself.
    static void cast(int x, int y, int up, int down, int left, int right) {
        LiveData::linecast_last_pos_x = x;
        LiveData::linecast_last_pos_y = y;
        LiveData::linecast_last_up = up;
        LiveData::linecast_last_down = down;
        LiveData::linecast_last_left = left;
        LiveData::linecast_last_right = right;
    }
    // Each tile that the walk marks adds one LINEACT effect, so this count is the number of tiles
    // visited.
    int lineEffects() const { return static_cast<int>(std::count(effects.begin(), effects.end(), "effects/LINEACT/")); }
    // Returns the waiting specks in the order in which they are due to act, as plain pointers that
    // can be compared with what speck() returned.
    static std::vector<Unit*> waiting() {
        std::vector<Unit*> out;
        for (const auto& ref : BuffUnitConductor::lastUnitsActedUpon) out.push_back(ref.get());
        return out;
    }
};

// --- Acting order -------------------------------------------------------------------

struct OrderCase {
    const char* name;
    int kindA, movesA, xA, yA;
    int kindB, movesB, xB, yB;
    // -1 means that a acts before b, 1 that it acts after b, and 0 that neither comes first.
    int expected;  // sign of sortActUponUnits(a, b)
};

// Cast point (2, 2). WZD (50) and RNG (51) are plain acting specks; 57 is
// a musical one; 75 acts last, 86 first among equal moves, 71 early, 77 late.
const OrderCase kOrder[] = {
    {"the warder goes after a speck with more moves", 75, 1, 2, 1, 50, 3, 2, 3, 1},
    {"a speck goes before the warder", 50, 1, 2, 1, 75, 3, 2, 3, -1},
    {"two warders fall through to their moves", 75, 3, 2, 1, 75, 1, 2, 3, -1},
    {"more moves first", 50, 3, 2, 0, 51, 2, 2, 3, -1},
    {"fewer moves after", 50, 1, 2, 3, 51, 2, 2, 0, 1},
    {"equal moves: the seer first", 50, 2, 2, 3, 86, 2, 2, 0, 1},
    {"equal moves: the seer before a musical speck", 86, 2, 2, 0, 57, 2, 2, 3, -1},
    {"a musical speck before another lineage", 57, 2, 2, 0, 50, 2, 2, 3, -1},
    {"two musical specks fall through to the distance", 57, 2, 2, 0, 57, 2, 2, 3, 1},
    {"kind 71 early", 50, 2, 2, 3, 71, 2, 2, 0, 1},
    {"kind 77 late (a musical speck against a musical one)", 77, 2, 2, 3, 57, 2, 2, 0, 1},
    {"the musical rule comes before kind 71's (77 is musical)", 71, 2, 2, 0, 77, 2, 2, 3, 1},
    {"nearer first", 50, 2, 2, 4, 51, 2, 2, 3, 1},
    {"equal distance compares equal", 50, 2, 3, 2, 51, 2, 2, 3, 0},
};

// In the cases about moves and the seer, the speck expected to win stands farther from (2, 2), so
// distance alone would give the opposite answer. For example, kind 50 with 3 moves at distance 2
// still beats kind 51 with 2 moves at distance 1. Distance decides only when the earlier rules
// tie: (2, 4) is 2 away and (2, 3) is 1 away, so the latter goes first, while (3, 2) and (2, 3)
// tie at 1.
TEST_F(Buffs, TheActingOrderOfALineActionFollowsItsRulesInTurn) {
    emptyLevel(5);
    cast(2, 2, 0, 0, 0, 0);
    for (const OrderCase& c : kOrder) {
        SCOPED_TRACE(c.name);
        Unit* a = speck(c.kindA, c.xA, c.yA, c.movesA);
        Unit* b = speck(c.kindB, c.xB, c.yB, c.movesB);
        ASSERT_TRUE(a && b);
        auto sign = [](int v) { return (v > 0) - (v < 0); };
        EXPECT_EQ(sign(BuffUnitConductor::sortActUponUnits(a, b)), c.expected);
        // Swapping the arguments must flip the sign, and a tie must stay 0. A rule that tests only
        // its first argument would fail here.
        EXPECT_EQ(sign(BuffUnitConductor::sortActUponUnits(b, a)), -c.expected) << "the order is antisymmetric";
        // Later cases use the same tiles again, (2, 3) above all, so both specks have to leave the
        // board first.
        a->Destroy();
        b->Destroy();
    }
}

// The standard sorting algorithms need a strict weak order and have undefined behaviour without
// one. Rules tried in turn can each look right for a pair and still form a cycle over three
// specks, so every triple of the ten is checked.
TEST_F(Buffs, TheActingOrderIsAStrictWeakOrderOverMixedSpecks) {
    emptyLevel(5);
    cast(2, 2, 0, 0, 0, 0);
    const int kinds[] = {75, 75, 86, 57, 57, 71, 77, 50, 51, 86};
    std::vector<Unit*> all;
    int i = 0;
    for (int kind : kinds) {
        // Spreads ten specks over rows 0 and 3, with column 2 replaced by 5. So i = 2 lands on (5,
        // 0) and i = 7 on (5, 3), and no two share a tile. Moves run through 0, 1 and 2, which
        // mixes ties with differences.
        const int x = i % 5 == 2 ? 5 : i % 5, y = i / 5 * 3;
        all.push_back(speck(kind, x, y, i % 3));
        ++i;
    }
    auto lt = [](Unit* a, Unit* b) { return BuffUnitConductor::sortActUponUnits(a, b) < 0; };
    for (Unit* a : all)
        for (Unit* b : all)
            for (Unit* c : all) {
                // A speck never comes before itself; a comparison that returned a negative value
                // for equal keys would fail here.
                ASSERT_FALSE(lt(a, a));
                if (lt(a, b) && lt(b, c)) {
                    ASSERT_TRUE(lt(a, c)) << "the order is transitive";
                }
                // Two specks count as equal when neither comes before the other. If a ties with b
                // and b with c, then a must tie with c, or the sorted result would depend on the
                // order in which the specks came in.
                const bool eqAB = !lt(a, b) && !lt(b, a), eqBC = !lt(b, c) && !lt(c, b);
                if (eqAB && eqBC) {
                    ASSERT_TRUE(!lt(a, c) && !lt(c, a)) << "equal keys are transitive";
                }
            }
}

// --- The walk of the cast ---------------------------------------------------------------

struct WalkCase {
    const char* name;
    int x, y, up, down, left, right;
    int tilesVisited;
};

// The expected counts follow from a board of six by six tiles. From (2, 3) the lengths 1, 2, 1 and
// 2 all fit and give 6. From (2, 2) with length 5 each way, the edge leaves 2 up, 3 down, 2 left
// and 3 right, which gives 10. From (0, 0) there is nothing above or to the left, so the count is
// 0.
const WalkCase kWalks[] = {
    {"all lengths 0: nothing", 2, 2, 0, 0, 0, 0, 0},
    {"a corner casting off the board", 0, 0, 3, 0, 3, 0, 0},
    {"each line to its length", 2, 3, 1, 2, 1, 2, 6},
    {"lines stop at the edge", 2, 2, 5, 5, 5, 5, 10},
};

TEST_F(Buffs, ALineActionWalksEachLineToItsLengthOrTheEdgeAndMarksEveryTile) {
    for (const WalkCase& c : kWalks) {
        SCOPED_TRACE(c.name);
        // The counts below are per case, so each case needs a fresh level.
        emptyLevel(5);
        cast(c.x, c.y, c.up, c.down, c.left, c.right);
        BuffUnitConductor::procLineAct(nullptr);
        EXPECT_EQ(lineEffects(), c.tilesVisited);
        EXPECT_EQ(count(ev::UICmdEvt::DISALLOW_UNDO), 1) << "no undo crosses a line action";
        EXPECT_EQ(played("lineactproc"), 1);
        EXPECT_TRUE(waiting().empty());
        // The specks of a line action act on this event, so sending it with an empty list shows
        // that the conductor copes with having nothing to do.
        Oper::dis(ev::GameFlowEvt::ENEMY_FLOW_ENDED);
        EXPECT_EQ(count(ev::GameFlowEvt::FORCE_MANUALUNITACTIONING), 0) << "nothing was registered to act";
    }
}

TEST_F(Buffs, TheWalkCollectsActingSpecksOnlyAndSkipsPetrifiedOnesButMarksTheirTiles) {
    emptyLevel(5);
    // Two tiles up and three to the right make the five marked tiles: (2, 1), (2, 0), (3, 2), (4,
    // 2) and (5, 2).
    cast(2, 2, 2, 0, 0, 3);
    Unit* near = speck(UnitsData::WZD, 2, 1, 1);
    Unit* far = speck(UnitsData::RNG, 2, 0, 1);
    Unit* stone = speck(UnitsData::THF, 3, 2, 1);
    stone->isPetrified = true;
    speck(UnitsData::SK_WISE, 4, 2);        // a plain tier-1 speck does not act
    speck(UnitsData::ObsStg1_ROCK, 5, 2);   // nor an obstacle
    // Stands diagonally from the cast point. With 5 moves it would head the list if the walk
    // picked it up by mistake.
    Unit* off = speck(UnitsData::NCR, 3, 3, 5);  // off the lines
    (void)off;
    BuffUnitConductor::procLineAct(nullptr);
    EXPECT_EQ(lineEffects(), 5);
    // Both have one move, so the distance decides: (2, 1) is one tile away and (2, 0) is two.
    EXPECT_EQ(waiting(), (std::vector<Unit*>{near, far}));
}

TEST_F(Buffs, TheSpecksActOneEvery1100MsAfterTheEnemyFlowEachPayingABankedTurn) {
    emptyLevel(5);
    LiveData::set_turnatoms(60);
    Unit* hand = inHand();
    cast(2, 2, 0, 0, 2, 2);
    Unit* second = speck(UnitsData::WZD, 1, 2, 1);
    // Four moves against one put this speck first, although both stand one tile from the cast
    // point and it was placed second.
    Unit* first = speck(UnitsData::RNG, 3, 2, 4);
    BuffUnitConductor::procLineAct(nullptr);
    ASSERT_EQ(waiting(), (std::vector<Unit*>{first, second}));
    // This wait is longer than the 1100 ms step, so an action started by a timer instead of by the
    // event would show up here.
    pass(2000);
    EXPECT_EQ(count(ev::GameFlowEvt::FORCE_MANUALUNITACTIONING), 0) << "the specks wait for the enemy flow";

    Oper::dis(ev::GameFlowEvt::ENEMY_FLOW_ENDED);
    EXPECT_EQ(count(ev::GameFlowEvt::FORCE_MANUALUNITACTIONING), 1);
    EXPECT_EQ(count(ev::GameFlowEvt::LINEACT_FLOW_ENDED), 1) << "the flows ran out after the first action";
    EXPECT_EQ(waiting(), (std::vector<Unit*>{second}));
    // The first action came with the event itself. At 1090 ms the second is not yet due, and 20 ms
    // later, at 1110, it has happened.
    pass(1090);
    EXPECT_EQ(count(ev::GameFlowEvt::FORCE_MANUALUNITACTIONING), 1);
    pass(20);
    EXPECT_EQ(count(ev::GameFlowEvt::FORCE_MANUALUNITACTIONING), 2);
    pass(3000);
    EXPECT_EQ(count(ev::GameFlowEvt::FORCE_MANUALUNITACTIONING), 2);
    // Two specks at 20 atoms each take the 60 set at the start down to 20.
    EXPECT_EQ(LiveData::get_turnatoms(), 20) << "each acting speck of a line action costs 20 turn atoms";
    // Both activity counters are back at 0, so each flow that the line action opened has been
    // closed again.
    EXPECT_EQ(LiveData::flowactivity_count, 0);
    EXPECT_EQ(flow->userFlowActivities, 0);
    EXPECT_FALSE(LiveData::unit_actioning);
    EXPECT_EQ(inHand(), hand) << "no speck is issued for a line action";
    EXPECT_TRUE(LiveData::placement_interaction_enabled);
}

TEST_F(Buffs, ASpeckThatLeavesBeforeItsTurnIsSkippedAndALevelClearDropsTheLineAction) {
    emptyLevel(5);
    cast(2, 2, 0, 0, 2, 0);
    // Three moves sort this speck ahead of the other one, so the turn that falls away is the first
    // in the list.
    Unit* a = speck(UnitsData::WZD, 1, 2, 3);
    speck(UnitsData::RNG, 0, 2, 1);
    BuffUnitConductor::procLineAct(nullptr);
    a->Destroy();
    Oper::dis(ev::GameFlowEvt::ENEMY_FLOW_ENDED);
    // The turn of the speck that left must not use up a step of 1100 ms; the next one acts within
    // the same event.
    EXPECT_EQ(count(ev::GameFlowEvt::FORCE_MANUALUNITACTIONING), 1) << "the second speck acts at once";

    speck(UnitsData::WZD, 1, 2, 3);
    BuffUnitConductor::procLineAct(nullptr);
    // Clearing the level has to empty the waiting list, so that the end of the enemy flow
    // afterwards finds nothing to run.
    Oper::dis(ev::GameFlowEvt::LEVEL_CLEARPREVIOUS);
    Oper::dis(ev::GameFlowEvt::ENEMY_FLOW_ENDED);
    // 2500 ms would cover two more steps. The count of 1 is still the action from the first half
    // of the test.
    pass(2500);
    EXPECT_EQ(count(ev::GameFlowEvt::FORCE_MANUALUNITACTIONING), 1) << "nothing of the old level acts";
}

// --- Perfect clear -------------------------------------------------------------------------

struct ClearCase {
    const char* name;
    bool allInBefore;
    int healthBefore;
    bool enemyLeft;
    bool expected;
};

const ClearCase kClears[] = {
    {"a full wave killed", true, 30, false, true},
    {"an enemy left standing", true, 30, true, false},
    {"no health before the action", true, 0, false, false},
    {"the wave was not all in", false, 30, false, false},
};

TEST_F(Buffs, APerfectClearNeedsAFullWaveAtFullHealthAndNothingLeft) {
    for (const ClearCase& c : kClears) {
        SCOPED_TRACE(c.name);
        // The enemy left standing in one case must not be on the board in the next, hence a new
        // level each time.
        emptyLevel(5);
        if (c.enemyLeft) enemy(EnemiesData::GOBLIN, 1);
        // The test writes these two stored values directly, so wasPerfectClear can be checked
        // without running a line action. They describe the moment before the action, while the
        // enemies left are looked up at the time of the call.
        BuffUnitConductor::allEnemiesWereInAndAtFullHealth = c.allInBefore;
        BuffUnitConductor::enemiesTotalHealthBeforeLineActProc = c.healthBefore;
        EXPECT_EQ(BuffUnitConductor::wasPerfectClear(), c.expected);
    }
}

TEST_F(Buffs, TheWaveIsInAndAtFullHealthOnlyWhenEveryCountableEnemyIsInPlayUnhurt) {
    emptyLevel(301);  // the wave's count is kept for the shadow levels
    const int wave = gridvale::data::LevelsData::getCurrLvCurrWaveEnemiesCount();
    ASSERT_GE(wave, 1);
    std::vector<Enemy*> foes;
    // Places one enemy per column, four at most, which is why a larger wave skips the test below.
    for (int i = 0; i < std::min(wave, 4); ++i) foes.push_back(enemy(EnemiesData::GOBLIN, i));
    if (wave > 4) GTEST_SKIP() << "the wave is larger than the four columns";
    int total = 0;
    for (Enemy* e : foes) total += e->get_hp();
    EXPECT_EQ(BuffUnitConductor::getEnemiesTotalHealth(), total);
    EXPECT_TRUE(BuffUnitConductor::getEnemiesAreInAndAtFullHealth());
    foes[0]->set_hp(foes[0]->get_hp() - 1);
    EXPECT_FALSE(BuffUnitConductor::getEnemiesAreInAndAtFullHealth()) << "a hurt enemy";
    // Healing the enemy first means that the next failure can come only from the targetable flag.
    foes[0]->set_hp(foes[0]->get_hpOrig());
    foes[0]->isQueryTargetable = false;
    EXPECT_FALSE(BuffUnitConductor::getEnemiesAreInAndAtFullHealth()) << "an enemy not yet in play";
    // An enemy that cannot be targeted yet is left out of the health sum as well, so the total
    // drops by exactly its health.
    EXPECT_EQ(BuffUnitConductor::getEnemiesTotalHealth(), total - foes[0]->get_hp());
}

// --- Hailstorm ---------------------------------------------------------------------------------

TEST_F(Buffs, AHailstormClearsSpecksAndObstaclesButNotTheHandNorActingSpecks) {
    emptyLevel(5);
    Unit* hand = inHand();
    // Placing this speck is enough to start the storm; the test calls no conductor method itself.
    Unit* hail = speck(UnitsData::BF_5THTIER, 0, 0);
    (void)hail;
    speck(UnitsData::SK_WISE, 1, 0);
    speck(UnitsData::ObsStg1_ROCK, 2, 0);
    Unit* actor = speck(UnitsData::WZD, 3, 0);
    // The storm's sound and effect come before the removal. At 740 ms the tiles are still taken,
    // and at 760 ms they are free.
    pass(740);
    EXPECT_TRUE(played("hailstorm"));
    EXPECT_TRUE(std::count(effects.begin(), effects.end(), "effects/HAIL/"));
    EXPECT_FALSE(MstMndMapper::unitTileFree(1, 0)) << "the removal comes at 750 ms";
    pass(20);
    EXPECT_TRUE(MstMndMapper::unitTileFree(1, 0));
    EXPECT_TRUE(MstMndMapper::unitTileFree(2, 0));
    EXPECT_FALSE(MstMndMapper::unitTileFree(3, 0)) << "an acting speck is no ordinary speck";
    EXPECT_EQ(actor->kind, UnitsData::WZD);
    EXPECT_EQ(inHand(), hand) << "the speck in hand stays";
    EXPECT_EQ(count(ev::UICmdEvt::DISALLOW_UNDO), 1);
}

TEST_F(Buffs, AHailstormStrikesOneOfOneOrTwoSomeOfThreeAndTwoOfFour) {
    struct StrikeCase {
        int enemies;
        int least, most;
    };
    // One of two enemies is struck, and one or two of three depending on the draw, so for three
    // only a range can be given. With none on the board the storm must simply do nothing.
    const StrikeCase cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 1, 1}, {3, 1, 2}, {4, 2, 2}};
    for (const StrikeCase& c : cases) {
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(std::to_string(c.enemies) + " enemies, seed " + std::to_string(seed));
            emptyLevel(5);
            std::vector<Enemy*> foes;
            for (int i = 0; i < c.enemies; ++i) foes.push_back(enemy(EnemiesData::GOBLIN, i));
            // Seeding after the enemies are placed leaves any draws made while placing them out of
            // the result, so a failing seed can be repeated.
            core::Random::game().seed(seed);
            BuffUnitConductor::doHailstormUnitRmvs();
            // Counts kills, which works as a count of strikes because a goblin that is struck
            // dies; the boss in the next test does not.
            const int killed = static_cast<int>(std::count_if(foes.begin(), foes.end(), [](Enemy* e) { return e->isKilled; }));
            EXPECT_GE(killed, c.least);
            EXPECT_LE(killed, c.most);
        }
    }
}

TEST_F(Buffs, ABossStruckByTheHailTakesItsDamageAndTheModesLimitTheStorm) {
    emptyLevel(5);
    // A lone enemy is always struck, as the case of one enemy above shows, so no seed is needed
    // here.
    Enemy* boss = enemy(EnemiesData::BOSS_DEMON, 2);
    ASSERT_TRUE(boss && boss->get_isBoss());
    const int hp = boss->get_hp();
    BuffUnitConductor::doHailstormUnitRmvs();
    EXPECT_FALSE(boss->isKilled);
    EXPECT_LT(boss->get_hp(), hp);

    emptyLevel(5);
    LiveData::endless_mode = true;
    Enemy* foe = enemy(EnemiesData::GOBLIN, 1);
    speck(UnitsData::SK_WISE, 1, 1);
    BuffUnitConductor::doHailstormUnitRmvs();
    EXPECT_TRUE(MstMndMapper::unitTileFree(1, 1)) << "the endless mode removes specks";
    EXPECT_FALSE(foe->isKilled) << "but strikes no enemy";
    // The flag is static and would carry over into the puzzle block, which has to see its own mode
    // alone.
    LiveData::endless_mode = false;

    emptyLevel(5);
    LiveData::puzzle_mode = true;
    speck(UnitsData::SK_WISE, 1, 1);
    BuffUnitConductor::doHailstormUnitRmvs();
    EXPECT_FALSE(MstMndMapper::unitTileFree(1, 1)) << "a puzzle level removes nothing";
    EXPECT_EQ(count(ev::UICmdEvt::DISALLOW_UNDO), 0);
    LiveData::puzzle_mode = false;
}

// --- Lineage lock, mega speck, unknown buffs -------------------------------------------------------

TEST_F(Buffs, ALineageLockUsesTheWaitingLineageForNineTurnsElseADrawnLength) {
    emptyLevel(5);
    // A waiting lineage is used as it is, with a fixed length of 9 turns and no draw.
    LiveData::lineagelock_forced_lineage = 3;
    Unit* lock = speck(UnitsData::SK_WISE, 2, 2);
    BuffUnitConductor::procRndLineageLock(lock);
    EXPECT_EQ(LiveData::forced_lineage, 3);
    EXPECT_EQ(LiveData::forced_lineage_turns, 9);
    EXPECT_EQ(LiveData::lineagelock_forced_lineage, 0) << "the waiting lineage is used once";
    EXPECT_EQ(count(ev::UICmdEvt::DISALLOW_UNDO), 1);

    // With no lineage waiting any more, the length is drawn, and the merge value chooses the
    // range. A value of 3 gives any number from 6 to 15; a value of 9, being above 6, gives 9, 12,
    // 15 or 18.
    for (int mergeValue : {3, 9}) {
        for (std::uint64_t seed = 1; seed <= 10; ++seed) {
            core::Random::game().seed(seed);
            LiveData::set_latestMergeValue(mergeValue);
            BuffUnitConductor::procRndLineageLock(lock);
            const int turns = LiveData::forced_lineage_turns;
            if (mergeValue > 6) {
                EXPECT_TRUE(turns % 3 == 0 && turns >= 9 && turns <= 18) << turns;
            } else {
                EXPECT_TRUE(turns >= 6 && turns <= 15) << turns;
            }
        }
    }
}

TEST_F(Buffs, ALineageLockInAShadowLevelAwardsLineActsByTheMergedCount) {
    struct AwardCase {
        int merged, amount;
    };
    // The award grows with the merged count but not one for one: 5 and 6 both give 2, and 7 gives
    // 3.
    for (const AwardCase& c : {AwardCase{3, 1}, AwardCase{5, 2}, AwardCase{6, 2}, AwardCase{7, 3}}) {
        SCOPED_TRACE(c.merged);
        emptyLevel(301);
        const int before = LiveData::get_currLineActsNum();
        LiveData::latestMergedUnitsCount = c.merged;
        BuffUnitConductor::procRndLineageLock(speck(UnitsData::SK_WISE, 2, 2));
        pass(430);
        EXPECT_EQ(played("lineactget"), 0) << "the award waits 440 ms";
        // The long wait also shows that the award comes once and is not repeated.
        pass(3000);
        EXPECT_EQ(played("lineactget"), 1);
        EXPECT_EQ(LiveData::get_currLineActsNum(), before + c.amount);
    }
}

TEST_F(Buffs, AMegaSpeckCuresTheProtecteesBesideItOnly) {
    emptyLevel(5);
    Protectee* beside = protectee(gridvale::data::ProtecteesData::all.front(), 3, 2);
    Protectee* diagonal = protectee(gridvale::data::ProtecteesData::all.front(), 3, 3);
    ASSERT_TRUE(beside && diagonal);
    // Both start at 1, so a cure of three points shows as 4 and is not hidden by health that was
    // already full.
    beside->set_hp(1);
    diagonal->set_hp(1);
    Unit* mega = speck(UnitsData::WZD, 2, 2);
    BuffUnitConductor::procMegaspeckBuff(mega);
    EXPECT_EQ(beside->get_hp(), 4) << "three points of health";
    EXPECT_EQ(diagonal->get_hp(), 1);
    EXPECT_GE(std::count(effects.begin(), effects.end(), "effects/CURE/"), 4) << "one cure on each side";
}

TEST_F(Buffs, EveryKindCarriesAKnownBuffTypeAndAnUnknownOneIsAnErrorOrATrace) {
    const auto& table = UnitsData::unitsDataShim();
    for (int id : table.ids()) {
        // A kind whose buffType is missing or not a number counts as 0, meaning no buff, and
        // passes.
        const int buff = table.find(id)->get("buffType").isNumber() ? table.find(id)->get("buffType").asInt() : 0;
        EXPECT_TRUE(buff == 0 || BuffUnitConductor::knownBuffType(buff)) << "kind " << id << " buff " << buff;
    }
    emptyLevel(5);
    Unit* u = speck(UnitsData::SK_WISE, 2, 2);
    // This relies on 9 not being a known type; if a buff with that number is added, another value
    // is needed here.
    u->buffType = 9;
    EXPECT_THROW(BuffUnitConductor::procUnitBuff(u), std::runtime_error);
    {
        // While this object is in scope, the same call must no longer throw. The inner block ends
        // its effect before the rest of the test.
        core::Failsafe::Containing contain;
        EXPECT_NO_THROW(BuffUnitConductor::procUnitBuff(u));
    }
    // Takes the unknown type off the speck before the level is taken down.
    u->buffType = 0;
}

}  // namespace
}  // namespace playtest
