// Enemy actions: the waiting rule that runs the actions of one turn one
// after another, the choice of the target per kind, the striker record the
// enemy fills, and the end of every action with one end event.

#include <gtest/gtest.h>

#include "gridvale/entities/EnemyFixture.h"

namespace entitytest {
namespace {

// Enemies are given a turn or asked directly for a target, and the tests check whom they choose,
// which strikers they launch and how their activities are counted. Those set to a turn count of 1
// act when globalTurn is called, and wait then plays their actions out. Each action raises
// flowactivity_count and must lower it again with one end event, which the fixture adds up in
// activitiesEnded. recordStrikers has to be called before the turn, because it notes strikers only
// as they are created.
class EnemyActions : public EnemyTest {
protected:
    // The issuer of each striker made from here on, and the activities
    // ended before it was made.
    void recordStrikers() {
        record(EntityEvt::SKYOCCUPIER_CREATED, [this](const core::List& a) {
            auto* s = a.at(0).as<AStriker>();
            // The event may carry something other than a striker, and such entries are left out of
            // the record.
            if (!s) return;
            auto* issuer = dynamic_cast<Enemy*>(s->get_issuer());
            auto* target = dynamic_cast<core::Object*>(s->get_target());
            made.push_back({issuer, target, activitiesEnded, s->addedInaccuracyP});
        });
    }
    // endedBefore holds the number of activities finished when the striker appeared, which is how
    // overlapping actions would show up. issuer is null when the striker does not come from an
    // Enemy.
    struct Made {
        Enemy* issuer;
        core::Object* target;
        int endedBefore;
        int inaccuracy;
    };
    std::vector<Made> made;
};

TEST_F(EnemyActions, ActionsOfOneTurnRunOneAfterAnotherLastWaiterFirst) {
    recordStrikers();
    protectee(1, 2, 3);
    Enemy* a = enemy(EnemiesData::BANDIT, 0, {{"debugTurnCount", 1}});
    Enemy* b = enemy(EnemiesData::BANDIT, 1, {{"debugTurnCount", 1}});
    Enemy* c = enemy(EnemiesData::BANDIT, 2, {{"debugTurnCount", 1}});
    drawsAll(0.5, 400);
    globalTurn();
    // Sent without arguments, so the fixture's listener, which wants a list beginning with true,
    // does not count it as the end of an enemy's action.
    Oper::dis(GameFlowEvt::ACTIVITY_FLOW_ENDED);  // the turn engine's own end of the turn
    EXPECT_EQ(LiveData::flowactivity_count, 3);
    wait(8000);
    ASSERT_EQ(made.size(), 3u);
    // The first bandit acts straight away while b and c wait. Of these c joined last and goes
    // first, giving the order a, c, b.
    EXPECT_EQ(made[0].issuer, a);
    EXPECT_EQ(made[1].issuer, c);
    EXPECT_EQ(made[2].issuer, b);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(made[i].endedBefore, i) << "no two actions overlap";
    EXPECT_EQ(LiveData::flowactivity_count, 0);
    EXPECT_EQ(activitiesEnded, 3);
}

TEST_F(EnemyActions, HealersPickTheMostHurtAllyUnlessTheyAreWorseOff) {
    Enemy* healer = enemy(EnemiesData::BANDITHEALER, 0, {{"isCharged", true}, {"hp", 4}, {"hpOrig", 4}});
    Enemy* light = enemy(EnemiesData::ORC, 1, {{"hp", 6}, {"hpOrig", 8}});
    Enemy* heavy = enemy(EnemiesData::ORC, 2, {{"hp", 2}, {"hpOrig", 8}});
    // Hurt is measured as the share of hit points left: the healer has 4/4, light 6/8 and heavy
    // 2/8, so heavy is chosen.
    healer->chooseRndActionTarget();
    EXPECT_EQ(healer->get_currActionTarget(), heavy);
    heavy->Destroy();
    healer->set_hp(1);  // 0.25 against the ally's 0.75
    healer->chooseRndActionTarget();
    EXPECT_EQ(healer->get_currActionTarget(), healer);
    light->set_hp(2);  // both at 0.25: the ally stays
    // At equal shares the healer has 1 point and the ally 2, so comparing plain points would
    // wrongly pick the healer.
    healer->chooseRndActionTarget();
    EXPECT_EQ(healer->get_currActionTarget(), light);
    light->Destroy();
    healer->chooseRndActionTarget();
    EXPECT_EQ(healer->get_currActionTarget(), healer) << "no other targetable enemy";
}

TEST_F(EnemyActions, TheEvilWizardHastesTheAllyFurthestFromActing) {
    Enemy* wizard = enemy(EnemiesData::EVILWIZARD, 0, {{"isCharged", true}});
    enemy(EnemiesData::ORC, 1, {{"debugTurnCount", 7}});
    Enemy* slow = enemy(EnemiesData::ORC, 2, {{"debugTurnCount", 30}});
    // With 50 this wizard is further from acting than the orc with 30, so it would be chosen if
    // wizards were allowed.
    enemy(EnemiesData::EVILWIZARD, 3, {{"isCharged", true}, {"debugTurnCount", 50}});
    wizard->chooseRndActionTarget();
    EXPECT_EQ(wizard->get_currActionTarget(), slow) << "another wizard is left out";
}

TEST_F(EnemyActions, SpeckHuntersKeepTheirShareOfTheLowestOrHighestKinds) {
    for (int k = 0; k < 7; ++k) UnitTest::make(UnitsData::WZD + k, k % 6, 2 + k / 6);  // kinds 50 to 56
    struct Case {
        int kind;
        double draw;
        int speck;
    };
    // Of the seven kinds each shade keeps three, 50 to 52 or 54 to 56, and the draw picks from the
    // highest down: 0.5 of three places is the second, 51 or 55. The raven gets 56 at the same
    // 0.5, as it goes for the highest kind alone.
    const Case cases[] = {
        {EnemiesData::SHADE_WZD, 0.0, 52}, {EnemiesData::SHADE_WZD, 0.5, 51}, {EnemiesData::SHADE_WZD, 0.99, 50},
        {EnemiesData::SHADE_NCR, 0.0, 56}, {EnemiesData::SHADE_NCR, 0.5, 55}, {EnemiesData::SHADE_NCR, 0.99, 54},
        {EnemiesData::RAVEN, 0.5, 56},
    };
    for (const Case& c : cases) {
        Enemy* e = enemy(c.kind, 1, {{"isCharged", true}});
        // The same value is given four times, so the choice sees it whichever of these draws it
        // uses.
        core::Random::game().script({c.draw, c.draw, c.draw, c.draw});
        e->chooseRndActionTarget();
        auto* u = dynamic_cast<Unit*>(e->get_currActionTarget());
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->kind, c.speck) << "enemy " << c.kind << " draw " << c.draw;
        e->Destroy();
    }
}

TEST_F(EnemyActions, TheRavenTakesAPetrifiedSpeckOnlyWhenNoOtherIsLeft) {
    Unit* low = UnitTest::make(UnitsData::RNG, 0, 0);
    Unit* high = UnitTest::make(UnitsData::BAR, 1, 0);
    high->isPetrified = true;
    Enemy* raven = enemy(EnemiesData::RAVEN, 1);
    raven->chooseRndActionTarget();
    EXPECT_EQ(raven->get_currActionTarget(), low) << "the higher kind is petrified";
    // Now both are petrified, and the choice returns to the higher kind instead of ending without
    // a target.
    low->isPetrified = true;
    raven->chooseRndActionTarget();
    EXPECT_EQ(raven->get_currActionTarget(), high);
}

TEST_F(EnemyActions, TheGoblinMageStrikesEveryPresentEnemyLeftmostFirstAndEndsWithTheLast) {
    recordStrikers();
    // Created in the column order 3, 1, 0, so strikes running from left to right cannot simply
    // follow the order of creation.
    Enemy* right = enemy(EnemiesData::ORC, 3, {{"hp", 2}, {"hpOrig", 8}});
    Enemy* mage = enemy(EnemiesData::GOBLINMAGE, 1, {{"isCharged", true}, {"debugTurnCount", 1}});
    Enemy* left = enemy(EnemiesData::ORC, 0, {{"hp", 2}, {"hpOrig", 8}});
    drawsAll(0, 200);
    globalTurn();
    wait(600);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0].target, left);
    // The mage is one of its own targets and takes its turn by column like the others.
    EXPECT_EQ(made[1].target, mage);
    EXPECT_EQ(made[2].target, right);
    wait(3000);
    EXPECT_GT(left->get_hp(), 2);
    EXPECT_GT(right->get_hp(), 2);
    // Three strikers still make one activity, so it may end only once and not once per striker.
    EXPECT_EQ(activitiesEnded, 1);
    EXPECT_EQ(LiveData::flowactivity_count, 0);
}

TEST_F(EnemyActions, AnActionWithoutATargetStillEndsAfter500ms) {
    recordStrikers();
    // Leaves no tile free, so the frog finds no target and launches nothing.
    fillBoardBut({});
    Enemy* frog = enemy(EnemiesData::FROG_GREEN, 1, {{"debugTurnCount", 1}});
    globalTurn();
    EXPECT_EQ(LiveData::flowactivity_count, 1);
    // Still open at 550 ms and closed by 650 ms, so the 500 ms cannot be counted from the
    // globalTurn call itself.
    wait(550);
    EXPECT_EQ(LiveData::flowactivity_count, 1);
    wait(100);
    EXPECT_EQ(LiveData::flowactivity_count, 0);
    EXPECT_EQ(activitiesEnded, 1);
    EXPECT_TRUE(made.empty());
    EXPECT_FALSE(frog->get_facingRight()) << "turned back to face right";
}

TEST_F(EnemyActions, ABlindedFloatingEyeMissesTwiceAsMuchPlusTheTargetsEvasion) {
    recordStrikers();
    Protectee* p = protectee(1, 3, 3);
    p->invisEvasion = 5;
    Enemy* eye = enemy(EnemiesData::EYE, 2, {{"debugTurnCount", 1}});
    eye->blindedAmount = 10;
    drawsAll(0.5, 100);
    globalTurn();
    wait(1000);
    ASSERT_EQ(made.size(), 1u);
    // The blindness of 10 is doubled to 20 and the evasion of 5 is added once; doubling both would
    // give 30.
    EXPECT_EQ(made[0].inaccuracy, 25);
}

TEST_F(EnemyActions, AKilledEnemyNeverActsAndEndsItsWaitingActivityAtOnce) {
    recordStrikers();
    protectee(1, 2, 3);
    enemy(EnemiesData::BANDIT, 0, {{"debugTurnCount", 1}});
    Enemy* b = enemy(EnemiesData::BANDIT, 1, {{"debugTurnCount", 1}});
    drawsAll(0.5, 200);
    globalTurn();
    // Killed only after the turn has opened its activity, while it waits behind the first bandit.
    b->kill();
    wait(4000);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NE(made[0].issuer, b);
    EXPECT_EQ(LiveData::flowactivity_count, 0);
    // Two activities were opened, so two ends are due although only one striker was made;
    // otherwise the count above would not return to 0.
    EXPECT_EQ(activitiesEnded, 2);
}

TEST_F(EnemyActions, AnEnemyRemovedMidActionEndsItsActivity) {
    protectee(1, 2, 3);
    Enemy* a = enemy(EnemiesData::BANDIT, 0, {{"debugTurnCount", 1}});
    drawsAll(0.5, 200);
    globalTurn();
    EXPECT_EQ(LiveData::flowactivity_count, 1);
    a->instaKillAndRemove(false);
    // No wait comes before this check: the removal itself has to close the activity.
    EXPECT_EQ(LiveData::flowactivity_count, 0);
    EXPECT_EQ(activitiesEnded, 1);
    // Gives any leftover steps of the broken-off action time to run; none of them may send a
    // second end event.
    wait(3000);
    EXPECT_EQ(activitiesEnded, 1);
}

}  // namespace
}  // namespace entitytest
