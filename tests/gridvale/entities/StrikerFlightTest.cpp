// Strikers from their pool: creation decisions (start point, re-aim at a
// dead enemy, the warlock's forecast), the flight on the virtual clock,
// deflected heals, the end of a striker and its completion, which reaches
// the issuer exactly once whatever happens to the target.

#include <gtest/gtest.h>

#include <functional>

#include "gridvale/entities/EnemyFixture.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/data/UnitsData.h"

namespace entitytest {
namespace {

class StrikerFlight : public EnemyTest {
protected:
    // A plain damaging kind flying 2 ms per unit on one linear tween.
    static constexpr int KIND = StrikersData::E_DAGGER;
    void SetUp() override {
        EnemyTest::SetUp();
        setRow(KIND, "mvSpeedMultiplier", 2);
        setRow(KIND, "mvTransition", "linear");
        setRow(KIND, "rotateToTarget", false);
        setRow(KIND, "critChance", 0);
    }
};

TEST_F(StrikerFlight, StartsAtTheIssuersProcPointOrAtAForcedPoint) {
    Enemy* issuer = enemy(EnemiesData::BANDIT, 1);  // x = 56 + 50, y = 36
    Protectee* p = protectee(1, 0, 0);
    struct Case {
        std::initializer_list<core::Record::Field> extra;
        int x, y;
    };
    const Case cases[] = {
        {{{"procX", -12.7}, {"procY", 6}}, 93, 42},
        {{{"procX", 3}, {"offsetX", 16}, {"procY", 6}, {"offsetY", -8.5}}, 125, 33},
        {{{"forceInitX", 7.9}, {"forceInitY", 300}}, 7, 300},
        {{{"forceInitX", 7}}, 7, 0},
    };
    for (const Case& c : cases) {
        AStriker* s = launch(KIND, issuer, p, c.extra);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->initX, c.x);
        EXPECT_EQ(s->initY, c.y);
        ASSERT_NE(s->get_anim(), nullptr);
        EXPECT_EQ(s->get_x(), c.x) << "the display starts at the start point";
        s->Destroy();
    }
}

TEST_F(StrikerFlight, FliesForTheDistanceTimesTheSpeedThenStrikesAndReports) {
    Enemy* issuer = enemy(EnemiesData::BANDIT, 0);
    Protectee* p = protectee(1, 0, 0);  // centre (30, 132)
    const int hp = p->get_hp();
    Completion done;
    drawsAll(0);  // every roll hits
    AStriker* s = launch(KIND, issuer, p, {{"forceInitX", 30}, {"forceInitY", 32}, {"onDone", done.cb()}});
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(std::find(sounds.begin(), sounds.end(), "strikers_E_DAGGER_created") != sounds.end());
    wait(190);  // 100 units at 2 ms a unit: 200 ms
    EXPECT_TRUE(done.calls.empty());
    EXPECT_EQ(p->get_hp(), hp);
    wait(20);
    EXPECT_LT(p->get_hp(), hp);
    ASSERT_EQ(done.calls.size(), 1u);
    EXPECT_EQ(done.calls[0], Value(false));
    EXPECT_TRUE(StrikerPool::isFree(s)) << "no exit fade: back in the pool at once";
    wait(500);
    EXPECT_EQ(done.calls.size(), 1u);
}

TEST_F(StrikerFlight, AStrikerAimedAtADeadEnemyTurnsToAnotherAndItsIssuerWithIt) {
    Unit* issuer = UnitTest::make(UnitsData::WZD, 2, 3);  // x 134, facing right (not mirrored)
    Enemy* dead = enemy(EnemiesData::ORC, 3);
    dead->altarHp(100, true);
    ASSERT_TRUE(dead->isKilled);
    ASSERT_FALSE(issuer->get_facingRight());
    {
        AStriker* s = launch(KIND, issuer, dead);
        EXPECT_EQ(s->get_target(), dead) << "no other enemy: the dead one stays the target";
        s->Destroy();
    }
    Enemy* other = enemy(EnemiesData::ORC, 0);  // x 50
    AStriker* s = launch(KIND, issuer, dead);
    EXPECT_EQ(s->get_target(), other);
    EXPECT_TRUE(issuer->get_facingRight()) << "the issuer turns left to the new target" " (the flag reads true while the figure is mirrored, facing left)";
}

TEST_F(StrikerFlight, ATargetGoneBeforeTheArrivalIsNeverTouchedAndTheIssuerStillHears) {
    Enemy* issuer = enemy(EnemiesData::BANDIT, 0);
    Enemy* target = enemy(EnemiesData::ORC, 3);
    Completion done;
    drawsAll(0);
    AStriker* s = launch(KIND, issuer, target, {{"onDone", done.cb()}});
    target->instaKillAndRemove(false);  // back in its pool mid-flight
    Enemy* reused = enemy(EnemiesData::ORC, 3);
    ASSERT_EQ(reused, target) << "the pool hands the same object out again";
    const int hp = reused->get_hp();
    wait(1500);
    EXPECT_EQ(reused->get_hp(), hp);
    ASSERT_EQ(done.calls.size(), 1u);
    EXPECT_EQ(done.calls[0], Value(false));
    EXPECT_TRUE(StrikerPool::isFree(s));
}

TEST_F(StrikerFlight, ADeflectedHealFliesOnAtHalfTimeAndHealsWhateverItReachesNext) {
    const int cure = StrikersData::E_CURE;
    setRow(cure, "mvSpeedMultiplier", 2);
    setRow(cure, "exitAnimMs", Value());
    Enemy* issuer = enemy(EnemiesData::BANDITHEALER, 1, {{"isCharged", true}});
    Enemy* deflector = enemy(EnemiesData::ORC, 2);
    Enemy* other = enemy(EnemiesData::ZOMBIE, 0);
    deflector->deflectAmount = 1;
    deflector->altarHp(2, true);
    other->altarHp(2, true);
    const int deflectorHp = deflector->get_hp();
    // Hits land; the draw for the deflection (0) sends it to another enemy.
    // The flight draws too (its trail), so enough zeros for all of it.
    drawsAll(0, 4096);
    Oper::q_pref = static_cast<core::Object*>(other);  // the query's preferred pick
    Completion done;
    AStriker* s = launch(cure, issuer, deflector, {{"forceInitX", 162}, {"forceInitY", 136}, {"onDone", done.cb()}});
    wait(210);  // 100 units at 2 ms
    EXPECT_TRUE(s->isDeflection);
    EXPECT_EQ(deflector->get_hp(), deflectorHp) << "a deflected heal heals nothing";
    EXPECT_TRUE(done.calls.empty());
    EXPECT_TRUE(std::find(sounds.begin(), sounds.end(), "common_deflection") != sounds.end());
    EXPECT_EQ(s->get_target(), other);
    // From (162, 36) to the zombie at (50, 36): 112 units, at half time 112 ms.
    wait(100);
    EXPECT_LT(other->get_hp(), other->get_hpOrig());
    wait(30);
    EXPECT_EQ(other->get_hp(), other->get_hpOrig());
    EXPECT_EQ(done.calls.size(), 1u);
}

TEST_F(StrikerFlight, TheExitFadeEndsInDestroyAndADestroyDuringItEndsTheStrikerAtOnce) {
    setRow(KIND, "exitAnimMs", 300);
    Enemy* issuer = enemy(EnemiesData::BANDIT, 0);
    Protectee* p = protectee(1, 0, 0);
    drawsAll(0);
    AStriker* first = launch(KIND, issuer, p, {{"forceInitX", 30}, {"forceInitY", 132}});
    wait(20);
    EXPECT_FALSE(StrikerPool::isFree(first)) << "fading";
    wait(300);
    EXPECT_TRUE(StrikerPool::isFree(first));

    AStriker* second = launch(KIND, issuer, p, {{"forceInitX", 30}, {"forceInitY", 132}});
    wait(100);
    second->Destroy();
    EXPECT_TRUE(StrikerPool::isFree(second));
    AStriker* third = launch(KIND, issuer, p, {{"forceInitX", 30}, {"forceInitY", 500}});
    wait(300);  // the old fade's completion, were it still there, would end the reused striker
    EXPECT_EQ(third, second);
    EXPECT_FALSE(StrikerPool::isFree(third));
}

TEST_F(StrikerFlight, TheWarlocksStrikerForecastsTheNextSpeckAndFliesAsIt) {
    Enemy* issuer = enemy(EnemiesData::BANDIT, 0);
    Protectee* p = protectee(1, 0, 0);
    LiveData::current_stage = 1;
    drawsAll(0);
    AStriker* s = launch(StrikersData::WRL, issuer, p);
    const int next = LiveData::forceNextUnitToBe;
    EXPECT_NE(next, 0);
    EXPECT_EQ(gridvale::display::core::StrikerDisplay::framePrefix(*s),
              "obstacles/" + gridvale::data::UnitsData::abbr(next));
    LiveData::forceNextUnitToBe = 0;
    EXPECT_EQ(gridvale::display::core::StrikerDisplay::framePrefix(*s), "strikers/WRL/anim/");
}

// A striker with nothing to fly at or no one to fire it goes straight back
// to its pool: no picture is left in the sky, nothing is struck, and the
// pool hands the object out again whole.
TEST_F(StrikerFlight, AStrikerWithoutALiveTargetOrAnIssuerGoesBackToItsPoolAtOnce) {
    int inSky = 0;
    core::Object listener;
    Oper::evtAlways(&listener, gridvale::events::EntityEvt::SKYOCCUPIER_CREATED,
                    core::Callback::bound(&listener, [&inSky] { ++inSky; }));
    Oper::evtAlways(&listener, gridvale::events::EntityEvt::SKYOCCUPIER_DESTROYING,
                    core::Callback::bound(&listener, [&inSky] { --inSky; }));
    Enemy* issuer = enemy(EnemiesData::BANDIT, 0);
    Protectee* p = protectee(1, 0, 0);
    const int hp = p->get_hp();
    struct Case {
        const char* name;
        std::function<core::RecordPtr()> record;
    };
    auto record = [](core::Object* from, core::Object* at) {
        return core::makeRecord({{"kind", KIND}, {"issuer", Value(from)}, {"target", Value(at)}});
    };
    const Case cases[] = {
        {"no issuer", [&] { return record(nullptr, p); }},
        {"no target", [&] { return record(issuer, nullptr); }},
        // A follow-up written while its enemy lived, fired after the enemy
        // went back to its pool.
        {"a target gone before it fired",
         [&] {
             Enemy* gone = enemy(EnemiesData::ORC, 3);
             auto r = record(issuer, gone);
             gone->instaKillAndRemove(false);
             return r;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = c.record();
        EXPECT_EQ(StrikerPool::Create(r), nullptr);
        EXPECT_EQ(strikersOut(), 0);
        EXPECT_EQ(inSky, 0);
        wait(1000);
        EXPECT_EQ(p->get_hp(), hp);
        // The next striker from the pool flies as any other.
        AStriker* next = launch(KIND, issuer, p, {{"forceInitX", 30}, {"forceInitY", 32}});
        EXPECT_NE(next, nullptr);
        EXPECT_EQ(inSky, 1);
        if (next) next->Destroy();
        EXPECT_EQ(inSky, 0);
    }
    Oper::evtRmvAllFromClass(&listener);
}

TEST_F(StrikerFlight, AFlyingStrikerLeavesTrailPiecesThatShrinkAwayIntoTheirPool) {
    const int kind = StrikersData::E_IMPSPELL;  // a spell trail
    Enemy* issuer = enemy(EnemiesData::IMP, 0);
    Protectee* p = protectee(1, 5, 5);
    drawsAll(0.5);
    std::vector<core::Object*> shown;
    record(FleetingObjEvt::OVRGAMEOBJ_CREATED, [&shown](const core::List& a) {
        if (a.at(0).as<gridvale::display::eyecandy::StrikerTrail>()) shown.push_back(a.at(0).asObject());
    });
    AStriker* s = launch(kind, issuer, p);
    ASSERT_GT(s->trailsSpawnAtOnce, 0);
    wait(200);
    EXPECT_FALSE(shown.empty());
    auto* piece = dynamic_cast<gridvale::display::eyecandy::StrikerTrail*>(shown.front());
    EXPECT_DOUBLE_EQ(piece->alpha(), 0.75);
    wait(3000);
    EXPECT_TRUE(gridvale::objpools::display::PLStrikerTrail::inUse().empty()) << "every piece went back";
}

}  // namespace
}  // namespace entitytest
