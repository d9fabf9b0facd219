#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/animation/Juggler.h"
#include "platform/app/Timers.h"
#include "platform/animation/Tween.h"

using core::Callback;
using core::Value;

namespace {

// A pooled board object: its life starts when it leaves the pool and ends
// when it goes back.
struct Pooled : core::Object {
    int heard = 0, timed = 0, ticks = 0;
    double x = 0;
    void onEvent() { ++heard; }
    void onTimer() { ++timed; }
    void onTick() { ++ticks; }
    std::optional<Value> getProperty(std::string_view n) const override {
        return n == "x" ? std::optional<Value>(Value(x)) : std::nullopt;
    }
    bool setProperty(std::string_view n, const Value& v) override {
        if (n != "x") return false;
        x = v.asFloat();
        return true;
    }
};

struct World {
    platform::EventDispatcher hub;
    platform::Juggler juggler;
    void schedule(Pooled& p) {
        hub.addEventListener("evt", Callback::method(&p, &Pooled::onEvent));
        juggler.delayCall(Callback::method(&p, &Pooled::onTimer), 0.5);
        auto tween = std::make_shared<platform::Tween>(&p, 1.0);
        tween->animate("x", 100);
        juggler.add(tween);
        platform::Timers::setInterval(Callback::method(&p, &Pooled::onTick), 0);
    }
    void runAll() {
        hub.dispatchEventWith("evt");
        juggler.advanceTime(2.0);
        platform::Timers::update(1e9);
    }
};

}  // namespace

TEST(Liveness, NothingScheduledInAnEarlierLifeReachesTheNextOne) {
    platform::Timers::reset();
    World w;
    Pooled p;
    w.schedule(p);
    p.renewLife();  // Destroy: back to the pool, then taken out again
    w.runAll();
    EXPECT_EQ(p.heard, 0);
    EXPECT_EQ(p.timed, 0);
    EXPECT_EQ(p.ticks, 0);
    EXPECT_EQ(p.x, 0);
    // What the new life schedules runs as usual.
    w.schedule(p);
    w.runAll();
    EXPECT_EQ(p.heard, 1);
    EXPECT_EQ(p.timed, 1);
    EXPECT_EQ(p.ticks, 1);
    EXPECT_EQ(p.x, 100);
    platform::Timers::reset();
}

TEST(Liveness, NothingReachesAFreedObject) {
    platform::Timers::reset();
    World w;
    {
        auto p = std::make_unique<Pooled>();
        w.schedule(*p);
    }
    w.runAll();  // AddressSanitizer reports any touch of the freed object
    EXPECT_EQ(w.juggler.size(), 0u);
    EXPECT_EQ(platform::Timers::count(), 0u);
    EXPECT_FALSE(w.hub.hasEventListener("evt"));
}

namespace {
// Its destructor reaches other objects (it lets the world know it goes), as
// a teardown that dispatches would.
struct Announces : Pooled {
    platform::EventDispatcher* world = nullptr;
    ~Announces() override {
        endLife();
        if (world) world->dispatchEventWith("gone");
    }
};
}  // namespace

// The base's destructor runs last, so an object whose own destructor reaches
// out ends its life first: its callbacks and weak references are dead while
// the rest of it is torn down.
TEST(Liveness, ADestructorThatReachesOutEndsTheLifeFirst) {
    platform::EventDispatcher world;
    int reached = 0, seenAlive = -1;
    core::WeakRef<Announces> ref;
    {
        auto a = std::make_unique<Announces>();
        a->world = &world;
        ref = a.get();
        world.addEventListener("gone", Callback::bound(a.get(), [&reached] { ++reached; }));
        world.addEventListener("gone", Callback::fn([&] { seenAlive = ref ? 1 : 0; }));
    }
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(seenAlive, 0);
}
