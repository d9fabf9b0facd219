#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Object.h"
#include "platform/animation/DelayedCall.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/Transitions.h"
#include "platform/animation/Tween.h"

using core::Callback;
using core::Value;
using platform::DelayedCall;
using platform::Juggler;
using platform::Transitions;
using platform::Tween;

namespace {

// An object with tweenable properties, as display objects have.
struct Box : core::Object {
    double x = 0, alpha = 1;
    int sets = 0;
    std::optional<Value> getProperty(std::string_view n) const override {
        if (n == "x") return Value(x);
        if (n == "alpha") return Value(alpha);
        return std::nullopt;
    }
    bool setProperty(std::string_view n, const Value& v) override {
        ++sets;
        if (n == "x") x = v.asFloat();
        else if (n == "alpha") alpha = v.asFloat();
        else return false;
        return true;
    }
};

struct Counter : core::Object {
    std::vector<int> calls;
    void hit(int v) { calls.push_back(v); }
};

}  // namespace

TEST(DelayedCall, CallsOnceAfterItsDelayAndLeavesTheJuggler) {
    Juggler j;
    Counter c;
    auto dc = j.delayCall(Callback::method(&c, &Counter::hit), 0.1, {7});
    j.advanceTime(0.05);
    EXPECT_TRUE(c.calls.empty());
    j.advanceTime(0.05);
    EXPECT_EQ(c.calls, std::vector<int>{7});
    EXPECT_FALSE(j.contains(dc.get()));
    j.advanceTime(1);
    EXPECT_EQ(c.calls.size(), 1u);
}

TEST(DelayedCall, RepeatsMakeEveryCallThatFellDueInOneFrame) {
    struct Case { int repeat; double advance; std::size_t calls; bool inJuggler; };
    const Case cases[] = {{3, 0.35, 3, false}, {3, 0.25, 2, true}, {0, 1.05, 10, true}, {2, 0.1, 1, true}};
    for (const auto& k : cases) {
        Juggler j;
        Counter c;
        auto dc = j.repeatCall(Callback::method(&c, &Counter::hit), 0.1, k.repeat, {1});
        j.advanceTime(k.advance);
        EXPECT_EQ(c.calls.size(), k.calls) << k.repeat << " " << k.advance;
        EXPECT_EQ(j.contains(dc.get()), k.inJuggler) << k.repeat << " " << k.advance;
    }
}

TEST(DelayedCall, RemovedByItsCallbackAloneEvenMidAdvance) {
    Juggler j;
    Counter c;
    const Callback gone = Callback::method(&c, &Counter::hit);
    const Callback kept = Callback::fn([&c](int v) { c.hit(v + 100); });
    j.delayCall(gone, 0.1, {1});
    j.delayCall(kept, 0.1, {2});
    j.delayCall(gone, 0.2, {3});
    EXPECT_TRUE(j.containsDelayedCalls(gone));
    j.removeDelayedCalls(gone);
    EXPECT_FALSE(j.containsDelayedCalls(gone));
    EXPECT_EQ(j.size(), 1u);
    // Taken out by a call of the juggler's own advance, it is not made later.
    j.delayCall(gone, 0.1, {4});
    j.delayCall(Callback::fn([&] { j.removeDelayedCalls(gone); }), 0.05);
    j.advanceTime(0.06);
    j.advanceTime(0.3);
    EXPECT_EQ(c.calls, std::vector<int>{102});
}

TEST(DelayedCall, KilledFromInsideItsOwnCallStops) {
    Juggler j;
    int n = 0;
    std::shared_ptr<DelayedCall> dc;
    dc = j.repeatCall(Callback::fn([&] {
                          ++n;
                          j.remove(dc.get());
                      }),
                      0.1, 0);
    j.advanceTime(1.0);
    EXPECT_EQ(n, 1);
}

// The list closes its gaps after an advance and objects move to other
// jugglers: an object leaving takes out itself alone, wherever it stands.
TEST(Juggler, AnObjectLeavesFromWhereverItStandsNow) {
    Juggler j, other;
    std::vector<int> ran;
    std::vector<std::shared_ptr<DelayedCall>> calls;
    for (int i = 0; i < 5; ++i) {
        auto dc = std::make_shared<DelayedCall>(Callback::fn([&ran, i] { ran.push_back(i); }), 0.1);
        dc->setRepeatCount(0);
        j.add(dc);
        calls.push_back(dc);
    }
    calls[1]->removeFromJuggler();
    j.advanceTime(0.1);  // 0 2 3 4 run; the gap closes
    calls[3]->removeFromJuggler();
    other.add(calls[0]);  // leaves j for other
    j.add(calls[3]);      // back, at the end
    calls[2]->removeFromJuggler();
    j.advanceTime(0.1);  // 4 3
    calls[0]->removeFromJuggler();
    other.advanceTime(0.1);
    EXPECT_EQ(ran, (std::vector<int>{0, 2, 3, 4, 4, 3}));
    EXPECT_EQ(j.size(), 2u);
    EXPECT_EQ(other.size(), 0u);
    EXPECT_TRUE(j.contains(calls[3].get()));
    EXPECT_TRUE(j.contains(calls[4].get()));
}

TEST(Juggler, ObjectsAddedDuringAnAdvanceWaitForTheNext) {
    Juggler j;
    std::vector<int> order;
    j.delayCall(Callback::fn([&] {
                    order.push_back(1);
                    j.delayCall(Callback::fn([&] { order.push_back(2); }), 0.0001);
                }),
                0.01);
    j.advanceTime(0.5);
    EXPECT_EQ(order, std::vector<int>{1});
    j.advanceTime(0.5);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(Juggler, CallsAndTweensOfAFreedOrRecycledObjectNeverRun) {
    Juggler j;
    auto box = std::make_unique<Box>();
    auto counter = std::make_unique<Counter>();
    auto tween = std::make_shared<Tween>(box.get(), 1.0);
    tween->animate("x", 100);
    bool completed = false;
    tween->setOnComplete(Callback::fn([&] { completed = true; }));
    j.add(tween);
    j.delayCall(Callback::method(counter.get(), &Counter::hit), 0.5, {1});
    j.advanceTime(0.25);
    box.reset();
    counter.reset();
    j.advanceTime(1.0);  // ASan would report any touch of the freed objects
    EXPECT_FALSE(completed);
    EXPECT_EQ(j.size(), 0u);

    Box pooled;
    auto t2 = std::make_shared<Tween>(&pooled, 1.0);
    t2->animate("x", 50);
    j.add(t2);
    j.advanceTime(0.5);
    pooled.renewLife();  // back to its pool and out again
    double where = pooled.x;
    j.advanceTime(1.0);
    EXPECT_EQ(pooled.x, where);
}

TEST(Tween, AnimatesFromTheValueAtItsFirstStep) {
    Juggler j;
    Box b;
    b.x = 10;
    auto t = std::make_shared<Tween>(&b, 1.0);
    t->animate("x", 110);
    b.x = 20;  // the start is read when the tween first moves
    j.add(t);
    j.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(b.x, 65);
    j.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(b.x, 110);
    EXPECT_TRUE(t->isComplete());
}

TEST(Tween, DelayRepeatReverseAndCallbacks) {
    Juggler j;
    Box b;
    auto t = std::make_shared<Tween>(&b, 1.0);
    t->animate("x", 10);
    t->setDelay(0.5);
    t->setRepeatCount(2);
    t->reverse = true;
    std::vector<std::string> log;
    t->setOnStart(Callback::fn([&] { log.push_back("start"); }));
    t->setOnRepeat(Callback::fn([&] { log.push_back("repeat"); }));
    t->setOnComplete(Callback::fn([&](int v) { log.push_back("done" + std::to_string(v)); }), {3});
    j.add(t);
    j.advanceTime(0.5);
    EXPECT_EQ(b.x, 0);
    j.advanceTime(1.0);
    EXPECT_DOUBLE_EQ(b.x, 10);
    j.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(b.x, 5);  // running back
    j.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(b.x, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "repeat", "done3"}));
}

TEST(Tween, PauseStopsTimeAndResumesWhereItStood) {
    Juggler j;
    Box b;
    auto t = std::make_shared<Tween>(&b, 1.0);
    t->animate("x", 100);
    bool done = false;
    t->setOnComplete(Callback::fn([&] { done = true; }));
    j.add(t);
    j.advanceTime(0.25);
    t->pause();
    j.advanceTime(5.0);
    EXPECT_DOUBLE_EQ(b.x, 25);
    EXPECT_FALSE(done);
    t->unpause();
    j.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(b.x, 75);
    j.advanceTime(0.25);
    EXPECT_TRUE(done);
}

TEST(Tween, ATargetFreedByItsOwnCompletionIsSafe) {
    Juggler j;
    auto b = std::make_unique<Box>();
    auto t = std::make_shared<Tween>(b.get(), 0.1);
    t->animate("alpha", 0);
    t->setOnComplete(Callback::fn([&] { b.reset(); }));
    j.add(t);
    j.advanceTime(0.2);
    EXPECT_EQ(b, nullptr);
}

TEST(Transitions, NamedCurvesAtTheirSamplePoints) {
    struct Case { const char* name; double at; double value; };
    const Case cases[] = {
        {"linear", 0.3, 0.3},           {"easeIn", 0.5, 0.125},        {"easeOut", 0.5, 0.875},
        {"easeInOut", 0.25, 0.0625},    {"easeOutIn", 0.25, 0.4375},   {"easeInBack", 1, 1},
        {"easeOutBack", 0, 0},          {"easeOutBounce", 1, 1},       {"easeInBounce", 0, 0},
        {"easeOutElastic", 1, 1},       {"easeInElastic", 0, 0},       {"easeOutBounce", 0.5, 0.765625},
    };
    for (const auto& c : cases) EXPECT_NEAR(Transitions::get(c.name)(c.at), c.value, 1e-9) << c.name;
    EXPECT_LT(Transitions::get("easeInBack")(0.2), 0);  // backs up first
    EXPECT_GT(Transitions::get("easeOutBack")(0.8), 1);  // overshoots
    EXPECT_THROW(Transitions::get("easeSideways"), std::invalid_argument);
    Transitions::registerTransition("half", [](double r) { return r / 2; });
    EXPECT_DOUBLE_EQ(Transitions::get("half")(1), 0.5);
}

TEST(Tween, APausedTweenOfAFreedTargetLeavesTheJuggler) {
    Juggler j;
    auto b = std::make_unique<Box>();
    auto t = std::make_shared<Tween>(b.get(), 1.0);
    t->animate("x", 5);
    j.add(t);
    t->pause();
    b.reset();
    j.advanceTime(0.1);
    EXPECT_EQ(j.size(), 0u);
}

TEST(DelayedCall, ResetFromInsideItsOwnCallStartsAFreshCall) {
    // A pooled call handed out again from inside its last call: the new
    // call runs once after its own delay, the old rhythm is gone.
    Juggler j;
    int oldCalls = 0, newCalls = 0;
    std::shared_ptr<DelayedCall> dc;
    dc = j.repeatCall(Callback::fn([&] {
                          ++oldCalls;
                          dc->reset(Callback::fn([&] { ++newCalls; }), 0.5);
                      }),
                      0.1, 0);
    j.advanceTime(0.1);
    EXPECT_EQ(oldCalls, 1);
    j.advanceTime(0.5);
    EXPECT_EQ(newCalls, 1);
    j.advanceTime(2.0);
    EXPECT_EQ(oldCalls, 1);
    EXPECT_EQ(newCalls, 1);
    EXPECT_FALSE(j.contains(dc.get()));
}

TEST(Tween, RoundedValuesRoundHalvesUp) {
    Juggler j;
    Box b;
    auto t = std::make_shared<Tween>(&b, 1.0);
    t->animate("x", -5);
    t->roundToInt = true;
    j.add(t);
    j.advanceTime(0.5);
    EXPECT_EQ(b.x, -2);  // -2.5 rounds to -2, as everywhere in the game
    j.advanceTime(0.2);
    EXPECT_EQ(b.x, -3);  // -3.5 rounds to -3
}

TEST(Tween, ATweenResetByItsCompletionForANewTargetDoesNotRunOutsideTheJuggler) {
    // The completion hands the tween back for reuse on another target, not
    // yet added anywhere: the rest of this frame's time must not move it.
    Juggler j;
    Box first, second;
    second.x = 7;
    auto t = std::make_shared<Tween>(&first, 0.1);
    t->animate("x", 10);
    t->setOnComplete(Callback::fn([&] {
        t->reset(&second, 1.0);
        t->animate("x", 100);
        t->setDelay(0.05);
    }));
    j.add(t);
    j.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(first.x, 10);
    EXPECT_DOUBLE_EQ(second.x, 7);
    EXPECT_EQ(second.sets, 0);
}

// A juggler advanced again from inside one of its own calls: the inner
// advance must not shift the list under the outer one (which would skip the
// next object).
TEST(Juggler, ANestedAdvanceSkipsNothing) {
    Juggler j;
    std::vector<std::string> order;
    j.delayCall(Callback::fn([&] { order.push_back("once"); }), 0.001);  // leaves a gap when it is done
    bool nested = false;
    j.repeatCall(Callback::fn([&] {
                     order.push_back("nests");
                     if (nested) return;
                     nested = true;
                     j.advanceTime(0);
                 }),
                 0.001, 0);
    j.repeatCall(Callback::fn([&] { order.push_back("after"); }), 0.001, 0);
    j.advanceTime(0.001);
    EXPECT_EQ(order, (std::vector<std::string>{"once", "nests", "after"}));
    EXPECT_EQ(j.size(), 2u);
    order.clear();
    j.advanceTime(0.001);
    EXPECT_EQ(order, (std::vector<std::string>{"nests", "after"}));
}

// A hook that sets a new hook (with new arguments) while it runs keeps the
// arguments it was called with (under the sanitizers, freed ones would be
// read).
TEST(Tween, AHookThatReplacesItselfWhileRunningKeepsItsArguments) {
    struct Case {
        const char* name;
        void (Tween::*set)(core::Callback, core::List);
    };
    const Case cases[] = {{"onStart", &Tween::setOnStart},
                          {"onUpdate", &Tween::setOnUpdate},
                          {"onRepeat", &Tween::setOnRepeat},
                          {"onComplete", &Tween::setOnComplete}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Juggler j;
        Box box;
        auto tween = std::make_shared<Tween>(&box, 0.1);
        tween->animate("x", 10);
        tween->setRepeatCount(2);
        std::vector<std::string> seen;
        Tween* t = tween.get();
        auto set = c.set;
        // Reads its argument list after replacing itself, as the hub's
        // wrappers read theirs.
        (t->*set)(Callback::raw(2,
                                [&seen, t, set](const core::List& args) {
                                    seen.push_back(args.at(0).asText() + args.at(1).asText());
                                    (t->*set)(Callback::fn([&seen](std::string a) { seen.push_back("next " + a); }),
                                              {std::string(40, 'b')});
                                    seen.push_back(args.at(0).asText() + args.at(1).asText());
                                    return Value();
                                }),
                  {std::string(40, 'a'), std::string(40, 'c')});
        j.add(tween);
        j.advanceTime(0.15);
        j.advanceTime(0.1);
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(seen[0], seen[1]);
        EXPECT_EQ(seen[0], std::string(40, 'a') + std::string(40, 'c'));
    }
}

// Delayed calls fall due within a small tolerance, as the clips' frames do:
// a step that ends a hair short of the delay (floating-point carry) counts.
TEST(DelayedCall, RepeatsFallDueOnTimeAtTheRealFrameStep) {
    struct Case {
        double interval;
        double step;
        int frames;
        std::size_t calls;
    };
    const Case cases[] = {
        {0.010, 0.050, 1, 5},             // one long frame makes every call that fell due
        {0.100, 1.0 / 120, 12, 1},        // on the twelfth frame, not the thirteenth
        {0.100, 1.0 / 120, 120, 10},      // and every tenth of a second after that
        {0.050, 1.0 / 120, 600, 100},     // five seconds
        {1.0 / 120, 1.0 / 120, 240, 240}, // one call every frame
    };
    for (const auto& k : cases) {
        Juggler j;
        Counter c;
        j.repeatCall(Callback::method(&c, &Counter::hit), k.interval, 0, {1});
        for (int f = 0; f < k.frames; ++f) j.advanceTime(k.step);
        EXPECT_EQ(c.calls.size(), k.calls) << k.interval << " by " << k.step << " x" << k.frames;
    }
    // A single call, and a tween's end, too.
    Juggler j;
    Counter c;
    Box box;
    j.delayCall(Callback::method(&c, &Counter::hit), 0.1, {1});
    auto tween = std::make_shared<Tween>(&box, 0.1);
    tween->animate("x", 10);
    tween->setOnComplete(Callback::method(&c, &Counter::hit), {2});
    j.add(tween);
    for (int f = 0; f < 12; ++f) j.advanceTime(1.0 / 120);
    EXPECT_EQ(c.calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(box.x, 10);
}
