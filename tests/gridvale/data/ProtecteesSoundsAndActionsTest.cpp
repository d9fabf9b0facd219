/*
 * Compares the constant tables of the game data with literal values written out here, so a changed
 * id, name or colour fails at once. Each table is read through static accessors: a shim that gives
 * the row count, grab for one field with an optional fallback, and shorthands such as abbr, path,
 * type and kindCol. Ids and fields that do not exist are asked for as well, which fixes what a
 * caller gets for them. The tests change no shared state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gridvale/data/ActionTypes.h"
#include "gridvale/data/EnemyActionsData.h"
#include "gridvale/data/EntityMotionTypes.h"
#include "gridvale/data/ProtecteesData.h"
#include "gridvale/data/SFXTypes.h"
#include "gridvale/data/UnitActionsData.h"
#include "gridvale/data/UnitEntityBuffTypes.h"
#include "gridvale/data/UnitTypes.h"
#include "gridvale/data/Versions.h"

namespace gridvale::data {
namespace {

using core::Value;

// The size check comes first as an assertion, because the loop is only worth reading when the
// table has its five rows.
TEST(ProtecteesDataTable, FiveKindsWithDistinctColourCodes) {
    const char* names[] = {"PRINCESS", "PRINCE", "QUEEN", "KING", "BARON"};
    const int hp[] = {14, 12, 8, 6, 4};
    ASSERT_EQ(ProtecteesData::ProtecteesDataShim().size(), 5u);
    std::set<int> colours;
    // The kind is used directly as an index into names and hp, so the list of all kinds may hold
    // only 0 to 4.
    for (int kind : ProtecteesData::all) {
        EXPECT_EQ(ProtecteesData::abbr(kind), names[kind]);
        EXPECT_EQ(ProtecteesData::grab(kind, "displayName"), Value(names[kind]));
        EXPECT_EQ(ProtecteesData::grab(kind, "baseHp", 0), Value(hp[kind]));
        // 15013137 is 0xE51511, so the colours run from 0xE51511 for kind 0 to 0xE51515 for kind
        // 4, one step of blue apart. That is enough to tell kinds apart by colour code, which the
        // set below confirms.
        EXPECT_EQ(ProtecteesData::kindCol(kind), 15013137 + kind);
        colours.insert(ProtecteesData::kindCol(kind));
    }
    EXPECT_EQ(colours.size(), 5u);
    EXPECT_EQ(ProtecteesData::kindCol(ProtecteesData::BARON), 0xE51515);
    // Neither kind 7 nor a field called other exists, and in both cases grab hands back the
    // caller's fallback. The shorthand abbr takes no fallback and gives an empty text instead.
    EXPECT_EQ(ProtecteesData::grab(7, "baseHp", 0), Value(0));
    EXPECT_EQ(ProtecteesData::grab(1, "other", "d"), Value("d"));
    EXPECT_EQ(ProtecteesData::abbr(5), "");
}

TEST(SFXTypesTable, EventPathsAndShippedSounds) {
    EXPECT_EQ(SFXTypes::path(SFXTypes::PRE_ACTION), "pre_action");
    EXPECT_EQ(SFXTypes::path(SFXTypes::STRIKER_CREATED), "created");
    EXPECT_EQ(SFXTypes::path(SFXTypes::STRIKER_STRUCK), "hit");
    EXPECT_EQ(SFXTypes::grab(5, "path", "d"), Value("d"));
    EXPECT_EQ(SFXTypes::path(3), "");

    const auto& names = SFXTypes::shippedSounds();
    // Equal sizes of the list and the set built from it mean that no sound name is listed twice.
    std::set<std::string> set(names.begin(), names.end());
    EXPECT_EQ(names.size(), 239u);
    EXPECT_EQ(set.size(), 239u);
    // Counts the names with the given start and end. Calling rfind with position 0 matches only at
    // the very beginning, and the size test keeps the subtraction from wrapping round for names
    // shorter than the suffix. An empty suffix fits every name, so such a call counts by prefix
    // alone.
    auto count = [&](const std::string& prefix, const std::string& suffix) {
        int n = 0;
        for (const auto& s : names)
            if (s.rfind(prefix, 0) == 0 && s.size() >= suffix.size() &&
                s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0)
                ++n;
        return n;
    };
    // The six groups do not overlap and add up to 238 of the 239 names. The one left over is
    // stockitem_awarded, which has none of these prefixes.
    EXPECT_EQ(count("common_", ""), 62);
    EXPECT_EQ(count("statuses_", ""), 28);
    EXPECT_EQ(count("units_", "_pre_action"), 29);
    EXPECT_EQ(count("enemies_", "_pre_action"), 22);
    EXPECT_EQ(count("strikers_", "_created"), 47);
    EXPECT_EQ(count("strikers_", "_hit"), 50);
    for (const char* name : {"common_placed", "common_stockitem_awarded", "stockitem_awarded", "statuses_CELERITY",
                             "units_RNG_pre_action", "units_MAG_pre_action", "enemies_GOBLIN_pre_action",
                             "strikers_RNG_created", "strikers_RNG_hit", "strikers_FBI_created", "strikers_WDR_hit",
                             "strikers_CURE_hit", "strikers_GROUNDSTRIKE_PT2_created"})
        EXPECT_EQ(set.count(name), 1u) << name;
    // Near misses of listed names: FBI has a created sound but no hit, WDR the reverse, and
    // common_Placed differs from common_placed only in case.
    for (const char* name : {"strikers_FBI_hit", "strikers_WDR_created", "units_MGI_pre_action",
                             "statuses_NONE", "common_Placed", "enemies_ORC_BLUE_pre_action"})
        EXPECT_EQ(set.count(name), 0u) << name;
}

TEST(ActionCatalogues, UnitActionsTargetEnemiesWithTheirStrikers) {
    const auto& units = UnitActionsData::UnitActionsDataShim();
    ASSERT_EQ(units.size(), 32u);
    std::set<int> strikers;
    for (int kind : units.ids()) {
        EXPECT_EQ(UnitActionsData::type(kind), Value(ActionTypes::TARGETS_ENEMY)) << kind;
        strikers.insert(UnitActionsData::grab(kind, "striker").asInt());
    }
    // As many different strikers as units means that no two units share one.
    EXPECT_EQ(strikers.size(), 32u);  // one striker each
    EXPECT_EQ(strikers.count(17), 0u);
    EXPECT_EQ(UnitActionsData::grab(83, "striker"), Value(22));
    EXPECT_EQ(UnitActionsData::grab(74, "striker"), Value(16));
    EXPECT_EQ(UnitActionsData::grab(56, "striker"), Value(25));
    EXPECT_EQ(UnitActionsData::grab(85, "striker"), Value(18));
    // TARGETS_ENEMY is 0, so a stored type could be mistaken for an empty one. The null fallback
    // together with the isNull check shows that unit 50 really holds a 0.
    EXPECT_EQ(UnitActionsData::grab(50, "type", Value()), Value(0));
    EXPECT_FALSE(UnitActionsData::grab(50, "type", Value()).isNull());
    // Units 15 and 1 have no row: grab returns the fallback 7, while type has no fallback to give
    // and returns null.
    EXPECT_EQ(UnitActionsData::grab(15, "striker", 7), Value(7));
    EXPECT_TRUE(UnitActionsData::type(1).isNull());
}

TEST(ActionCatalogues, EnemyActionsByKind) {
    using A = ActionTypes;
    ASSERT_EQ(EnemyActionsData::EnemyActionsDataDataShim().size(), 37u);
    struct Row {
        int kind, striker, type;
    };
    // A sample of 16 of the 37 rows that covers four kinds of target. Unlike units, enemies may
    // share a striker: 24, 25 and 31 all use 41.
    const Row rows[] = {{1, 42, A::TARGETS_PROTECTEE}, {4, 43, A::TARGETS_ENEMY},  {6, 45, A::TARGETS_ENEMY},
                        {9, 48, A::TARGETS_UNIT},      {16, 55, A::TARGETS_PROTECTEE}, {17, 60, A::TARGETS_TILE},
                        {19, 65, A::TARGETS_TILE},     {20, 62, A::TARGETS_UNIT},  {21, 64, A::TARGETS_TILE},
                        {22, 63, A::TARGETS_UNIT},     {23, 40, A::TARGETS_PROTECTEE}, {24, 41, A::TARGETS_PROTECTEE},
                        {25, 41, A::TARGETS_PROTECTEE}, {31, 41, A::TARGETS_PROTECTEE}, {50, 56, A::TARGETS_PROTECTEE},
                        {54, 66, A::TARGETS_PROTECTEE}};
    for (const Row& r : rows) {
        EXPECT_EQ(EnemyActionsData::grab(r.kind, "striker"), Value(r.striker)) << r.kind;
        EXPECT_EQ(EnemyActionsData::type(r.kind), Value(r.type)) << r.kind;
    }
    EXPECT_EQ(EnemyActionsData::grab(40, "type", -1), Value(-1));
}

// Anything that shifts one of these numbers, such as a constant inserted before it, fails here.
TEST(SmallEnumerations, Values) {
    EXPECT_EQ(EntityMotionTypes::STILL, 0);
    EXPECT_EQ(EntityMotionTypes::LOOPING, 1);
    EXPECT_EQ(UnitTypes::ACTION, 0);
    EXPECT_EQ(UnitTypes::SPECK, 1);
    EXPECT_EQ(UnitTypes::ANTISPECK, 5);
    EXPECT_EQ(UnitEntityBuffTypes::NULL_, 0);
    EXPECT_EQ(UnitEntityBuffTypes::HAILSTORM, 4);
    EXPECT_EQ(UnitEntityBuffTypes::LINEHEAL, 6);
    EXPECT_EQ(ActionTypes::TARGETS_SELF, 2);
    EXPECT_EQ(ActionTypes::TARGETS_TILE, 4);
    EXPECT_EQ(Versions::SAILFISH, 7);
    EXPECT_EQ(Versions::HMB, 6);
    EXPECT_EQ(Versions::SPECIFIC_SEMITALL, 23);
    EXPECT_EQ(Versions::CORE_GOOGLEPLAY, 51);
    EXPECT_EQ(Versions::CORE_PODIUM, 57);
}

}  // namespace
}  // namespace gridvale::data
