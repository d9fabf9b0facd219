// Names in a property table: every one of many names is found and only
// those, a name added again replaces its entry, a read-only name refuses a
// set, and an unknown name is no answer at all.

#include <gtest/gtest.h>

#include <string>

#include "core/Object.h"

namespace {

struct Thing {
    double values[40] = {};
};

TEST(PropertyTableTest, FindsEveryNameAndNothingElse) {
    core::PropertyTable<Thing> table;
    // Enough names to fill the index several times over, among them names
    // that share their first eight bytes.
    for (int i = 0; i < 40; ++i)
        table.add("propertyName" + std::to_string(i), [i](const Thing& t) { return core::Value(t.values[i]); },
                  [i](Thing& t, const core::Value& v) { t.values[i] = v.asFloat(); });
    // And one name beyond the lengths a table notes one by one.
    const std::string longName(70, 'n');
    table.add(longName, [](const Thing&) { return core::Value(70); });
    Thing thing;
    EXPECT_EQ(table.get(thing, longName)->asInt(), 70);
    EXPECT_FALSE(table.has(std::string(71, 'n')));
    for (int i = 0; i < 40; ++i) {
        const std::string name = "propertyName" + std::to_string(i);
        ASSERT_TRUE(table.set(thing, name, core::Value(i * 1.5))) << name;
        ASSERT_EQ(table.get(thing, name)->asFloat(), i * 1.5) << name;
    }
    for (const char* missing : {"", "propertyName", "propertyName40", "propertyname1", "x"}) {
        EXPECT_FALSE(table.has(missing)) << missing;
        EXPECT_FALSE(table.get(thing, missing).has_value()) << missing;
        EXPECT_FALSE(table.set(thing, missing, core::Value(1))) << missing;
    }
}

TEST(PropertyTableTest, AddingANameAgainReplacesItAndReadOnlyNamesRefuseSets) {
    core::PropertyTable<Thing> table;
    Thing thing;
    table.add("a", [](const Thing&) { return core::Value(1); });
    EXPECT_TRUE(table.has("a"));
    EXPECT_FALSE(table.set(thing, "a", core::Value(2)));
    EXPECT_EQ(table.get(thing, "a")->asInt(), 1);
    table.add("a", [](const Thing& t) { return core::Value(t.values[0]); },
              [](Thing& t, const core::Value& v) { t.values[0] = v.asFloat(); });
    EXPECT_TRUE(table.set(thing, "a", core::Value(7)));
    EXPECT_EQ(table.get(thing, "a")->asFloat(), 7);
}

}  // namespace
