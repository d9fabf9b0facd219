/*
 * Checks rounding to a number of decimals, random whole numbers within a range, distances and
 * angle conversion. The random draws are scripted through the shared game generator, so each
 * expected result follows from a known fraction.
 */
#include <gtest/gtest.h>

#include "core/Random.h"
#include "kv/ol/vor/query/math/KvQuMath.h"

using kv::ol::vor::query::math::KvQuMath;

TEST(KvQuMath, ToFixed) {
    struct Case {
        double value;
        std::optional<int> decimals;
        double expected;
    };
    // Without a count, three decimals are kept: 1.23456 gives 1.235. Halves go upwards, so 0.125
    // becomes 0.13 but -0.125 becomes -0.12. The tiny 1e-5 comes back unchanged, not as 0.
    const Case cases[] = {
        {2, std::nullopt, 2},       {2.5, std::nullopt, 2.5}, {1.23456, std::nullopt, 1.235}, {1.23456, 0, 1},
        {0.125, 2, 0.13},           {-0.125, 2, -0.12},       {0.1 + 0.2, std::nullopt, 0.3}, {1e-5, 3, 1e-5},
        {2.345, 20, 2.345},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvQuMath::toFixed(c.value, c.decimals), c.expected) << c.value << " / " << c.decimals.value_or(-1);
    for (int bad : {21, -1}) {
        try {
            KvQuMath::toFixed(1.5, bad);
            ADD_FAILURE() << bad;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "toFixed have a range of 0 to 20. Specified value is not within expected range.");
        }
    }
}

TEST(KvQuMath, RangesDistancesAndAngles) {
    auto& rnd = core::Random::game();
    // Both ends of a range can be drawn: 0 to 61 has 62 values, and 0.999999 of 62 is just under
    // 62, giving 61.
    rnd.script({0.0, 0.999999, 0.5, 0.3});
    EXPECT_EQ(KvQuMath::randRange(0, 61), 0);
    EXPECT_EQ(KvQuMath::randRange(0, 61), 61);
    EXPECT_EQ(KvQuMath::randRange(0, 0), 0);
    EXPECT_EQ(KvQuMath::randRange(3, 2), 3);
    EXPECT_EQ(KvQuMath::distManhattan(1, 2, 4, -2), 7);
    EXPECT_EQ(KvQuMath::distEuclidian(1, 2, 4, -2), 5);
    EXPECT_DOUBLE_EQ(KvQuMath::toDegrees(KvQuMath::PI), 180);
    EXPECT_DOUBLE_EQ(KvQuMath::toRadians(180), KvQuMath::PI);
    EXPECT_DOUBLE_EQ(KvQuMath::toRadians(90), KvQuMath::PI / 2);
}
