// The special speck strikes: the plague spread, the rocker wave, the
// composer chorus, the special agent sweep, the paladin strike, the moose
// charge with its follow-ups and the two-part ground strike.

#include <gtest/gtest.h>

#include "GridVale.h"
#include "gridvale/entities/EnemyFixture.h"

namespace entitytest {
namespace {

// Notes each striker as it appears, with its target, the time and whether it carries one of the
// five "original" marks that let a strike send follow-ups. The launched striker is entry 0 of the
// list, so the follow-ups start at entry 1.
class SpecialStrikes : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        record(EntityEvt::SKYOCCUPIER_CREATED, [this](const core::List& a) {
            // Other things may appear on the sky layer too; the cast lets only strikers into the
            // list.
            if (auto* s = a.at(0).as<AStriker>())
                made.push_back({dynamic_cast<core::Object*>(s->get_target()), elapsed, s->originalPlague ||
                                s->originalRCK || s->originalCMP || s->originalFBI || s->originalMNT});
        });
    }
    // Runs whole frames of 10 ms, so a time that isn't a multiple of 10 is rounded up: 15 would
    // run two frames.
    void tick(int ms) {
        for (int t = 0; t < ms; t += 10) {
            elapsed += 10;  // the time at the end of the frame
            frame(10);
        }
    }
    struct Made {
        core::Object* target;
        int at;
        bool marked;
    };
    std::vector<Made> made;
    int elapsed = 0;
};

TEST_F(SpecialStrikes, ThePlagueSpreadsToTheNeighbouringColumnsOnly) {
    Unit* speck = UnitTest::make(UnitsData::PLG, 0, 4);
    Enemy* struck = enemy(EnemiesData::ZOMBIE, 0);
    Enemy* beside = enemy(EnemiesData::ORC, 1);
    // Two columns from the struck enemy and so out of reach. It would only be hit if the follow-up
    // on column 1 spread in its turn, and 3000 ms leave time for that to show.
    enemy(EnemiesData::ORC, 2);
    drawsAll(0.5, 200);
    launch(StrikersData::PLG, speck, struck, {{"originalPlague", true}});
    tick(3000);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1].target, beside);
    EXPECT_FALSE(made[1].marked) << "a follow-up never spreads again";
}

TEST_F(SpecialStrikes, TheRockerWaveReachesEveryOtherEnemyDelayedByDistance) {
    Unit* speck = UnitTest::make(UnitsData::RCK, 0, 4);
    Enemy* struck = enemy(EnemiesData::ZOMBIE, 0);  // x 50
    Enemy* near = enemy(EnemiesData::ORC, 1);       // 56 away: 98 ms
    Enemy* far = enemy(EnemiesData::ORC, 3);        // 168 away: 294 ms
    // The delay is 1.75 ms a pixel: 56 pixels give 98 ms and 168 give 294. On 10 ms frames these
    // fall at 100 and 300, hence a gap of 200 and not 196.
    drawsAll(0.5, 200);
    launch(StrikersData::RCK, speck, struck, {{"originalRCK", true}});
    tick(1000);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[1].target, near);
    EXPECT_EQ(made[2].target, far);
    EXPECT_EQ(made[2].at - made[1].at, 200) << "98 and 294 ms after the arrival, on 10 ms frames";
}

TEST_F(SpecialStrikes, TheComposerAloneStrikesItsTargetAgain120msApart) {
    Unit* speck = UnitTest::make(UnitsData::CMP, 0, 4);
    Enemy* struck = enemy(EnemiesData::ZOMBIE, 0);
    drawsAll(0.5, 200);  // 0.5: three more strikes
    launch(StrikersData::CMP, speck, struck, {{"originalCMP", true}});
    tick(1000);
    ASSERT_EQ(made.size(), 4u);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(made[i].target, struck);
        // Counted from the first follow-up, the three come at 0, 120 and 240 ms. With no other
        // enemy on the field, all of them go to the struck one.
        EXPECT_EQ(made[i].at - made[1].at, (i - 1) * 120);
    }
}

TEST_F(SpecialStrikes, TheSpecialAgentSweepsHiddenCastersToo) {
    Unit* speck = UnitTest::make(UnitsData::FBI, 0, 4);
    Enemy* struck = enemy(EnemiesData::ZOMBIE, 0);
    enemy(EnemiesData::ORC, 1);
    enemy(EnemiesData::ORC, 2);
    // Due to appear in nine turns, so it isn't placed yet. The assertion below secures this, as
    // the test would otherwise only show a sweep of visible enemies.
    Enemy* hidden = enemy(core::makeRecord({{"kind", EnemiesData::GOBLINMAGE}, {"tileX", 3}, {"appearInTurns", 9}}));
    ASSERT_FALSE(hidden->placed);
    Completion done;
    drawsAll(0.5, 400);
    launch(StrikersData::FBI, speck, struck, {{"originalFBI", true}, {"onDone", done.cb()}});
    tick(3000);
    ASSERT_EQ(made.size(), 4u);
    EXPECT_EQ(made[3].target, hidden);
    EXPECT_EQ(made[2].at - made[1].at, 200);
    EXPECT_EQ(made[3].at - made[1].at, 400);
    // Four strikers fly, but the speck may hear of the end only once.
    EXPECT_EQ(done.calls.size(), 1u);
}

TEST_F(SpecialStrikes, ALonePaladinTargetIsStruckOnceAndTheSpeckHearsOnce) {
    Unit* speck = UnitTest::make(UnitsData::PLD, 0, 4);
    Enemy* struck = enemy(EnemiesData::ZOMBIE, 1);
    Completion done;
    drawsAll(0, 200);
    // The counter is static and runs on across tests, so only its increase can be checked.
    const int flashes = GridVale::flashesBegun();
    AStriker* s = launch(StrikersData::PLD, speck, struck, {{"onDone", done.cb()}});
    tick(2000);
    EXPECT_LT(struck->get_hp(), 16);
    EXPECT_EQ(GridVale::flashesBegun(), flashes + 1);
    ASSERT_EQ(done.calls.size(), 1u);
    EXPECT_EQ(done.calls[0], Value(false));
    EXPECT_TRUE(StrikerPool::isFree(s));
}

TEST_F(SpecialStrikes, TheMooseStrikesOnlyItsTargetWhenItPassesItsColumn) {
    Unit* speck = UnitTest::make(UnitsData::MNT, 0, 4);
    Enemy* three = enemy(EnemiesData::ZOMBIE, 3);
    Enemy* two = enemy(EnemiesData::ZOMBIE, 2);
    Enemy* target = enemy(EnemiesData::ZOMBIE, 1);
    drawsAll(0, 200);
    // Launched without the "original" mark, so no follow-ups disturb the hit points.
    AStriker* moose = launch(StrikersData::MNT, speck, target);
    auto* sprite = moose->get_anim();
    ASSERT_NE(sprite, nullptr);
    EXPECT_DOUBLE_EQ(sprite->x(), 416);
    struct Step {
        double x;
        bool struck;
    };
    // The sprite is moved by hand and given a frame event at each place. Columns 3, 2 and 1 lie at
    // x 218, 162 and 106, so it passes the first two zombies unharmed on its way left. At 120 the
    // target is struck, and the step to 66 must not strike it again.
    for (const Step& step : {Step{230, false}, Step{176, false}, Step{120, true}, Step{66, true}}) {
        sprite->setX(step.x);
        sprite->dispatchEventWith("enterFrame");
        EXPECT_EQ(target->get_hp() < 16, step.struck) << step.x;
    }
    EXPECT_EQ(three->get_hp(), 16);
    EXPECT_EQ(two->get_hp(), 16);
    EXPECT_GE(target->get_hp(), 14) << "struck once";
}

TEST_F(SpecialStrikes, TheSpecksOwnMooseSendsThreeMoreByTheOtherEnemiesHitPoints) {
    struct Case {
        int otherHp;
        std::vector<int> columns;  // the follow-ups' targets
    };
    // The other enemy gets as many follow-ups as it has hit points and the target gets the rest:
    // with 1 it is {1, 1, 3}, with 2 it is {1, 3, 3}.
    for (const Case& c : {Case{1, {1, 1, 3}}, Case{2, {1, 3, 3}}}) {
        Unit* speck = UnitTest::make(UnitsData::MNT, 0, 4);
        Enemy* target = enemy(EnemiesData::ZOMBIE, 1);
        Enemy* other = enemy(EnemiesData::ORC, 3, {{"hp", c.otherHp}, {"hpOrig", 8}});
        drawsAll(0, 200);
        // Both cases share one fixture, so the list and the clock start afresh; otherwise
        // made[1].at wouldn't be the time since this launch.
        made.clear();
        elapsed = 0;
        launch(StrikersData::MNT, speck, target, {{"originalMNT", true}});
        tick(1400);
        ASSERT_EQ(made.size(), 4u);
        const int step = made[1].at;
        EXPECT_GE(step, 280);
        EXPECT_LE(step, 430);
        for (int i = 1; i < 4; ++i) {
            auto* e = dynamic_cast<Enemy*>(made[i].target);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->get_currTileX(), c.columns[i - 1]) << "hp " << c.otherHp << " follow-up " << i;
            // Each step can slip by up to one frame, so the tolerance grows with the number of
            // steps.
            EXPECT_NEAR(made[i].at, step * i, 10 * i) << "step, twice and three times the step, on 10 ms frames";
            EXPECT_FALSE(made[i].marked);
        }
        // Clears the field, so that the next case meets only its own two enemies.
        for (AStriker* s : StrikerPool::inUse()) s->Destroy();
        target->Destroy();
        other->Destroy();
        speck->Destroy();
    }
}

TEST_F(SpecialStrikes, TheGroundStrikeHits250msAfterItsSecondPartAppears) {
    Unit* speck = UnitTest::make(UnitsData::WAR, 0, 4);
    Enemy* target = enemy(EnemiesData::ZOMBIE, 1);
    Completion done;
    drawsAll(0, 200);
    launch(StrikersData::GROUNDSTRIKE, speck, target, {{"onDone", done.cb()}});
    int struckAt = -1;
    // Goes one frame at a time to catch the very frame of the hit. If none comes within 3000 ms,
    // struckAt stays -1 and the check of the gap fails.
    for (int t = 0; t < 3000 && struckAt < 0; t += 10) {
        tick(10);
        if (target->get_hp() < 16) struckAt = elapsed;
    }
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1].target, target);
    EXPECT_EQ(struckAt - made[1].at, 250);
    ASSERT_EQ(done.calls.size(), 1u);
    EXPECT_EQ(done.calls[0], Value(true)) << "the second part reports, with true";
    // One more second shows that no late second report follows and that both parts have gone.
    tick(1000);
    EXPECT_EQ(done.calls.size(), 1u);
    EXPECT_GT(target->blindedAmount, 0);
    EXPECT_EQ(strikersOut(), 0);
}

}  // namespace
}  // namespace entitytest
