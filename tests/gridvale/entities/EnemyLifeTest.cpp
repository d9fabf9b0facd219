// An enemy's life from its pool: the creation record (hit points, column,
// the wait for a free column), death, the corpse turns and the removal, the
// saved record and the rebuild from it.

#include <gtest/gtest.h>

#include "gridvale/entities/EnemyFixture.h"

namespace entitytest {
namespace {

// Holds no state of its own; each test runs on a new fixture object with the hooks of EnemyTest.
class EnemyLife : public EnemyTest {};

TEST_F(EnemyLife, HitPointsComeFromTheRecordOrTheKind) {
    struct Case {
        const char* what;
        std::initializer_list<core::Record::Field> extra;
        int hp, hpOrig;
    };
    // An empty extra list leaves the record without any hit point field, so its 10 is the kind's
    // own value. In the last row four fields compete: the saved pair gives 3 of 12, and neither
    // the 20 nor the 1 shows.
    const Case cases[] = {
        {"the kind's base", {}, 10, 10},
        {"moddedHp 0 takes the base", {{"moddedHp", 0}}, 10, 10},
        {"moddedHp, whole part", {{"moddedHp", 7.8}}, 7, 7},
        {"a saved pair wins over moddedHp and setHp", {{"hp", 3}, {"hpOrig", 12}, {"moddedHp", 20}, {"setHp", 1}}, 3, 12},
    };
    for (const Case& c : cases) {
        Enemy* e = enemy(EnemiesData::MEDUSA, 1, c.extra);
        ASSERT_NE(e, nullptr) << c.what;
        // A setHp is applied about 100 ms after creation, as the next test shows. Reading hp
        // sooner would let the last row pass even if setHp still overrode the saved pair.
        wait(200);
        EXPECT_EQ(e->get_hp(), c.hp) << c.what;
        EXPECT_EQ(e->get_hpOrig(), c.hpOrig) << c.what;
        e->Destroy();
    }
}

TEST_F(EnemyLife, SetHpDealsTheDifferenceAsDamage100msAfterCreation) {
    Enemy* e = enemy(EnemiesData::MEDUSA, 1, {{"setHp", 3}});
    // The two waits bracket the delay: at 90 ms the hit points are still 10, at 110 ms the
    // difference of 7 has been dealt and 3 remain.
    wait(90);
    EXPECT_EQ(e->get_hp(), 10);
    wait(20);
    EXPECT_EQ(e->get_hp(), 3);
}

TEST_F(EnemyLife, ATakenColumnIsReplacedAndWrittenBackAndABossStandsInColumnTwo) {
    enemy(EnemiesData::ORC, 1);
    // The test keeps hold of this record because creation writes the column and row it settled on
    // back into the same object. Column 1 is already held by the first orc, so the request cannot
    // be met.
    auto record = core::makeRecord({{"kind", EnemiesData::ORC}, {"tileX", 1}, {"immediateInit", true}});
    Enemy* second = enemy(record);
    EXPECT_NE(second->get_currTileX(), 1);
    EXPECT_EQ(record->get("tileX"), Value(second->get_currTileX()));
    EXPECT_EQ(record->get("tileY"), Value(0));

    // The record names no column, yet the boss lands in column 2 at x = 56 * 2 + 50 - 24 = 138.
    Enemy* boss = enemy(core::makeRecord({{"kind", EnemiesData::BOSS_DEMON}, {"immediateInit", true}}));
    EXPECT_EQ(boss->get_currTileX(), 2);
    EXPECT_EQ(boss->get_currPixelX(), 56 * 2 + 50 - 24);
    EXPECT_EQ(boss->get_currPixelY(), 36);
    drawsAll(0);
    boss->affect_chicken(striker(StrikersData::SCI, boss));
    boss->affect_discard(striker(StrikersData::MGI, boss));
    EXPECT_EQ(takePopUps(), (std::vector<std::string>{"NO_EFFECT", "NO_EFFECT"}));
    wait(500);
    EXPECT_TRUE(boss->live());
}

TEST_F(EnemyLife, WithEveryColumnTakenANewEnemyWaitsHiddenForAFreeColumn) {
    std::vector<Enemy*> row;
    for (int c = 0; c < 4; ++c) row.push_back(enemy(EnemiesData::ORC, c));
    // Columns 0 to 3 are full, so creation still succeeds but leaves the goblin at column -1,
    // invisible and untargetable. It looks for a column again on the global turns.
    Enemy* late = enemy(core::makeRecord({{"kind", EnemiesData::GOBLIN}, {"immediateInit", true}}));
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(late->awaitingColumn());
    EXPECT_EQ(late->get_currTileX(), -1);
    EXPECT_FALSE(late->placed);
    EXPECT_FALSE(late->isQueryTargetable);
    EXPECT_FALSE(late->display()->visible());
    globalTurn();
    EXPECT_TRUE(late->awaitingColumn()) << "still no column";
    // A kill gives the column back at once, not when the corpse is removed, so the goblin can
    // enter column 2 on the very next turn.
    row[2]->kill();
    globalTurn();
    EXPECT_FALSE(late->awaitingColumn());
    EXPECT_EQ(late->get_currTileX(), 2);
    EXPECT_TRUE(late->placed);
    EXPECT_TRUE(late->isQueryTargetable);
    EXPECT_TRUE(late->display()->visible());
    EXPECT_FALSE(LiveData::unoccupied_enemy_positions[2]);
}

TEST_F(EnemyLife, AKilledEnemyIsACorpseForOneTurnAndGoesOnTheSecond) {
    listen({EntityEvt::ENEMY_KILLED, EntityEvt::ENEMY_REMOVED});
    Enemy* e = enemy(EnemiesData::ORC, 3);
    e->kill();
    // Neither a second kill nor a kill with removal does anything to an enemy that is already
    // dead: no second event, and the corpse keeps its turns.
    e->kill();
    e->instaKillAndRemove(true);
    EXPECT_EQ(heardTypes(), (std::vector<std::string>{EntityEvt::ENEMY_KILLED})) << "killed once, announced once";
    EXPECT_TRUE(LiveData::unoccupied_enemy_positions[3]);
    EXPECT_FALSE(e->isQueryTargetable);
    EXPECT_FALSE(e->isQueryTargetableByHiddenSeers);
    EXPECT_TRUE(e->get_anim()->killed());
    wait(150);
    globalTurn();
    EXPECT_TRUE(e->live());
    EXPECT_FALSE(e->get_anim()->hpVisible());
    globalTurn();
    EXPECT_TRUE(EnemyPool::isFree(e));
    EXPECT_EQ(heardTypes(), (std::vector<std::string>{EntityEvt::ENEMY_KILLED, EntityEvt::ENEMY_REMOVED}));
    EXPECT_TRUE(std::find(sounds.begin(), sounds.end(), "common_enemykilled_male") != sounds.end());
}

TEST_F(EnemyLife, TheSavedRecordRebuildsAPlacedEnemyWithItsStatusesTurnsLeft) {
    Enemy* e = enemy(EnemiesData::ZOMBIE, 2, {{"moddedInitTurnCount", 9}});
    e->altarHp(5, true);
    drawsAll(0);
    e->effect_poison(striker(StrikersData::ASN, e));  // 10 turns
    e->setMinusDmgTakenP(0);
    globalTurn();
    globalTurn();
    // The expected values are copied out before Destroy, because the pool may hand the same object
    // out again as the rebuilt enemy.
    const int poisonLeft = e->statusEffectLength(StatusTypes::POISONED);
    ASSERT_GT(poisonLeft, 0);
    const core::RecordPtr saved = e->cloneEnemyData();
    const int hp = e->get_hp();
    const int count = e->turnCount;
    e->Destroy();
    // Marks the four columns free by hand. If column 2 still counted as taken, the rebuilt enemy
    // would be moved to another one.
    LiveData::unoccupied_enemy_positions.assign(4, true);

    Enemy* back = enemy(saved);
    EXPECT_TRUE(back->placed);
    EXPECT_EQ(back->get_currTileX(), 2);
    EXPECT_EQ(back->get_hp(), hp);
    EXPECT_EQ(back->turnCount, count);
    EXPECT_EQ(back->statusEffectLength(StatusTypes::POISONED), poisonLeft);
    EXPECT_TRUE(back->isPoisoned);
    EXPECT_EQ(back->poisonAmount, 1);
}

TEST_F(EnemyLife, ASavedWalkingEnemyResumesAtItsStep) {
    Enemy* e = enemy(EnemiesData::ORC, 1, {{"immediateInit", false}, {"walkInItr", 3}});
    EXPECT_FALSE(e->placed);
    // Three steps of 10 down from -24 give y = 6, and the saved record must bring the enemy back
    // to that same height.
    EXPECT_DOUBLE_EQ(e->display()->y(), -24 + 3 * 10);
    const core::RecordPtr saved = e->cloneEnemyData();
    e->Destroy();
    Enemy* back = enemy(saved);
    EXPECT_FALSE(back->placed);
    EXPECT_DOUBLE_EQ(back->display()->y(), 6);
    // The steps left go from 6 to 16, 26 and 36, the height of the row, where the enemy is placed.
    for (int i = 0; i < 3; ++i) globalTurn();
    EXPECT_TRUE(back->placed);
}

}  // namespace
}  // namespace entitytest
