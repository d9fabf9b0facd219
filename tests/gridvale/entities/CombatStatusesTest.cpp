// Timed statuses of a combatant: each status's members, pop-up, turns and
// end; the refresh rules; cure and panacea; the per-turn procs; clearing;
// the status records; and the timed calls that must not outlive a life.

#include <gtest/gtest.h>

#include "gridvale/entities/CombatFixture.h"

namespace entitytest {
namespace {

// Checks how a striker's range, chance and turns become a status on a combatant: members are set,
// an icon and a pop-up appear, and a registry counts the global turns until an end operation
// clears the members. Two clocks run side by side, since turns end statuses while delayed heals
// and cures wait on the virtual clock, so tests mix globalTurn() with wait(). apply() looks an
// effect up by name and aims a new striker at the target. With draws scripted as 0 each range
// gives its least value, and the expected amounts rest on that.
class CombatStatuses : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        drawsAll(0, 512);
    }
    // Applies the added effect by its name with a striker of the kind.
    void apply(ActiveEntity* e, const std::string& name, int kind) {
        const core::Callback op = e->addedEffectOperation(name);
        // Guards against calling an empty callback. A failed ASSERT leaves this helper but not the
        // test that called it, so the name is printed to find the culprit.
        ASSERT_TRUE(op) << name;
        op(striker(kind, e));
    }
};

TEST_F(CombatStatuses, EveryTimedStatusSetsItsMembersAndEndsWithItsTurns) {
    struct Case {
        // The effect is looked up and its member read by name, so one loop can cover statuses
        // whose members have different names and types.
        const char* effect;
        int kind;  // the striker: its range, chance per turn and turns
        // The fixture adds the "+" when the pop-up carries its extra effect, fx1; the helpful
        // statuses in the table have none.
        const char* popUp;
        int status;
        int turns;
        const char* member;
        Value on;
        Value off;
    };
    const Case cases[] = {
        {"effect_poison", StrikersData::ASN, "POISONED+", StatusTypes::POISONED, 10, "isPoisoned", true, false},
        {"effect_plague", StrikersData::PLG, "PLAGUED+", StatusTypes::PLAGUED, 12, "isPlagued", true, false},
        {"effect_freeze", StrikersData::E_MEDUSASPELL, "FROZEN+", StatusTypes::FROZEN, 15, "isFrozen", true, false},
        {"effect_nightmare", StrikersData::WDR, "NIGHTMARE+", StatusTypes::NIGHTMARE, 8, "isNightmared", true, false},
        {"effect_vulnerable", StrikersData::RCK, "VULNERABLE+", StatusTypes::VULNERABLE, 20, "vulnCount", 2, 0},
        {"effect_exposed", StrikersData::ALC, "EXPOSED+", StatusTypes::EXPOSED, 5, "isExposed", true, false},
        {"effect_blind", StrikersData::GROUNDSTRIKE_PT2, "BLINDED+", StatusTypes::BLINDED, 10, "blindedAmount", 50, 0},
        {"effect_transfix", StrikersData::ALC, "TRANSFIXED+", StatusTypes::TRANSFIXED, 5, "transfixedPPTP", 1, 0},
        {"effect_tar", StrikersData::E_EYESPELL, "TAR+", StatusTypes::TAR, 20, "tarAmount", 25, 0},
        {"effect_deflect", StrikersData::ALC, "DEFLECT+", StatusTypes::DEFLECT, 5, "deflectHeals", true, false},
        {"effect_celerity", StrikersData::E_CURE_III, "CELERITY", StatusTypes::CELERITY, 20, "celerityAmount", 50, 0},
        {"effect_invisible", StrikersData::E_CURE_III, "INVISIBLE", StatusTypes::INVISIBLE, 20, "evasion", 50, 0},
        {"effect_protect", StrikersData::E_CURE_III, "PROTECT", StatusTypes::PROTECT, 20, "minusDmgTakenP", 50, 0},
        {"effect_healOverTime", StrikersData::E_CURE_II, "HOT", StatusTypes::HOT, 25, "hotPPTP", 20, 0},
    };
    for (const Case& c : cases) {
        Fighter* f = fighter({{"hp", 10}});
        takePopUps();
        apply(f, c.effect, c.kind);
        EXPECT_EQ(takePopUps(), std::vector<std::string>{c.popUp}) << c.effect;
        EXPECT_EQ(f->getProperty(c.member), c.on) << c.effect;
        EXPECT_EQ(f->statusEffectLength(c.status), c.turns) << c.effect;
        EXPECT_TRUE(f->anim()->showsStatus(c.status)) << c.effect;
        // Runs one turn fewer than the status lasts: poison of 10 turns must still hold after nine
        // and be gone after the tenth.
        for (int t = 1; t < c.turns; ++t) globalTurn();
        EXPECT_EQ(f->getProperty(c.member), c.on) << c.effect << " one turn before its end";
        globalTurn();
        EXPECT_EQ(f->getProperty(c.member), c.off) << c.effect;
        EXPECT_FALSE(f->anim()->showsStatus(c.status)) << c.effect;
        // Each case gets a new life, so no status or icon is carried over into the next one.
        f->Destroy();
    }
}

TEST_F(CombatStatuses, TheCureSparkleGoesWithHealingStatuses) {
    Fighter* f = fighter({{"hp", 10}});
    f->set_hp(2);
    effects.clear();
    apply(f, "effect_celerity", StrikersData::E_CURE_III);  // heals its 4 at once
    // The chance of the striker also serves as a heal here, from 2 to 6, and celerity gives it
    // without delay.
    EXPECT_EQ(f->get_hp(), 6);
    apply(f, "effect_poison", StrikersData::ASN);
    // A single entry: celerity brought the sparkle and the poison added none.
    EXPECT_EQ(effects, std::vector<std::string>{"effects/CURE/"});
}

TEST_F(CombatStatuses, InvisibilityAndProtectionHealTheirChanceThreeQuartersOfASecondLater) {
    for (const char* effect : {"effect_invisible", "effect_protect"}) {
        Fighter* f = fighter({{"hp", 10}});
        f->set_hp(2);
        apply(f, effect, StrikersData::E_CURE_III);
        // Stops 10 ms before the heal is due at 750 ms; the 20 ms below then carry the clock past
        // it.
        wait(740);
        EXPECT_EQ(f->get_hp(), 2) << effect;
        wait(20);
        EXPECT_EQ(f->get_hp(), 6) << effect;
        f->Destroy();
    }
}

TEST_F(CombatStatuses, RefreshRules) {
    Fighter* f = fighter({{"hp", 10}});
    // Poison applies again over the old values and turns.
    apply(f, "effect_poison", StrikersData::ASN);
    globalTurn();
    // Changed by hand so that the second poison's own amount of 1 can be told from the old value.
    f->poisonAmount = 7;
    apply(f, "effect_poison", StrikersData::ASN);
    EXPECT_EQ(f->poisonAmount, 1);
    // One turn had gone by, so a count of 9 would mean that the turns were not renewed.
    EXPECT_EQ(f->statusEffectLength(StatusTypes::POISONED), 10);
    // A second vulnerability starts anew: two critical hits and the new turns.
    apply(f, "effect_vulnerable", StrikersData::RCK);
    // Plays one of the two critical hits being used up; the new status must bring the count back
    // to 2, not add to it.
    f->vulnCount = 1;
    globalTurn();
    apply(f, "effect_vulnerable", StrikersData::RCK);
    EXPECT_EQ(f->vulnCount, 2);
    EXPECT_EQ(f->statusEffectLength(StatusTypes::VULNERABLE), 20);
    // A second transfix changes nothing: no pop-up, no new turns.
    apply(f, "effect_transfix", StrikersData::ALC);
    // A turn passes first so that a refresh would show: the count must stay at 4 and not go back
    // to 5.
    globalTurn();
    takePopUps();
    apply(f, "effect_transfix", StrikersData::ALC);
    EXPECT_TRUE(takePopUps().empty());
    EXPECT_EQ(f->statusEffectLength(StatusTypes::TRANSFIXED), 4);
    // A protected combatant shows only the no-effect pop-up and is not healed.
    f->set_hp(3);
    apply(f, "effect_protect", StrikersData::E_CURE_III);
    // Lets the first protection's delayed heal land, 3 to 7, so that any later rise could come
    // from the refused second one alone.
    wait(800);
    EXPECT_EQ(f->get_hp(), 7);
    takePopUps();
    apply(f, "effect_protect", StrikersData::E_CURE_III);
    EXPECT_EQ(takePopUps(), std::vector<std::string>{"NO_EFFECT"});
    // Waits past the 750 ms again, since a wrongly started heal would not show at once.
    wait(800);
    EXPECT_EQ(f->get_hp(), 7);
}

TEST_F(CombatStatuses, AStatusOfNoTurnsLastsUntilItIsEndedOrCleared) {
    Fighter* f = fighter({{"hp", 10}});
    apply(f, "effect_exposed", StrikersData::MSK);  // a striker without turns
    // These turns would end the same status from a striker with 5 turns, so they show that 0 means
    // no end rather than an immediate one.
    for (int t = 0; t < 5; ++t) globalTurn();
    EXPECT_TRUE(f->isExposed);
    f->clearStatusEffects();
    EXPECT_FALSE(f->isExposed);
    EXPECT_FALSE(f->anim()->showsStatus(StatusTypes::EXPOSED));
}

TEST_F(CombatStatuses, StatusesDoNothingOnADeadCombatant) {
    Fighter* f = fighter({{"hp", 1}});
    f->altarHp(1, true);
    takePopUps();
    // Goes through the list of names itself, so an effect added to that list is tested on the dead
    // as well.
    for (const std::string& name : ActiveEntity::addedEffectNames()) apply(f, name, StrikersData::ASN);
    f->effect_fury(3);
    f->effect_cure(nullptr, 5);
    f->spawnNoEffect();
    // Two seconds cover the 750, 1000 and 1250 ms delays that these effects use on the living.
    wait(2000);
    EXPECT_TRUE(takePopUps().empty());
    EXPECT_EQ(f->get_hp(), 0);
    EXPECT_FALSE(f->isPoisoned || f->isFurious || f->isExposed);
}

TEST_F(CombatStatuses, CureHealsByItsAmountOrItsStrikersRangeAndWithNeitherDoesNothing) {
    Fighter* f = fighter({{"hp", 10}});
    f->set_hp(1);
    // A given amount needs no striker; below, a striker without an amount supplies the 2 from its
    // own range.
    f->effect_cure(nullptr, 3);
    EXPECT_EQ(f->get_hp(), 4);
    f->effect_cure(striker(StrikersData::E_GOBMAGESPELL, f));  // 2
    EXPECT_EQ(f->get_hp(), 6);
    takePopUps();
    effects.clear();
    f->effect_cure(nullptr);
    // The same call as a timer makes it, with a single null in the argument list: the missing
    // amount must be taken as absent there too.
    Oper::evtOnceTimed(f, core::Callback::method(f, &ActiveEntity::effect_cure), 10, core::makeList({Value()}));
    wait(30);
    EXPECT_EQ(f->get_hp(), 6);
    EXPECT_TRUE(takePopUps().empty());
    EXPECT_TRUE(effects.empty());
}

TEST_F(CombatStatuses, APanaceaRemovesTheFirstHarmfulStatusLater) {
    Fighter* f = fighter({{"hp", 10}});
    apply(f, "effect_freeze", StrikersData::E_MEDUSASPELL);
    apply(f, "effect_poison", StrikersData::ASN);
    takePopUps();
    apply(f, "effect_panacea", StrikersData::ASN);
    EXPECT_EQ(takePopUps(), std::vector<std::string>{"PANACEA"});
    // The panacea shows its pop-up at once but acts after 1250 ms, so the poison still holds at
    // 1240.
    wait(1240);
    EXPECT_TRUE(f->isPoisoned);
    wait(20);
    EXPECT_FALSE(f->isPoisoned);
    EXPECT_EQ(f->statusEffectLength(StatusTypes::POISONED), 0);
    // The freeze came first and yet stays: the choice follows a fixed order of statuses, not the
    // order in which they were applied.
    EXPECT_TRUE(f->isFrozen);
}

TEST_F(CombatStatuses, APanaceaFindsNothingToRemoveAmongTheHarmlessStatuses) {
    Fighter* f = fighter({{"hp", 10}});
    apply(f, "effect_blind", StrikersData::GROUNDSTRIKE_PT2);
    apply(f, "effect_deflect", StrikersData::ALC);
    apply(f, "effect_celerity", StrikersData::E_CURE_III);
    takePopUps();
    effects.clear();
    apply(f, "effect_panacea", StrikersData::ASN);
    wait(1300);
    // Blindness, deflection and celerity are not on the list a panacea searches. With nothing to
    // remove it gives neither pop-up nor sparkle.
    EXPECT_TRUE(takePopUps().empty());
    EXPECT_TRUE(effects.empty());
    EXPECT_EQ(f->blindedAmount, 50);
    EXPECT_EQ(f->deflectAmount, 1);
}

TEST_F(CombatStatuses, ADelayedPanaceaRemovesOnlyTheStatusItChoseWhileItHolds) {
    Fighter* f = fighter({{"hp", 10}});
    apply(f, "effect_poison", StrikersData::ASN);
    apply(f, "effect_panacea", StrikersData::ASN);  // chooses the poison
    f->negateStatusEffect(StatusTypes::POISONED);   // which ends before the panacea acts
    apply(f, "effect_freeze", StrikersData::E_MEDUSASPELL);
    wait(1300);
    // The panacea settled on the poison when it was applied; finding that gone, it must not turn
    // to the freeze that arrived in the meantime.
    EXPECT_TRUE(f->isFrozen);
    EXPECT_EQ(f->statusEffectLength(StatusTypes::FROZEN), 15);
}

TEST_F(CombatStatuses, HealOverTimeCuresAHarmfulStatusAfterASecond) {
    Fighter* f = fighter({{"hp", 10}});
    apply(f, "effect_plague", StrikersData::PLG);
    apply(f, "effect_healOverTime", StrikersData::E_CURE_II);
    // The heal over time starts its panacea after 1000 ms, and this wait ends just short of that.
    wait(990);
    EXPECT_EQ(popUps.back(), "HOT");
    wait(20);
    EXPECT_EQ(popUps.back(), "PANACEA");
    // The panacea has its own delay of 1250 ms, so the plague goes about 2250 ms after the heal
    // over time was applied.
    wait(1300);
    EXPECT_FALSE(f->get_isPlagued());
}

TEST_F(CombatStatuses, PoisonAndPlagueProcByTheirChanceEachTurnPoisonFirst) {
    Fighter* f = fighter({{"hp", 20}});
    apply(f, "effect_poison", StrikersData::ASN);  // 1 a turn, 44 %
    apply(f, "effect_plague", StrikersData::PLG);  // 1 a turn, 36 %
    struct Turn {
        double poisonRoll, plagueRoll;
        int lost;
    };
    // Rolls 1 to 100: 44 and 36 proc, 45 and 37 do not.
    const Turn turns[] = {{0.43, 0.35, 2}, {0.44, 0.35, 1}, {0.43, 0.36, 1}, {0.99, 0.99, 0}};
    for (const Turn& t : turns) {
        const int before = f->get_hp();
        // Each pass takes two draws, poison's first. A draw of 0.43 is a roll of 44 and meets the
        // 44 percent, while 0.44 is a roll of 45 and misses; the pair 0.35 and 0.36 does the same
        // around 36.
        core::Random::game().script({t.poisonRoll, t.plagueRoll});
        f->perTurnAffectors();
        EXPECT_EQ(before - f->get_hp(), t.lost) << t.poisonRoll << " " << t.plagueRoll;
    }
    // The four turns lost 2, 1, 1 and 0 points, which makes four hits, and plague's are marked as
    // poison damage too.
    EXPECT_EQ(f->anim()->hitsTaken(), std::vector<int>(4, StrikerTypes::POISON_DAMAGE));
}

TEST_F(CombatStatuses, AnUnplacedCombatantAtOneHitPointIsSparedUnlessTheChanceIsCertain) {
    Fighter* f = fighter({{"hp", 5}, {"placed", false}});
    apply(f, "effect_poison", StrikersData::ASN);
    f->set_hp(1);
    // With draws of 0 the poison would strike each time, so surviving five passes comes from the
    // rule that spares an unplaced combatant, not from luck.
    f->poisonPPTP = 99;
    for (int t = 0; t < 5; ++t) f->perTurnAffectors();
    EXPECT_EQ(f->get_hp(), 1);
    // A chance of 100 lifts that protection, and the last point is lost.
    f->poisonPPTP = 100;
    f->perTurnAffectors();
    EXPECT_TRUE(f->isKilled);
}

TEST_F(CombatStatuses, HealOverTimeNeverHealsAboveTheMaximumNorADeadCombatant) {
    Fighter* f = fighter({{"hp", 3}});
    apply(f, "effect_healOverTime", StrikersData::E_CURE_II);
    // A certain chance, so that the limit at the maximum, and not a missed roll, is what stops the
    // second heal.
    f->hotPPTP = 100;
    f->set_hp(2);
    f->latePerTurnAffectors();
    EXPECT_EQ(f->get_hp(), 3);
    f->latePerTurnAffectors();
    EXPECT_EQ(f->get_hp(), 3);
    f->altarHp(3, true);
    // Set again after the death, so that a lack of chance cannot be the reason why nothing is
    // healed.
    f->hotPPTP = 100;
    f->firePerTurnHOT();
    EXPECT_EQ(f->get_hp(), 0);
}

TEST_F(CombatStatuses, AStatusRecordRestoresItsMembersOnAFreshCombatant) {
    Fighter* f = fighter({{"hp", 10}});
    apply(f, "effect_poison", StrikersData::ASN);
    // Moved away from the striker's 44, so that finding 61 later proves the value came out of the
    // record.
    f->poisonPPTP = 61;
    apply(f, "effect_plague", StrikersData::PLG);
    // Taken while the statuses are still active; after Destroy the members would no longer hold
    // them.
    core::RecordPtr poison = f->getEffect_POISONED();
    core::RecordPtr plague = f->getEffect_PLAGUED();
    poison->set("length", 5);  // a built-in name is never a member
    f->Destroy();
    Fighter* g = fighter({{"hp", 10}});
    g->setClonedEffect(poison);
    g->setClonedEffect(plague);
    g->setClonedEffect(core::makeRecord({{"tarAmount", Value()}}));  // null values are skipped
    EXPECT_TRUE(g->isPoisoned);
    EXPECT_EQ(g->poisonAmount, 1);
    EXPECT_EQ(g->poisonPPTP, 61);
    EXPECT_TRUE(g->get_isPlagued());
    EXPECT_EQ(g->plaguePPTP, 36);
    for (int status : {StatusTypes::POISONED, StatusTypes::PLAGUED, StatusTypes::FROZEN, StatusTypes::NIGHTMARE,
                       StatusTypes::VULNERABLE, StatusTypes::EXPOSED, StatusTypes::BLINDED, StatusTypes::TRANSFIXED,
                       StatusTypes::TAR, StatusTypes::DEFLECT, StatusTypes::CELERITY, StatusTypes::INVISIBLE,
                       StatusTypes::PROTECT, StatusTypes::HOT, StatusTypes::FURY}) {
        core::RecordPtr record = g->getEffectRecord(status);
        ASSERT_TRUE(record) << status;
        // Each key a record holds must be a property that can be set, or restoring a saved
        // combatant would lose that value.
        for (const auto& [key, value] : record->fields())
            EXPECT_TRUE(g->setProperty(key, value)) << StatusTypes::abbr(status) << " " << key;
    }
    // A miss is a notice and not a lasting status, so there is no record for it.
    EXPECT_FALSE(g->getEffectRecord(StatusTypes::MISS));
}

TEST_F(CombatStatuses, ClearingDropsTheMembersButKeepsTheDamageModifiers) {
    Fighter* f = fighter({{"hp", 10}});
    for (const auto& [name, kind] : {std::pair{"effect_poison", StrikersData::ASN},
                                     std::pair{"effect_tar", StrikersData::E_EYESPELL},
                                     std::pair{"effect_protect", StrikersData::E_CURE_III},
                                     std::pair{"effect_vulnerable", StrikersData::RCK}})
        apply(f, name, kind);
    // Raised so that the return to the neutral 1 can be seen.
    f->amntEffectedMulti = 3;
    f->clearStatusEffects();
    EXPECT_FALSE(f->isPoisoned || f->isVulnerable);
    EXPECT_EQ(f->tarAmount + f->vulnCount + f->poisonAmount, 0);
    EXPECT_EQ(f->amntEffectedMulti, 1);
    // Clearing drops flags, amounts and counts, but the poison's chance and the protection's 50
    // percent stay as they were.
    EXPECT_EQ(f->poisonPPTP, 44);
    EXPECT_EQ(f->minusDmgTakenP, 50);
    EXPECT_TRUE(f->anim()->statusIcons().empty());
    // The registry still counts: the end operations find their members cleared.
    EXPECT_EQ(f->statusEffectLength(StatusTypes::PROTECT), 20);
}

// A combatant destroyed and taken again while a status negation and a
// delayed heal are pending: neither reaches the new life.
TEST_F(CombatStatuses, PendingNegationsAndHealsNeverReachTheNextLife) {
    Fighter* f = fighter({{"hp", 10}});
    apply(f, "effect_poison", StrikersData::ASN);
    apply(f, "effect_panacea", StrikersData::ASN);                // negation at 1250 ms
    apply(f, "effect_invisible", StrikersData::E_CURE_III);       // heal at 750 ms
    apply(f, "effect_healOverTime", StrikersData::E_CURE_II);     // panacea at 1000 ms
    f->Destroy();
    Fighter* again = fighter({{"hp", 10}});
    ASSERT_EQ(again, f);
    // The new life is poisoned and wounded on purpose: a leftover negation would end this poison
    // and a leftover heal would raise the 3 points.
    apply(again, "effect_poison", StrikersData::ASN);
    again->set_hp(3);
    takePopUps();
    // Outlasts the three pending delays, the longest of which is 1250 ms.
    wait(1500);
    EXPECT_TRUE(again->isPoisoned);
    EXPECT_EQ(again->get_hp(), 3);
    EXPECT_TRUE(takePopUps().empty());
}

TEST_F(CombatStatuses, ADelayedHealDoesNotReachAKilledCombatant) {
    Fighter* f = fighter({{"hp", 10}});
    apply(f, "effect_invisible", StrikersData::E_CURE_III);
    // Killed while the invisibility's heal is still pending; when its 750 ms are over it must find
    // the combatant dead and leave it at 0.
    f->altarHp(10, true);
    wait(800);
    EXPECT_EQ(f->get_hp(), 0);
}

TEST_F(CombatStatuses, FuryLastsItsTurns) {
    Fighter* f = fighter({{"hp", 10}});
    // Without an argument fury lasts one turn. It takes its turns directly and needs no striker.
    f->effect_fury();
    EXPECT_EQ(takePopUps().back(), "FURY+");
    EXPECT_TRUE(f->isFurious);
    globalTurn();
    EXPECT_FALSE(f->isFurious);
    // With 3 turns it still holds after the second global turn and ends on the third.
    f->effect_fury(3);
    globalTurn();
    globalTurn();
    EXPECT_TRUE(f->isFurious);
    globalTurn();
    EXPECT_FALSE(f->isFurious);
}

}  // namespace
}  // namespace entitytest
