/*
 * Tests the stock items and the lineages, both of which mix fixed tables with random picks. The
 * picks draw from the game's random generator, which a test scripts with known numbers before the
 * call so that the result can be stated exactly; where no script is set, many draws are collected
 * in a set. The stage number and mode flags in LiveData steer the results, so each test sets them
 * before it asks.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ContentFixture.h"
#include "gridvale/data/LineageType.h"
#include "gridvale/data/LineageTypes.h"
#include "gridvale/data/StockItems.h"

namespace gridvale::data::test {
namespace {

class StockItemsTest : public ContentTest {};

TEST_F(StockItemsTest, ItemsPlaceTheirKindsAndStageObstacles) {
    EXPECT_EQ(StockItems::StockItemsShim().size(), 4u);
    // Items 2 and 3 hold a negative number in place of a unit kind, so their kind has to come from
    // the current stage's list, picked by index.
    EXPECT_EQ(StockItems::StockItemsShim().grab(2, "unitId"), core::Value(-1));
    EXPECT_EQ(StockItems::StockItemsShim().grab(3, "unitId"), core::Value(-2));
    // Items 0 and 1 stand for one kind each, so the index has no effect, not even when it is
    // negative.
    for (int index : {-1, 0, 1, 5}) {
        EXPECT_EQ(StockItems::getUnitId(0, index), 15);
        EXPECT_EQ(StockItems::getUnitId(1, index), 16);
    }
    LiveData::current_stage = 1;
    EXPECT_EQ(StockItems::getUnitId(2, 0), 30);
    EXPECT_EQ(StockItems::getUnitId(2, 1), 31);
    // Stage 1 lists the kinds 30 and 31; an index on either side of those two gives 0.
    EXPECT_EQ(StockItems::getUnitId(2, -1), 0);
    EXPECT_EQ(StockItems::getUnitId(2, 2), 0);
    LiveData::current_stage = 6;
    EXPECT_EQ(StockItems::getUnitId(2, 0), 40);
    EXPECT_EQ(StockItems::getUnitId(3, 1), 41);  // any item from 2 up reads the stage list
    // Outside the tables: no kind.
    LiveData::current_stage = 7;
    EXPECT_EQ(StockItems::getUnitId(2, 0), 0);
    EXPECT_EQ(StockItems::getUnitId(-1, 0), 0);
}

TEST_F(StockItemsTest, WeightedDrawsUseInclusiveThresholds) {
    struct Case {
        double draw;
        int item;
    };
    // A draw equal to a threshold still belongs to the lower item: 0.2 gives item 0 and 0.2000001
    // gives item 1, just as 0.7 gives item 2 and 0.70001 gives item 3.
    const Case cases[] = {{0.0, 0}, {0.2, 0}, {0.2000001, 1}, {0.4, 1}, {0.5, 2}, {0.7, 2}, {0.70001, 3}, {0.99, 3}};
    for (const Case& c : cases) {
        core::Random::game().script({c.draw});
        EXPECT_EQ(StockItems::getWeightedRandom(), c.item) << c.draw;
    }
}

TEST_F(StockItemsTest, FormattedDrawsNameTheStageForItemTwo) {
    LiveData::current_stage = 4;
    // The calls use up one number each, in this order. With true the draw is weighted, so 0.5
    // gives item 2 and 0.99 gives item 3; with false it is even, and drawFor supplies a number
    // that lands on the wanted one of four items. Only item 2 gets the stage, here 4, appended.
    core::Random::game().script({0.5, 0.99, drawFor(2, 4), drawFor(0, 4)});
    EXPECT_EQ(StockItems::getRandomFormatted(true), "2_4");
    EXPECT_EQ(StockItems::getRandomFormatted(true), "3");
    EXPECT_EQ(StockItems::getRandomFormatted(false), "2_4");
    EXPECT_EQ(StockItems::getRandomFormatted(false), "0");
    std::set<int> seen;
    // With 200 draws over four items, missing one of them by chance is practically ruled out.
    for (int i = 0; i < 200; ++i) seen.insert(StockItems::getRandom());
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

class LineageTypesTest : public ContentTest {};

TEST_F(LineageTypesTest, EightLineagesWithAbbreviationAndColour) {
    const std::map<int, std::pair<const char*, int>> expected{
        {1, {"MAGICAL", 0x5480F6}},   {2, {"RANGED", 0x7BD24D}},  {3, {"ROGUE", 0x5F8776}},
        {4, {"WARMONGER", 0xFEC13E}}, {5, {"MACABRE", 0x4E5672}}, {6, {"WISE", 0xD4E4DE}},
        {7, {"LAWMEN", 0x5FD9FC}},    {8, {"MUSICAL", 0xFF8DD4}},
    };
    ASSERT_EQ(LineageTypes::metadata().size(), 8u);
    for (const auto& [id, row] : expected) {
        EXPECT_EQ(LineageTypes::abbr(id), row.first);
        EXPECT_EQ(LineageTypes::col(id), row.second);
    }
    // The same colour in decimal: 16695614 is 0xFEC13E.
    EXPECT_EQ(LineageTypes::col(4), 16695614);
    EXPECT_EQ(LineageTypes::grab(3, "col", 0), core::Value(0x5F8776));
    EXPECT_EQ(LineageTypes::grab(3, "other", 7), core::Value(7));
    EXPECT_EQ(LineageTypes::grab(9, "abbr", 7), core::Value(7));
    EXPECT_EQ(LineageTypes::abbr(0), "");
    EXPECT_EQ(LineageTypes::col(-1), 0);
    EXPECT_EQ(LineageType::WARMONGER, 4);
    EXPECT_EQ(LineageType::WISE, 6);
    EXPECT_EQ(LineageType::INVALID, -1);
    EXPECT_EQ(LineageType::fromInt(LineageType::toInt(5)), 5);
}

TEST_F(LineageTypesTest, ModeListsInTheirOrder) {
    EXPECT_EQ(vec(LineageTypes::all), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(vec(LineageTypes::all_for_am), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(vec(LineageTypes::all_for_em), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(vec(LineageTypes::all_gen_debug), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(LineageTypesTest, RandomLineageFollowsTheModeAndAvoidsTheGivenOnes) {
    LiveData::assault_mode = true;
    // Assault mode offers 2, 3, 4 and 5, so avoiding the first three leaves only 5, whatever is
    // drawn.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(LineageTypes::getRandom(2, 3, 4), 5);
    // Endless is tested first.
    LiveData::endless_mode = true;
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) seen.insert(LineageTypes::getRandom());
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6}));
    LiveData::endless_mode = false;
    LiveData::assault_mode = false;
    seen.clear();
    // Lineage ids start at 1, so a 0 in the avoid list rules out nothing and all eight can turn
    // up.
    for (int i = 0; i < 400; ++i) seen.insert(LineageTypes::getRandom(0, 0, 0));
    EXPECT_EQ(seen.size(), 8u);
    // One draw among the allowed ones: with 1 and 2 avoided, the first draw
    // picks from 3-8.
    core::Random::game().script({0.0, 0.99});
    // A draw of 0.0 takes the first allowed lineage and 0.99 the last, which shows that the
    // avoided ones are removed before the draw.
    EXPECT_EQ(LineageTypes::getRandom(1, 2), 3);
    EXPECT_EQ(LineageTypes::getRandom(1, 2), 8);
    // Every lineage of the list avoided: any of the list, never a hang.
    LiveData::assault_mode = true;
    core::Random::game().script({0.0});
    EXPECT_EQ(LineageTypes::getRandom(2, 3, 4), 5);
}

}  // namespace
}  // namespace gridvale::data::test
