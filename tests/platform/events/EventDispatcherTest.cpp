/*
 * Checks how events travel from a dispatcher to its listeners: who is called, with which
 * arguments, in what order and how far up the parents. Most tests let listeners append to a shared
 * string log and compare it after the dispatch, so one comparison covers both the calls made and
 * their order. The later tests change things mid-delivery or free an object, since a listener may
 * alter the very list that is being walked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/events/EventDispatcher.h"

using core::Callback;
using core::Value;
using platform::Event;
using platform::EventDispatcher;

namespace {

// Derives from core::Object so that a callback bound to it can tell when it has died or been
// renewed. Its three methods take zero, one and two parameters, and each logs just what it was
// given.
struct Recorder : core::Object {
    std::vector<std::string>* log;
    std::string name;
    Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void none() { log->push_back(name); }
    void withEvent(Event* e) { log->push_back(name + ":" + (e ? e->type() : "?")); }
    void withData(Event* e, const Value& data) { log->push_back(name + ":" + e->type() + ":" + data.toString()); }
};

// A dispatcher with a parent, as display objects bubble.
struct Node : EventDispatcher {
    Node* parent = nullptr;
    // The base class asks this for the next dispatcher up; null, as on a root, ends the climb.
    EventDispatcher* bubbleParent() const override { return parent; }
};

}  // namespace

TEST(EventDispatcher, ListenersAreCalledByTheirParameterCount) {
    std::vector<std::string> log;
    Recorder r(&log, "r");
    EventDispatcher d;
    d.addEventListener("t", Callback::method(&r, &Recorder::none));
    d.addEventListener("t", Callback::method(&r, &Recorder::withEvent));
    d.addEventListener("t", Callback::method(&r, &Recorder::withData));
    // One dispatch serves all three signatures: the log gets the bare name, then the name with the
    // event type, then both with the data printed as [1,2].
    d.dispatchEventWith("t", false, Value::list({1, 2}));
    EXPECT_EQ(log, (std::vector<std::string>{"r", "r:t", "r:t:[1,2]"}));
}

TEST(EventDispatcher, RefusesNullAndDuplicates) {
    std::vector<std::string> log;
    Recorder r(&log, "r");
    EventDispatcher d;
    try {
        d.addEventListener("t", Callback());
        // Reached only if nothing was thrown, so silently accepting the null listener fails the
        // test.
        FAIL() << "a null listener was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "null listener added");
    }
    d.addEventListener("t", Callback::method(&r, &Recorder::none));
    // A second callback made from the same object and method equals the first, so the list still
    // holds one entry. Removal relies on the same equality and needs no kept handle.
    d.addEventListener("t", Callback::method(&r, &Recorder::none));
    EXPECT_EQ(d.listenerCount("t"), 1u);
    d.dispatchEventWith("t");
    EXPECT_EQ(log.size(), 1u);
    d.removeEventListener("t", Callback::method(&r, &Recorder::withEvent));  // not listed: nothing
    d.removeEventListener("t", Callback::method(&r, &Recorder::none));
    EXPECT_FALSE(d.hasEventListener("t"));
}

TEST(EventDispatcher, ChangesDuringADeliveryAffectOnlyLaterDeliveries) {
    std::vector<std::string> log;
    EventDispatcher d;
    Recorder a(&log, "a"), b(&log, "b"), c(&log, "c");
    // a removes b (later in the list) and adds c.
    d.addEventListener("t", Callback::fn([&] {
        log.push_back("x");
        d.removeEventListener("t", Callback::method(&b, &Recorder::none));
        d.addEventListener("t", Callback::method(&c, &Recorder::none));
    }));
    d.addEventListener("t", Callback::method(&b, &Recorder::none));
    // The delivery works on the listeners as they stood when it began, so b is called although x
    // has just removed it.
    d.dispatchEventWith("t");
    EXPECT_EQ(log, (std::vector<std::string>{"x", "b"}));  // b still reached, c not yet
    log.clear();
    d.dispatchEventWith("t");
    EXPECT_EQ(log, (std::vector<std::string>{"x", "c"}));
}

TEST(EventDispatcher, ListenersOfFreedObjectsAreSkipped) {
    std::vector<std::string> log;
    EventDispatcher d;
    {
        Recorder gone(&log, "gone");
        d.addEventListener("t", Callback::method(&gone, &Recorder::none));
    }
    Recorder pooled(&log, "pooled");
    d.addEventListener("t", Callback::method(&pooled, &Recorder::none));
    // The object is still alive here, but callbacks made before the renewal belong to its former
    // life and must not reach it. Without that, a pooled object would hear events meant for its
    // previous use.
    pooled.renewLife();  // back to its pool
    Recorder stays(&log, "stays");
    d.addEventListener("t", Callback::method(&stays, &Recorder::none));
    d.dispatchEventWith("t");
    EXPECT_EQ(log, (std::vector<std::string>{"stays"}));
    EXPECT_EQ(d.listenerCount("t"), 1u);  // the dead ones are forgotten
}

TEST(EventDispatcher, BubblesUpTheParentChainUntilStopped) {
    std::vector<std::string> log;
    Node root, mid, leaf;
    mid.parent = &root;
    leaf.parent = &mid;
    Recorder r(&log, "");
    for (auto* n : {&root, &mid, &leaf}) {
        n->addEventListener("b", Callback::fn([&log, n](Event* e) {
            log.push_back(std::string(e->currentTarget() == n ? "cur" : "?") + (e->target() == nullptr ? "" : "+"));
        }));
    }
    leaf.dispatchEventWith("b", true);
    EXPECT_EQ(log.size(), 3u);
    log.clear();
    leaf.dispatchEventWith("b", false);
    EXPECT_EQ(log.size(), 1u);
    log.clear();
    // Added after mid's logging listener, so mid still logs before the event is stopped: leaf and
    // mid make two entries.
    mid.addEventListener("b", Callback::fn([](Event* e) { e->stopPropagation(); }));
    leaf.dispatchEventWith("b", true);
    EXPECT_EQ(log.size(), 2u);  // root never hears it
}

TEST(EventDispatcher, PassedArgsReadsDataAsAnArgumentList) {
    EXPECT_TRUE(Event("t").passedArgs()->empty());
    // An event without data gives an empty list, list data comes back as the same list, and a
    // plain value such as 5 gives null.
    auto list = core::makeList({1});
    EXPECT_EQ(Event("t", false, Value(list)).passedArgs(), list);
    EXPECT_EQ(Event("t", false, Value(5)).passedArgs(), nullptr);
}

TEST(EventDispatcher, ADispatcherFreedByItsOwnListenerEndsTheDelivery) {
    auto d = std::make_unique<EventDispatcher>();
    int later = 0;
    // Destroys the dispatcher while its own dispatch is still running; the dispatch must notice
    // and not go on to the second listener.
    d->addEventListener("t", Callback::fn([&] { d.reset(); }));
    d->addEventListener("t", Callback::fn([&] { ++later; }));
    d->dispatchEventWith("t");
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(later, 0);
}
