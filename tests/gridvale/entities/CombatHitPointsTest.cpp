// Hit points of a combatant: damage through the taken-damage percentages
// with its minimum, heals up to the maximum, the announced change, death at
// 0 and the formulas' limits.

#include <gtest/gtest.h>

#include <cmath>

#include "gridvale/entities/CombatFixture.h"

namespace entitytest {
namespace {

// Follows a hit-point change through altarHp: damage is scaled by the added and the reduced
// percentage, rounded and raised to at least 1, the result is kept between 0 and the maximum, the
// real change is announced if broadcasting is on, and reaching 0 kills. The plain setters skip all
// of this and just refresh hpFraction. The remaining tests cover instant removal and the reset
// when the pool hands a combatant out again.
class CombatHitPoints : public CombatTest {};

// One row of the table: the state before, the change asked for and the outcome. The announced text
// holds the points really lost or gained, which may be fewer than the amount.
struct HpCase {
    int hp, hpOrig, plus, minus, amount;
    bool damage;
    int hpAfter;
    const char* announced;  // nullptr: nothing
    bool killed;
};

TEST_F(CombatHitPoints, DamageAndHealsFollowThePercentagesAndStayInRange) {
    const HpCase cases[] = {
        {10, 10, 0, 50, 3, true, 8, "2 dmg", false},    // 1.5 rounds up to 2
        {10, 10, 0, 90, 1, true, 9, "1 dmg", false},    // 0.1 rounds to 0: at least 1
        {10, 10, 0, 99, 1, true, 9, "1 dmg", false},
        {10, 10, 0, 75, 2, true, 9, "1 dmg", false},    // 0.5 goes up to 1
        {10, 10, 20, 0, 5, true, 4, "6 dmg", false},    // 5 / 0.8 = 6.25
        {4, 10, 0, 0, 7, true, 0, "4 dmg", true},       // only what was left is lost
        {8, 10, 0, 0, 5, false, 10, "2 heal", false},   // only what was missing comes back
        {10, 10, 0, 0, 0, true, 10, nullptr, false},    // nothing at all
        {10, 10, 0, 0, 0, false, 10, nullptr, false},
        {10, 10, 0, 150, 4, true, 9, "1 dmg", false},   // more than full protection still takes 1
    };
    for (const HpCase& c : cases) {
        // Creation sets current and maximum hit points alike, so the case's own current value has
        // to be written afterwards.
        Fighter* f = fighter({{"hp", c.hpOrig}});
        f->set_hp(c.hp);
        f->plusDmgTakenP = c.plus;
        f->minusDmgTakenP = c.minus;
        // A new combatant does not broadcast; this must be on before the change for it to be
        // announced.
        f->broadcastHpChanges = true;
        hpChanges.clear();
        f->altarHp(c.amount, c.damage);
        const std::string what = std::to_string(c.amount) + (c.damage ? " damage at " : " heal at ") +
                                 std::to_string(c.hp) + "/" + std::to_string(c.hpOrig);
        EXPECT_EQ(f->get_hp(), c.hpAfter) << what;
        EXPECT_EQ(hpChanges, c.announced ? std::vector<std::string>{c.announced} : std::vector<std::string>{})
            << what;
        EXPECT_EQ(f->isKilled, c.killed) << what;
        EXPECT_DOUBLE_EQ(f->hpFraction, c.hpOrig > 0 ? static_cast<double>(c.hpAfter) / c.hpOrig : 0) << what;
        f->Destroy();
    }
}

TEST_F(CombatHitPoints, WithoutBroadcastNothingIsAnnouncedButDeathStillComes) {
    Fighter* f = fighter({{"hp", 3}});
    f->altarHp(5, true);
    EXPECT_TRUE(hpChanges.empty());
    EXPECT_EQ(f->get_hp(), 0);
    EXPECT_DOUBLE_EQ(f->hpFraction, 0);
    EXPECT_TRUE(f->isKilled);
}

TEST_F(CombatHitPoints, ADeadCombatantIsNeverHealedAndDamageKeepsItAtZero) {
    Fighter* f = fighter({{"hp", 3}});
    f->altarHp(3, true);
    ASSERT_TRUE(f->isKilled);
    // Without the check for death a heal would bring the points back to 3 while isKilled stayed
    // true.
    f->altarHp(5, false);
    EXPECT_EQ(f->get_hp(), 0);
    f->altarHp(2, true);
    EXPECT_EQ(f->get_hp(), 0);
}

TEST_F(CombatHitPoints, FullAddedDamageNeverDividesByZero) {
    Fighter* f = fighter({{"hp", 10}});
    f->setPlusDmgTakenP(100);
    // The setter stops at 99, which leaves a divisor of 0.01; a full 100 would make it 0.
    EXPECT_EQ(f->plusDmgTakenP, 99);
    // A raw 250 would turn the divisor negative, so altarHp has to limit the value itself: 1 /
    // 0.01 gives 100 damage against 10 points.
    f->plusDmgTakenP = 250;  // written around the setter
    f->altarHp(1, true);
    EXPECT_EQ(f->get_hp(), 0);  // 100 times the damage
    EXPECT_FALSE(std::isnan(f->hpFraction));
    EXPECT_TRUE(f->isKilled);
}

TEST_F(CombatHitPoints, SettersRecomputeTheFractionWithoutClampingOrDeath) {
    Fighter* f = fighter({{"hp", 10}});
    // Above the maximum on purpose: the setter stores 15 as it is and the fraction becomes 15 /
    // 10.
    f->set_hp(15);
    EXPECT_DOUBLE_EQ(f->hpFraction, 1.5);
    f->set_hp(0);
    // Writing 0 does not kill; death belongs to altarHp and the instant kill.
    EXPECT_FALSE(f->isKilled);
    f->set_hpOrig(0);
    // A maximum of 0 gives a fraction of 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(f->hpFraction, 0);
    EXPECT_EQ(f->getProperty("hp"), Value(0));
    EXPECT_EQ(f->getProperty("hpOrig"), Value(0));
}

TEST_F(CombatHitPoints, InstantKillRemovesOnceAndBossLightningDealsEight) {
    Fighter* f = fighter({{"hp", 10}});
    f->bossLightningDamage();
    EXPECT_EQ(f->get_hp(), 2);
    f->instaKillAndRemove(true);
    EXPECT_TRUE(PLFighter::isFree(f));
    EXPECT_EQ(f->get_hp(), 0);
    EXPECT_TRUE(f->isKilled);
    // The combatant is already back in its pool, and a second removal must not return it twice.
    f->instaKillAndRemove(true);  // already killed: nothing
    EXPECT_TRUE(PLFighter::isFree(f));
}

TEST_F(CombatHitPoints, ANewLifeStartsWithoutTheLastLifesModifiersAndDeath) {
    Fighter* f = fighter({{"hp", 10}});
    f->plusDmgTakenP = 20;
    f->minusDmgTakenP = 40;
    f->invisEvasion = 30;
    f->mAddedCritChanceP = 5;
    f->broadcastHpChanges = true;
    // Even reduced by 40 percent, 20 damage exceeds the 10 points, so the next life starts from a
    // dead combatant.
    f->altarHp(20, true);
    f->Destroy();
    Fighter* again = fighter({{"hp", 10}});
    // The checks below mean something only if the pool returned the very same object.
    ASSERT_EQ(again, f);
    EXPECT_FALSE(again->isKilled);
    EXPECT_FALSE(again->broadcastHpChanges);
    EXPECT_EQ(again->plusDmgTakenP + again->minusDmgTakenP + again->invisEvasion + again->mAddedCritChanceP, 0);
    // The multiplier's neutral value is 1, so it cannot be part of the sum of zeros above.
    EXPECT_EQ(again->amntEffectedMulti, 1);
}

}  // namespace
}  // namespace entitytest
