// Deferred destruction of board objects: the order and delay of the hand-
// over, the pause, one destruction per life, and the regression of objects
// queued while paused whose pool objects are reused after a level change.

#include <gtest/gtest.h>

#include "gridvale/entities/UnitFixture.h"
#include "gridvale/util/DestructionManager.h"

namespace entitytest {
namespace {

using gridvale::util::DestructionManager;

class Deferred : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        Oper::evtAlways(nullptr, gridvale::events::EntityEvt::LOWGRNDOCCUPIER_DESTROYING,
                        core::Callback::raw(2, [this](const core::List& args) {
                            ++destroyed;
                            const core::ListPtr& payload = args.at(1).asList();
                            if (payload && !payload->empty())
                                if (auto* u = payload->at(0).as<Unit>()) order.push_back(u->abbr);
                            return Value();
                        }));
    }
    void wait(int ms) {
        for (int t = 0; t < ms; t += 5) frame(5);
    }
    int destroyed = 0;
    std::vector<std::string> order;  // abbreviations, in the order destroyed
};

TEST_F(Deferred, ARunningManagerHandsOnAtOnceAndDestroysTenMillisecondsLater) {
    Unit* u = make(UnitsData::WZD, 1, 1);
    DestructionManager::queue(u);
    EXPECT_EQ(DestructionManager::queued(), 0u);
    wait(5);
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(u->live());
    wait(10);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(u->live());
}

TEST_F(Deferred, WhilePausedObjectsWaitInOrderAndAreDestroyedOnceEach) {
    Unit* a = make(UnitsData::WZD, 0, 0);
    Unit* b = make(UnitsData::RNG, 2, 0);
    Unit* c = make(UnitsData::THF, 4, 0);
    DestructionManager::pause();
    DestructionManager::pause();
    DestructionManager::queue(a);
    DestructionManager::queue(b);
    DestructionManager::queue(a);  // twice: once in the queue
    DestructionManager::queue(c);
    EXPECT_EQ(DestructionManager::queued(), 3u);
    wait(50);
    EXPECT_EQ(destroyed, 0) << "nothing leaves while paused";
    DestructionManager::resume();  // one resume undoes both pauses
    EXPECT_EQ(DestructionManager::queued(), 0u);
    DestructionManager::queue(b);  // already handed on in this life
    wait(20);
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(order, (std::vector<std::string>{"WZD", "RNG", "THF"}));
}

TEST_F(Deferred, ObjectsInTheirNextLifeAreNeverDestroyed) {
    // Both the level change (which clears the queue) and a pool reuse
    // without one: the specks made from the same pool objects survive.
    for (bool levelChange : {true, false}) {
        SCOPED_TRACE(levelChange ? "level change" : "no level change");
        destroyed = 0;
        std::vector<Unit*> first;
        for (int x = 0; x < 3; ++x) first.push_back(make(UnitsData::WZD, x, 0));
        DestructionManager::pause();
        for (Unit* u : first) DestructionManager::queue(u);
        if (levelChange) LiveData::perlv_reset();
        EXPECT_EQ(DestructionManager::queued(), levelChange ? 0u : 3u);
        for (Unit* u : first) u->Destroy();
        destroyed = 0;
        std::vector<Unit*> second;
        for (int x = 0; x < 3; ++x) second.push_back(make(UnitsData::RNG, x, 3));
        for (Unit* u : second)
            EXPECT_NE(std::find(first.begin(), first.end(), u), first.end()) << "the pool hands the same objects out";
        DestructionManager::resume();
        wait(50);
        EXPECT_EQ(destroyed, 0);
        for (Unit* u : second) {
            EXPECT_TRUE(u->live());
            u->Destroy();
        }
    }
}

TEST_F(Deferred, AnObjectBackInItsPoolWhenItsTimerFiresIsLeftAlone) {
    Unit* u = make(UnitsData::WZD, 1, 1);
    DestructionManager::queue(u);
    u->Destroy();
    Unit* again = make(UnitsData::RNG, 1, 1);
    ASSERT_EQ(again, u);
    destroyed = 0;
    wait(30);
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(again->live());
    DestructionManager::queue(again);  // its new life may be queued again
    wait(20);
    EXPECT_FALSE(again->live());
}

}  // namespace
}  // namespace entitytest
