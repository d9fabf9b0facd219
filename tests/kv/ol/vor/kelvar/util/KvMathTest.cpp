/*
 * Pins down the numeric conventions of the math helpers: distances, angles, impulses and decimal
 * rounding. Angles are in degrees, with 0 pointing up the screen and 90 to the right, because y
 * grows downwards; the impulse helper uses the same convention in reverse, from angle to vector.
 * Exact comparison is used where the result is exact, and a tiny tolerance where trigonometry is
 * involved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "kv/ol/vor/kelvar/util/ClassForDeg2rad.h"
#include "kv/ol/vor/kelvar/util/KvMath.h"

using kv::ol::vor::kelvar::util::ClassForDeg2rad;
using kv::ol::vor::kelvar::util::KvMath;

TEST(KvMath, Distances) {
    EXPECT_EQ(KvMath::distChebyshev(0, 0, 3, -4), 4);
    EXPECT_EQ(KvMath::distChebyshev(0, 0, -5, 1), 5);
    EXPECT_EQ(KvMath::distManhattan(0, 0, 3, -4), 7);
    EXPECT_EQ(KvMath::distEuclidian(0, 0, 3, -4), 5);
    // This one leaves out the square root: 9 + 16 = 25. The single-axis Euclidean form below is
    // squared too, (5 - 2)² = 9.
    EXPECT_EQ(KvMath::distTest(0, 0, 3, -4), 25);
    EXPECT_EQ(KvMath::distEuclidianUniAxis(2, 5), 9);
    EXPECT_EQ(KvMath::distManhattanUniAxis(2, 5), 3);
    double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is tried on each axis because a plain maximum can drop it, depending on which operand it
    // is.
    EXPECT_TRUE(std::isnan(KvMath::distChebyshev(nan, 0, 3, 4)));
    EXPECT_TRUE(std::isnan(KvMath::distChebyshev(0, nan, 3, 4)));
}

TEST(KvMath, AnglesFollowTheGameConvention) {
    struct Case {
        double x2, y2, angle;
    };
    // The result isn't folded into 0 to 360: up-left gives -45, while straight left gives 270.
    // Callers that need a non-negative angle have fixAngle for that.
    const Case cases[] = {{0, -10, 0}, {10, 0, 90}, {0, 10, 180}, {-10, 0, 270}, {-1, -1, -45}, {1, -1, 45}};
    for (const Case& c : cases) {
        EXPECT_NEAR(KvMath::angleBetween(0, 0, c.x2, c.y2), c.angle, 1e-12) << c.x2 << "," << c.y2;
    }
    EXPECT_EQ(KvMath::fixAngle(-0.5), 359.5);
    EXPECT_EQ(KvMath::fixAngle(-90), 270);
    EXPECT_EQ(KvMath::fixAngle(720), 0);
    EXPECT_EQ(KvMath::fixAngle(360.5), 0.5);
    EXPECT_NEAR(KvMath::toDegrees(KvMath::PI / 2), 90, 1e-12);
    EXPECT_NEAR(KvMath::toRadians(180), KvMath::PI, 1e-15);
    EXPECT_EQ(ClassForDeg2rad::deg2rad(180), KvMath::PI);
}

TEST(KvMath, ImpulseAnglePointsTheGameWay) {
    struct Case {
        double angle, x, y;
    };
    // x follows 2 * sin(angle) and y follows -3 * cos(angle), so each axis keeps its own strength.
    const Case cases[] = {{0, 0, -3}, {90, 2, 0}, {180, 0, 3}, {270, -2, 0}};
    for (const Case& c : cases) {
        KvMath::Point p = KvMath::impulseAngle(2, 3, c.angle);
        EXPECT_NEAR(p.x, c.x, 1e-12) << c.angle;
        EXPECT_NEAR(p.y, c.y, 1e-12) << c.angle;
    }
    // The fourth argument replaces the default angle offset. With 0, an angle of 0 points right
    // instead of up.
    KvMath::Point p = KvMath::impulseAngle(1, 1, 0, 0);
    EXPECT_NEAR(p.x, 1, 1e-12);
    EXPECT_NEAR(p.y, 0, 1e-12);
}

TEST(KvMath, ToFixedRoundsHalfUpAndChecksItsRange) {
    struct Case {
        double x;
        int d;
        double want;
    };
    // Ties go towards positive infinity, so 2.5 becomes 3 but -2.5 becomes -2. 0.125 is exact in
    // binary and therefore a true tie, giving 0.13.
    const Case cases[] = {
        {2.5, 0, 3}, {-2.5, 0, -2}, {1.23456, 3, 1.235}, {1.2, 3, 1.2}, {5, 2, 5}, {-1.23456, 2, -1.23}, {0.125, 2, 0.13},
    };
    for (const Case& c : cases) EXPECT_EQ(KvMath::toFixed(c.x, c.d), c.want) << c.x << " " << c.d;
    EXPECT_EQ(KvMath::toFixed(1.23456), 1.235);
    EXPECT_THROW(KvMath::toFixed(1.0, 21), std::out_of_range);
    EXPECT_THROW(KvMath::toFixed(1.0, -1), std::out_of_range);
    // Both ends of the range, 0 and 20 digits, are allowed.
    EXPECT_NO_THROW(KvMath::toFixed(1.5, 0));
    EXPECT_NO_THROW(KvMath::toFixed(1.5, 20));
    try {
        KvMath::toFixed(1.0, 21);
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "toFixed have a range of 0 to 20. Specified value is not within expected range.");
    }
}
