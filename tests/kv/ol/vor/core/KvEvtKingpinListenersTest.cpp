#include <gtest/gtest.h>

#include "kv/ol/vor/core/HubFixture.h"

using core::Callback;
using core::List;
using core::Value;
using hubtest::Probe;
using hubtest::Recorder;
using kv::ol::vor::core::KvEvtKingpin;

namespace {

constexpr const char* kListenedType = "GameFlowEvt-0";
constexpr const char* U = "GameFlowEvt-1";

class HubListeners : public hubtest::HubTest {
protected:
    std::vector<std::string> order;
    Callback named(const std::string& name) {
        return Callback::fn([this, name] { order.push_back(name); });
    }
};

TEST_F(HubListeners, RegistrationRules) {
    Probe p;
    Callback f = Callback::method(&p, &Probe::onEvent);
    Oper::evtAlways(&p, kListenedType, f);
    Oper::evtAlways(&p, kListenedType, f);  // a duplicate is absorbed
    Oper::dis(kListenedType);
    EXPECT_EQ(p.heard, 1);

    Oper::evtRemove(&p, U, f);  // never added: nothing happens
    Oper::evtRemove(&p, kListenedType, Callback::method(&p, &Probe::onTick));

    // once for a listener already registered: still once, now last.
    Callback a = named("a"), b = named("b");
    Oper::evtAlways(&p, U, a);
    Oper::evtAlways(&p, U, b);
    Oper::evtOnce(&p, U, a);
    Oper::dis(U);
    Oper::dis(U);  // evtOnce does not take the listener off after a delivery
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "b", "a"}));
}

TEST_F(HubListeners, QueuedChangesWaitForTheNextFrameAndApplyRemovalsFirst) {
    Callback a = named("a"), f = named("f");
    Oper::evtAlways(nullptr, kListenedType, a);
    Oper::evtRemoveQueued(nullptr, kListenedType, a);
    Oper::evtAlways(nullptr, kListenedType, f);  // waits with the removal
    Oper::dis(kListenedType);
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));

    frame(16);  // "enterFrame" applies the queues
    order.clear();
    Oper::dis(kListenedType);
    EXPECT_EQ(order, (std::vector<std::string>{"f"}));

    // A removal and an addition of one listener in the same frame leave it
    // registered, whichever came first.
    Oper::evtAlways(nullptr, kListenedType, f);
    Oper::evtRemoveQueued(nullptr, kListenedType, f);
    Oper::evtAlways(nullptr, kListenedType, f);
    frame(16);
    order.clear();
    Oper::dis(kListenedType);
    EXPECT_EQ(order, (std::vector<std::string>{"f"}));

    // Everything of a type goes before the additions that waited with it.
    Oper::evtAlways(nullptr, kListenedType, a);
    Oper::evtRemoveQueued(nullptr, U, a);
    Oper::removeAllForType(nullptr, kListenedType);
    Oper::evtAlways(nullptr, kListenedType, a);
    frame(16);
    order.clear();
    Oper::dis(kListenedType);
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));
}

TEST_F(HubListeners, DeliveryUsesTheListAsItStoodWhenItStarted) {
    Callback late = named("late"), added = named("added");
    Callback first = Callback::fn([&] {
        order.push_back("first");
        Oper::evtRemove(nullptr, kListenedType, late);
        Oper::evtAlways(nullptr, kListenedType, added);
    });
    Oper::evtAlways(nullptr, kListenedType, first);
    Oper::evtAlways(nullptr, kListenedType, late);
    Oper::dis(kListenedType);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "late"}));
    order.clear();
    Oper::dis(kListenedType);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "added"}));
}

TEST_F(HubListeners, PlainListenersAreCalledByTheirParameterCount) {
    Recorder r;
    std::string heardType;
    Oper::evtAlways(nullptr, kListenedType, r.cb(0));
    Oper::evtAlways(nullptr, kListenedType, Callback::raw(1, [&](const List& args) {
        r.calls.push_back(args);
        if (auto* e = args.at(0).as<platform::Event>()) heardType = e->type();
        return Value();
    }));
    Oper::evtAlways(nullptr, kListenedType, r.cb(2), core::makeList({"never"}));
    Oper::dis(kListenedType, core::makeList({7}));
    ASSERT_EQ(r.calls.size(), 3u);
    EXPECT_TRUE(r.calls[0].empty());
    ASSERT_EQ(r.calls[1].size(), 1u);
    EXPECT_EQ(heardType, kListenedType);
    ASSERT_EQ(r.calls[2].size(), 2u);  // the event and its data; the listener's own args never arrive
    EXPECT_EQ((*r.calls[2][1].asList())[0], Value(7));
}

TEST_F(HubListeners, BoundArgumentsFollowTheEventsArguments) {
    struct Case {
        const char* name;
        Value data;
        core::ListPtr bound;
        List expected;
    };
    const Case cases[] = {
        {"data and bound", Value::list({"x"}), core::makeList({"a", "b"}), {"x", "a", "b"}},
        {"empty data", Value(), core::makeList({"a", "b"}), {"a", "b"}},
        {"nothing at all", Value(), nullptr, {}},
        {"data that is not a list", Value(5), core::makeList({"a", "b"}), {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        Callback cb = r.cb(3);
        KvEvtKingpin::arbitrary("k#", kListenedType, cb, 0, c.bound);
        kv::ol::vor::core::KvEvt event(kListenedType, c.data.asList());
        if (!c.data.isList()) event.setData(c.data);
        dispatcher->dispatchEvent(event);
        ASSERT_EQ(r.calls.size(), 1u);
        EXPECT_EQ(r.calls[0].size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size() && i < r.calls[0].size(); ++i)
            EXPECT_EQ(r.calls[0][i], c.expected[i]);
        KvEvtKingpin::remover("k#", kListenedType, cb);
    }
}

TEST_F(HubListeners, BoundListenersAreFiledByCallerTypeAndCallback) {
    Probe p;
    Callback f = Callback::method(&p, &Probe::onEvent);
    Oper::evtArb(&p, kListenedType, f, 0, core::makeList({1}));
    Oper::evtArb(&p, kListenedType, f, 0, core::makeList({2}));  // replaces the first wrapper
    Oper::dis(kListenedType);
    EXPECT_EQ(p.heard, 1);

    // One callback bound for two types: each stays removable on its own.
    Oper::evtArb(&p, U, f);
    Oper::evtRemove(&p, kListenedType, f);
    Oper::dis(kListenedType);
    Oper::dis(U);
    EXPECT_EQ(p.heard, 2);
    Oper::evtRemove(&p, U, f);
    Oper::dis(U);
    EXPECT_EQ(p.heard, 2);
}

TEST_F(HubListeners, ABoundListenerAddedWhileChangesWaitForTheFrameStaysAfterThatFrame) {
    Probe p;
    Callback other = named("other");
    Oper::evtAlways(&p, U, other);
    Oper::evtRemoveQueued(&p, U, other);  // changes now wait for the next frame
    Callback f = Callback::method(&p, &Probe::onEvent);
    Oper::evtArb(&p, kListenedType, f);
    Oper::dis(kListenedType);
    frame(16);
    Oper::dis(kListenedType);
    EXPECT_EQ(p.heard, 2);
}

TEST_F(HubListeners, RemovingACallerKeepsItsListenersAndCancelsItsRecordedCalls) {
    Probe p;
    Oper::evtAlways(&p, kListenedType, Callback::method(&p, &Probe::onEvent));
    Oper::evtArb(&p, U, Callback::method(&p, &Probe::onEvent));
    Oper::evtAlwaysTimed(&p, Callback::method(&p, &Probe::onTick), 50);
    Oper::evtOnceTimed(&p, Callback::method(&p, &Probe::onComplete), 100);
    Oper::evtRmvAllFromClass(&p);
    Oper::dis(kListenedType);
    Oper::dis(U);
    EXPECT_EQ(p.heard, 2);  // listeners, bound ones included, stay registered
    frame(100);
    EXPECT_EQ(p.ticks, 0);      // the repeating call is cancelled
    EXPECT_EQ(p.completes, 1);  // the once-timed call is not reached
}

TEST_F(HubListeners, ANullListenerIsRefusedBeforeItIsQueued) {
    EXPECT_THROW(Oper::evtAlways(nullptr, kListenedType, Callback()), std::invalid_argument);
    EXPECT_THROW(Oper::evtArb(nullptr, kListenedType, Callback()), std::invalid_argument);
    EXPECT_FALSE(KvEvtKingpin::queuesDirty());
    Callback f = named("f");
    Oper::evtAlways(nullptr, kListenedType, f);
    Oper::dis(kListenedType);
    EXPECT_EQ(order, (std::vector<std::string>{"f"}));
}

TEST_F(HubListeners, AFailureWhileApplyingTheQueuesLeavesTheHubUsable) {
    std::vector<std::string> log;
    core::Log::setSink([&](core::Log::Level, std::string_view m) { log.emplace_back(m); });
    // No dispatcher yet: the addition cannot be applied.
    KvEvtKingpin::reset();
    Oper::Destroy();
    Oper::evtAlways(nullptr, kListenedType, named("lost"));
    EXPECT_FALSE(KvEvtKingpin::queuesDirty());
    EXPECT_EQ(log.size(), 1u);

    Oper::initKvEvtObj(dispatcher);
    Oper::evtAlways(nullptr, kListenedType, named("f"));
    Oper::dis(kListenedType);
    EXPECT_EQ(order, (std::vector<std::string>{"f"}));
}

}  // namespace

namespace {

// Registers a bound listener and a repeating timed call in a constructor,
// as entity and display constructors do: in the base class's own, or in
// the derived class's.
struct RegistersInConstructor : core::Object {
    int heard = 0, ticks = 0;
    explicit RegistersInConstructor(bool here) {
        if (here) registerAll();
    }
    void registerAll() {
        Oper::evtArb(this, kListenedType, Callback::method(this, &RegistersInConstructor::onEvent));
        Oper::evtAlwaysTimed(this, Callback::method(this, &RegistersInConstructor::onTick), 10);
    }
    void onEvent() { ++heard; }
    void onTick() { ++ticks; }
};
struct DerivedRegisters : RegistersInConstructor {
    std::string id = "d1";
    explicit DerivedRegisters(bool inBase) : RegistersInConstructor(inBase) {
        if (!inBase) registerAll();
    }
    std::optional<Value> getProperty(std::string_view n) const override {
        return n == "id" ? std::optional<Value>(Value(id)) : std::nullopt;
    }
};

}  // namespace

// Whether an object registered from its base's constructor, its own, or
// before it had its id, its own evtRemove and evtRmvAllFromClass find what
// it registered.
TEST_F(HubListeners, RegistrationsMadeInAConstructorAreTheObjectsOwn) {
    struct Case {
        const char* what;
        bool inBase;
        bool newId;
    };
    const Case cases[] = {{"base constructor", true, false},
                          {"derived constructor", false, false},
                          {"id given after registering", false, true}};
    for (const auto& c : cases) {
        DerivedRegisters d(c.inBase);
        DerivedRegisters bystander(c.inBase);  // same class, same id: its registrations stay
        if (c.newId) d.id = "d2";
        Oper::evtRemove(&d, kListenedType, Callback::method(&d, &RegistersInConstructor::onEvent));
        Oper::dis(kListenedType);
        EXPECT_EQ(d.heard, 0) << c.what;
        EXPECT_EQ(bystander.heard, 1) << c.what;
        frame(10);
        EXPECT_EQ(d.ticks, 1) << c.what;
        Oper::evtRmvAllFromClass(&d);
        frame(10);
        frame(10);
        EXPECT_EQ(d.ticks, 1) << c.what;
        EXPECT_EQ(bystander.ticks, 3) << c.what;
        Oper::evtRmvAllFromClass(&bystander);
    }
}
