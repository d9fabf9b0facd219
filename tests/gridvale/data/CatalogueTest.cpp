#include <gtest/gtest.h>

#include "gridvale/data/Catalogue.h"

namespace gridvale::data {
namespace {

TEST(Catalogue, GrabTellsAbsentAndNullFromStoredZeroFalseAndEmpty) {
    Catalogue table;
    table.put(1, {{"zero", 0}, {"no", false}, {"empty", ""}, {"list", core::List{}}, {"gone", core::Value()}});
    auto record = core::makeRecord({{"held", core::Value()}});
    table.put(2, record);  // a record handed in may hold a null value

    EXPECT_EQ(table.grab(1, "zero", 7), core::Value(0));
    EXPECT_TRUE(table.grab(1, "zero", 7).isInt());
    EXPECT_TRUE(table.grab(1, "no", true).isBool());
    EXPECT_FALSE(table.grab(1, "no", true).asBool());
    EXPECT_EQ(table.grab(1, "empty", "x"), core::Value(""));
    EXPECT_TRUE(table.grab(1, "list", 3).isList());
    // A null cell is left out of the record; a null value reads as the default.
    EXPECT_FALSE(table.find(1)->has("gone"));
    EXPECT_EQ(table.grab(1, "gone", 5), core::Value(5));
    EXPECT_EQ(table.grab(2, "held", 5), core::Value(5));
    // Absent field, absent record.
    EXPECT_EQ(table.grab(1, "other", 9), core::Value(9));
    EXPECT_EQ(table.grab(3, "zero", 9), core::Value(9));
    EXPECT_TRUE(table.grab(3, "zero").isNull());
}

TEST(Catalogue, TypedReadsConvertTheStoredValueOrTheDefault) {
    Catalogue table;
    table.put(1, {{"f", 4.8}, {"i", 3}, {"t", "abc"}});
    EXPECT_EQ(table.grabInt(1, "f", -1), 4);  // truncated
    EXPECT_EQ(table.grabFloat(1, "i", 0), 3.0);
    EXPECT_EQ(table.grabText(1, "t"), "abc");
    EXPECT_EQ(table.grabText(1, "i"), "3");
    EXPECT_EQ(table.grabInt(2, "i", -1), -1);
    EXPECT_EQ(table.grabText(2, "t", "none"), "none");
    EXPECT_TRUE(table.grabBool(2, "b", true));
}

TEST(Catalogue, AddExtendsARecordAndPutReplacesIt) {
    Catalogue table;
    table.add(4, "a", 1);
    table.add(4, "b", core::Value());
    table.add(4, "c", 2);
    ASSERT_TRUE(table.has(4));
    EXPECT_EQ(table.find(4)->size(), 2u);
    table.put(4, {{"d", 3}});
    EXPECT_FALSE(table.find(4)->has("a"));
    EXPECT_EQ(table.ids(), std::vector<int>{4});
}

}  // namespace
}  // namespace gridvale::data
