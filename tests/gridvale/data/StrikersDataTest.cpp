/*
 * Pins the tables for strikers, hit kinds, trail types, alignments and added effects to literal
 * values, so a changed cell shows up as a failed expectation. Most reads go through a table's
 * static grab, which takes an id or key, a field name where the table has fields, and a default
 * that comes back when nothing is stored. Many checks pass a default that differs from the
 * expected value, which tells a stored zero or false from an absent field. The tests keep no state
 * between them, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gridvale/data/AddedEffects.h"
#include "gridvale/data/StrikerAlignments.h"
#include "gridvale/data/StrikerTypes.h"
#include "gridvale/data/StrikersAnimTrailTypes.h"
#include "gridvale/data/StrikersData.h"

namespace gridvale::data {
namespace {

using S = StrikersData;
using core::List;
using core::Value;

TEST(StrikersDataTable, SixtyKindsWithTheirImageNames) {
    const auto ids = S::StrikersDataShim().ids();
    // The count is asserted apart from the list below, so a failure here reports a plain number
    // before two long vectors are compared.
    ASSERT_EQ(ids.size(), 60u);
    std::vector<int> expected;
    // Ids 0 to 32 give 33 kinds and 40 to 66 give 27, together the 60 above. The vector comparison
    // also fixes the ascending order and the gap from 33 to 39.
    for (int id = 0; id <= 32; ++id) expected.push_back(id);
    for (int id = 40; id <= 66; ++id) expected.push_back(id);
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(S::abbr(S::WZD), "WZD");
    EXPECT_EQ(S::abbr(S::GROUNDSTRIKE_PT2), "GROUNDSTRIKE_PT2");
    EXPECT_EQ(S::abbr(S::RCK), "RCK");
    // An abbr is not unique and need not resemble its constant: three cures share one, and
    // E_CHICKEN answers with BNT. Code that needs to identify a kind must use the id.
    for (int id : {S::E_CURE, S::E_CURE_II, S::E_CURE_III}) EXPECT_EQ(S::abbr(id), "CURE");
    EXPECT_EQ(S::abbr(S::E_CHICKEN), "BNT");
    EXPECT_EQ(S::abbr(S::E_BOSS_DEMON_EXP), "E_BOSS_DEMON");
    EXPECT_EQ(S::abbr(S::E_SHADE_THF), "E_SHADE_THF");
    // For an id without a row, abbr gives an empty string, while grab gives back the caller's
    // default, here 7.
    EXPECT_EQ(S::abbr(35), "");
    // The ids probe both ends of the gap and its middle (33, 36, 39), the first id past the table
    // (67), one far beyond it and a negative one.
    for (int id : {33, 36, 39, 67, 100, -1}) EXPECT_EQ(S::grab(id, "abbr", 7), Value(7)) << id;
    // Compared without tolerance, so rot_def must be the very double that pi / 8 gives. That is
    // 22.5 degrees, and 16 such steps make a full turn.
    EXPECT_EQ(S::rot_def, std::acos(-1.0) / 8);
}

TEST(StrikersDataTable, CombatCells) {
    struct Cell {
        int id;
        const char* field;
        Value value;
    };
    const Cell cells[] = {
        {S::WZD, "alignment", 3},       {S::WZD, "critChance", 10},     {S::SOR, "baseAmnt", 2},
        {S::SNP, "critChance", 29},     {S::SNP, "critAmnt", 6},        {S::MGI, "acc", 50},
        {S::SCI, "acc", 75},            {S::SCI, "trails", 2},          {S::WRL, "type", 54},
        {S::BNT, "animFps", 24},        {S::GROUNDSTRIKE, "baseAmnt", 0}, {S::GROUNDSTRIKE_PT2, "baseAmnt", 3},
        {S::GROUNDSTRIKE_PT2, "critAmnt", 4}, {S::E_SKELEBONE, "acc", 62}, {S::E_SKELEBONE, "movedAcc", 38},
        {S::E_CHICKEN, "movedAcc", 100}, {S::E_CHICKEN, "type", 58},   {S::E_BOSS_LICH, "critChance", 50},
        {S::E_REAPERSPELL, "movedAcc", 60}, {S::E_EYESPELL, "movedAcc", 80}, {S::E_CURE, "type", 20},
        {S::RNG, "trails", 0},          {S::CMP, "critAmnt", 3},        {S::E_BOSS_DEMON, "animFps", 14},
    };
    // The default -99 equals none of the listed values, so a cell that went missing cannot pass
    // for a stored one. This matters most for the zeros, such as trails of RNG.
    for (const Cell& c : cells) EXPECT_EQ(S::grab(c.id, c.field, -99), c.value) << c.id << " " << c.field;
    // Absent fields give the default; a stored zero does not.
    EXPECT_EQ(S::grab(S::ASN, "alignment", -1), Value(-1));
    EXPECT_EQ(S::grab(S::SCH, "alignment", -1), Value(-1));
    EXPECT_EQ(S::grab(S::WZD, "movedAcc", -1), Value(-1));
    // The default 5 would come back if the zero were dropped from the row, so a stored 0 must stay
    // written out even though it looks redundant.
    EXPECT_EQ(S::grab(S::RNG, "trails", 5), Value(0));
    EXPECT_EQ(S::grab(S::ASN, "critChance", 5), Value(0));
}

TEST(StrikersDataTable, FlightAndDisplayCells) {
    // Without a third argument an absent field comes back as a null Value, which the isNull checks
    // further down rely on.
    EXPECT_EQ(S::grab(S::RNG, "mvSpeedMultiplier"), Value(1.5));
    EXPECT_EQ(S::grab(S::RNG, "rotateToTarget", false), Value(true));
    EXPECT_EQ(S::grab(S::PRS, "rotateToTarget", false), Value(false));
    EXPECT_EQ(S::grab(S::THF, "animRotAmnt"), Value(S::rot_def));
    EXPECT_EQ(S::grab(S::THF, "animRotEveryMs"), Value(35));
    // The sign gives the sense of the turn: NIN and E_SKELEBONE rotate by the same amount as THF,
    // but the other way round.
    EXPECT_EQ(S::grab(S::NIN, "animRotAmnt"), Value(-S::rot_def));
    EXPECT_EQ(S::grab(S::E_SKELEBONE, "animRotAmnt"), Value(-S::rot_def));
    EXPECT_EQ(S::grab(S::WZD, "animRotAmnt", 1), Value(1));
    // Two-axis flights carry the X/Y fields only.
    EXPECT_EQ(S::grab(S::ALC, "mvSpeedMultiplierX"), Value(4));
    EXPECT_EQ(S::grab(S::ALC, "mvSpeedMultiplierY"), Value(4.5));
    EXPECT_EQ(S::grab(S::ALC, "mvTransitionY"), Value("easeInBack"));
    EXPECT_EQ(S::grab(S::ALC, "mvTransitionYAlt"), Value("easeOutBack"));
    EXPECT_EQ(S::grab(S::SCI, "mvTransitionYAlt"), Value("easeOut"));
    EXPECT_TRUE(S::grab(S::ALC, "mvSpeedMultiplier").isNull());
    EXPECT_TRUE(S::grab(S::E_STONE, "mvTransitionYAlt").isNull());
    EXPECT_EQ(S::grab(S::E_BOULDER, "mvTransitionY"), Value("easeInBackBounce"));
    EXPECT_TRUE(S::grab(S::WZD, "mvSpeedMultiplierX").isNull());
    EXPECT_EQ(S::grab(S::WZD, "mvTransition"), Value("easeInLess"));
    // Exit and growth.
    EXPECT_EQ(S::grab(S::WDR, "exitAnimAlpha", 0), Value(0.1));
    // Default and expected value are the same here, so the line fixes what a caller ends up with,
    // not that a cell is stored.
    EXPECT_EQ(S::grab(S::WDR, "exitAnimScale", 0.01), Value(0.01));
    EXPECT_EQ(S::grab(S::WDR, "exitAnimTrns"), Value("easeInElastic"));
    EXPECT_EQ(S::grab(S::E_MEDUSASPELL, "exitAnimMs"), Value(1350));
    EXPECT_EQ(S::grab(S::E_RAVENSPELL, "growMs"), Value(600));
    EXPECT_EQ(S::grab(S::MGI, "growMs"), Value(160));
    EXPECT_EQ(S::grab(S::E_BOSS_LICH, "exitAnimScale"), Value(2.5));
    EXPECT_EQ(S::grab(S::RNG, "exitAnimMs", -1), Value(-1));
    EXPECT_EQ(S::grab(S::RNG, "growTransition", "linear"), Value("linear"));
}

TEST(StrikersDataTable, AddedEffectsHoldTheOperationNames) {
    struct Effect {
        int id;
        const char* operation;
    };
    const Effect effects[] = {
        {S::ASN, "effect_poison"},         {S::WDR, "effect_nightmare"},    {S::MSK, "effect_stun"},
        {S::ALC, "effect_deflect"},        {S::GROUNDSTRIKE_PT2, "effect_blind"}, {S::PLG, "effect_plague"},
        {S::MGI, "affect_discard"},        {S::SCI, "affect_chicken"},      {S::VMP, "affect_turnCount"},
        {S::CON, "affect_turnCount"},      {S::FBI, "affect_uncloak"},      {S::RCK, "effect_vulnerable"},
        {S::E_CURE, "effect_cure"},        {S::E_GOBMAGESPELL, "effect_cure"}, {S::E_EVILWZDSPELL, "affect_haste"},
        {S::E_EYESPELL, "effect_tar"},     {S::E_RAVENSPELL, "effect_petrify"}, {S::E_MEDUSASPELL, "effect_freeze"},
        {S::E_REAPERSPELL, "effect_throatstab"}, {S::E_CURE_II, "effect_healOverTime"},
        {S::E_CURE_III, "effect_protect"}, {S::E_SHADE_WZD, "affect_transmute"}, {S::E_SHADE_NCR, "affect_transmute"},
    };
    int withEffect = 0;
    for (int id : S::StrikersDataShim().ids())
        if (S::grab(id, "addedEffect", "").asText() != "") ++withEffect;
    // The count runs over the 60 kinds and equals the number of rows in the list above, so no kind
    // outside the list carries an added effect. A new effect needs both a new row and a higher
    // count.
    EXPECT_EQ(withEffect, 23);
    for (const Effect& e : effects) EXPECT_EQ(S::grab(e.id, "addedEffect", ""), Value(e.operation)) << e.id;
    EXPECT_EQ(S::grab(S::RNG, "addedEffect", ""), Value(""));

    EXPECT_EQ(S::grab(S::ASN, "addedEffectPPTP"), Value(44));
    EXPECT_EQ(S::grab(S::PLG, "addedEffectLastsFor"), Value(12));
    EXPECT_EQ(S::grab(S::PLG, "addedEffectPPTP"), Value(36));
    EXPECT_EQ(S::grab(S::VMP, "addedEffectAcc"), Value(60));
    EXPECT_EQ(S::grab(S::VMP, "addedEffectMax"), Value(6));
    EXPECT_EQ(S::grab(S::MGI, "addedEffectInstant", false), Value(true));
    EXPECT_EQ(S::grab(S::CON, "addedEffectInstant", true), Value(false));  // stored false
    EXPECT_EQ(S::grab(S::ASN, "addedEffectInstant", false), Value(false));  // absent
    // Both shades hold affect_transmute, but only E_SHADE_WZD has the tier field; for E_SHADE_NCR
    // it must stay absent, not false.
    EXPECT_EQ(S::grab(S::E_SHADE_WZD, "addedEffectCanOnlyHitLowTiers", false), Value(true));
    EXPECT_TRUE(S::grab(S::E_SHADE_NCR, "addedEffectCanOnlyHitLowTiers").isNull());
    EXPECT_EQ(S::grab(S::E_CURE_III, "addedEffectPPTP"), Value(4));
}

TEST(StrikersDataTable, FurtherStrikesAndConditionalCriticals) {
    // Turns an absent or non-list field into an empty list, so a missing cell fails the comparison
    // with a readable message instead of dereferencing a null list.
    auto list = [](int id, const char* field) {
        Value v = S::grab(id, field);
        return v.isList() ? *v.asList() : List{};
    };
    EXPECT_EQ(S::grab(S::BNT, "multiFires"), Value(3));
    // BNT has one delay and one multiWeaknessMs entry for each of its three multiFires. Whoever
    // changes the count has to change the lengths of both lists with it.
    EXPECT_EQ(list(S::BNT, "multiFireDelays"), (List{250, 450, 650}));
    EXPECT_EQ(list(S::BNT, "multiWeaknessMs"), (List{0.5, 0.5, 0.5}));
    EXPECT_EQ(S::grab(S::BNT, "multiTargRandoms", false), Value(true));
    EXPECT_EQ(S::grab(S::E_CHICKEN, "multiFires"), Value(4));
    EXPECT_EQ(S::grab(S::E_CHICKEN, "multiTargRandoms", true), Value(false));
    EXPECT_EQ(S::grab(S::HWM, "multiTargRandomsIfExpLv", false), Value(true));
    EXPECT_EQ(S::grab(S::SHR, "multiTargMINorSHR", false), Value(true));
    EXPECT_EQ(list(S::MIN, "multiFireDelays"), (List{60, 120}));
    EXPECT_EQ(list(S::E_BOSS_HYDRA, "multiFireDelays"), (List{0, 0}));
    // The delays and both offset lists of the hydra have two entries each and need to keep equal
    // length.
    EXPECT_EQ(list(S::E_BOSS_HYDRA, "multiFireOffsetXs"), (List{16, 32}));
    EXPECT_EQ(list(S::E_BOSS_HYDRA, "multiFireOffsetYs"), (List{-8, 6}));
    EXPECT_EQ(S::grab(S::E_BOSS_DRAGON, "multiTargRandomVIPs", false), Value(true));
    EXPECT_EQ(S::grab(S::E_BOSS_DEMON_EXP, "multiAutoFaceTargs", false), Value(true));
    EXPECT_EQ(S::grab(S::E_FROG_BLUE, "multiAutoFaceTargs", true), Value(false));
    EXPECT_EQ(S::grab(S::E_SHADE_RNG, "multiTargRandomTiles", false), Value(true));
    EXPECT_TRUE(S::grab(S::E_SHADE_RNG, "multiWeaknessMs").isNull());
    EXPECT_EQ(S::grab(S::WZD, "multiFires", 0), Value(0));

    // The suffix is part of the field name, so each of the three is a field of its own: NIN has
    // critChanceIf_1 and lacks critChanceIf_3.
    EXPECT_EQ(S::grab(S::SCH, "critChanceIf_3"), Value(25));
    EXPECT_EQ(S::grab(S::VIK, "critChanceIf_2"), Value(25));
    EXPECT_EQ(S::grab(S::NIN, "critChanceIf_1"), Value(25));
    EXPECT_TRUE(S::grab(S::NIN, "critChanceIf_3").isNull());
    EXPECT_TRUE(S::grab(S::WZD, "critChanceIf_1").isNull());
}

TEST(StrikerTypesTable, HitKindRecordsAndTheCommonRecord) {
    using T = StrikerTypes;
    EXPECT_EQ(T::grab(T::DAMAGER, "flashCol", 0), Value(0xFF0000));
    EXPECT_EQ(T::StrikerTypesShim().record(T::DAMAGER), T::common());  // the shared record
    for (int kind : {T::ZERO_DAMAGER, T::ESP_BNT, T::ESP_GROUNDSTRIKE_PT2, T::ESP_MNT, T::ESP_FROGS})
        EXPECT_EQ(T::grab(kind, "hitNumCol", 0), Value(0xF7CD27)) << kind;
    EXPECT_EQ(T::grab(T::NULL_, "flashEveryMs", 40), Value(0));
    EXPECT_EQ(T::grab(T::DAMAGER_CRIT, "flashTimes"), Value(14));
    EXPECT_EQ(T::grab(T::DEBUFF_TURNCOUNTPLUS, "flashEveryMs"), Value(70));
    // Black is a stored colour of 0, so the default has to be -1 to tell it from a missing
    // flashCol.
    EXPECT_EQ(T::grab(T::KILLED, "flashCol", -1), Value(0));
    EXPECT_EQ(T::grab(T::POISON_DAMAGE, "flashCol"), Value(0xBD94FB));
    // 20 keeps the record written for SP_BUFF, over SP_CURE's.
    EXPECT_EQ(T::SP_CURE, T::SP_BUFF);
    EXPECT_EQ(T::grab(T::SP_BUFF, "flashCol"), Value(0xFFD059));
    EXPECT_EQ(T::grab(T::SP_CURE, "hitNumCol"), Value(0x5AB8FF));
    // None of these kinds has a flashEveryMs of its own, so the caller's 40 comes back. NULL_
    // above differs: it stores a 0, which wins over the same default.
    for (int kind : {T::ESP_GROUNDSTRIKE, 3, 4, 9, 19, 21, 50, 64})
        EXPECT_EQ(T::grab(kind, "flashEveryMs", 40), Value(40)) << kind;
    EXPECT_EQ(T::grab(T::DAMAGER, "status", "d"), Value("d"));
    // Names that share a number count once: SP_CURE and SP_BUFF are both 20 and add a single
    // record.
    EXPECT_EQ(T::StrikerTypesShim().size(), 20u);
}

TEST(StrikerTypesTable, TrailsAlignmentsAndEffectKeys) {
    using Tr = StrikersAnimTrailTypes;
    // NONE has a real row with a 0 in it, whereas type 3 at the end of this group has no value and
    // yields the default 9.
    EXPECT_EQ(Tr::grab(Tr::NONE, "spawnAtOnce", 9), Value(0));
    EXPECT_EQ(Tr::grab(Tr::SPELL_NORMAL, "everyMs"), Value(125));
    EXPECT_EQ(Tr::grab(Tr::SPELL_NORMAL, "animDur"), Value(450));
    EXPECT_EQ(Tr::grab(Tr::SPELL_LESS, "everyMs"), Value(250));
    EXPECT_EQ(Tr::grab(Tr::SPELL_LESS, "animDur"), Value(350));
    EXPECT_EQ(Tr::grab(3, "everyMs", 9), Value(9));

    // The striker rows store these numbers as plain integers: the alignment 3 of WZD in
    // CombatCells is MAGICAL here. Renumbering would change the meaning of the rows without a
    // compile error.
    EXPECT_EQ(StrikerAlignments::NONE, 0);
    EXPECT_EQ(StrikerAlignments::RANGED, 1);
    EXPECT_EQ(StrikerAlignments::PHYSICAL, 2);
    EXPECT_EQ(StrikerAlignments::MAGICAL, 3);

    EXPECT_EQ(AddedEffects::AddedEffectsShim().size(), 25u);
    // The keys are short names and the values are the operation names found in the striker rows;
    // SLOW gives the affect_turnCount that VMP and CON carry.
    EXPECT_EQ(AddedEffects::grab("SLOW", "x"), "affect_turnCount");
    EXPECT_EQ(AddedEffects::grab("HEALOVERTIME"), "effect_healOverTime");
    EXPECT_EQ(AddedEffects::grab("EXPOSED"), "effect_exposed");
    // Lookup is case-sensitive: the key SLOW exists, while slow falls through to the default.
    EXPECT_EQ(AddedEffects::grab("slow", "x"), "x");
    EXPECT_EQ(AddedEffects::grab("KILL", "x"), "x");
}

}  // namespace
}  // namespace gridvale::data
