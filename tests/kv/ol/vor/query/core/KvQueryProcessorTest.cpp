/*
 * Runs queries over named collections and checks the order in which the objects come back. A
 * property sort turns each value into a numeric key, and a leading dash in the sort name reverses
 * the direction. A distance sort computes how far each object is from a reference and stores that
 * on the object. Errors from a condition or a distance must reach the caller.
 */
#include <gtest/gtest.h>

#include "kv/ol/vor/core/HubFixture.h"
#include "kv/ol/vor/query/QueryFixture.h"
#include "kv/ol/vor/query/core/KvQueryProcessor.h"

using core::Value;
using kv::ol::vor::query::core::KvQueryProcessor;
using querytest::Thing;

namespace {

class KvQueryProcessorTest : public hubtest::HubTest {
protected:
    // Joins the ids in result order, so a whole ordering can be compared as one short text such as
    // "acb".
    static std::string ids(const Q::Collection& list) {
        std::string s;
        for (const auto& r : list) s += r->getId();
        return s;
    }
};

TEST_F(KvQueryProcessorTest, TextSortKeys) {
    struct Case {
        Value value;
        double key;
    };
    // Texts are read as whole numbers from their start: "12abc" gives 12, "0x1A" gives 26, and
    // "abc" gives 0. Real numbers keep their fraction, so -3.7 stays as it is while the text
    // "-3.7" becomes -3. True gives 0, not 1.
    const Case cases[] = {{"12abc", 12}, {"abc", 0},   {" 7", 7}, {"0x1A", 26}, {"-0x10", -16},
                          {true, 0},     {Value(), 0}, {-3.7, -3.7}, {"-3.7", -3}};
    for (const auto& c : cases) EXPECT_EQ(KvQueryProcessor::sortKey(c.value), c.key) << c.value.toString();
}

TEST_F(KvQueryProcessorTest, SortDirectionsAndADashAlone) {
    Thing a{"a", 3}, b{"b", 5}, c{"c", 3};
    for (Thing* t : {&a, &b, &c}) Q::putIntoCollection("n", t);
    KvQueryProcessor p;
    EXPECT_EQ(ids(p.selectObjs().sortOn("-", Value()).eval("n")), "abc");
    EXPECT_TRUE(p.sortReverse);
    EXPECT_EQ(ids(KvQueryProcessor().select().sortOn("kind", Value()).eval("n")), "acb");
    // Objects a and c tie on kind 3 and keep their insertion order in both directions. Simply
    // turning the ascending result "acb" round would give "bca" instead of "bac".
    EXPECT_EQ(ids(KvQueryProcessor().select().sortOn("-kind", Value()).eval("n")), "bac");
}

TEST_F(KvQueryProcessorTest, DistanceSortOnTheComputedDistance) {
    Thing a{"a"}, b{"b"}, c{"c"}, ref{"r"};
    ref.mx = 0, ref.my = 0;
    a.mx = 1.5, a.my = 0;  // 1.5
    b.mx = 1.2, b.my = 0;  // 1.2: same whole part as a
    c.mx = 3, c.my = 4;    // 5
    for (Thing* t : {&a, &b, &c}) Q::putIntoCollection("n", t);
    // Keys cut to whole numbers would make a and b tie at 1 and leave a first. Getting b first
    // proves the fractions count.
    EXPECT_EQ(ids(Q::getObjects("n", nullptr, "dist", Value(&ref))), "bac");
    EXPECT_EQ(ids(Q::getObjects("n", nullptr, "-dist", Value(&ref))), "cab");
    EXPECT_DOUBLE_EQ(a.sortProp.asFloat(), 1.5);  // each object was handed its distance

    // One object without a position makes the whole distance query throw; it is not skipped or
    // sorted last.
    Thing bare{"x"};
    Q::putIntoCollection("n", &bare);
    EXPECT_THROW(Q::getObjects("n", nullptr, "dist", Value(&ref)), std::runtime_error);
}

TEST_F(KvQueryProcessorTest, AFailingConditionLeavesTheCollectionAsItWas) {
    Thing a{"a"}, b{"b"};
    Q::putIntoCollection("n", &a);
    Q::putIntoCollection("n", &b);
    EXPECT_THROW(Q::getObjects("n", Q::_AND({std::make_shared<kv::ol::vor::query::conditions::KvQueryCondition>(
                                         "bogus", "id", 1)})),
                 std::runtime_error);
    EXPECT_EQ(Q::collectionLength("n"), 2);
    // With no objects to test, the condition is not a reason to fail, and an unused collection
    // name is accepted.
    EXPECT_NO_THROW(Q::getObjects("empty", Q::_EQ("id", 1)));
}

}  // namespace
