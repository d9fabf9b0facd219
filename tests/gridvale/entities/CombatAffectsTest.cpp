// Instant affects: the chicken and the discard with their assault-wave
// corrections, turn-count notices, uncloak, haste, stun, throat stab and
// the no-effect notice.

#include <gtest/gtest.h>

#include "gridvale/entities/CombatFixture.h"

namespace entitytest {
namespace {

// Checks the affects that act at once or after a short timer instead of lasting for turns. Each
// test aims a striker at a Fighter and reads what the fixture recorded: pop-ups, visual effects
// and, through the replaced enemy pool, the records of enemies about to be made. All draws are
// scripted as 0, so rolls hit and ranges give their least. The assault tests also follow the
// wave's hit points, which are shared static values and are put back to 0 afterwards.
class CombatAffects : public CombatTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since the recorders below register on the hub it prepares.
        CombatTest::SetUp();
        recordEnemies();
        record(GameFlowEvt::AM_MIDFIGHT_UPDATE, [this](const core::List&) { ++assaultUpdates; });
        drawsAll(0, 256);
    }
    void TearDown() override {
        // The base tear-down resets the assault mode but not these totals, which would otherwise
        // reach later tests.
        LiveData::waveEnemies_totalHp = LiveData::waveEnemies_currHp = 0;
        CombatTest::TearDown();
    }
    // An assault wave of 100 hit points, 60 left, and an enemy of 10 with 6 left.
    Fighter* assaultEnemy() {
        // The enemy's current 6 differs from its maximum of 10, so a correction that takes the
        // wrong one of the two shows in the sums.
        LiveData::assault_mode = true;
        LiveData::waveEnemies_totalHp = 100;
        LiveData::waveEnemies_currHp = 60;
        Fighter* f = fighter({{"hp", 10}});
        f->set_hp(6);
        return f;
    }
    int assaultUpdates = 0;
};

TEST_F(CombatAffects, AChickenTakesTheEnemysColumnAQuarterSecondLaterWithoutAKill) {
    Fighter* f = fighter({{"hp", 10}, {"tileX", 3}, {"caster", true}});
    EXPECT_TRUE(f->struck(striker(StrikersData::SCI, f)));  // the chicken, at once
    EXPECT_EQ(effects, std::vector<std::string>{"effects/DUST/"});
    // The two waits, 240 and then 20 ms, lie on either side of the 250 ms mark. Until then the
    // enemy keeps its place, so its column is not left empty.
    wait(240);
    EXPECT_TRUE(enemiesMade.empty());
    EXPECT_FALSE(PLFighter::isFree(f));
    wait(20);
    EXPECT_TRUE(PLFighter::isFree(f));
    ASSERT_EQ(enemiesMade.size(), 1u);
    const core::Record& r = *enemiesMade[0];
    EXPECT_EQ(r.get("immediateInit"), Value(true));
    EXPECT_EQ(r.get("tileX"), Value(3));
    EXPECT_EQ(r.get("kind"), Value(16));
    EXPECT_EQ(r.get("transformedFromCaster"), Value(true));
    // Outside assault mode there are no wave totals to correct, so no update is sent.
    EXPECT_EQ(assaultUpdates, 0);
}

TEST_F(CombatAffects, InAssaultModeTheChickenCorrectsTheWavesHitPoints) {
    Fighter* f = assaultEnemy();
    f->affect_chicken(striker(StrikersData::SCI, f));
    wait(260);
    // The total loses the enemy's maximum of 10 and the current value just the 6 it still had;
    // both gain the chicken's 2, which gives 92 and 56.
    EXPECT_EQ(LiveData::waveEnemies_totalHp, 100 - 10 + 2);  // the chicken has 2
    EXPECT_EQ(LiveData::waveEnemies_currHp, 60 - 6 + 2);
    EXPECT_EQ(LiveData::waveEnemies_completedFract, "39");  // 1 - 56 / 92
    EXPECT_EQ(assaultUpdates, 1);
}

TEST_F(CombatAffects, ADiscardedEnemyLowersOnlyTheWavesCurrentHitPoints) {
    Fighter* f = assaultEnemy();
    f->struck(striker(StrikersData::MGI, f));
    // A discard counts as hit points beaten: the total stays, so the completed part is 1 - 54 /
    // 100, or 46. The chicken lowers the total as well, because its enemy is replaced.
    EXPECT_EQ(LiveData::waveEnemies_totalHp, 100);
    EXPECT_EQ(LiveData::waveEnemies_currHp, 54);
    EXPECT_EQ(LiveData::waveEnemies_completedFract, "46");
    EXPECT_EQ(assaultUpdates, 1);
    EXPECT_EQ(effects, std::vector<std::string>{"effects/DUST/"});
    wait(260);
    EXPECT_TRUE(PLFighter::isFree(f));
    EXPECT_TRUE(enemiesMade.empty());
}

TEST_F(CombatAffects, DestroyingTheCombatantCancelsThePendingTransformation) {
    Fighter* f = fighter({{"hp", 10}});
    f->affect_chicken(striker(StrikersData::SCI, f));
    // Destroyed before the 250 ms are over; a timer that survived would replace a combatant
    // already back in its pool.
    f->Destroy();
    wait(300);
    EXPECT_TRUE(enemiesMade.empty());
}

TEST_F(CombatAffects, AThroatStabLeavesOneHitPointOrKillsTheLast) {
    struct Case {
        int hp, minus, left;
        bool killed;
    };
    // Half of 9 is 4.5, which goes up to 5.
    const Case cases[] = {{10, 0, 1, false}, {1, 0, 0, true}, {10, 50, 5, false}, {2, 0, 1, false}};
    // The stab deals all but one hit point, at least 1, and goes through the protection: 10 loses
    // 9, or 5 at 50 percent, and a last single point is lost.
    for (const Case& c : cases) {
        Fighter* f = fighter({{"hp", c.hp}});
        f->minusDmgTakenP = c.minus;
        takePopUps();
        f->effect_throatstab(striker(StrikersData::E_REAPERSPELL, f));
        EXPECT_EQ(f->get_hp(), c.left) << c.hp << " " << c.minus;
        EXPECT_EQ(f->isKilled, c.killed);
        EXPECT_EQ(takePopUps(), std::vector<std::string>{"THROAT_STAB+"});
        f->Destroy();
    }
}

TEST_F(CombatAffects, TurnCountNoticesShowTheChangeUpToSix) {
    Fighter* f = fighter({{"hp", 10}});
    struct Case {
        int value;
        std::vector<std::string> shown;
    };
    // The notice has no step above 6, so a change of 9 shows as 6, and a change of 0 shows
    // nothing.
    const Case cases[] = {{1, {"TURNCOUNT_PLUS_1+"}}, {3, {"TURNCOUNT_PLUS_3+"}}, {5, {"TURNCOUNT_PLUS_5+"}},
                          {6, {"TURNCOUNT_PLUS_6+"}}, {9, {"TURNCOUNT_PLUS_6+"}}, {0, {}}};
    for (const Case& c : cases) {
        AStriker* s = striker(StrikersData::VMP, f);
        s->addedEffectSetValue = c.value;
        takePopUps();
        // The qualified call goes round Fighter's override, which would replace the value set here
        // with one drawn from the striker's range.
        f->ActiveEntity::affect_turnCount(s);
        EXPECT_EQ(takePopUps(), c.shown) << c.value;
    }
    AStriker* s = striker(StrikersData::VMP, f);
    s->addedEffectSetValue = -1;
    // A negative change is a caller's mistake and throws, rather than showing a wrong notice.
    EXPECT_THROW(f->ActiveEntity::affect_turnCount(s), std::logic_error);
    // Without a striker: only a flash, and nothing when it is not to be shown.
    f->ActiveEntity::affect_turnCount(nullptr, 2, false);
    EXPECT_TRUE(f->anim()->hitsTaken().empty());
    f->ActiveEntity::affect_turnCount(nullptr, 2, true);
    EXPECT_EQ(f->anim()->hitsTaken(), std::vector<int>{StrikerTypes::DEBUFF_TURNCOUNTPLUS});
    EXPECT_TRUE(takePopUps().empty());
}

TEST_F(CombatAffects, UncloakSetsTheValueFromItsRangeAndShowsIt) {
    Fighter* f = fighter({{"hp", 10}});
    AStriker* s = striker(StrikersData::FBI, f);
    // Here the value is drawn inside the affect: with draws of 0 it is the least of the striker's
    // range, 6, and is written back to the striker.
    f->affect_uncloak(s);
    EXPECT_EQ(s->addedEffectSetValue, 6);
    EXPECT_EQ(takePopUps(), std::vector<std::string>{"TURNCOUNT_PLUS_6+"});
}

TEST_F(CombatAffects, HasteStunAndNoEffectAreNotices) {
    Fighter* f = fighter({{"hp", 10}});
    f->struck(striker(StrikersData::E_EVILWZDSPELL, f));  // haste, instant
    f->struck(striker(StrikersData::MSK, f));             // damage, then stun 550 ms later
    // Just past the 550 ms of the stun, so that its notice comes before the no-effect one asked
    // for next.
    wait(560);
    f->spawnNoEffect();
    EXPECT_EQ(takePopUps(), (std::vector<std::string>{"TURNCOUNT_MINUS", "STUNNED+", "NO_EFFECT"}));
}

}  // namespace
}  // namespace entitytest
