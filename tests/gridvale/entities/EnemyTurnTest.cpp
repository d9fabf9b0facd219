// The walk-in and the turn counter of enemies on the global turns: the
// display's steps, the distance per step, the counter's rule with the
// statuses that hold it, and the effects that raise or lower it.

#include <gtest/gtest.h>

#include "gridvale/data/LevelsData.h"
#include "gridvale/entities/EnemyFixture.h"

namespace entitytest {
namespace {

class EnemyTurns : public EnemyTest {
protected:
    // The display's y after each global turn until the enemy is placed (the
    // step tweens are let run out each time).
    std::vector<double> walk(Enemy* e, int maxTurns = 80) {
        std::vector<double> ys;
        // The limit on turns keeps an enemy that is never placed from looping forever; the test
        // then fails on the length of the list.
        for (int t = 0; t < maxTurns && !e->placed; ++t) {
            globalTurn();
            wait(1300);
            ys.push_back(e->display()->y());
        }
        return ys;
    }
};

TEST_F(EnemyTurns, AWalkInStepsDownToTheRowAndIsPlacedAtItsLastStep) {
    struct Case {
        int walkY, walkInItr;
        std::vector<double> ys;
    };
    // After a step the height is -24 + walkInItr * walkY, with walkInItr already raised. From -2
    // with a distance of 10 the first step gives -24 - 10 = -34 and the eighth gives -24 + 60 =
    // 36. With a distance of 7 the walk ends at 32, because another step would reach 39 and pass
    // the row at 36.
    const Case cases[] = {
        {10, -2, {-34, -24, -14, -4, 6, 16, 26, 36}},
        {7, 0, {-17, -10, -3, 4, 11, 18, 25, 32}},
        {20, 0, {-4, 16, 36}},
    };
    for (const Case& c : cases) {
        Enemy* e = enemy(EnemiesData::ORC, 1,
                         {{"immediateInit", false}, {"setWalkYPerTurn", c.walkY}, {"walkInItr", c.walkInItr}});
        // With walkInItr at 0 or below, the enemy starts at -88 and not at the height the step
        // formula would give. The first step then takes it onto the formula's track.
        EXPECT_DOUBLE_EQ(e->display()->y(), -88);
        EXPECT_FALSE(e->get_anim()->badgeVisible());
        EXPECT_FALSE(e->get_anim()->hpVisible());
        EXPECT_FALSE(e->isQueryTargetable);
        EXPECT_EQ(walk(e), c.ys) << "walkY " << c.walkY;
        EXPECT_TRUE(e->placed);
        EXPECT_TRUE(e->isQueryTargetable);
        EXPECT_TRUE(e->get_anim()->badgeVisible());
        e->Destroy();
    }
}

TEST_F(EnemyTurns, AWalkInDistanceOfZeroPlacesTheEnemyOnItsFirstStep) {
    Enemy* e = enemy(EnemiesData::ORC, 1, {{"immediateInit", false}});
    LiveData::current_enemy_wave = 1;  // the level's entrance distance
    // Steps of zero would never bring the enemy down, so this distance has to place it straight on
    // the row. The change is made in the shared level table.
    gridvale::data::LevelsData::requireRecord(LiveData::current_level)->set("entranceYPerTurn", 0);
    globalTurn();
    EXPECT_TRUE(e->placed);
    EXPECT_DOUBLE_EQ(e->display()->y(), 36);
    // Restores the level table, which outlives this test and would otherwise keep the distance of
    // zero for later ones.
    gridvale::data::LevelsData::rebuild();
}

TEST_F(EnemyTurns, TheDistancePerStepFollowsKindLevelAndWave) {
    Enemy* orc = enemy(EnemiesData::ORC, 0, {{"immediateInit", false}});
    Enemy* boss = enemy(EnemiesData::BOSS_DEMON, 2, {{"immediateInit", false}});
    Enemy* lich = enemy(EnemiesData::BOSS_LICH, 1, {{"immediateInit", false}});
    // A distance given in the record wins over the one that kind, level and wave would lead to.
    Enemy* set = enemy(EnemiesData::ORC, 3, {{"immediateInit", false}, {"setWalkYPerTurn", 12}});
    EXPECT_EQ(orc->get_walkY(), 10);
    EXPECT_EQ(boss->get_walkY(), 1);
    EXPECT_EQ(lich->get_walkY(), 1);
    EXPECT_EQ(set->get_walkY(), 12);
    // The same enemies are asked again after level and wave change: the distance is worked out at
    // the time of the call, not fixed at creation.
    LiveData::current_enemy_wave = 1;
    EXPECT_EQ(orc->get_walkY(), gridvale::data::LevelsData::getCurrLvEntranceYPerTurn());
    LiveData::current_level = 215;  // a second-campaign level
    EXPECT_EQ(boss->get_walkY(), 15);
    // The higher boss distance of this level does not reach the lich, which stays at 1.
    EXPECT_EQ(lich->get_walkY(), 1);
    LiveData::current_level = 315;  // its shadow
    LiveData::current_enemy_wave = 2;
    EXPECT_EQ(orc->get_walkY(), 20);
}

TEST_F(EnemyTurns, AStepWithAMoveInDelayComesThatLongAfterTheTurn) {
    Enemy* e = enemy(EnemiesData::ORC, 1, {{"immediateInit", false}, {"moveInDelay", 300}});
    globalTurn();
    // The step is counted when the enemy moves, not when the turn comes. The waits of 290 and 20
    // ms then bracket the delay of 300.
    EXPECT_EQ(e->walkInItr, 0);
    wait(290);
    EXPECT_EQ(e->walkInItr, 0);
    wait(20);
    EXPECT_EQ(e->walkInItr, 1);
}

TEST_F(EnemyTurns, TheCounterDropsEachTurnAndAfterTheActionShowsItsResetValue) {
    Enemy* e = enemy(EnemiesData::BANDIT, 1, {{"debugTurnCount", 2}, {"moddedInitTurnCount", 4}});
    e->turnCount = 2;
    // Gives the bandit a target to throw its stone at.
    protectee(1, 2, 2);
    drawsAll(0.5);
    globalTurn();
    EXPECT_EQ(e->turnCount, 1);
    EXPECT_EQ(e->get_anim()->badgeCount(), 1);
    // The counter goes from 1 to 0 and is set to 4 within the same turn, while the action is still
    // running. The flow count stays at 1 until the action is over, and only then does the badge
    // show the 4.
    globalTurn();
    EXPECT_EQ(e->turnCount, 4) << "reset when it ran out";
    EXPECT_FALSE(e->get_anim()->badgeVisible()) << "hidden while acting";
    EXPECT_EQ(LiveData::flowactivity_count, 1);
    wait(3000);
    EXPECT_EQ(LiveData::flowactivity_count, 0);
    EXPECT_EQ(activitiesEnded, 1);
    EXPECT_TRUE(e->get_anim()->badgeVisible());
    EXPECT_EQ(e->get_anim()->badgeCount(), 4);
}

TEST_F(EnemyTurns, StatusesHoldTheCounterAndHasteRunsItDown) {
    Enemy* held = enemy(EnemiesData::ORC, 0, {{"debugTurnCount", 5}});
    held->isNightmared = true;
    Enemy* fixed = enemy(EnemiesData::ORC, 1, {{"debugTurnCount", 5}});
    fixed->transfixedPPTP = 100;
    globalTurn();
    EXPECT_EQ(held->turnCount, 5);
    EXPECT_EQ(fixed->turnCount, 5);

    struct Case {
        int kind, count, after;
        bool acts;
    };
    // Haste takes a count of 5 down to 1 without acting. From 1 there is nothing left to take off,
    // so the orc acts at once and starts over at 45. The evil wizard is not affected by it.
    const Case cases[] = {
        {EnemiesData::ORC, 5, 1, false},
        {EnemiesData::ORC, 1, 45, true},  // ran out: reset to the orc's 45
        {EnemiesData::EVILWIZARD, 5, 5, false},
    };
    for (const Case& c : cases) {
        Enemy* e = enemy(c.kind, 3, {{"debugTurnCount", c.count}, {"isCharged", true}});
        e->affect_haste(striker(StrikersData::E_EVILWZDSPELL, e));
        EXPECT_EQ(e->turnCount, c.after) << c.kind << " from " << c.count;
        EXPECT_EQ(LiveData::flowactivity_count, c.acts ? 1 : 0);
        e->Destroy();
        // The row that acts is destroyed in the middle of its action, so the flow count is put
        // back by hand for the check of the next row.
        LiveData::flowactivity_count = 0;
    }
}

TEST_F(EnemyTurns, RaisingIsCappedAndTurnCountEffectsShowTheirNotice) {
    Enemy* e = enemy(EnemiesData::ORC, 0, {{"debugTurnCount", 95}});
    // 95 + 10 would be 105, so the cap of 99 applies. The goblin mage has a lower cap: 18 + 5
    // stops at 20.
    e->increaseTurn(10);
    EXPECT_EQ(e->turnCount, 99);
    Enemy* caster = enemy(EnemiesData::GOBLINMAGE, 1, {{"isCharged", true}, {"debugTurnCount", 18}});
    caster->turnCount = 18;
    caster->increaseTurn(5);
    EXPECT_EQ(caster->turnCount, 20);

    struct Case {
        int min, max;
        std::vector<std::string> popUps;
        int change;
    };
    // Equal minimum and maximum fix the amount without a draw. An amount of 8 is cut to 6, in the
    // notice as well as in the count, and an amount of 0 shows no notice.
    const Case cases[] = {
        {3, 3, {"TURNCOUNT_PLUS_3+"}, 3},
        {0, 0, {}, 0},
        {8, 8, {"TURNCOUNT_PLUS_6+"}, 8},
    };
    const int kind = StrikersData::VMP;
    for (const Case& c : cases) {
        setRow(kind, "addedEffectMin", c.min);
        setRow(kind, "addedEffectMax", c.max);
        Enemy* target = enemy(EnemiesData::ZOMBIE, 3, {{"debugTurnCount", 10}});
        AStriker* s = striker(kind, target);
        // Empties the list of notices, so that the check below sees just those of this effect.
        takePopUps();
        target->affect_turnCount(s);
        EXPECT_EQ(target->turnCount, 10 + c.change);
        // The striker keeps the change that was really applied, after the cut: 6 for the row of 8.
        EXPECT_EQ(s->addedEffectSetValue, c.change);
        EXPECT_EQ(takePopUps(), c.popUps);
        target->Destroy();
    }
}

}  // namespace
}  // namespace entitytest
