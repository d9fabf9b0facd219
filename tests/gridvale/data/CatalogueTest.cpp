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

// Rows are found by id however they came (put, add, a record handed in,
// ids beyond the listed range, negative ones) and whatever replaced them
// since; copies of a table read the same rows.
TEST(Catalogue, EveryIdFindsItsCurrentRow) {
    Catalogue table;
    const int ids[] = {0, 1, 7, 200, 4095, 4096, 100000, -1, -5000};
    for (int id : ids) table.put(id, {{"n", id}});
    table.add(3, "n", 3);
    table.add(70000, "n", 70000);
    auto handed = core::makeRecord({{"n", 11}});
    table.put(11, handed);
    table.put(12, nullptr);  // a row without a record reads as none, yet is there
    for (int id : ids) EXPECT_EQ(table.grabInt(id, "n", -9), id) << id;
    for (int id : {3, 70000, 11}) EXPECT_EQ(table.grabInt(id, "n", -9), id) << id;
    for (int id : {2, 12, 4094, 99999, -2}) {
        EXPECT_EQ(table.find(id), nullptr) << id;
        EXPECT_EQ(table.grabText(id, "n", "none"), "none") << id;
    }
    EXPECT_TRUE(table.has(12));
    EXPECT_FALSE(table.has(2));

    // Replaced, extended, and a record changed through its pointer.
    table.put(7, {{"m", 1}});
    table.put(4096, {{"m", 2}});
    table.add(12, "n", 12);
    handed->set("n", 13);
    EXPECT_EQ(table.grabInt(7, "n", -9), -9);
    EXPECT_EQ(table.grabInt(7, "m", -9), 1);
    EXPECT_EQ(table.grabInt(4096, "m", -9), 2);
    EXPECT_EQ(table.grabInt(12, "n", -9), 12);
    EXPECT_EQ(table.grabInt(11, "n", -9), 13);

    const Catalogue copy = table;
    table.put(1, {{"n", 100}});
    EXPECT_EQ(copy.grabInt(1, "n", -9), 1);
    EXPECT_EQ(table.grabInt(1, "n", -9), 100);
    EXPECT_EQ(copy.grabInt(12, "n", -9), 12);
    EXPECT_EQ(copy.ids(), table.ids());
}

}  // namespace
}  // namespace gridvale::data
