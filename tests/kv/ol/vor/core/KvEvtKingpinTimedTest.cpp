#include <gtest/gtest.h>

#include <cmath>

#include "core/Num.h"
#include "kv/ol/vor/core/HubFixture.h"

using core::Callback;
using core::List;
using core::Value;
using hubtest::Probe;
using kv::ol::vor::core::KvEvtKingpin;

namespace {

class HubTimed : public hubtest::HubTest {
protected:
    double now = 0;
    std::vector<double> at;  // times of the calls
    Callback stamp() {
        return Callback::fn([this] { at.push_back(now); });
    }
    void run(double until, double step) {
        while (now + 1e-9 < until) {
            now += step;
            frame(step);
        }
    }
};

TEST_F(HubTimed, OnceTimedCallsAreNotRecorded) {
    Probe p;
    Callback cb = Callback::method(&p, &Probe::onTick);
    Oper::evtOnceTimed(&p, cb, 100);
    Oper::evtOnceTimed(&p, cb, 200);
    frame(100);
    Oper::evtRemoveTimed(&p, cb);  // finds nothing to cancel
    EXPECT_FALSE(KvEvtKingpin::hasTimedRecord(cb));
    frame(100);
    EXPECT_EQ(p.ticks, 2);
}

TEST_F(HubTimed, AlwaysTimedKeepsItsRhythmUntilRemovedAndRestartsOnASecondCall) {
    Callback cb = stamp();
    Oper::evtAlwaysTimed(nullptr, cb, 50);
    run(150, 50);
    EXPECT_EQ(at, (std::vector<double>{50, 100, 150}));
    run(175, 25);
    Oper::evtAlwaysTimed(nullptr, cb, 50);  // restarts: next call 50 ms from now
    run(300, 25);
    EXPECT_EQ(at, (std::vector<double>{50, 100, 150, 225, 275}));
    Oper::evtRemoveTimed(nullptr, cb);
    run(500, 50);
    EXPECT_EQ(at.size(), 5u);
}

// At the game's real frame step (1/120 s) repeating calls keep their
// rhythm: a 100 ms call on every twelfth frame, never a frame late.
TEST_F(HubTimed, RepeatingCallsKeepTheirRhythmAtTheRealFrameStep) {
    struct Case {
        int ms;
        int repeats;  // 0: for ever
        int frames;
        std::vector<int> callFrames;
    };
    const Case cases[] = {
        {100, 0, 40, {12, 24, 36}},
        {50, 3, 40, {6, 12, 18}},
        {25, 0, 10, {3, 6, 9}},
    };
    for (const auto& c : cases) {
        std::vector<int> calls;
        int f = 0;
        Callback cb = Callback::fn([&] { calls.push_back(f); });
        if (c.repeats == 0) {
            Oper::evtAlwaysTimed(nullptr, cb, c.ms);
        } else {
            Oper::evtArbTimed(nullptr, cb, c.repeats, c.ms);
        }
        for (f = 1; f <= c.frames; ++f) frame(1000.0 / 120);
        EXPECT_EQ(calls, c.callFrames) << c.ms;
        Oper::evtRemoveTimed(nullptr, cb);
    }
}

TEST_F(HubTimed, ARepeatingCallNeedsADelayOfAtLeastOneMillisecond) {
    Probe p;
    Callback cb = Callback::method(&p, &Probe::onTick);
    EXPECT_THROW(Oper::evtAlwaysTimed(&p, cb), std::invalid_argument);  // omitted
    for (int ms : {0, -1, -50}) EXPECT_THROW(Oper::evtAlwaysTimed(&p, cb, ms), std::invalid_argument) << ms;
    EXPECT_FALSE(KvEvtKingpin::hasTimedRecord(cb));
    frame(100);
    EXPECT_EQ(p.ticks, 0);
}

TEST_F(HubTimed, ArbitraryTimedRunsItsRepeatsAndRetiresItsRecord) {
    Callback cb = stamp();
    Oper::evtArbTimed(nullptr, cb, 3, 100);  // repeats first, then ms
    EXPECT_TRUE(KvEvtKingpin::hasTimedRecord(cb));
    run(300, 100);
    EXPECT_EQ(at, (std::vector<double>{100, 200, 300}));
    EXPECT_FALSE(KvEvtKingpin::hasTimedRecord(cb));
    run(600, 100);
    EXPECT_EQ(at.size(), 3u);

    // Repeats below one run nothing.
    Oper::evtArbTimed(nullptr, cb, 0, 100);
    run(900, 100);
    EXPECT_EQ(at.size(), 3u);
}

TEST_F(HubTimed, ArbitraryTimedWithIterationNumbers) {
    std::vector<List> calls;
    Callback cb = Callback::raw(2, [&](const List& args) {
        calls.push_back(args);
        return Value();
    });
    Oper::evtArbTimed(nullptr, cb, 3, 40, true, core::makeList({"x"}));
    run(200, 40);
    ASSERT_EQ(calls.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(calls[i].size(), 2u);
        EXPECT_EQ(calls[i][0], Value(i + 1));
        EXPECT_EQ(calls[i][1], Value("x"));
    }
}

TEST_F(HubTimed, ARearmedArbitraryTimedIsNotCutShortByTheEarlierOne) {
    Callback cb = stamp();
    Oper::evtArbTimed(nullptr, cb, 1, 100);
    run(150, 50);
    Oper::evtArbTimed(nullptr, cb, 3, 100);  // scheduled again after the first ran
    run(600, 50);
    EXPECT_EQ(at, (std::vector<double>{100, 250, 350, 450}));
}

TEST_F(HubTimed, ANewScheduleOfTheSameCallbackReplacesTheRecordedOne) {
    Probe p;
    Callback cb = Callback::method(&p, &Probe::onTick);
    Oper::evtArbTimed(&p, cb, 5, 100);
    Oper::evtAlwaysTimed(&p, cb, 100);  // cancels the steps, starts its own rhythm
    frame(100);
    EXPECT_EQ(p.ticks, 1);
    Oper::evtRemoveTimed(&p, cb);
    frame(100);
    EXPECT_EQ(p.ticks, 1);
}

TEST_F(HubTimed, ADelayedDispatchCarriesItsPayload) {
    Value heard;
    Oper::evtAlways(nullptr, "UICmdEvt-ww", Callback::raw(2, [&](const List& a) {
        heard = a.at(1);
        return Value();
    }));
    Oper::evtOnceTimed(nullptr, Oper::disFn(), 10, core::makeList({"UICmdEvt-ww", Value::list({42})}));
    frame(5);
    EXPECT_TRUE(heard.isNull());
    frame(5);
    ASSERT_TRUE(heard.isList());
    EXPECT_EQ((*heard.asList())[0], Value(42));
}

// --- Tweens ----------------------------------------------------------------

TEST_F(HubTimed, ANewTweenOfAPropertyReplacesTheRunningOne) {
    Probe p;
    p.alpha = 0;
    Callback done = Callback::method(&p, &Probe::onComplete);
    Oper::evtTween(&p, &p, "alpha", 1, 1000, std::nullopt, done);  // no transition: linear
    frame(500);
    EXPECT_DOUBLE_EQ(p.alpha, 0.5);
    Oper::evtTween(&p, &p, "alpha", 0, 500);  // starts where the first stopped
    frame(250);
    EXPECT_DOUBLE_EQ(p.alpha, 0.25);
    frame(1000);
    EXPECT_DOUBLE_EQ(p.alpha, 0);
    EXPECT_EQ(p.completes, 0);  // the replaced tween never completes
    EXPECT_FALSE(KvEvtKingpin::hasTween(&p, "alpha"));
}

TEST_F(HubTimed, TweenIdsAndTargetNumbers) {
    Probe a, b;
    const int na = KvEvtKingpin::getObjectUID(&a);
    EXPECT_EQ(KvEvtKingpin::getObjectUID(&a), na);
    EXPECT_EQ(KvEvtKingpin::getObjectUID(&b), na + 1);
    EXPECT_EQ(KvEvtKingpin::generateTweenTargetId(&a, "alpha"), std::to_string(na) + "_alpha");
    {
        Probe gone;
        EXPECT_EQ(KvEvtKingpin::getObjectUID(&gone), na + 2);
    }
    Probe next;  // may take the freed one's address, never its number
    EXPECT_EQ(KvEvtKingpin::getObjectUID(&next), na + 3);
}

TEST_F(HubTimed, MultiTweenCompletesOnceWhenItsLastTweenEnds) {
    struct Case {
        const char* name;
        std::function<void(Probe&)> meddle;  // at half time
        int completes;
    };
    const Case cases[] = {
        {"both run out", [](Probe&) {}, 1},
        {"y cancelled, x still ends", [](Probe& p) { Oper::evtTweenCancel(&p, &p, "y"); }, 1},
        {"x replaced, y still ends", [](Probe& p) { Oper::evtTween(&p, &p, "x", 5, 100); }, 1},
        {"both cancelled", [](Probe& p) {
             Oper::evtTweenCancel(&p, &p, "x");
             Oper::evtTweenCancel(&p, &p, "y");
         }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probe p;
        Oper::evtMultiTweenSetArgs(&p, &p, {"x", "y"}, {10, "20"}, 1000, std::nullopt,
                                   Callback::method(&p, &Probe::onComplete));
        frame(500);
        EXPECT_DOUBLE_EQ(p.x, 5);
        EXPECT_DOUBLE_EQ(p.y, 10);
        c.meddle(p);
        frame(600);
        EXPECT_EQ(p.completes, c.completes);
    }
}

// The hub uses tweens that are over again. A tween in its new use is none
// of the handles to its earlier one and carries nothing of it (target,
// property, pause): the earlier group still completes when its last running
// member ends, the earlier targets stand still and have no tween, and
// cancelling there leaves the new use running.
TEST_F(HubTimed, AReusedTweenIsNotItsEarlierSelf) {
    Probe p, q, r, s;
    Oper::evtTweenMulti(&p, &p, {"x", "y"}, {10, 20}, 1000, std::nullopt, Callback::method(&p, &Probe::onComplete));
    Oper::evtTween(&r, &r, "alpha", 0, 100, std::nullopt, Callback::method(&r, &Probe::onComplete));
    frame(500);
    Oper::evtTween(&p, &p, "x", 5, 100);  // the group's x is taken off
    frame(200);                           // r's tween and p's new x end
    EXPECT_EQ(r.completes, 1);
    Oper::evtTween(&s, &s, "alpha", 0, 1000);
    frame(100);
    Oper::evtTweenPause(&s, &s, "alpha");
    Oper::evtTweenCancel(&s, &s, "alpha");  // over while paused
    // New uses of what is over, long-running.
    Oper::evtTween(&q, &q, "alpha", 0, 5000);
    Oper::evtTween(&q, &q, "x", 50, 5000);
    Oper::evtTween(&q, &q, "y", 50, 5000);
    EXPECT_FALSE(KvEvtKingpin::hasTween(&r, "alpha"));
    Oper::evtTweenCancel(&r, &r, "alpha");
    Oper::evtTweenCancel(&p, &p, "x");
    frame(400);  // the group's y ends
    EXPECT_DOUBLE_EQ(p.y, 20);
    EXPECT_DOUBLE_EQ(p.x, 5);
    EXPECT_DOUBLE_EQ(r.alpha, 0);
    EXPECT_DOUBLE_EQ(s.alpha, 0.9);
    EXPECT_NEAR(q.alpha, 1 - 400.0 / 5000, 1e-9);
    EXPECT_EQ(p.completes, 1);
    EXPECT_EQ(r.completes, 1);
    for (const char* property : {"alpha", "x", "y"}) EXPECT_TRUE(KvEvtKingpin::hasTween(&q, property)) << property;
    frame(5000);
    EXPECT_DOUBLE_EQ(q.alpha, 0);
    EXPECT_DOUBLE_EQ(q.x, 50);
    EXPECT_DOUBLE_EQ(q.y, 50);
    EXPECT_EQ(p.completes, 1);
}

// A tween's completion arguments and group are let go once it is over,
// also while it waits to be used again.
TEST_F(HubTimed, ATweenThatIsOverKeepsNothingAlive) {
    auto held = std::make_shared<Probe>("held");
    std::weak_ptr<Probe> watch = held;
    Probe p;
    Oper::evtTweenSetArgs(&p, &p, "alpha", 0, 100, std::nullopt, Callback::method(&p, &Probe::onComplete),
                          core::makeList({Value(std::static_pointer_cast<core::Object>(held))}));
    Oper::evtMultiTweenSetArgs(&p, &p, {"x"}, {3}, 100, std::nullopt, Callback::method(&p, &Probe::onComplete),
                               core::makeList({Value(std::static_pointer_cast<core::Object>(held))}));
    held.reset();
    EXPECT_FALSE(watch.expired());
    frame(200);
    EXPECT_EQ(p.completes, 2);
    EXPECT_TRUE(watch.expired());
}

// A group's values are handed over as the numbers their text reads as
// (15 significant digits); whole numbers come through exactly.
TEST_F(HubTimed, MultiTweenValuesAreTheNumbersTheirTextReadsAs) {
    const Value values[] = {Value(3),         Value(-7),          Value(2.0),   Value(-0.0),     Value(0.1 + 0.2),
                            Value(1.0 / 3.0), Value(123456.0),    Value(1e15),  Value(-2.5e15),  Value(1e300),
                            Value("12.5"),    Value(999999999999999.0), Value(0.000001234567890123456),
                            Value(-2.0 / 3.0), Value(1e20 / 3.0), Value(2.5e-300 / 3.0), Value(1.5e308 / 7.0),
                            Value(0.1 * 3)};
    for (const Value& v : values) {
        SCOPED_TRACE(v.toString());
        Probe p;
        Oper::evtTweenMulti(&p, &p, {"x"}, {v}, 100);
        frame(200);
        const double expected = core::Num::parseFloat(v.toString());
        EXPECT_EQ(p.x, expected);
        EXPECT_EQ(std::signbit(p.x), std::signbit(expected));
    }
}

// A member that is paused while the others end keeps the group waiting;
// once it is replaced or cancelled it counts as ended, and the group
// completes: a turn step waiting on it goes on.
TEST_F(HubTimed, AMultiTweenWaitingOnAPausedMemberCompletesWhenThatMemberIsTakenOff) {
    struct Case {
        const char* name;
        std::function<void(Probe&)> takeOff;
    };
    const Case cases[] = {
        {"replaced", [](Probe& p) { Oper::evtTween(&p, &p, "y", 0, 100); }},
        {"cancelled", [](Probe& p) { Oper::evtTweenCancel(&p, &p, "y"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probe p;
        Oper::evtTweenMulti(&p, &p, {"x", "y"}, {10, 20}, 400, std::nullopt, Callback::method(&p, &Probe::onComplete));
        frame(100);
        Oper::evtTweenPause(&p, &p, "y");
        frame(400);  // x ends
        EXPECT_DOUBLE_EQ(p.x, 10);
        EXPECT_EQ(p.completes, 0);
        c.takeOff(p);
        EXPECT_EQ(p.completes, 1);
        frame(400);
        EXPECT_EQ(p.completes, 1);  // once
    }
}

TEST_F(HubTimed, APausedTweenResumesWhereItStopped) {
    Probe p;
    p.alpha = 0;
    Oper::evtTween(&p, &p, "alpha", 1, 400, "linear", Callback::method(&p, &Probe::onComplete));
    frame(100);
    Oper::evtTweenPause(&p, &p, "alpha");
    frame(1000);
    EXPECT_DOUBLE_EQ(p.alpha, 0.25);
    Oper::evtTweenUnpause(&p, &p, "alpha");
    frame(200);
    EXPECT_DOUBLE_EQ(p.alpha, 0.75);
    EXPECT_EQ(p.completes, 0);
    frame(100);
    EXPECT_EQ(p.completes, 1);
}

TEST_F(HubTimed, TimedCallsAndTweensRunWhileTheGameIsPaused) {
    Probe p;
    platform::Starling::pauseGame();
    Oper::evtOnceTimed(&p, Callback::method(&p, &Probe::onTick), 10);
    Oper::evtTween(&p, &p, "x", 1, 10);
    frame(10);
    platform::Starling::unpauseGame();
    EXPECT_EQ(p.ticks, 1);
    EXPECT_DOUBLE_EQ(p.x, 1);
}

}  // namespace
