#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "kv/ol/vor/core/KvUniqueIds.h"

using kv::ol::vor::core::KvUniqueIds;

namespace {

class KvUniqueIdsTest : public ::testing::Test {
protected:
    void SetUp() override { KvUniqueIds::reset(); }
    void TearDown() override { KvUniqueIds::reset(); }
    static std::string next(int length) {
        return KvUniqueIds::draw(length, [] { return KvUniqueIds::source().range(0, 61); });
    }
};

// Short lengths run through their whole space: every id once, then the first
// again, so a length repeats only when nothing is left to give.
TEST_F(KvUniqueIdsTest, ALengthGivesEveryIdOnceBeforeItRepeats) {
    for (int length : {1, 2, 3}) {
        KvUniqueIds::reset();
        std::size_t space = 1;
        for (int i = 0; i < length; ++i) space *= 62;
        std::unordered_set<std::string> seen;
        const std::string first = next(length);
        seen.insert(first);
        for (std::size_t i = 1; i < space; ++i) {
            const std::string id = next(length);
            ASSERT_EQ(id.size(), static_cast<std::size_t>(length));
            ASSERT_TRUE(seen.insert(id).second) << "length " << length << " repeated " << id << " after " << i;
        }
        EXPECT_EQ(next(length), first) << "length " << length;
    }
}

// A long game gives millions of ids: none repeats, whatever the script of
// the source, and the lengths keep to their own alphabets and sizes.
TEST_F(KvUniqueIdsTest, IdsOfTheGamesLengthsNeverRepeatInALongRun) {
    KvUniqueIds::source().script(std::vector<double>(64, 0.0));  // the first ids all "a..."
    const std::string alphabet = KvUniqueIds::chars;
    for (int length : {5, 6, 8}) {
        std::unordered_set<std::string> seen;
        for (int i = 0; i < 200000; ++i) {
            const std::string id = next(length);
            ASSERT_EQ(id.size(), static_cast<std::size_t>(length));
            ASSERT_EQ(id.find_first_not_of(alphabet), std::string::npos) << id;
            ASSERT_TRUE(seen.insert(id).second) << "length " << length << " repeated " << id << " after " << i;
        }
    }
}

// After a reset the first id of a length is drawn from the source again.
TEST_F(KvUniqueIdsTest, AResetDrawsTheFirstIdAgain) {
    KvUniqueIds::source().script(std::vector<double>(5, 0.0));
    EXPECT_EQ(next(5), "aaaaa");
    EXPECT_NE(next(5), "aaaaa");
    KvUniqueIds::reset();
    KvUniqueIds::source().script(std::vector<double>(5, 0.0));
    EXPECT_EQ(next(5), "aaaaa");
}

}  // namespace
