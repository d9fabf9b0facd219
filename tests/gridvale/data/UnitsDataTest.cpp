/*
 * Checks the table of kinds behind UnitsData, and the queries built on it, against expected values
 * written out here. The first tests read stored fields, ordered lists and the colour lookup; the
 * UnitsDataQueries tests follow merges, levels, lineages, obstacles and random picks. Queries that
 * depend on game state get it from LiveData, set just before the call, and scripted picks take
 * their draws from the shared core::Random, so the order of script and call matters. Depending on
 * the query, a missing value shows as the caller's default, 0, -1, an empty result or an error
 * message.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "ContentFixture.h"
#include "gridvale/data/UnitActionsData.h"
#include "gridvale/data/UnitsData.h"

namespace gridvale::data::test {
namespace {

using U = UnitsData;

// One expected table row. An upsTo of 0 stands for a known kind that merges into nothing, which
// differs from the -1 that upgradesTo gives for an unknown id.
struct KindRow {
    int id;
    const char* abbr;
    int type;
    int kindCol;
    int upsTo;
};

// Every kind: id, abbreviation, category, colour and merge result.
const KindRow kKinds[] = {
    {1, "SK_WISE", 1, 0xA5C2DD, 53},          {2, "SK_WARMONGER", 1, 0xFEAE33, 54},
    {3, "SK_RANGED", 1, 0x46C169, 51},        {4, "SK_MAGICAL", 1, 0x3C71F5, 50},
    {5, "SK_ROGUE", 1, 0x8B8B8B, 52},         {6, "SK_MACABRE", 1, 0x4E5672, 55},
    {7, "SK_LAWMEN", 1, 0x5FD9FC, 56},        {8, "SK_MUSICAL", 1, 0xFF8DD4, 57},
    {15, "SK_MEGA", 2, 0xFF00FA, 0},          {16, "SK_ANTI", 5, 0x00FF6F, 0},
    {20, "BF_RNDLINEAGELOCK", 4, 0x699E34, 0}, {21, "BF_5THTIER", 4, 0xA6FFFF, 0},
    {22, "BF_LINEACT", 4, 0x528A8B, 0},       {23, "BF_LINEHEAL", 4, 0x8A527A, 0},
    {30, "ObsStg1_ROCK", 3, 0x010001, 20},    {31, "ObsStg1_TREE", 3, 0x010002, 20},
    {32, "ObsStg2_ROCK", 3, 0x010003, 20},    {33, "ObsStg2_ICE", 3, 0x010004, 20},
    {34, "ObsStg3_ROCK", 3, 0x010005, 20},    {35, "ObsStg3_LAVA", 3, 0x010006, 20},
    {36, "ObsStg4_CACTUS", 3, 0x040008, 20},  {37, "ObsStg4_ROCK", 3, 0x040007, 20},
    {38, "ObsStg5_BARREL", 3, 0x04000A, 20},  {39, "ObsStg5_ROCK", 3, 0x040009, 20},
    {40, "ObsStg6_SHRUB", 3, 0x04000C, 20},   {41, "ObsStg6_ROCK", 3, 0x04000B, 20},
    {50, "WZD", 0, 0x448CD2, 60},             {51, "RNG", 0, 0x61B648, 61},
    {52, "THF", 0, 0x69AD7C, 62},             {53, "PRS", 0, 0xFCF6EE, 63},
    {54, "BAR", 0, 0xFFDB5F, 64},             {55, "NCR", 0, 0x905CB8, 65},
    {56, "CON", 0, 0x666566, 66},             {57, "CHO", 0, 0xF9F3EB, 67},
    {60, "SOR", 0, 0x6881B0, 70},             {61, "HWM", 0, 0x8A7669, 71},
    {62, "NIN", 0, 0x5F4F6F, 72},             {63, "SCH", 0, 0xA3A1DC, 73},
    {64, "VIK", 0, 0xFCF126, 74},             {65, "VMP", 0, 0xD4241B, 75},
    {66, "SHR", 0, 0xAE7643, 76},             {67, "MIN", 0, 0xAE149A, 77},
    {70, "WRL", 0, 0x76608C, 80},             {71, "MSK", 0, 0x56C675, 81},
    {72, "ASN", 0, 0xC3C8CA, 82},             {73, "ALC", 0, 0x68CCF4, 83},
    {74, "WAR", 0, 0xD68949, 84},             {75, "WDR", 0, 0x5D74C8, 85},
    {76, "MNT", 0, 0xD60000, 86},             {77, "CMP", 0, 0x9A9999, 87},
    {80, "MGI", 0, 0x8D898F, 21},             {81, "SNP", 0, 0x697349, 21},
    {82, "BNT", 0, 0xBBD4D5, 21},             {83, "SCI", 0, 0xB1FFFF, 21},
    {84, "PLD", 0, 0x93D1F1, 21},             {85, "PLG", 0, 0x48444A, 21},
    {86, "FBI", 0, 0x878189, 21},             {87, "RCK", 0, 0xF895CE, 21},
    {200, "LN_ACT", 3, 0x528A8A, 22},         {201, "LN_HEAL", 3, 0x8A527F, 23},
};

TEST(UnitsDataTable, EveryKindHasItsIdAbbreviationTypeColourAndMergeResult) {
    // The size is checked as well as the rows, so a kind added to the table without a row here
    // fails too: 8 level-1 specks, 6 mega, anti and buff kinds, 12 obstacles, 32 units of levels 2
    // to 5 and 2 line tiles make 60.
    ASSERT_EQ(U::unitsDataShim().size(), 60u);
    for (const KindRow& k : kKinds) {
        SCOPED_TRACE(k.abbr);
        ASSERT_TRUE(U::unitsDataShim().has(k.id));
        EXPECT_EQ(U::abbr(k.id), k.abbr);
        // The default of -1 is no row's type or colour, so a field that is missing cannot pass as
        // a stored value.
        EXPECT_EQ(U::grab(k.id, "type", -1), core::Value(k.type));
        EXPECT_EQ(U::grab(k.id, "kindCol", -1), core::Value(k.kindCol));
        EXPECT_EQ(U::upgradesTo(k.id), k.upsTo);
    }
}

// The constants are compared with plain numbers because kKinds uses literal ids too; a renumbered
// constant would not show in the table test.
TEST(UnitsDataTable, ConstantsCarryTheIdsOfTheirAbbreviations) {
    EXPECT_EQ(U::none, 0);
    EXPECT_EQ(U::WZD, 50);
    EXPECT_EQ(U::SK_MAGICAL, 4);
    EXPECT_EQ(U::ObsStg4_CACTUS, 36);
    EXPECT_EQ(U::ObsStg6_ROCK, 41);
    EXPECT_EQ(U::BNT, 82);
    EXPECT_EQ(U::LN_HEAL, 201);
    EXPECT_EQ(U::abbr(U::WAR), "WAR");
}

TEST(UnitsDataTable, LineageUnitsCarryNamesMovesScaleAndProcPoints) {
    // The proc points are core::Value rather than int so that {} can mean "not stored" and stay
    // distinct from a stored 0, as VAMPIRE has for its x.
    struct Cell {
        int kind;
        const char* displayName;
        int lineage, moves;
        core::Value procX, procY;
        double frame;
    };
    const Cell cells[] = {
        {50, "WIZARD", 1, 1, 20, -14, 5},          {51, "RANGER", 2, 1, 22, -4, 6.5},
        {63, "SCHOLAR", 6, 2, 4, 8, 13},           {64, "VIKING", 4, 2, 14, 2, 4.8},
        {65, "VAMPIRE", 5, 2, 0, -2, 4},           {74, "WARLORD", 4, 3, 0, 4, 8.6},
        {82, "BOUNTY HUNTER", 3, 4, {}, {}, 14},   {86, "SPECIAL AGENT", 7, 4, 26, -16, 5},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.displayName);
        EXPECT_EQ(U::grab(c.kind, "displayName"), core::Value(c.displayName));
        EXPECT_EQ(U::getLineageFromUnit(c.kind), c.lineage);
        EXPECT_EQ(U::grab(c.kind, "moves"), core::Value(c.moves));
        EXPECT_EQ(U::displayScale(c.kind), 2.0);
        // A stored 0 is read as 0; BNT has no proc point, so readers see their default.
        EXPECT_EQ(U::grab(c.kind, "animProcX", 99), c.procX.isNull() ? core::Value(99) : c.procX);
        EXPECT_EQ(U::grab(c.kind, "animProcY", 99), c.procY.isNull() ? core::Value(99) : c.procY);
        // Compared as a float because some frames are fractional, such as 6.5 for RANGER.
        EXPECT_EQ(U::grab(c.kind, "animProcFrame").asFloat(), c.frame);
    }
}

TEST(UnitsDataTable, FieldsBelongOnlyToTheirGroups) {
    // Level-1 specks: empty display name and a lineage, no moves or scale.
    EXPECT_EQ(U::grab(1, "displayName", "x"), core::Value(""));
    // Kind 1 heads lineage 6, so the lineage number does not follow the id of the level-1 speck.
    EXPECT_EQ(U::grab(1, "lineage"), core::Value(6));
    EXPECT_TRUE(U::grab(1, "moves").isNull());
    EXPECT_TRUE(U::grab(1, "buffType").isNull());
    // Mega, anti and buffs: a buff type; only the anti speck is an anti unit.
    EXPECT_EQ(U::grab(15, "buffType"), core::Value(1));
    EXPECT_EQ(U::grab(16, "buffType"), core::Value(3));
    EXPECT_EQ(U::grab(16, "antiUnit"), core::Value(true));
    EXPECT_EQ(U::grab(15, "antiUnit", false), core::Value(false));
    EXPECT_EQ(U::grab(21, "buffType"), core::Value(4));
    EXPECT_EQ(U::grab(23, "buffType"), core::Value(6));
    // Line tiles and obstacles: none of the unit or buff fields.
    for (int kind : {30, 41, 200, 201})
        for (const char* field : {"lineage", "displayName", "moves", "displayScale", "animProcX", "buffType"})
            EXPECT_TRUE(U::grab(kind, field).isNull()) << kind << " " << field;
}

TEST(UnitsDataTable, ListsHoldTheirKindsInTheGameOrder) {
    // The order is part of the contract, and it is not by id: 2 comes after 4. Scripted picks and
    // walks by position depend on it.
    EXPECT_EQ(vec(U::lv1s), (std::vector<int>{1, 3, 4, 2, 5, 6, 7, 8}));
    EXPECT_EQ(vec(U::lv5s), (std::vector<int>{80, 81, 82, 83, 84, 85, 86, 87}));
    EXPECT_EQ(vec(U::lvList(3)), (std::vector<int>{60, 61, 62, 63, 64, 65, 66, 67}));
    EXPECT_EQ(vec(U::obs_stg4), (std::vector<int>{37, 36}));
    EXPECT_EQ(vec(U::obs_stg6), (std::vector<int>{40, 41}));  // shrub first, unlike obs_all
    EXPECT_EQ(vec(U::obs_all), (std::vector<int>{30, 31, 32, 33, 34, 35, 37, 36, 39, 38, 41, 40}));
    // The 60 kinds less the six mega, anti and buff kinds 15, 16 and 20 to 23.
    EXPECT_EQ(U::all_nonbufftype.size(), 54u);
    // Entries 0 to 7 are the level-1 specks, so the obstacles and the two line tiles fill 8 to 21,
    // and the 32 units of levels 2 to 5 take the rest, ending with 87.
    EXPECT_EQ(vec(std::span<const int>(U::all_nonbufftype).subspan(8, 14)),
              (std::vector<int>{30, 31, 32, 33, 34, 35, 37, 36, 39, 38, 41, 40, 200, 201}));
    EXPECT_EQ(U::all_nonbufftype.back(), 87);
    EXPECT_EQ(U::all_forintro.size(), 24u);
    // The kinds of lineages 7 and 8 from level 2 up, two for each level.
    EXPECT_EQ(vec(U::allexp_forintro), (std::vector<int>{56, 57, 66, 67, 76, 77, 86, 87}));
    // A level or stage without a list gives an empty list, so callers can loop over it without a
    // range check.
    EXPECT_TRUE(U::lvList(0).empty());
    EXPECT_TRUE(U::obsList(7).empty());
}

TEST(UnitsDataTable, LineagesListTheirFiveKindsByLevel) {
    const auto& lineages = U::lineages();
    // Entry 0 is an empty filler, so that lineage numbers 1 to 8 index the list directly.
    ASSERT_EQ(lineages.size(), 9u);
    EXPECT_TRUE(lineages.at(0).empty());
    EXPECT_EQ(lineages.at(1), (std::vector<int>{4, 50, 60, 70, 80}));
    EXPECT_EQ(lineages.at(4), (std::vector<int>{2, 54, 64, 74, 84}));
    EXPECT_EQ(lineages.at(6), (std::vector<int>{1, 53, 63, 73, 83}));
    EXPECT_EQ(lineages.at(8), (std::vector<int>{8, 57, 67, 77, 87}));
}

TEST(UnitsDataTable, ColourLookupHoldsTheNonBuffKindsOnly) {
    U::initer();
    U::initer();  // rebuilding gives the same table
    const auto& lookup = U::col_lookup();
    EXPECT_EQ(lookup.size(), 54u);
    // A round trip from kind to colour and back, which also proves that no two of these kinds
    // share a colour.
    for (int kind : U::all_nonbufftype) EXPECT_EQ(U::kindByCol(U::grab(kind, "kindCol").asInt()), kind);
    EXPECT_EQ(U::kindByCol(0x3C71F5), 4);
    // The match must be exact. BF_LINEACT has 0x528A8B and is not found, although LN_ACT sits one
    // step away at 0x528A8A and is.
    for (int kind : {15, 16, 20, 21, 22, 23}) EXPECT_EQ(U::kindByCol(U::grab(kind, "kindCol").asInt()), -1);
    EXPECT_EQ(U::kindByCol(0), -1);
    EXPECT_EQ(U::kindByCol(0xFFFFFF), -1);
}

// Tests that write LiveData, script the random source or set the trace sink run on this fixture;
// the plain tests above only read the table or rebuild the colour lookup.
class UnitsDataQueries : public ContentTest {};

TEST_F(UnitsDataQueries, MergeChainAndLevels) {
    // Three different answers: a merge result, 0 for a known kind with none, and -1 for an id that
    // is not in the table.
    EXPECT_EQ(U::upgradesTo(80), 21);
    EXPECT_EQ(U::upgradesTo(30), 20);
    EXPECT_EQ(U::upgradesTo(15), 0);
    EXPECT_EQ(U::upgradesTo(99), -1);
    // From each level-1 speck the chain runs through its lineage to the hailstorm.
    for (int lineage = 1; lineage <= 8; ++lineage) {
        // For lineage 1 the walk is 4, 50, 60, 70, 80, and one more merge leaves the lineage for
        // 21. Comparing each step with getUnitFromLineage ties the stored merge results to the
        // lineage lists.
        int kind = U::getUnitFromLineage(lineage, 1);
        for (int level = 2; level <= 5; ++level) {
            kind = U::upgradesTo(kind);
            EXPECT_EQ(kind, U::getUnitFromLineage(lineage, level));
            EXPECT_EQ(U::getLvOf(kind), level);
        }
        EXPECT_EQ(U::upgradesTo(kind), U::BF_5THTIER);
    }
    // The kind that level-5 units merge into counts as level 6, though it belongs to no lineage.
    EXPECT_EQ(U::getLvOf(21), 6);
    EXPECT_EQ(U::getLvOf(3), 1);
    for (int kind : {15, 30, 200, 99}) EXPECT_EQ(U::getLvOf(kind), -1);
}

TEST_F(UnitsDataQueries, LineageLookups) {
    EXPECT_EQ(U::getUnitFromLineage(1, 1), 4);
    EXPECT_EQ(U::getUnitFromLineage(6, 5), 83);
    // Lineages outside 1 to 8 and levels outside 1 to 5 give 0, the value of U::none.
    EXPECT_EQ(U::getUnitFromLineage(0, 3), 0);
    EXPECT_EQ(U::getUnitFromLineage(2, 6), 0);
    EXPECT_EQ(U::getUnitFromLineage(2, 0), 0);
    EXPECT_EQ(U::getUnitFromLineage(9, 1), 0);
    EXPECT_FALSE(U::unitExistsInLineage(0, 50));
    // Lineage 0 holds nothing, not even the 0 that failed lookups return, so such a result is
    // never reported as a member.
    EXPECT_FALSE(U::unitExistsInLineage(0, 0));
    EXPECT_TRUE(U::unitExistsInLineage(1, 50));
    EXPECT_FALSE(U::unitExistsInLineage(1, 51));
    EXPECT_FALSE(U::unitExistsInLineage(12, 50));
}

TEST_F(UnitsDataQueries, LineageOfAnUnknownKindIsTracedAndZero) {
    std::vector<std::string> traced;
    // The sink holds a reference to the local vector, so it has to be cleared before this test
    // returns.
    U::traceSink = [&](const std::string& line) { traced.push_back(line); };
    // Mega is in the table but has no lineage: it gives the same 0 as an unknown id, but without a
    // trace.
    EXPECT_EQ(U::getLineageFromUnit(15), 0);
    EXPECT_TRUE(traced.empty());
    EXPECT_EQ(U::getLineageFromUnit(99), 0);
    EXPECT_EQ(traced, std::vector<std::string>{"unit [99] doesnt exist"});
    U::traceSink = nullptr;
    EXPECT_EQ(U::getLineageFromUnit(99), 0);  // without a sink nothing is written
}

TEST_F(UnitsDataQueries, MergeValuesFollowTheLevelAndTheAssaultMode) {
    struct Case {
        int kind, normal, assault;
    };
    // For levels 1 to 5 the assault value equals one and a half times the level, rounded up: level
    // 3 gives 4.5, so 5. Obstacles double from 2 to 4, line tiles stay at 1 and mega is worth 0 in
    // both modes.
    const Case cases[] = {{15, 0, 0}, {1, 1, 2}, {57, 2, 3}, {60, 3, 5}, {77, 4, 6},
                          {80, 5, 8}, {37, 2, 4}, {30, 2, 4}, {200, 1, 1}, {201, 1, 1}};
    for (const Case& c : cases) {
        // The mode is read at the time of the call, so each case sets it both ways and does not
        // rely on what the previous case left behind.
        LiveData::assault_mode = false;
        EXPECT_EQ(U::getMergeValue(c.kind), c.normal) << c.kind;
        LiveData::assault_mode = true;
        EXPECT_EQ(U::getMergeValue(c.kind), c.assault) << c.kind;
    }
    for (int kind : {16, 20, 21, 22, 23, 99, 0})
        EXPECT_EQ(errorOf([&] { U::getMergeValue(kind); }),
                  "getMergeValue undefined for [" + std::to_string(kind) + "]");
}

TEST_F(UnitsDataQueries, ActionDataOnlyForActionUnits) {
    auto record = U::actionData(50);
    // Stops the test on a null record, since the lines below dereference it.
    ASSERT_TRUE(record);
    EXPECT_EQ(record, UnitActionsData::UnitActionsDataShim().record(50));  // the entry itself
    EXPECT_EQ(record->get("striker"), core::Value(0));
    for (int kind : {4, 15, 21, 30, 200, 99}) EXPECT_EQ(errorOf([&] { U::actionData(kind); }), "no") << kind;
}

TEST_F(UnitsDataQueries, UnknownIdsGiveEmptyAbbreviationAndUnitScale) {
    EXPECT_EQ(U::abbr(99), "");
    EXPECT_EQ(U::displayScale(99), 1.0);
    // Kind 4 is in the table but stores no scale, so it gets the same 1.0 as an unknown id.
    EXPECT_EQ(U::displayScale(4), 1.0);
    EXPECT_EQ(U::displayScale(50), 2.0);
    EXPECT_EQ(U::grab(99, "abbr", "dflt"), core::Value("dflt"));
}

TEST_F(UnitsDataQueries, ObstacleAndLinerTests) {
    for (int kind : U::obs_all) EXPECT_TRUE(U::isObstacle(kind));
    EXPECT_FALSE(U::isObstacle(200));  // a line tile has type OBSTACLE but is no obstacle
    EXPECT_FALSE(U::isObstacle(1));
    EXPECT_TRUE(U::isLiner(200));
    EXPECT_TRUE(U::isLiner(201));
    // Kind 22 is the buff linked to the line tile 200 by its merge result, not a line tile itself.
    EXPECT_FALSE(U::isLiner(22));
}

TEST_F(UnitsDataQueries, StageObstacles) {
    // Without the flag the stage's second obstacle is returned, with it the first: stage 1 lists
    // 30 and 31. Stage 6 lists the shrub first, so its second is the rock, 41.
    EXPECT_EQ(U::expObstruction(1), 31);
    EXPECT_EQ(U::expObstruction(1, true), 30);
    EXPECT_EQ(U::expObstruction(6), 41);
    EXPECT_EQ(U::expObstruction(7), 0);
    // The index counts within the list of the current stage, here {37, 36}; an index outside it
    // gives 0, or an empty abbreviation.
    LiveData::current_stage = 4;
    EXPECT_EQ(U::getSetCurrLvObstacle(0), 37);
    EXPECT_EQ(U::getSetCurrLvObstacle(1), 36);
    EXPECT_EQ(U::getSetCurrLvObstacle(2), 0);
    EXPECT_EQ(U::getSetCurrLvObstacleAbbr(1), "ObsStg4_CACTUS");
    EXPECT_EQ(U::getSetCurrLvObstacleAbbr(-1), "");
    LiveData::current_stage = 0;
    EXPECT_EQ(U::getSetCurrLvObstacle(0), 0);
}

TEST_F(UnitsDataQueries, RandomObstacleByDrawShadowFlagAndTutorial) {
    auto& rnd = core::Random::game();
    // With two obstacles the draw splits at one half: 0.49 gives the first, 0.5 already the
    // second.
    rnd.script({0.49, 0.5});
    EXPECT_EQ(U::rndObstruction(2), 32);
    EXPECT_EQ(U::rndObstruction(2), 33);
    // The flag picks the second entry on a shadow level, without a draw.
    LiveData::current_level = 305;
    // A used draw of 0.0 would give 40, so the result 41 and the draw still waiting both show that
    // the flag bypasses chance. The next call, without the flag, uses it up.
    rnd.script({0.0});
    EXPECT_EQ(U::rndObstruction(6, true), 41);
    EXPECT_EQ(rnd.scriptLeft(), 1u);
    EXPECT_EQ(U::rndObstruction(6, false), 40);
    // Off a shadow level the flag changes nothing.
    LiveData::current_level = 300;
    rnd.script({0.1});
    EXPECT_EQ(U::rndObstruction(3, true), 34);
    // A tutorial always takes the first obstacle.
    LiveData::tutorial_mode = true;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(U::rndObstruction(4), 37);
    LiveData::current_level = 305;
    // The tutorial outranks the shadow flag, which would otherwise pick the second entry, 36.
    EXPECT_EQ(U::rndObstruction(4, true), 37);
    EXPECT_EQ(U::rndObstruction(9), 0);
}

TEST_F(UnitsDataQueries, RandomUnitKeepsClearOfTheLineageAndOfMegaAndAnti) {
    auto& rnd = core::Random::game();
    // Kind 50 belongs to lineage 1, the one to avoid, which leaves 51 for the lowest draw and 52
    // for the highest.
    LiveData::lv2Units = {50, 51, 52};
    rnd.script({0.0, 0.99});
    EXPECT_EQ(U::rndUnit(2, 1), 51);
    EXPECT_EQ(U::rndUnit(2, 1), 52);
    for (int i = 0; i < 50; ++i) EXPECT_NE(U::rndUnit(2, 1), 50);

    LiveData::lv1Units = {3, 15, 4};
    // Kind 3 is of lineage 2 and 15 is mega, so 4 is the only entry left to return.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(U::rndUnit(1, 2), 4);
    // One draw per call, however many entries are refused.
    rnd.script({0.3, 0.3});
    U::rndUnit(1, 2);
    EXPECT_EQ(rnd.scriptLeft(), 1u);
}

TEST_F(UnitsDataQueries, RandomUnitShortcutsAndFallbacks) {
    auto& rnd = core::Random::game();
    // No active kinds at the level: the macabre speck.
    EXPECT_EQ(U::rndUnit(3), 6);
    EXPECT_EQ(U::rndUnit(9, 1), 6);
    // No lineage to avoid: any entry.
    LiveData::lv3Units = {60, 61};
    // The scripted draw lands on entry 0 of 2, hence 60.
    rnd.script({drawFor(0, 2)});
    EXPECT_EQ(U::rndUnit(3), 60);
    // The first three entries equal: any entry, even of the avoided lineage.
    LiveData::lv4Units = {70, 70, 70, 71};
    // Entry 1 is a 70, of the avoided lineage 1. Had the lineage been respected, only 71 could
    // come back.
    rnd.script({drawFor(1, 4)});
    EXPECT_EQ(U::rndUnit(4, 1), 70);
    // A single entry is taken as it is.
    LiveData::lv5Units = {80};
    EXPECT_EQ(U::rndUnit(5, 1), 80);
    // Nothing acceptable (every entry of the avoided lineage): any entry, and
    // the call ends.
    LiveData::lv2Units = {50, 60, 15};
    for (int i = 0; i < 20; ++i) {
        int kind = U::rndUnit(2, 1);
        EXPECT_TRUE(kind == 50 || kind == 60 || kind == 15) << kind;
    }
}

TEST_F(UnitsDataQueries, IntroUnitAvoidsTheGivenKind) {
    // Enough calls to see every kind: with 23 equally likely kinds, the chance of missing one in
    // 400 calls is below one in a million.
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        int kind = U::getIntroUnit(50);
        EXPECT_NE(kind, 50);
        seen.insert(kind);
    }
    EXPECT_EQ(seen.size(), 23u);
    std::set<int> intro(U::all_forintro.begin(), U::all_forintro.end());
    for (int i = 0; i < 100; ++i) EXPECT_EQ(intro.count(U::getIntroUnit()), 1u);
    std::set<int> exp(U::allexp_forintro.begin(), U::allexp_forintro.end());
    // Kind 0 is not in the list, so passing it excludes nothing.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(exp.count(U::getIntroUnit(0, true)), 1u);
    // The lowest draw would reach 56, the head of the list, but that is the kind to avoid, so 57
    // comes back.
    core::Random::game().script({0.0});
    EXPECT_EQ(U::getIntroUnit(56, true), 57);
}

TEST_F(UnitsDataQueries, WalksPassAbbreviationOrIdThenTheNamedFields) {
    std::vector<core::List> calls;
    // Appends to the same vector on each walk, which is why calls is cleared before the next one.
    auto collect = [&](const core::List& args) { calls.push_back(args); };
    U::everyNonBuffType(collect, {"kindCol", "moves"});
    ASSERT_EQ(calls.size(), 54u);
    EXPECT_EQ(calls[0][0], core::Value("SK_WISE"));
    EXPECT_EQ(calls[0][1], core::Value(0xA5C2DD));
    EXPECT_TRUE(calls[0][2].isNull());  // level-1 specks have no moves
    EXPECT_EQ(calls[8][0], core::Value("ObsStg1_ROCK"));
    EXPECT_EQ(calls[53][2], core::Value(4));

    calls.clear();
    U::everyLv(1, collect);
    ASSERT_EQ(calls.size(), 8u);
    // No field names were passed, so the id is the only argument; this walk passes ids where
    // everyNonBuffType passes abbreviations.
    EXPECT_EQ(calls[1].size(), 1u);
    EXPECT_EQ(calls[1][0], core::Value(3));
    calls.clear();
    // Level 6 has no list to walk, even though getLvOf reports 6 for kind 21.
    U::everyLv(6, collect);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace gridvale::data::test
