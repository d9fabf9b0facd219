/*
 * Checks the timers on a virtual clock, so no real time passes and the tick counts are exact. The
 * fixture turns the clock virtual and empties the shared timer list, and each test then moves the
 * clock by hand and passes the new time to the update, which is what fires the callbacks.
 * Advancing the clock alone fires nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/app/Clock.h"
#include "platform/app/Timers.h"

using core::Callback;
using platform::Clock;
using platform::Timers;

namespace {

class TimersTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setVirtual(true);
        Timers::reset();
    }
    // The callbacks hold references to a test's local variables, so none may stay in the static
    // timer list once the test returns.
    void TearDown() override { Timers::reset(); }
    void runFor(double ms, double frameMs = 10) {
        for (double t = 0; t < ms; t += frameMs) {
            Clock::advanceMs(frameMs);
            Timers::update(Clock::nowMs());
        }
    }
};

}  // namespace

TEST_F(TimersTest, IntervalRepeatsUntilClearedAndTimeoutRunsOnce) {
    int ticks = 0, once = 0;
    int id = Timers::setInterval(Callback::fn([&] { ++ticks; }), 20);
    Timers::setTimeout(Callback::fn([&](int v) { once += v; }), 35, {5});
    runFor(100);
    // Ten 10 ms frames pass: the interval fires at 20, 40, 60, 80 and 100, the timeout once, at
    // the 40 ms frame.
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(once, 5);
    Timers::clear(id);
    EXPECT_FALSE(Timers::active(id));
    runFor(100);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(Timers::count(), 0u);
}

TEST_F(TimersTest, ZeroIntervalRunsOnceAFrame) {
    int ticks = 0;
    Timers::setInterval(Callback::fn([&] { ++ticks; }), 0);
    runFor(50, 10);
    EXPECT_EQ(ticks, 5);
}

TEST_F(TimersTest, ALongFrameCatchesUpABoundedNumberOfCalls) {
    int ticks = 0;
    Timers::setInterval(Callback::fn([&] { ++ticks; }), 10);
    Clock::advanceMs(1000);
    Timers::update(Clock::nowMs());
    // 100 periods of 10 ms are due in this single update, but only the capped number is run.
    EXPECT_EQ(ticks, Timers::kMaxCatchUp);
    Clock::advanceMs(10);
    Timers::update(Clock::nowMs());
    EXPECT_EQ(ticks, Timers::kMaxCatchUp + 1);  // back on rhythm, the backlog dropped
}

TEST_F(TimersTest, ATimerCanClearItselfAndNeverCallsAFreedObject) {
    int id = 0, ticks = 0;
    id = Timers::setInterval(Callback::fn([&] {
                                 ++ticks;
                                 Timers::clear(id);
                             }),
                             10);
    {
        core::Object gone;
        Timers::setInterval(Callback::bound(&gone, [&] { ticks += 100; }), 10);
    }
    runFor(50);
    EXPECT_EQ(ticks, 1);
    // The interval bound to the destroyed object is dropped too, without anyone clearing it.
    EXPECT_EQ(Timers::count(), 0u);
}

TEST(Clock, VirtualTimeMovesOnlyWhenAdvanced) {
    Clock::setVirtual(true);
    double t0 = Clock::nowMs();
    EXPECT_EQ(Clock::nowMs(), t0);
    Clock::advanceMs(250);
    EXPECT_DOUBLE_EQ(Clock::nowMs(), t0 + 250);
}
