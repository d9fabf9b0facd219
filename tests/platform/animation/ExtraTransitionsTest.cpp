/*
 * Samples additional easing curves by name and compares them with known values. Each curve maps a
 * time from 0 to 1 to a progress that may leave that range on the way but ends at 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/Transitions.h"

using platform::Transitions;

namespace {
double at(const std::string& name, double t) { return Transitions::get(name)(t); }
}  // namespace

TEST(ExtraTransitions, EaseInLess) {
    EXPECT_EQ(at("easeInLess", 0), 0);
    EXPECT_DOUBLE_EQ(at("easeInLess", 0.1), 0.01);
    EXPECT_EQ(at("easeInLess", 0.5), 0.25);
    EXPECT_EQ(at("easeInLess", 1), 1);
}

TEST(ExtraTransitions, ShortElasticCurvesAtTheirSamplePoints) {
    struct Case {
        const char* name;
        double v10, v25, v50;
        double peakT, peak;
    };
    // Each row holds the values at times 0.1, 0.25 and 0.5, then the time and height of the
    // highest point.
    const Case cases[] = {
        {"easeOutElasticP1", 1.482963, 0.829247, 0.991912, 0.097, 1.484},
        {"easeOutElasticP2", 1.426320, 0.932350, 0.988041, 0.067, 1.604},
        {"easeOutElasticP3", 1.097545, 1.173380, 1.006097, 0.049, 1.694},
        {"easeOutElasticP4", 0.593577, 0.856308, 1.028464, 0.036, 1.769},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(at(c.name, 0), 0) << c.name;
        EXPECT_EQ(at(c.name, 1), 1) << c.name;
        EXPECT_NEAR(at(c.name, 0.1), c.v10, 5e-7) << c.name;
        EXPECT_NEAR(at(c.name, 0.25), c.v25, 5e-7) << c.name;
        EXPECT_NEAR(at(c.name, 0.5), c.v50, 5e-7) << c.name;
        // The first overshoot peak, searched finely around where it lies.
        double best = 0;
        // Steps of 0.0001 across 0.01 either side of the expected time come close enough to the
        // top for the tolerance of 0.001.
        for (double t = c.peakT - 0.01; t <= c.peakT + 0.01; t += 0.0001) best = std::max(best, at(c.name, t));
        EXPECT_NEAR(best, c.peak, 1e-3) << c.name;
    }
    EXPECT_NEAR(at("easeOutElastic", 0.1), 1.25, 1e-12);
}

// The first half dips below zero before rising to 0.5, and the second half bounces towards 1. At
// 0.75 the bounce is halfway through, where its value is 0.765625; half of that plus 0.5 gives
// 0.8828125.
TEST(ExtraTransitions, EaseInBackBounce) {
    EXPECT_EQ(at("easeInBackBounce", 0), 0);
    double lowest = 0, lowestT = 0;
    for (double t = 0; t < 0.5; t += 0.001) {
        if (at("easeInBackBounce", t) < lowest) {
            lowest = at("easeInBackBounce", t);
            lowestT = t;
        }
    }
    EXPECT_NEAR(lowest, -0.050, 1e-3);
    EXPECT_NEAR(lowestT, 0.21, 0.01);
    EXPECT_EQ(at("easeInBackBounce", 0.5), 0.5);
    EXPECT_EQ(at("easeInBackBounce", 0.75), 0.8828125);
    EXPECT_DOUBLE_EQ(at("easeInBackBounce", 1), 1);
}
