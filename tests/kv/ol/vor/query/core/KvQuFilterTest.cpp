/*
 * Checks the query conditions that test a property, combine other conditions, or compare a
 * distance. Each is built from a code, a text such as "eq" or "distlt", and answers in two ways:
 * evaluate takes the object wrapped in a Value, accepts takes the object itself. The property
 * tables run both ways through one helper and demand equal answers, while the compound tests also
 * compare the errors. A code is looked at only when a condition is evaluated, so a wrong one shows
 * up as an exception there and not at construction.
 */
#include <gtest/gtest.h>

#include "ErrorOf.h"

#include <cmath>

#include "kv/ol/vor/query/QueryFixture.h"
#include "kv/ol/vor/query/conditions/KvQueryCondition.h"
#include "kv/ol/vor/query/conditions/KvQueryConditionMulti.h"
#include "kv/ol/vor/query/conditions/KvQueryFnCondition.h"
#include "kv/ol/vor/query/core/KvQuFilter.h"

using core::Value;
using kv::ol::vor::query::conditions::KvQueryCondition;
using kv::ol::vor::query::conditions::KvQueryConditionMulti;
using kv::ol::vor::query::conditions::KvQueryFnCondition;
using kv::ol::vor::query::core::KvQuFilter;
using querytest::Thing;

namespace {

// The answer of a property condition on a thing whose "text" holds the
// value; a query walk's answer (on the object itself) must be the same.
bool test(const char* code, const Value& property, const Value& compareWith) {
    // The Value made from &t refers to this local object, so the thing, the condition and both
    // evaluations stay within this one call.
    Thing t;
    t.text = property;
    const KvQueryCondition condition(code, "text", compareWith);
    const bool answer = condition.evaluate(Value(&t));
    EXPECT_EQ(condition.accepts(t), answer) << code << " on the object itself";
    return answer;
}


// Pins down which mixed types count as equal. Numbers match by value, so 3 equals 3.0, and
// booleans match as 1 and 0, but a text never equals a number or a boolean in these cases: "3"
// differs from 3. Null equals null and not 0. Two separately built lists differ even with the same
// contents.
TEST(KvQuFilter, Equality) {
    Thing other;
    struct Case {
        Value property, compareWith;
        bool equal;
    };
    const Case cases[] = {
        {3, 3.0, true},        {"3", 3, false},     {Value(), Value(), true}, {Value(), 0, false},
        {true, 1, true},       {false, 0, true},    {true, true, true},       {"ab", "ab", true},
        {"ab", "aB", false},   {"true", true, false}, {2.5, 2.5, true},       {Value(&other), Value(&other), true},
        {Value(&other), "[object]", true},  // a text and an object: by the object's text form
        {Value::list({1}), Value::list({1}), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(test("eq", c.property, c.compareWith), c.equal) << c.property.toString() << " eq " << c.compareWith.toString();
        // Not-equal has to be the exact opposite of equal for every pair, including null and mixed
        // types.
        EXPECT_EQ(test("neq", c.property, c.compareWith), !c.equal);
    }
    // A property the object does not have reads as null.
    Thing t;
    EXPECT_TRUE(KvQueryCondition("eq", "nothing", Value()).evaluate(Value(&t)));
    EXPECT_FALSE(KvQueryCondition("eq", "nothing", 0).evaluate(Value(&t)));
    EXPECT_TRUE(KvQueryCondition("neq", "nothing", 0).evaluate(Value(&t)));
}

// The four ordering codes hold only between two numbers. In the rows with a text, a boolean or a
// null on one side, all four answer false, so "lte" cannot be computed as the negation of "gt".
// This is stricter than equality: true equals 1 there, yet true is not greater than 0 here.
TEST(KvQuFilter, Ordering) {
    struct Case {
        Value property, compareWith;
        bool gt, gte, lt, lte;
    };
    const Case cases[] = {
        {5, 3, true, true, false, false},     {3, 3, false, true, false, true},
        {3, 3.0, false, true, false, true},   {2.5, 3, false, false, true, true},
        {"5", 3, false, false, false, false}, {true, 0, false, false, false, false},
        {Value(), 0, false, false, false, false}, {5, "3", false, false, false, false},
        {5, Value(), false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property.toString() + " vs " + c.compareWith.toString());
        EXPECT_EQ(test("gt", c.property, c.compareWith), c.gt);
        EXPECT_EQ(test("gte", c.property, c.compareWith), c.gte);
        EXPECT_EQ(test("lt", c.property, c.compareWith), c.lt);
        EXPECT_EQ(test("lte", c.property, c.compareWith), c.lte);
    }
}

// Members are matched as in the equality test, so 2.0 is found in a list of 1 and 2 while "2" is
// not. A null in place of the list acts like an empty one: nothing is within it and everything is
// without it.
TEST(KvQuFilter, Membership) {
    EXPECT_FALSE(test("within", 2, Value::list({})));
    EXPECT_TRUE(test("without", 2, Value::list({})));
    EXPECT_TRUE(test("within", 2.0, Value::list({1, 2})));
    EXPECT_FALSE(test("without", 2.0, Value::list({1, 2})));
    EXPECT_FALSE(test("within", "2", Value::list({1, 2})));
    EXPECT_FALSE(test("within", 2, Value()));
    EXPECT_TRUE(test("without", 2, Value()));
}

TEST(KvQuFilter, CompoundConditionsEvaluateEveryChild) {
    using Ptr = kv::ol::vor::query::ntrfaces::KvQueryConditionPtr;
    Thing t;
    t.kind = 1;
    auto yes = std::make_shared<KvQueryCondition>("eq", "kind", 1);
    auto no = std::make_shared<KvQueryCondition>("eq", "kind", 2);
    auto bad = std::make_shared<KvQueryCondition>("foo", "kind", 1);
    // With no children, "and" is true and "or" is false, the neutral answer of each, so an empty
    // group does not change a group of the same code around it.
    EXPECT_TRUE(KvQueryConditionMulti("and", {}).evaluate(Value(&t)));
    EXPECT_FALSE(KvQueryConditionMulti("or", {}).evaluate(Value(&t)));
    EXPECT_FALSE(KvQueryConditionMulti("and", {yes, no}).evaluate(Value(&t)));
    EXPECT_TRUE(KvQueryConditionMulti("or", {no, yes}).evaluate(Value(&t)));
    // A compound condition can itself be a child. The element type is spelled out because the list
    // mixes condition classes behind their shared interface pointer.
    auto nested = std::make_shared<KvQueryConditionMulti>("or", std::vector<Ptr>{no, yes});
    EXPECT_TRUE(KvQueryConditionMulti("and", {yes, nested}).evaluate(Value(&t)));
    // A later child's error still reaches the caller after an early false.
    EXPECT_EQ(errorOf([&] { KvQueryConditionMulti("and", {no, bad}).evaluate(Value(&t)); }),
              "Query condition type does not exist [foo]");
    EXPECT_EQ(errorOf([&] { KvQueryConditionMulti("nand", {yes}).evaluate(Value(&t)); }),
              "Query condition type does not exist [nand]");
    EXPECT_EQ(errorOf([] { KvQueryCondition("foo", "kind", 1); }), "");  // building checks nothing

    // On the object itself: the same answers and the same errors, in the same order.
    EXPECT_FALSE(KvQueryConditionMulti("and", {yes, no}).accepts(t));
    EXPECT_TRUE(KvQueryConditionMulti("and", {yes, nested}).accepts(t));
    EXPECT_EQ(errorOf([&] { KvQueryConditionMulti("and", {no, bad}).accepts(t); }),
              "Query condition type does not exist [foo]");
    // The first child already makes "or" true, yet the null after it is still reported. Stopping
    // at the first deciding child would hide it.
    EXPECT_EQ(errorOf([&] { KvQueryConditionMulti("or", {yes, nullptr}).accepts(t); }),
              "Query condition [or] has a null child");
    // A known code of the wrong sort is refused where it is evaluated.
    EXPECT_EQ(errorOf([&] { KvQueryConditionMulti("eq", {yes}).accepts(t); }),
              "Query condition type [eq] does not combine conditions");
    EXPECT_EQ(errorOf([&] { KvQueryCondition("and", "kind", 1).accepts(t); }),
              "Query condition type [and] does not test a property");
    // "lt" is a valid code for a property, but a distance condition takes its own codes, such as
    // "distlt", and refuses this one.
    EXPECT_EQ(errorOf([&] { KvQueryFnCondition("lt", Value(&t), 1).evaluate(Value(&t)); }),
              "Query condition type [lt] does not test a distance");
}

// The two placed things form a 3-4-5 triangle, so the distance is 5 without rounding. The third is
// given no position and serves for the error cases.
TEST(KvQuFilter, Distances) {
    Thing a, b, bare;
    a.mx = 0, a.my = 0, b.mx = 3, b.my = 4;
    EXPECT_DOUBLE_EQ(KvQuFilter::dist_between(Value(&a), Value(&b)), 5);
    EXPECT_TRUE(KvQueryFnCondition("distlt", Value(&b), 6).evaluate(Value(&a)));
    // Both distance codes are strict: at a limit of exactly 5, neither "distlt" nor "distgt"
    // holds.
    EXPECT_FALSE(KvQueryFnCondition("distlt", Value(&b), 5).evaluate(Value(&a)));
    EXPECT_FALSE(KvQueryFnCondition("distgt", Value(&b), 5).evaluate(Value(&a)));
    // A null limit behaves as 0 would: a distance of 5 is not below it but is above it.
    EXPECT_FALSE(KvQueryFnCondition("distlt", Value(&b), Value()).evaluate(Value(&a)));
    EXPECT_TRUE(KvQueryFnCondition("distgt", Value(&b), Value()).evaluate(Value(&a)));

    auto msg = [](const char* m) { return std::string("\n\nKvQuFilter Error\n\n") + m + "\n\n"; };
    struct Case {
        Value obj, comparee;
        const char* message;
    };
    // The order of the checks matters as well as their wording. When both arguments are null, the
    // message names "obj", so that side must be examined first.
    const Case cases[] = {
        {Value(), Value(&a), "dist_between FN - \"obj\" is null"},
        {Value(), Value(), "dist_between FN - \"obj\" is null"},
        {Value(&bare), Value(&a), "dist_between FN - \"obj\" doesnt have middleX or middleY"},
        {Value(&a), Value(), "dist_between FN - \"comparee\" is null"},
        {Value(&a), Value(&bare), "dist_between FN - \"comparee\" doesnt have middleX or middleY"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { KvQuFilter::dist_between(c.obj, c.comparee); }), msg(c.message));
}

}  // namespace
