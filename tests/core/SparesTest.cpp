#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "core/Object.h"
#include "core/Value.h"

using core::Value;

namespace {

struct Held : core::Object {};

// A list handed out again lets go of what it held when its last holder let
// go, not when it is next handed out, and comes back empty.
TEST(Spares, ListLetGoReleasesItsItemsAtOnceAndComesBackEmpty) {
    auto held = std::make_shared<Held>();
    const std::weak_ptr<Held> watch = held;
    const core::List* first = nullptr;
    {
        core::ListPtr list = core::makeList({Value(std::static_pointer_cast<core::Object>(held)), Value(3)});
        first = list.get();
        held.reset();
        ASSERT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
    // Lists made while others live are distinct and hold just what they were given.
    std::vector<core::ListPtr> live;
    std::set<const core::List*> seen;
    for (int i = 0; i < 200; ++i) {
        live.push_back(i % 2 ? core::makeList({Value(i)}) : core::makeList());
        EXPECT_TRUE(seen.insert(live.back().get()).second);
        EXPECT_EQ(live.back()->size(), i % 2 ? 1u : 0u);
        if (i % 2) {
            EXPECT_EQ((*live.back())[0].asInt(), i);
        }
    }
    EXPECT_TRUE(seen.count(first));
    // A list that grew large, let go among many, leaves the rest as they were.
    live.front()->assign(1000, Value(1));
    live.clear();
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(core::makeList({Value(i)})->size() == 1);
}

// An object's life state keeps its address while a weak reference to it is
// left (the hub numbers objects by it): no later object gets that address,
// and serials stay unique.
TEST(Spares, LifeStateAddressStaysItsOwnWhileWeaklyHeld) {
    std::vector<std::weak_ptr<core::LifeState>> kept;
    std::set<const core::LifeState*> keptAt;
    std::set<std::uint64_t> serials;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 100; ++i) {
            auto object = std::make_unique<Held>();
            EXPECT_TRUE(serials.insert(object->serial()).second);
            EXPECT_FALSE(keptAt.count(object->lifeState().get()));
            EXPECT_TRUE(object->lifeState()->alive);
            EXPECT_EQ(object->generation(), 0u);
            if (i % 3 == 0) {
                kept.push_back(object->lifeState());
                keptAt.insert(object->lifeState().get());
            }
            object->renewLife();
        }
        // The weakly held ones read as gone.
        for (const auto& w : kept) EXPECT_TRUE(w.expired());
    }
}

}  // namespace
