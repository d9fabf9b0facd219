#include <gtest/gtest.h>

#include "core/Callback.h"
#include "core/Object.h"
#include "core/Value.h"

using core::List;
using core::Record;
using core::Value;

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

TEST(Value, EqualityComparesNumbersByValueAndContainersByIdentity) {
    EXPECT_EQ(Value(5), Value(5.0));
    EXPECT_NE(Value(5), Value("5"));
    EXPECT_EQ(Value("ab"), Value(std::string("ab")));
    auto l = core::makeList({1});
    EXPECT_EQ(Value(l), Value(l));
    EXPECT_NE(Value(l), Value(core::makeList({1})));
    EXPECT_EQ(Value(), Value(nullptr));
}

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

namespace {
struct Thing : core::Object {
    int hits = 0;
};
}  // namespace

TEST(Value, ObjectReferencesNeverDangle) {
    Value weak;
    {
        Thing t;  // not shared-owned: held weakly
        weak = Value(&t);
        EXPECT_EQ(weak.as<Thing>(), &t);
    }
    EXPECT_TRUE(weak.isNull());
    EXPECT_EQ(weak.asObject(), nullptr);

    auto shared = std::make_shared<Thing>();
    Value strong(shared);
    Thing* raw = shared.get();
    shared.reset();
    EXPECT_EQ(strong.as<Thing>(), raw);  // a strong reference keeps it alive

    Thing pooled;
    Value ref(&pooled);
    pooled.renewLife();
    EXPECT_TRUE(ref.isNull());  // a recycled object is a new object
}
