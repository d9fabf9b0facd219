#include <gtest/gtest.h>

#include <set>

#include "ContentFixture.h"
#include "gridvale/data/EnemiesData.h"
#include "gridvale/data/EnemyActionsData.h"

namespace gridvale::data::test {
namespace {

using E = EnemiesData;

struct EnemyRow {
    int id;
    const char* abbr;
    const char* displayName;
    int baseHp, initTurnCount;
    int kindCol;
};

const EnemyRow kEnemies[] = {
    {1, "BANDIT", "BANDIT", 2, 25, 0x1F70DB},
    {2, "GOBLIN", "GOBLIN", 4, 30, 0x4DDB52},
    {3, "ORC", "ORC", 8, 45, 0x55A071},
    {4, "BANDITHEALER", "BANDIT HEALER", 4, 35, 0xC74231},
    {5, "GOBLINMAGE", "GOBLIN MAGE", 6, 30, 0xE0BB7A},
    {6, "EVILWIZARD", "EVIL WIZARD", 8, 30, 0xBC4067},
    {7, "IMP", "IMP", 4, 20, 0xFC7073},
    {8, "EYE", "FLOATING EYE", 6, 35, 0xF3586A},
    {9, "RAVEN", "UNDEAD RAVEN", 8, 15, 0x90979E},
    {10, "MEDUSA", "MEDUSA", 10, 35, 0xB17A99},
    {11, "REAPER", "REAPER", 10, 50, 0x6978A7},
    {12, "SKELETON", "SKELETON", 6, 40, 0xDBD8D3},
    {13, "ZOMBIE", "ZOMBIE", 16, 65, 0xA5C59D},
    {14, "BANDITORACLE", "BANDIT ORACLE", 8, 35, 0xBD3D3D},
    {15, "BANDITPROPHET", "BANDIT PROPHET", 6, 35, 0x3DB8BD},
    {16, "CHICKEN", "CHICKEN", 2, 20, 0xFF9D11},
    {17, "FROG_GREEN", "POROGGO", 6, 4, 0x5DB228},
    {18, "FROG_BLUE", "HIGH POROGGO", 6, 4, 0x339AD8},
    {19, "SHADE_THF", "CORRUPTED THIEF", 6, 4, 0x476F52},
    {20, "SHADE_WZD", "CORRUPTED WIZARD", 6, 4, 0x46658C},
    {21, "SHADE_RNG", "CORRUPTED RANGER", 6, 4, 0x017D50},
    {22, "SHADE_NCR", "CORRUPTED NECROMANCER", 6, 4, 0x6C3795},
    {23, "GOBLIN_BLUE", "GOBLIN INSTIGATOR", 6, 18, 0x6EC1D5},
    {24, "ORC_BLUE", "FROZEN ORC", 10, 28, 0x45C2C9},
    {25, "ORC_GREY", "STONE ORC", 12, 30, 0x8D827B},
    {26, "ZOMBIE_BLUE", "MUTATED ZOMBIE", 32, 55, 0x9DAEC5},
    {27, "REAPER_BLACK", "GRIM REAPER", 12, 30, 0x6D7978},
    {28, "IMP_BLUE", "GARGOYLE", 4, 40, 0x7DB6EF},
    {29, "ZOMBIE_PURPLE", "ASHEN ZOMBIE", 14, 30, 0xBEA4B7},
    {30, "BANDIT_YELLOW", "PANICKED BANDIT", 2, 12, 0xB0AE6B},
    {31, "ORC_GREEN", "SLOTHFUL ORC", 12, 55, 0x69A34C},
    {32, "MEDUSA_BLUE", "MEDUSA MYSTIC", 14, 40, 0xB875D9},
    {50, "BOSS_DEMON", "DEMON BOSS", 64, 20, 0xFC7B4E},
    {51, "BOSS_DRAGON", "DRAGON BOSS", 32, 18, 0xE1DA00},
    {52, "BOSS_HYDRA", "HYDRA BOSS", 64, 4, 0x3CC1D9},
    {53, "BOSS_LICH", "LICH BOSS", 64, 4, 0x8573F3},
    {54, "BOSS_DEMON_EXP", "DEMON BOSS", 32, 75, 0xFC7B4B},
};

TEST(EnemiesDataTable, EveryKindHasItsIdNameHitPointsTurnsAndColour) {
    ASSERT_EQ(E::EnemiesDataShim().size(), 37u);
    for (const EnemyRow& e : kEnemies) {
        SCOPED_TRACE(e.abbr);
        EXPECT_EQ(E::abbr(e.id), e.abbr);
        EXPECT_EQ(E::grab(e.id, "displayName"), core::Value(e.displayName));
        EXPECT_EQ(E::grab(e.id, "baseHp", -1), core::Value(e.baseHp));
        EXPECT_EQ(E::grab(e.id, "initTurnCount", -1), core::Value(e.initTurnCount));
        EXPECT_EQ(E::grab(e.id, "kindCol", -1), core::Value(e.kindCol));
        // Every kind has an action.
        EXPECT_TRUE(EnemyActionsData::EnemyActionsDataDataShim().has(e.id));
    }
    EXPECT_EQ(E::BANDIT, 1);
    EXPECT_EQ(E::MEDUSA_BLUE, 32);
    EXPECT_EQ(E::BOSS_DEMON_EXP, 54);
    for (int id : {0, 33, 40, 49, 55}) EXPECT_FALSE(E::EnemiesDataShim().has(id)) << id;
}

TEST(EnemiesDataTable, OptionalFieldsAndTheirDefaults) {
    EXPECT_EQ(E::grab(52, "altAnimProcX", 0), core::Value(50));
    EXPECT_EQ(E::grab(50, "altAnimProcX", 0), core::Value(0));
    EXPECT_EQ(E::grab(16, "isBoss", false), core::Value(false));
    EXPECT_EQ(E::grab(53, "isBoss", false), core::Value(true));
    EXPECT_EQ(E::grab(7, "motionType", 0), core::Value(1));
    EXPECT_EQ(E::grab(1, "motionType", 0), core::Value(0));
    EXPECT_EQ(E::grab(4, "chargeTurns", 0), core::Value(3));
    EXPECT_EQ(E::grab(1, "chargeTurns", 0), core::Value(0));
    EXPECT_EQ(E::grab(1, "initTurnCount", -1), core::Value(25));
    EXPECT_EQ(E::grab(40, "initTurnCount", -1), core::Value(-1));
    EXPECT_EQ(E::grab(1, "plagueSusceptibilityM", 1.5), core::Value(1.5));
    EXPECT_TRUE(E::grab(1, "animProcFrame").isFloat());
    EXPECT_EQ(E::grab(1, "animProcFrame"), core::Value(9.5));
    EXPECT_EQ(E::grab(3, "animProcFrame"), core::Value(13.0));
    EXPECT_EQ(E::grab(16, "eva", -1), core::Value(0));  // a stored 0
    EXPECT_EQ(E::grab(16, "acc", -1), core::Value(500));
    EXPECT_EQ(E::abbr(17), "FROG_GREEN");
    EXPECT_EQ(E::abbr(40), "");
}

TEST(EnemiesDataTable, ChargingLoopingAndBossRows) {
    std::set<int> charging, looping, bosses;
    for (int id : E::EnemiesDataShim().ids()) {
        if (E::grab(id, "chargesUp", false).asBool()) charging.insert(id);
        EXPECT_EQ(E::grab(id, "chargesUp", false).asBool(), E::grab(id, "chargeTurns").isInt()) << id;
        if (E::grab(id, "motionType", 0).asInt() == 1) looping.insert(id);
        if (E::grab(id, "isBoss", false).asBool()) bosses.insert(id);
    }
    EXPECT_EQ(charging, (std::set<int>{4, 5, 6, 14, 15, 19, 20, 21, 22}));
    EXPECT_EQ(looping, (std::set<int>{7, 8, 9, 16, 28, 51}));
    EXPECT_EQ(bosses, (std::set<int>{50, 51, 52, 53, 54}));
}

class EnemiesDataIntro : public ContentTest {};

TEST_F(EnemiesDataIntro, IntroEnemyComesFromItsListAndAvoidsTheExcludedKind) {
    EXPECT_EQ(vec(E::all_forintro),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(vec(E::allexp_forintro),
              (std::vector<int>{17, 18, 22, 21, 19, 20}));
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        int kind = E::getIntroEnemy(1, false);
        EXPECT_NE(kind, 1);
        seen.insert(kind);
    }
    EXPECT_EQ(seen.size(), 11u);
    for (int i = 0; i < 100; ++i) {
        int kind = E::getIntroEnemy(17, true);
        EXPECT_TRUE(kind == 18 || kind == 22 || kind == 21 || kind == 19 || kind == 20) << kind;
    }
    core::Random::game().script({drawFor(11, 12)});
    EXPECT_EQ(E::getIntroEnemy(), 15);
}

}  // namespace
}  // namespace gridvale::data::test
