/*
 * Checks the dynamic Value and the Record built from it: conversions, equality, field order, and
 * what becomes of a reference when its object goes. A Value made from a raw pointer watches one
 * life of the object, while one made from a shared pointer owns a share of it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Callback.h"
#include "core/Object.h"
#include "core/Value.h"

using core::List;
using core::Record;
using core::Value;

// Floats are cut toward zero, and whole floats print without a fraction. A string counts as true
// when it is not empty, so even "0" is true.
TEST(Value, ConversionsFollowTheOriginal) {
    EXPECT_EQ(Value(3.9).asInt(), 3);
    EXPECT_EQ(Value(-3.9).asInt(), -3);
    EXPECT_DOUBLE_EQ(Value(4).asFloat(), 4.0);
    EXPECT_EQ(Value(5.0).toString(), "5");
    EXPECT_EQ(Value(2.5).toString(), "2.5");
    EXPECT_EQ(Value().toString(), "null");
    EXPECT_EQ(Value::list({1, "a", 2.5}).toString(), "[1,a,2.5]");
    EXPECT_FALSE(Value("").asBool());
    EXPECT_TRUE(Value("0").asBool());
    EXPECT_FALSE(Value(0.0).asBool());
}

// An int and a float of the same value are equal, but a number never equals its text here. Two
// lists with the same items stay different, since only the same list object matches.
TEST(Value, EqualityComparesNumbersByValueAndContainersByIdentity) {
    EXPECT_EQ(Value(5), Value(5.0));
    EXPECT_NE(Value(5), Value("5"));
    EXPECT_EQ(Value("ab"), Value(std::string("ab")));
    auto l = core::makeList({1});
    EXPECT_EQ(Value(l), Value(l));
    EXPECT_NE(Value(l), Value(core::makeList({1})));
    EXPECT_EQ(Value(), Value(nullptr));
}

// The default given to get answers only for a missing field: "b" holds null and must come back as
// null, not 9. Setting "a" again changes it in place, while "d" goes to the end.
TEST(Record, AbsentFieldDiffersFromNullAndZero) {
    Record r{{"a", 0}, {"b", Value()}};
    EXPECT_TRUE(r.has("a"));
    EXPECT_TRUE(r.has("b"));
    EXPECT_FALSE(r.has("c"));
    EXPECT_EQ(r.get("a", 9), Value(0));
    EXPECT_TRUE(r.get("b", 9).isNull());
    EXPECT_EQ(r.get("c", 9), Value(9));
    r.set("a", 1);
    r.set("d", 2);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r.fields()[0].first, "a");
    EXPECT_EQ(r.fields()[2].first, "d");
    EXPECT_TRUE(r.remove("b"));
    EXPECT_FALSE(r.remove("b"));
}

TEST(Record, ANameGivenTwiceKeepsItsFirstPlaceAndTheLastValue) {
    struct Case {
        const char* what;
        Record record;
        std::vector<std::pair<std::string, Value>> fields;
    };
    const Case cases[] = {
        {"once each", Record{{"a", 1}, {"b", 2}}, {{"a", 1}, {"b", 2}}},
        {"twice in a row", Record{{"a", 1}, {"a", 2}, {"b", 3}}, {{"a", 2}, {"b", 3}}},
        {"twice apart", Record{{"a", 1}, {"b", 2}, {"a", "x"}}, {{"a", "x"}, {"b", 2}}},
        {"null at last", Record{{"a", 1}, {"a", Value()}}, {{"a", Value()}}},
        {"nothing", Record{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.record.size(), c.fields.size());
        for (std::size_t i = 0; i < c.fields.size(); ++i) {
            EXPECT_EQ(c.record.fields()[i].first, c.fields[i].first);
            EXPECT_EQ(c.record.fields()[i].second, c.fields[i].second);
            // Equality treats 5 and 5.0 as the same, so the type is compared separately.
            EXPECT_EQ(c.record.fields()[i].second.type(), c.fields[i].second.type());
        }
    }
    // Fields set after the reserved room is used up keep their order.
    Record grown{{"a", 1}};
    // Asks for room for two, so "c" and "d" go past it. The closing "a" already exists, so it
    // changes the value at index 0 and the size stays 4.
    grown.reserve(2);
    for (const char* name : {"b", "c", "d", "a"}) grown.set(name, name);
    ASSERT_EQ(grown.size(), 4u);
    EXPECT_EQ(grown.fields()[0].second, Value("a"));
    EXPECT_EQ(grown.fields()[3].first, "d");
}

namespace {
struct HeldThing : core::Object {
    int hits = 0;
};
}  // namespace

TEST(Value, ObjectReferencesNeverDangle) {
    Value weak;
    {
        HeldThing t;  // not shared-owned: held weakly
        weak = Value(&t);
        EXPECT_EQ(weak.as<HeldThing>(), &t);
    }
    EXPECT_TRUE(weak.isNull());
    EXPECT_EQ(weak.asObject(), nullptr);

    auto shared = std::make_shared<HeldThing>();
    Value strong(shared);
    // A raw pointer owns nothing, so after the reset the Value is the only owner left.
    HeldThing* raw = shared.get();
    shared.reset();
    EXPECT_EQ(strong.as<HeldThing>(), raw);  // a strong reference keeps it alive

    HeldThing pooled;
    Value ref(&pooled);
    // The memory is still valid here; it is the new life that cuts off references taken in the
    // earlier one.
    pooled.renewLife();
    EXPECT_TRUE(ref.isNull());  // a recycled object is a new object
}
