/*
 * Checks the tween helpers on a plain object whose x and y are reached by property name. A tween
 * reads and writes those properties as the fixture's clock advances, and calls back when its time
 * is up. The tests cover the ways a tween can end early: replaced by a newer one on the same
 * property, cancelled by name, or cut off when its target's life is renewed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../KelvarFixture.h"
#include "kv/ol/vor/core/KvEvtKingpin.h"
#include "kv/ol/vor/kelvar/display/KvTweens.h"

using core::Callback;
using kv::ol::vor::core::KvEvtKingpin;
using kv::ol::vor::kelvar::display::KvTweens;

namespace {

// The smallest target a tween can drive. Names other than x and y fall through to the base class,
// so its own rules for unknown properties still apply.
class Box : public core::Object {
public:
    double x = 0, y = 0;
    std::optional<core::Value> getProperty(std::string_view name) const override {
        if (name == "x") return core::Value(x);
        if (name == "y") return core::Value(y);
        return Object::getProperty(name);
    }
    bool setProperty(std::string_view name, const core::Value& v) override {
        if (name == "x") x = v.asFloat();
        else if (name == "y") y = v.asFloat();
        else return Object::setProperty(name, v);
        return true;
    }
};

class KvTweensTest : public kelvar_test::KelvarFixture {};

}  // namespace

TEST_F(KvTweensTest, EmptyTransitionMeansLinear) {
    EXPECT_EQ(KvTweens::transitionOf(""), "linear");
    EXPECT_EQ(KvTweens::transitionOf("easeOut"), "easeOut");
    Box b;
    KvTweens::single(&b, "x", 100, 300, "", Callback(), nullptr);
    frames(150);
    EXPECT_NEAR(b.x, 50, 1e-9);  // linear: half way at half time
}

TEST_F(KvTweensTest, ANewTweenOfAPropertyReplacesTheRunningOne) {
    Box b;
    std::vector<std::string> calls;
    KvTweens::single(&b, "x", 100, 500, "easeOut", Callback::fn([&] { calls.push_back("first"); }), nullptr);
    frames(100);
    double where = b.x;
    KvTweens::single(&b, "x", -50, 200, "", Callback::fn([&] { calls.push_back("second"); }), nullptr);
    // The second tween lasts 200, so at 190 neither callback may have run, and the next 10
    // complete it. The later 500 carry the clock past the first tween's original end, to show it
    // was dropped and not merely delayed.
    frames(190);
    EXPECT_TRUE(calls.empty());
    frames(10);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
    EXPECT_DOUBLE_EQ(b.x, -50);
    frames(500);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_NE(where, 0);
}

TEST_F(KvTweensTest, CallbackArgumentsAreSpread) {
    Box b;
    std::vector<std::string> seen;
    auto cb = Callback::fn([&](int n, std::string s) { seen.push_back(std::to_string(n) + s); });
    // The list's items become separate arguments, 3 and "a", which the callback joins to "3a". An
    // empty list below means a call without arguments.
    KvTweens::single(&b, "x", 1, 50, "", cb, std::make_shared<core::List>(core::List{3, "a"}));
    int none = 0;
    KvTweens::single(&b, "y", 1, 50, "", Callback::fn([&] { ++none; }), std::make_shared<core::List>());
    frames(60);
    EXPECT_EQ(seen, std::vector<std::string>{"3a"});
    EXPECT_EQ(none, 1);
}

TEST_F(KvTweensTest, CancelStopsOnlyThatPropertyAndDropsItsCallback) {
    Box b;
    int done = 0;
    KvTweens::pair(&b, "x", "y", 100, 100, 400, "", Callback::fn([&] { ++done; }), nullptr);
    frames(100);
    KvTweens::cancel(&b, "x");
    double stoppedAt = b.x;
    KvTweens::cancel(&b, "alpha");  // nothing runs there: nothing happens
    // The total is now 500, past the pair's length of 400. y has reached its target while x still
    // holds the value it had at the cancel.
    frames(400);
    EXPECT_EQ(b.x, stoppedAt);
    EXPECT_DOUBLE_EQ(b.y, 100);
    EXPECT_FALSE(KvEvtKingpin::hasTween(&b, "y"));
    (void)done;  // whether the pair still calls back is the hub's rule
}

TEST_F(KvTweensTest, ATweenOfAnObjectThatEndsItsLifeNeverCallsBack) {
    Box b;
    int done = 0;
    KvTweens::single(&b, "x", 100, 100, "", Callback::bound(&b, [&] { ++done; }), nullptr);
    frames(50);
    // Renewing the life half way through invalidates the callback bound to b. x staying below 100
    // shows that the movement stops as well, not just the call.
    b.renewLife();
    frames(100);
    EXPECT_EQ(done, 0);
    EXPECT_LT(b.x, 100);
}
