// Casters on the global turns: hidden wait, entrance, the held cast, the
// action, the countdown to vanishing and the next wait; the charge, the
// stun, the hurrying once no wave is left and the uncloaked entrance.

#include <gtest/gtest.h>

#include "gridvale/entities/EnemyFixture.h"

namespace entitytest {
namespace {

// Steps a goblin mage through the caster cycle, from hidden wait to entrance, held cast, action,
// stay and the next wait, and checks its counters at each stage. caster() lays a test's own fields
// over a default record; turn() plays a whole turn, while tests that look inside a turn call
// globalTurn() and wait() themselves. LiveData::flowactivity_count is shared by whatever is
// acting, so several tests end by expecting it back at 0: an entrance or action that did not
// release its share would show there.
class Casters : public EnemyTest {
protected:
    // A goblin mage (charge 5) waiting hidden in column 1.
    Enemy* caster(std::initializer_list<core::Record::Field> extra) {
        // Both bounds of each range are equal, so the drawn wait is the same for any draw: 5 turns
        // before coming back. The given appearInTurns of 2 stands in for the first drawn wait.
        auto args = core::makeRecord({{"kind", EnemiesData::GOBLINMAGE}, {"tileX", 1}, {"showUp0", 1},
                                      {"showUp1", 1}, {"reappear0", 5}, {"reappear1", 5}, {"turnsToCast", 3},
                                      {"turnsToHide", 2}, {"appearInTurns", 2}});
        // Set after the defaults, so a test's field wins; a null Value takes a default away again.
        for (const auto& [k, v] : extra) args->set(k, v);
        return enemy(args);
    }
    // One global turn, then time for the animations and actions it started.
    void turn() {
        globalTurn();
        Oper::dis(GameFlowEvt::ACTIVITY_FLOW_ENDED);
        // Long enough for an entrance or action begun by this turn to end before the next turn
        // starts.
        wait(2500);
    }
};

TEST_F(Casters, EnterCastActStayAndVanishOnTheirTurnCounts) {
    drawsAll(0.5, 600);
    Enemy* c = caster({});
    EXPECT_FALSE(c->placed);
    EXPECT_FALSE(c->display()->visible());
    EXPECT_FALSE(c->isQueryTargetable);
    EXPECT_TRUE(c->isQueryTargetableByHiddenSeers);
    // With these counts the caster enters on turn 2, acts on turn 5 (three turns later), vanishes
    // on turn 7 (two later) and is back on turn 12 (five later).
    turn();
    EXPECT_FALSE(c->placed);
    turn();  // the entrance
    EXPECT_TRUE(c->placed);
    EXPECT_TRUE(c->isCharged);
    EXPECT_EQ(c->turnCount, 3);
    EXPECT_TRUE(c->get_anim()->badgeCharging());
    EXPECT_TRUE(c->isQueryTargetable);
    EXPECT_EQ(activitiesEnded, 1);
    turn();
    turn();
    // Turns that merely count down end no activity; the entrance gave the first one and the action
    // gives the second.
    EXPECT_EQ(activitiesEnded, 1);
    turn();  // the third turn after the entrance: the action
    EXPECT_EQ(activitiesEnded, 2);
    EXPECT_FALSE(c->isCharged);
    EXPECT_EQ(c->caster_hideInTurns, 2);
    // The badge now counts the turns left to stay instead of those left to the cast.
    EXPECT_EQ(c->get_anim()->badgeCount(), 2);
    EXPECT_FALSE(c->get_anim()->badgeCharging());
    turn();
    EXPECT_TRUE(c->placed);
    turn();  // the second turn after the action: gone
    EXPECT_FALSE(c->placed);
    EXPECT_FALSE(c->isQueryTargetable) << "a vanished caster's flags are recomputed";
    EXPECT_TRUE(c->isQueryTargetableByHiddenSeers);
    EXPECT_FALSE(c->display()->visible());
    EXPECT_EQ(c->caster_appearInTurns, 5);
    for (int i = 0; i < 4; ++i) turn();
    EXPECT_FALSE(c->placed);
    turn();
    EXPECT_TRUE(c->placed) << "back after the drawn wait";
    EXPECT_EQ(LiveData::flowactivity_count, 0);
}

TEST_F(Casters, TheFirstWaitIsDrawnFromTheShowUpBounds) {
    struct Case {
        double draw;
        int wait;
    };
    // The bounds 2 and 4 are both included: the lowest draw gives 2 and a draw just under 1 gives
    // 4.
    for (const Case& c : {Case{0.0, 2}, Case{0.999, 4}}) {
        core::Random::game().script({c.draw});
        // The null appearInTurns is what makes the caster draw its wait from showUp0 and showUp1.
        Enemy* e = caster({{"appearInTurns", Value()}, {"showUp0", 2}, {"showUp1", 4}});
        EXPECT_EQ(e->caster_appearInTurns, c.wait);
        e->Destroy();
    }
}

TEST_F(Casters, WithNoHideTimeACasterVanishesAsItsActionEnds) {
    drawsAll(0.5, 400);
    // A charged caster with one turn left is on the board at once, and its action comes on the
    // very next turn.
    Enemy* c = caster({{"turnsToHide", 0}, {"isCharged", true}, {"debugTurnCount", 1}});
    ASSERT_TRUE(c->placed);
    turn();
    EXPECT_FALSE(c->placed);
    EXPECT_EQ(LiveData::flowactivity_count, 0);
}

TEST_F(Casters, AStunCostsAChargedCasterItsCastAndDoublesItsStay) {
    struct Case {
        int hide;
        int turnsToVanish;
    };
    // The stay is doubled but is at least one turn: 3 becomes 6, while 0 becomes 1. The turn count
    // of 15 is longer than either, so no cast comes due during the loop.
    for (const Case& k : {Case{0, 1}, Case{3, 6}}) {
        Enemy* c = caster({{"turnsToHide", k.hide}, {"isCharged", true}, {"debugTurnCount", 15}});
        c->effect_stun(striker(StrikersData::MSK, c));
        EXPECT_FALSE(c->isCharged);
        EXPECT_EQ(c->caster_hideInTurns, k.turnsToVanish);
        for (int i = 1; i < k.turnsToVanish; ++i) turn();
        EXPECT_TRUE(c->placed) << k.hide;
        turn();
        EXPECT_FALSE(c->placed) << k.hide;
        c->Destroy();
    }
    Enemy* ordinary = enemy(EnemiesData::ORC, 3, {{"debugTurnCount", 7}});
    // Empties the pop-ups left by the casters above, so that the last check sees the orc's alone.
    takePopUps();
    ordinary->effect_stun(striker(StrikersData::MSK, ordinary));
    EXPECT_EQ(ordinary->turnCount, 7);
    EXPECT_TRUE(takePopUps().empty()) << "only a charged caster reacts";
}

TEST_F(Casters, HurryingQuartersTheWaitsOnceAndASavedCasterIsNotHurriedAgain) {
    core::Random::game().script({0.999, 0.999});
    Enemy* c = caster({{"showUp0", 5}, {"showUp1", 9}, {"reappear0", 6}, {"reappear1", 10}, {"turnsToCast", 12},
                       {"turnsToHide", 2}, {"appearInTurns", 15}});
    c->casterForceQuickerEntry();
    // The waits are quartered and rounded up: 5 gives 1.25 and so 2, 9 gives 2.25 and so 3. The
    // cast and stay counts go the other way and grow, so a hurried caster stays in reach longer.
    EXPECT_EQ(c->caster_showUpLow, 2);
    EXPECT_EQ(c->caster_showUpHigh, 3);
    EXPECT_EQ(c->caster_reappearLow, 2);
    EXPECT_EQ(c->caster_reappearHigh, 3);
    EXPECT_EQ(c->caster_turnsToCast, 20);
    EXPECT_EQ(c->caster_turnsToHide, 4);
    // The wait already running is brought within the new bounds too; a plain quarter of 15,
    // rounded up, would still be 4.
    EXPECT_LE(c->caster_appearInTurns, 3);
    const int appear = c->caster_appearInTurns;
    c->casterForceQuickerEntry();
    EXPECT_EQ(c->caster_showUpLow, 2) << "once only";
    EXPECT_EQ(c->caster_turnsToHide, 4);

    // The record has to carry the fact that the caster was hurried. Otherwise the rebuilt one
    // would be hurried a second time and its stay of 4 would double again.
    const core::RecordPtr saved = c->cloneEnemyData();
    c->Destroy();
    Enemy* back = enemy(saved);
    back->casterForceQuickerEntry();  // the level set-up hurries every rebuilt caster
    EXPECT_EQ(back->caster_showUpLow, 2);
    EXPECT_EQ(back->caster_turnsToHide, 4);
    EXPECT_EQ(back->caster_appearInTurns, appear);
}

TEST_F(Casters, AnUncloakingStrikeMakesAHiddenCasterEnterAtOnceOutsideTheTurn) {
    Enemy* c = caster({{"appearInTurns", 9}});
    drawsAll(0);
    c->procStrike_FBI_pt1();
    // No turn passes and no event is sent here: the strike alone starts the entrance, despite the
    // nine turns still to wait.
    wait(50 + clipMs(c, "/in/"));
    EXPECT_TRUE(c->placed);
    EXPECT_TRUE(c->isCharged);
    EXPECT_EQ(c->get_anim()->badgeCount(), 3);
    // Outside a turn the entrance leaves the activity count alone and reports no ended activity,
    // unlike an entrance made on a turn.
    EXPECT_EQ(LiveData::flowactivity_count, 0);
    EXPECT_EQ(activitiesEnded, 0);
}

TEST_F(Casters, AnEntranceWaitsForTheEndOfAnActivityNotForTheTurnsOwnEnd) {
    Enemy* c = caster({{"appearInTurns", 1}});
    LiveData::flowactivity_count = 1;  // an enemy's action under way
    globalTurn();
    // The entrance due this turn adds its own share at once, although it has yet to start.
    EXPECT_EQ(LiveData::flowactivity_count, 2);
    // Plays the other enemy's activity ending, which leaves the entrance's share alone.
    LiveData::flowactivity_count = 1;
    // Without an argument the event means the turn's own end, which does not release the entrance;
    // the true sent below does.
    Oper::dis(GameFlowEvt::ACTIVITY_FLOW_ENDED);
    wait(100);
    EXPECT_FALSE(c->placed);
    Oper::dis(GameFlowEvt::ACTIVITY_FLOW_ENDED, core::makeList({Value(true)}));
    wait(100 + clipMs(c, "/in/"));
    EXPECT_TRUE(c->placed);
    EXPECT_EQ(LiveData::flowactivity_count, 0);
}

TEST_F(Casters, AnUnchargedCasterWhoseCounterRunsOutChargesWithTheChargingSign) {
    // hideInTurns marks a caster that is already on the board without a charge, and the turn count
    // of 1 runs out on the next turn.
    Enemy* c = caster({{"hideInTurns", 4}, {"debugTurnCount", 1}});
    ASSERT_TRUE(c->placed) << "a saved present caster starts at once";
    ASSERT_FALSE(c->isCharged);
    takePopUps();
    globalTurn();
    EXPECT_EQ(LiveData::flowactivity_count, 1);
    wait(450);
    EXPECT_EQ(takePopUps(), std::vector<std::string>{"CHARGING"});
    // 5 is the goblin mage's own charge, not the turnsToCast of 3 from the record.
    EXPECT_EQ(c->turnCount, 5);
    EXPECT_TRUE(c->get_anim()->badgeCharging());
    // The sign and the new count come first; the charge itself, and the release of the activity,
    // follow within this second wait.
    wait(500);
    EXPECT_TRUE(c->isCharged);
    EXPECT_EQ(LiveData::flowactivity_count, 0);
    EXPECT_EQ(activitiesEnded, 1);
}

}  // namespace
}  // namespace entitytest
