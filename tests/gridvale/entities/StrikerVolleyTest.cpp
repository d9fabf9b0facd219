// Volleys: the children a multi-fire striker makes, their delays, targets
// and offsets, and the issuer's completion, which the last child made
// carries and which is delivered even when no child can be made.

#include <gtest/gtest.h>

#include <set>

#include "gridvale/entities/EnemyFixture.h"

namespace entitytest {
namespace {

// Notes each striker as it enters the sky, because launch returns the first striker alone and the
// children can only be seen through their creation events.
class Volleys : public EnemyTest {
protected:
    static constexpr int KIND = StrikersData::E_DAGGER;
    void SetUp() override {
        EnemyTest::SetUp();
        setRow(KIND, "critChance", 0);
        setRow(KIND, "rotateToTarget", false);
        // The target is read while the creation event runs, before a deflection or a reuse of the
        // pooled object can change it. Sky occupiers that are not strikers fail the cast and are
        // skipped.
        record(EntityEvt::SKYOCCUPIER_CREATED, [this](const core::List& a) {
            if (auto* s = a.at(0).as<AStriker>()) made.push_back({s, dynamic_cast<core::Object*>(s->get_target())});
        });
    }
    struct Made {
        AStriker* striker;
        core::Object* target;
    };
    // In order of creation: a volley's first striker is at 0 and its children follow from 1,
    // unless the test launches another striker in between.
    std::vector<Made> made;
};

// With delays 0 and 300 the strikers are made at 0, 0 and 300 ms. The checks at 290 and 310 ms
// bracket the late child, so a delay that was ignored or added up wrongly shows in the count.
TEST_F(Volleys, ChildrenLeaveAfterTheirDelaysAndOnlyTheLastReportsToTheIssuer) {
    setRow(KIND, "multiFires", 2);
    setRow(KIND, "multiFireDelays", core::makeList({0, 300}));
    Unit* issuer = UnitTest::make(UnitsData::WZD, 2, 4);
    Enemy* target = enemy(EnemiesData::ZOMBIE, 1);
    Completion done;
    drawsAll(0.5, 200);
    launch(KIND, issuer, target, {{"onDone", done.cb()}});
    EXPECT_EQ(made.size(), 2u) << "the first striker and the first child at once";
    wait(290);
    EXPECT_EQ(made.size(), 2u);
    EXPECT_TRUE(done.calls.empty()) << "the first two have struck, neither reports";
    wait(20);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[2].target, target);
    wait(1500);
    ASSERT_EQ(done.calls.size(), 1u);
    EXPECT_EQ(done.calls[0], Value(false));
    EXPECT_EQ(strikersOut(), 0);
}

// The child is due at 400 ms, but the first striker's object is back in its pool at once and flies
// again as an E_STONE. The child's kind and completion therefore have to be kept apart from that
// object, which by then describes another striker.
TEST_F(Volleys, AChildIsMadeEvenWhenTheFirstStrikerEndedLongBefore) {
    setRow(KIND, "multiFires", 1);
    setRow(KIND, "multiFireDelays", core::makeList({400}));
    Unit* issuer = UnitTest::make(UnitsData::WZD, 2, 4);
    Enemy* target = enemy(EnemiesData::ZOMBIE, 1);
    Completion done;
    AStriker* first = launch(KIND, issuer, target, {{"onDone", done.cb()}});
    first->Destroy();
    EXPECT_TRUE(done.calls.empty()) << "the completion travels with the child";
    AStriker* reused = launch(StrikersData::E_STONE, issuer, target);
    EXPECT_EQ(reused, first) << "the pool hands the first striker's object out again";
    wait(410);
    // Index 0 is the first striker, 1 the E_STONE in the same object, 2 the delayed child.
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[2].striker->kind, KIND);
    wait(1500);
    EXPECT_EQ(done.calls.size(), 1u);
}

// The volley comes from the kind's own row, which SetUp leaves alone. The first child keeps the
// launched target; the second takes another enemy and falls back on the target when there is none.
TEST_F(Volleys, PairTargetsGoToTheTargetAndTheOtherEnemyOrTwiceToTheTarget) {
    const int kind = StrikersData::SHR;
    Unit* issuer = UnitTest::make(UnitsData::SHR, 2, 4);
    Enemy* target = enemy(EnemiesData::ZOMBIE, 1);
    drawsAll(0.5, 200);
    launch(kind, issuer, target);
    wait(600);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[1].target, target);
    EXPECT_EQ(made[2].target, target) << "no other enemy";
    // Clearing makes the indexes start at 0 again for the second volley, and the wait gives the
    // first one time to end before the orc appears.
    made.clear();
    wait(1500);

    Enemy* other = enemy(EnemiesData::ORC, 3);
    launch(kind, issuer, target);
    wait(600);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[1].target, target);
    EXPECT_EQ(made[2].target, other);
}

TEST_F(Volleys, RandomTargetsSpreadOverTheOtherEnemiesBeforeRepeating) {
    setRow(KIND, "multiFires", 3);
    setRow(KIND, "multiFireDelays", core::makeList({0, 0, 0}));
    setRow(KIND, "multiTargRandoms", true);
    Unit* issuer = UnitTest::make(UnitsData::WZD, 2, 4);
    Enemy* target = enemy(EnemiesData::ZOMBIE, 0);
    drawsAll(0.5, 200);
    launch(KIND, issuer, target);
    ASSERT_EQ(made.size(), 4u);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(made[i].target, target) << "no other enemy";
    wait(1500);
    made.clear();

    Enemy* a = enemy(EnemiesData::ORC, 2);
    Enemy* b = enemy(EnemiesData::ORC, 3);
    launch(KIND, issuer, target);
    ASSERT_EQ(made.size(), 4u);
    // A set, because the order of the two picks is left open. Three children share two other
    // enemies, so the third must repeat one of them, but still not the launched target.
    std::set<core::Object*> firstTwo{made[1].target, made[2].target};
    EXPECT_EQ(firstTwo, (std::set<core::Object*>{a, b}));
    EXPECT_TRUE(made[3].target == a || made[3].target == b);
}

TEST_F(Volleys, ARandomTileChildWithNoOtherFreeTileIsNotMadeAndTheVolleyStillCompletes) {
    fillBoardBut({{4, 4}});
    const int kind = StrikersData::E_FROG_BLUE;
    Enemy* frog = enemy(EnemiesData::FROG_BLUE, 1);
    // launch gets a bare pointer, so this shared pointer has to keep the tile alive for the whole
    // flight.
    auto tile = std::make_shared<gridvale::entities::ProtecteeMakingTileTarget>(4, 4);
    Completion done;
    drawsAll(0.5, 200);
    launch(kind, frog, tile.get(), {{"onDone", done.cb()}});
    // 353 times 8 is 2824 ms, which leaves more than a second to spare.
    wait(4000);  // 353 units at 8 ms a unit
    EXPECT_EQ(made.size(), 1u) << "the child's only tile is the first striker's own";
    ASSERT_EQ(done.calls.size(), 1u);
    EXPECT_EQ(strikersOut(), 0);
}

TEST_F(Volleys, ATileVolleyAtABoardWithOneFreeTileEndsTheEnemysAction) {
    fillBoardBut({{4, 4}});
    Enemy* frog = enemy(EnemiesData::FROG_BLUE, 1, {{"debugTurnCount", 1}});
    drawsAll(0.5, 400);
    globalTurn();
    // The frog's action stays open until its volley completes. Were the completion lost along with
    // the child that has no tile, this count would stay at 1.
    EXPECT_EQ(LiveData::flowactivity_count, 1);
    wait(6000);
    EXPECT_EQ(LiveData::flowactivity_count, 0);
    EXPECT_EQ(activitiesEnded, 1);
    EXPECT_TRUE(frog->get_anim()->badgeVisible());
}

TEST_F(Volleys, ABossVolleyAtTheOneProtecteeOfAFullBoardEndsTheBosssAction) {
    fillBoardBut({{4, 4}});
    // The protectee takes the one tile left free, so the children have no second protectee to turn
    // to.
    Protectee* p = protectee(1, 4, 4);
    enemy(EnemiesData::BOSS_DEMON, 2, {{"debugTurnCount", 1}});
    drawsAll(0.5, 400);
    globalTurn();
    wait(5000);
    ASSERT_EQ(made.size(), 3u) << "the boss's striker and its two children";
    for (const Made& m : made) EXPECT_EQ(m.target, p);
    EXPECT_EQ(LiveData::flowactivity_count, 0);
    EXPECT_EQ(activitiesEnded, 1);
}

}  // namespace
}  // namespace entitytest
