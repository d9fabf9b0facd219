#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/animation/Juggler.h"
#include "platform/animation/Transitions.h"
#include "platform/animation/Tween.h"
#include "platform/scene/Quad.h"

using namespace platform;

namespace {
double twice(double r) { return r * 2; }
}  // namespace

// The framework's curves are plain functions; a curve registered as a
// function object (one that keeps state) is run as one; a tween keeps the
// curve it took even when its name is registered again.
TEST(Transitions, PlainAndStatefulCurvesDriveTweensAndATweenKeepsItsCurve) {
    EXPECT_NE(Transitions::curve("linear").plain, nullptr);
    EXPECT_NE(Transitions::curve("easeOutElasticP1").plain, nullptr);
    EXPECT_NE(Transitions::curve("easeInOutBack").plain, nullptr);

    int calls = 0;
    Transitions::registerTransition("countedHalf", [&calls](double r) {
        ++calls;
        return r / 2;
    });
    EXPECT_EQ(Transitions::curve("countedHalf").plain, nullptr);
    Transitions::registerTransition("twice", twice);
    EXPECT_EQ(Transitions::curve("twice").plain, &twice);

    struct Case {
        const char* curve;
        double endX;  // x after half the time, from 0 towards 100
    };
    const Case cases[] = {{"linear", 50}, {"easeIn", 12.5}, {"countedHalf", 25}, {"twice", 100}};
    for (const auto& c : cases) {
        auto q = std::make_shared<Quad>(10, 10);
        Juggler j;
        auto t = std::make_shared<Tween>(q.get(), 1.0, c.curve);
        t->animate("x", 100);
        j.add(t);
        j.advanceTime(0.5);
        EXPECT_DOUBLE_EQ(q->x(), c.endX) << c.curve;
    }
    EXPECT_EQ(calls, 1);

    auto q = std::make_shared<Quad>(10, 10);
    Juggler j;
    auto t = std::make_shared<Tween>(q.get(), 1.0, "twice");
    t->animate("x", 100);
    j.add(t);
    Transitions::registerTransition("twice", [](double r) { return r; });
    j.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(q->x(), 50);  // still twice the time
    t->setTransition("countedHalf");
    j.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(q->x(), 25);
    EXPECT_EQ(calls, 2);
    EXPECT_THROW(t->setTransition("noSuchCurve"), std::invalid_argument);
    EXPECT_EQ(t->transition(), "countedHalf");
    // The registry outlives this test: leave nothing in it that holds `calls`.
    Transitions::registerTransition("countedHalf", [](double r) { return r / 2; });
}
