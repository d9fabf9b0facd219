// Strikes received: the hit roll, the easier tutorial, which hit kinds deal
// damage, the critical rules of the timed statuses, the added effect's roll
// and delay, and the special agent's delayed strike.

#include <gtest/gtest.h>

#include "gridvale/entities/CombatFixture.h"

namespace entitytest {
namespace {

// Strikes thrown at one target through struck, with the random draws fixed beforehand so that each
// outcome is known. The draws are used in order: the hit roll comes first, then a critical roll
// where the case has one, then the added effect's roll, so a script has to be set just before the
// strike it is meant for. Results are read from hit points, status flags and the pop-up texts,
// which takePopUps also clears for the next check. Delayed damage and effects appear only after
// wait moves the time on.
class CombatStrikes : public CombatTest {};

TEST_F(CombatStrikes, TheHitRollMustNotExceedTheAccuracy) {
    struct Case {
        int kind;
        double roll;
        bool hit;
    };
    // E_SKELEBONE hits 62 times in 100, E_DAGGER 95, WZD always.
    const Case cases[] = {{StrikersData::E_SKELEBONE, 0.62, true}, {StrikersData::E_SKELEBONE, 0.6201, false},
                          {StrikersData::E_DAGGER, 0.95, true},    {StrikersData::E_DAGGER, 0.96, false},
                          {StrikersData::WZD, 0.999, true}};
    for (const Case& c : cases) {
        Fighter* f = fighter({{"hp", 10}});
        AStriker* s = striker(c.kind, f);
        // The first number is the hit roll, and the limit itself still hits: at 62 in 100, 0.62
        // hits and 0.6201 misses.
        core::Random::game().script({c.roll, 0.99});
        EXPECT_EQ(f->struck(s), c.hit) << c.kind << " at " << c.roll;
        EXPECT_EQ(f->get_hp() < 10, c.hit) << c.kind;
        EXPECT_EQ(takePopUps(), c.hit ? std::vector<std::string>{} : std::vector<std::string>{"MISS"}) << c.kind;
        f->Destroy();
    }
}

TEST_F(CombatStrikes, ADeadCombatantIsAlwaysMissed) {
    Fighter* f = fighter({{"hp", 2}});
    // Takes both of the fighter's 2 hit points. WZD hits even at 0.999 in the test above and the
    // roll below is 0, so only the death can explain the miss.
    f->altarHp(2, true);
    drawsAll(0);
    EXPECT_FALSE(f->struck(striker(StrikersData::WZD, f)));
    EXPECT_EQ(takePopUps(), std::vector<std::string>{"MISS"});
}

TEST_F(CombatStrikes, TheEasyTutorialHalvesTheHitsOnProtecteesOnly) {
    LiveData::tutorial_mode = true;
    LiveData::tutorial_goEasy = true;
    Protectee* p = PLProtectee::Create(core::makeRecord({{"kind", 0}, {"tileX", 2}, {"tileY", 2}}));
    Fighter* f = fighter();
    ASSERT_TRUE(p);
    // The dagger's usual 95 in 100 is not what gets halved: that would give 47.5, and a roll of
    // 0.5 would miss. The limit of exactly 0.5 fits half of a striker that always hits.
    for (double roll : {0.5, 0.51}) {
        AStriker* atProtectee = striker(StrikersData::E_DAGGER, p);
        AStriker* atEnemy = striker(StrikersData::WZD, f);
        core::Random::game().script({roll, 0.99});
        EXPECT_EQ(p->struck(atProtectee), roll <= 0.5) << roll;
        core::Random::game().script({roll, 0.99});
        EXPECT_TRUE(f->struck(atEnemy)) << roll;  // a tutorial striker always hits
    }
}

TEST_F(CombatStrikes, OnlyTheDamagingHitKindsDealDamage) {
    struct Case {
        int kind;
        int lost;
    };
    // WZD (a plain hit), BNT, PLD, WRL, MNT, CMP, GROUNDSTRIKE_PT2 and the
    // chicken's peck deal damage; ASN (no damage) and the cure deal none.
    const Case cases[] = {{StrikersData::WZD, 1},          {StrikersData::BNT, 2},
                          {StrikersData::PLD, 3},          {StrikersData::WRL, 3},
                          {StrikersData::MNT, 1},          {StrikersData::CMP, 1},
                          {StrikersData::GROUNDSTRIKE_PT2, 3}, {StrikersData::E_CHICKEN, 1},
                          {StrikersData::ASN, 0},          {StrikersData::E_CURE, 0},
                          {StrikersData::RCK, 0},          {StrikersData::SCI, 0}};
    for (const Case& c : cases) {
        Fighter* f = fighter({{"hp", 10}});
        AStriker* s = striker(c.kind, f);
        // Hit, no moose crit, no added effect.
        core::Random::game().script({0, 0.5, 0.999, 0.999});
        // Dealing no damage is not a miss, so struck has to return true for the four kinds with a
        // loss of 0 as well.
        EXPECT_TRUE(f->struck(s)) << c.kind;
        EXPECT_EQ(10 - f->get_hp(), c.lost) << c.kind;
        f->Destroy();
    }
}

TEST_F(CombatStrikes, ANoDamageHitStillRollsItsAddedEffect) {
    Fighter* f = fighter({{"hp", 10}});
    AStriker* poison = striker(StrikersData::ASN, f);  // no damage, poison 1 a turn, 44 %, 10 turns
    drawsAll(0);
    EXPECT_TRUE(f->struck(poison));
    EXPECT_EQ(f->get_hp(), 10);
    EXPECT_FALSE(f->isPoisoned);
    // The two waits bracket the delay: the poison is still absent at 540 ms and present at 560 ms.
    wait(540);
    EXPECT_FALSE(f->isPoisoned);
    poison->Destroy();  // the striker is gone before its effect lands
    wait(20);
    // The amount, the chance and the length must all arrive although the striker has already been
    // destroyed, so the pending effect may not depend on it.
    EXPECT_TRUE(f->isPoisoned);
    EXPECT_EQ(f->poisonAmount, 1);
    EXPECT_EQ(f->poisonPPTP, 44);
    EXPECT_EQ(f->statusEffectLength(StatusTypes::POISONED), 10);
}

TEST_F(CombatStrikes, AnInstantEffectLandsAtOnceAndTheEffectRollDecides) {
    Fighter* f = fighter({{"hp", 10}});
    // At 4 of 10 there is room for the whole cure, so 4 + 3 = 7 is not cut off at the maximum. No
    // wait follows the strike, which is what shows the effect to be instant.
    f->set_hp(4);
    drawsAll(0);
    f->struck(striker(StrikersData::E_CURE, f));  // cure 3, instant
    EXPECT_EQ(f->get_hp(), 7);
    // VMP's slow lands 60 times in 100: an effect roll of 59 lands, 60 does not.
    for (const auto& [roll, lands] : {std::pair{0.59, true}, std::pair{0.60, false}}) {
        takePopUps();
        AStriker* slow = striker(StrikersData::VMP, f);
        // Hit roll, effect roll, then a spare 0. Unlike the hit roll, the effect roll must stay
        // below its limit: 0.59 counts as 59 and lands against 60, while 0.60 equals the limit and
        // fails.
        core::Random::game().script({0, roll, 0});
        f->struck(slow);
        // Long enough for the slow to land, so an empty list in the second pass means that the
        // effect was refused, not that it is still on its way.
        wait(600);
        EXPECT_EQ(takePopUps(), lands ? std::vector<std::string>{"TURNCOUNT_PLUS_3+"} : std::vector<std::string>{})
            << roll;
    }
}

TEST_F(CombatStrikes, VulnerabilityGivesExactlyTwoCriticalHits) {
    Fighter* f = fighter({{"hp", 20}});
    drawsAll(0);
    f->effect_vulnerable(striker(StrikersData::RCK, f));  // 20 turns
    takePopUps();
    std::vector<int> lost;
    for (int i = 0; i < 3; ++i) {
        const int before = f->get_hp();
        AStriker* dagger = striker(StrikersData::E_DAGGER, f);  // 2, or 3 when critical; can crit
        // The second draw is high, so no lucky low roll can cause the critical hit; it has to come
        // from the status.
        core::Random::game().script({0, 0.999});
        f->struck(dagger);
        lost.push_back(before - f->get_hp());
    }
    // The status holds two critical hits. Each one raises the dagger's 2 to 3, and the third
    // strike is back at 2.
    EXPECT_EQ(lost, (std::vector<int>{3, 3, 2}));
    EXPECT_EQ(takePopUps(), (std::vector<std::string>{"CRITICAL", "CRITICAL"}));
    EXPECT_FALSE(f->isVulnerable);
    // No turn has passed, so the 20 turns given above are cut short by the second critical hit and
    // not by time.
    EXPECT_EQ(f->statusEffectLength(StatusTypes::VULNERABLE), 0);
}

TEST_F(CombatStrikes, AVulnerableAndExposedCombatantSpendsOnlyOneVulnerableHit) {
    Fighter* f = fighter({{"hp", 20}});
    drawsAll(0);
    f->effect_vulnerable(striker(StrikersData::RCK, f));
    f->effect_exposed(striker(StrikersData::RCK, f));
    AStriker* dagger = striker(StrikersData::E_DAGGER, f);
    core::Random::game().script({0, 0.999});
    f->struck(dagger);
    EXPECT_TRUE(dagger->isCrit);
    // One strike uses up one status only: vulnerability drops from two hits to one, and the
    // exposure is kept for a later strike.
    EXPECT_EQ(f->vulnCount, 1);
    EXPECT_TRUE(f->isExposed);
}

TEST_F(CombatStrikes, ExposureMakesOneCriticalHitOnlyForStrikersThatCanCrit) {
    Fighter* f = fighter({{"hp", 20}});
    drawsAll(0);
    f->effect_exposed(striker(StrikersData::RCK, f));
    AStriker* bone = striker(StrikersData::E_SKELEBONE, f);  // cannot crit
    core::Random::game().script({0, 0.999});
    f->struck(bone);
    EXPECT_FALSE(bone->isCrit);
    // A striker that cannot crit leaves the exposure in place, which is why the bounty strike
    // below can still use it.
    EXPECT_TRUE(f->isExposed);
    AStriker* bounty = striker(StrikersData::BNT, f);  // its hit kind can crit
    core::Random::game().script({0, 0.999});
    f->struck(bounty);
    EXPECT_TRUE(bounty->isCrit);
    EXPECT_FALSE(f->isExposed);
}

TEST_F(CombatStrikes, AnyHitEndsANightmareAndCritsHalfTheTimeWhenItCan) {
    struct Case {
        int kind;
        double percentRoll;
        bool crit;
    };
    const Case cases[] = {{StrikersData::E_DAGGER, 0.49, true},
                          {StrikersData::E_DAGGER, 0.50, false},
                          {StrikersData::E_SKELEBONE, 0.0, false}};
    for (const Case& c : cases) {
        Fighter* f = fighter({{"hp", 20}});
        drawsAll(0);
        f->effect_nightmare(striker(StrikersData::WDR, f));
        ASSERT_TRUE(f->isNightmared);
        AStriker* s = striker(c.kind, f);
        // Hit roll, critical roll, effect roll. The critical roll must be below one half, so 0.49
        // crits and 0.50 does not. The skelebone gets 0.0, the best possible roll, and still may
        // not crit.
        core::Random::game().script({0, c.percentRoll, 0.999});
        f->struck(s);
        EXPECT_EQ(s->isCrit, c.crit) << c.kind << " " << c.percentRoll;
        // Checked in every case: the nightmare ends with the hit, whether or not that hit was
        // critical.
        EXPECT_FALSE(f->isNightmared);
        f->Destroy();
    }
}

TEST_F(CombatStrikes, TheMooseCritsFifteenTimesInAHundred) {
    for (const auto& [roll, crit] : {std::pair{0.1499, true}, std::pair{0.15, false}}) {
        Fighter* f = fighter({{"hp", 20}});
        AStriker* moose = striker(StrikersData::MNT, f);
        // The moose's own critical roll takes the second place, without any status on the target.
        // It must stay below 0.15, so 0.15 itself is a plain hit for 1 instead of 2.
        core::Random::game().script({0, roll, 0.999});
        f->struck(moose);
        EXPECT_EQ(moose->isCrit, crit);
        EXPECT_EQ(20 - f->get_hp(), crit ? 2 : 1);
        f->Destroy();
    }
}

TEST_F(CombatStrikes, TheSpecialAgentUncloaksThenHurtsThenAddsItsEffect) {
    Fighter* f = fighter({{"hp", 20}, {"caster", true}, {"placed", false}});
    AStriker* agent = striker(StrikersData::FBI, f);  // 3 damage, then uncloak 6 turns, 550 ms after
    drawsAll(0);
    EXPECT_TRUE(f->struck(agent));
    // The uncloaking happens within struck itself, before any time has passed; the damage and the
    // effect come later.
    EXPECT_EQ(f->entrances, 1);
    EXPECT_EQ(takePopUps(), std::vector<std::string>{"UNCLOAKED+"});
    agent->Destroy();
    // The damage falls between 1990 and 2010 ms after the strike, and it must still arrive with
    // the agent destroyed just above.
    wait(1990);
    EXPECT_EQ(f->get_hp(), 20);
    wait(20);
    EXPECT_EQ(f->get_hp(), 17);
    // This brings the time to 2760 ms without the effect, and the next wait to 2860 ms with it.
    // That fits 2000 for the damage, 250 more, and the effect's own 550, or 2800 in all.
    wait(250 + 500);
    EXPECT_TRUE(takePopUps().empty());
    wait(100);
    EXPECT_EQ(takePopUps(), std::vector<std::string>{"TURNCOUNT_PLUS_6+"});
}

TEST_F(CombatStrikes, TheSpecialAgentsEffectIsSkippedWhenTheHitKilled) {
    // Exactly the agent's 3 damage, so the hit kills. All draws are 0, so a failed effect roll
    // cannot be the reason why no pop-up appears.
    Fighter* f = fighter({{"hp", 3}});
    drawsAll(0);
    f->struck(striker(StrikersData::FBI, f));
    EXPECT_TRUE(takePopUps().empty());  // a placed combatant is not uncloaked
    // Goes past the 2860 ms by which the effect shows in the test above, so the empty list proves
    // it was skipped.
    wait(3000);
    EXPECT_TRUE(f->isKilled);
    EXPECT_TRUE(takePopUps().empty());
}

}  // namespace
}  // namespace entitytest
