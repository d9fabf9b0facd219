#include <gtest/gtest.h>

#include <memory>
#include <unordered_map>

#include "core/Callback.h"
#include "core/Thunks.h"

using core::Callback;
using core::List;
using core::Value;

namespace {
struct Target : core::Object {
    int calls = 0;
    int lastA = 0;
    std::string lastB;
    void none() { ++calls; }
    void one(int a) { ++calls; lastA = a; }
    void two(int a, const std::string& b) { ++calls; lastA = a; lastB = b; }
    int sum(int a, int b) const { return a + b; }
};
struct Derived : Target {};
}  // namespace

TEST(Callback, SameMethodOfSameObjectIsTheSameCallback) {
    Target a, b;
    EXPECT_EQ(Callback::method(&a, &Target::one), Callback::method(&a, &Target::one));
    EXPECT_NE(Callback::method(&a, &Target::one), Callback::method(&b, &Target::one));
    EXPECT_NE(Callback::method(&a, &Target::one), Callback::method(&a, &Target::none));
    EXPECT_EQ(Callback::method(&a, &Target::one).hash(), Callback::method(&a, &Target::one).hash());
    Derived d;
    Target* asBase = &d;
    EXPECT_EQ(Callback::method(&d, &Target::one), Callback::method(asBase, &Target::one));
    auto f = Callback::fn([] {});
    auto copy = f;
    EXPECT_EQ(f, copy);
    EXPECT_NE(f, Callback::fn([] {}));
    EXPECT_NE(Callback(), f);
}

TEST(Callback, ArityAndArgumentSpreading) {
    Target t;
    struct Case { Callback cb; int arity; };
    Case cases[] = {{Callback::method(&t, &Target::none), 0},
                    {Callback::method(&t, &Target::one), 1},
                    {Callback::method(&t, &Target::two), 2}};
    for (auto& c : cases) EXPECT_EQ(c.cb.arity(), c.arity);

    Callback::method(&t, &Target::two).call({7, "x", "extra"});
    EXPECT_EQ(t.lastA, 7);
    EXPECT_EQ(t.lastB, "x");
    Callback::method(&t, &Target::two).call({});  // missing arguments are null
    EXPECT_EQ(t.lastA, 0);
    EXPECT_EQ(t.lastB, "");
    EXPECT_EQ(Callback::method(&t, &Target::sum)(2, 3), Value(5));
    EXPECT_EQ(Callback::fn([](double x) { return x * 2; })(1.5), Value(3.0));
}

TEST(Callback, ArgumentsFromAnArraySpreadAsFromAList) {
    // Each kind of callback, given the first `count` values of an array:
    // what it heard, and a dead one hears nothing.
    std::string heard;
    Target t;
    auto owner = std::make_unique<Target>();
    const Callback dead = Callback::bound(owner.get(), [&heard](int a) { heard += "dead" + std::to_string(a); });
    owner.reset();
    struct Case {
        Callback cb;
        std::size_t count;
        std::string expected;
    };
    const Case cases[] = {
        {Callback::fn([&heard](int a, const std::string& b) { heard += std::to_string(a) + b; }), 2, "7x"},
        {Callback::fn([&heard](int a, const std::string& b) { heard += std::to_string(a) + "[" + b + "]"; }), 1,
         "7[]"},
        {Callback::raw(2, [&heard](const List& a) {
             heard += std::to_string(a.size()) + a.at(1).asText();
             return Value();
         }),
         2, "2x"},
        {Callback::raw(0, [&heard](const List& a) {
             heard += std::to_string(a.size());
             return Value();
         }),
         0, "0"},
        {dead, 1, ""},
    };
    const Value args[] = {7, "x", "extra"};
    for (const auto& c : cases) {
        heard.clear();
        c.cb.call(c.count ? args : nullptr, c.count);
        EXPECT_EQ(heard, c.expected);
    }
    Callback::method(&t, &Target::two).call(args, 3);
    EXPECT_EQ(t.lastA, 7);
    EXPECT_EQ(t.lastB, "x");
    EXPECT_EQ(Callback::method(&t, &Target::sum).call(args, 1), Value(7));
}

TEST(Callback, NeverCallsAFreedOrRecycledObject) {
    Callback method, bound;
    int boundCalls = 0;
    {
        auto t = std::make_unique<Target>();
        method = Callback::method(t.get(), &Target::none);
        bound = Callback::bound(t.get(), [&boundCalls] { ++boundCalls; });
        method.call();
        bound.call();
        EXPECT_EQ(t->calls, 1);
        EXPECT_TRUE(method.alive());
    }
    EXPECT_FALSE(method.alive());
    EXPECT_FALSE(bound.alive());
    method.call();  // must not touch freed memory (ASan would tell)
    bound.call();
    EXPECT_EQ(boundCalls, 1);

    Target pooled;
    auto cb = Callback::method(&pooled, &Target::none);
    pooled.renewLife();
    cb.call();
    EXPECT_EQ(pooled.calls, 0);
    Callback::method(&pooled, &Target::none).call();  // made in the new life
    EXPECT_EQ(pooled.calls, 1);
}

namespace {
struct Pingable {
    virtual ~Pingable() = default;
    virtual void onPing() = 0;
};
struct Pinger : core::Object, Pingable {
    int pings = 0;
    void onPing() override { ++pings; }
};
struct Shape : core::Object {
    int hits = 0;
    Callback madeInConstructor;
    Shape() { madeInConstructor = Callback::method(this, &Shape::hit); }
    virtual void hit() { ++hits; }
    virtual void other() {}
};
struct Circle : Shape {
    void hit() override { hits += 10; }
};
struct Named {
    virtual ~Named() = default;
    virtual void rename() {}
};
// Shape is not the first base here, so it does not start at the object's address.
struct Badge : Named, Shape {};
}  // namespace

TEST(Callback, AnInterfaceMethodDiesWithItsObject) {
    Callback viaInterface;
    {
        Pinger p;
        viaInterface = Callback::method(&p, &Pingable::onPing);
        viaInterface.call();
        EXPECT_EQ(p.pings, 1);
        Pingable* asInterface = &p;
        EXPECT_EQ(viaInterface, Callback::method(asInterface, &Pingable::onPing));
    }
    EXPECT_FALSE(viaInterface.alive());
    viaInterface.call();  // must not reach the freed object
}

TEST(Callback, VirtualMethodIsOneCallbackWhateverClassNamesIt) {
    Circle c;
    EXPECT_EQ(Callback::method(&c, &Shape::hit), Callback::method(&c, &Circle::hit));
    EXPECT_EQ(Callback::method(&c, &Shape::hit).hash(), Callback::method(&c, &Circle::hit).hash());
    EXPECT_NE(Callback::method(&c, &Shape::hit), Callback::method(&c, &Shape::other));
    // Made in the base's constructor, it still calls the override.
    EXPECT_EQ(c.madeInConstructor, Callback::method(&c, &Circle::hit));
    c.madeInConstructor.call();
    EXPECT_EQ(c.hits, 10);

    Badge b;  // the base that made the callback sits inside the object
    EXPECT_EQ(b.madeInConstructor, Callback::method(&b, &Shape::hit));
    EXPECT_EQ(b.madeInConstructor.hash(), Callback::method(&b, &Shape::hit).hash());
    EXPECT_NE(Callback::method(&b, &Shape::hit), Callback::method(&b, &Named::rename));
}

namespace {
struct IHits {
    virtual ~IHits() = default;
    virtual void hit() = 0;
    virtual void miss() {}
};
// The interface is not the first base: it sits inside the object, with a
// table of its own.
struct Striker : core::Object, IHits {
    int hits = 0;
    void hit() override { ++hits; }
    virtual void aim() {}
};
struct Longbow : Striker {
    void hit() override { hits += 2; }
};
}  // namespace

// However a virtual method is named (the class, a class further down, an
// interface that is not the first base, through a pointer to that
// interface), it is one callback: found as a duplicate, removed and looked up
// in timed-call records by any of its names.
TEST(Callback, AVirtualMethodNamedThroughAnInterfaceIsOneCallback) {
    // What each thunk stands for is written into the program when it is
    // linked (cmake/ThunkTable.py), so a stripped copy answers the same.
    ASSERT_GT(core::Thunks::count(), 0u) << "the program was linked without its table of thunks";
    Longbow bow;
    IHits* asHits = &bow;
    Striker* asStriker = &bow;
    const Callback names[] = {Callback::method(&bow, &Longbow::hit), Callback::method(&bow, &Striker::hit),
                              Callback::method(asStriker, &Striker::hit), Callback::method(&bow, &IHits::hit),
                              Callback::method(asHits, &IHits::hit)};
    std::unordered_map<Callback, int, core::CallbackHash> records;
    records[names[0]] = 1;
    for (const auto& name : names) {
        EXPECT_EQ(name, names[0]);
        EXPECT_EQ(name.hash(), names[0].hash());
        EXPECT_EQ(records.count(name), 1u);
    }
    const Callback others[] = {Callback::method(asHits, &IHits::miss), Callback::method(&bow, &Striker::aim),
                               Callback::method(&bow, &IHits::miss)};
    for (const auto& other : others)
        for (const auto& name : names) EXPECT_NE(other, name);
    names[4].call();
    EXPECT_EQ(bow.hits, 2);

    Longbow another;
    EXPECT_NE(Callback::method(&another, &IHits::hit), names[0]);
    Striker plain;
    EXPECT_EQ(Callback::method(&plain, &Striker::hit), Callback::method(static_cast<IHits*>(&plain), &IHits::hit));
}

namespace {
// A base shared by two parts of the object (a virtual base, as the display
// objects' dispatcher is): its table's entry for an override is a thunk that
// finds the adjustment in the object's tables.
struct Heard : core::Object {
    int heard = 0;
    virtual void hear() { ++heard; }
    virtual void ignore() {}
};
struct Shown : virtual Heard {
    void hear() override { heard += 10; }
};
struct Moved : virtual Heard {};
struct Sprite : Shown, Moved {
    void hear() override { heard += 100; }
};
}  // namespace

TEST(Callback, AVirtualMethodOfASharedBaseIsOneCallback) {
    Sprite sprite;
    Heard* asHeard = &sprite;
    Moved* asMoved = &sprite;
    Shown* asShown = &sprite;
    const Callback names[] = {Callback::method(&sprite, &Sprite::hear), Callback::method(asShown, &Shown::hear),
                              Callback::method(&sprite, &Heard::hear), Callback::method(asHeard, &Heard::hear),
                              Callback::method(asMoved, &Moved::hear)};
    for (const auto& name : names) {
        EXPECT_EQ(name, names[0]);
        EXPECT_EQ(name.hash(), names[0].hash());
        EXPECT_NE(name, Callback::method(asHeard, &Heard::ignore));
    }
    names[3].call();
    EXPECT_EQ(sprite.heard, 100);
}
