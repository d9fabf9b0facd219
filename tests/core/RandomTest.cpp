/*
 * Checks the random source: its range, its repeatability from a seed, and the scripted draws that
 * let a test fix the outcome.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/Random.h"

TEST(Random, FloatsStayInHalfOpenUnitRange) {
    core::Random r(7);
    for (int i = 0; i < 100000; ++i) {
        double v = r.next();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
    }
}

// From -2 to 3 there are six values. Bounds the wrong way round give the first one.
TEST(Random, RangeIsInclusiveAtBothEndsAndReachesEveryValue) {
    core::Random r(11);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 4), 5);
}

TEST(Random, SameSeedSameSequence) {
    core::Random a(3), b(3);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(a.next(), b.next());
}

// Each call, range included, uses up one scripted draw. 1.0 is pulled just below 1 and -3 up to 0,
// so scripted draws keep the half-open range too.
TEST(Random, ScriptedDrawsComeFirstAndAreClamped) {
    core::Random r(1);
    r.script({0.0, 0.5, 1.0, -3});
    EXPECT_EQ(r.next(), 0.0);
    EXPECT_EQ(r.range(0, 9), 5);  // floor(0.5 * 10)
    double top = r.next();
    EXPECT_LT(top, 1.0);
    EXPECT_GT(top, 0.999);
    EXPECT_EQ(r.next(), 0.0);
    EXPECT_EQ(r.scriptLeft(), 0u);
    EXPECT_EQ(r.range(3, 3), 3);
}
