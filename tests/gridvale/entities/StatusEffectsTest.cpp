/*
 * Checks how an entity counts down its timed statuses. A status is registered by number with its
 * turns and an end callback; a global turn event takes one turn off, and at zero the icon goes and
 * the callback runs. The callbacks write names into a shared log, so the tests read from it what
 * ended and in which order. Further tests cover early negation, a pause during line acts, and
 * entities destroyed and taken again in the middle of a pass or with a timer pending.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gridvale/entities/EntityFixture.h"
#include "gridvale/events/GameFlowEvt.h"

namespace entitytest {
namespace {

using gridvale::events::GameFlowEvt;

class StatusEffects : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        e = seen();
    }
    static void globalTurn() { Oper::dis(GameFlowEvt::GLOBAL_TURN_PROC); }
    // A callback that notes its name, and when the icon of its status was
    // still shown.
    core::Callback ending(const std::string& what, int status) {
        // The icon is looked up when the callback runs, not when it is made. An icon still showing
        // would lengthen the logged name, so a comparison with the bare name also proves that the
        // icon went first.
        return core::Callback::raw(0, [this, what, status](const core::List&) {
            log.push_back(what + (e->anim() && e->anim()->showsStatus(status) ? " (icon shown)" : ""));
            return Value();
        });
    }

    // Stays usable after Destroy, since the next seen() hands out the same object again. Several
    // tests rely on this to check a second life.
    Seen* e = nullptr;
    std::vector<std::string> log;
};

TEST_F(StatusEffects, AnEffectOfTwoTurnsEndsInsideTheSecondGlobalTurn) {
    e->registerStatusEffect(25, 2, ending("petrify", 25));
    auto list = e->activeStatusEffects();
    ASSERT_TRUE(list);
    // The list is indexed by status number, so registering 25 makes it 26 long, with slots 0 to 24
    // empty.
    ASSERT_EQ(list->size(), 26u);
    for (int i = 0; i < 25; ++i) EXPECT_FALSE((*list)[static_cast<std::size_t>(i)]) << i;
    EXPECT_TRUE(e->anim()->showsStatus(25));
    EXPECT_EQ(e->statusEffectLength(25), 2);
    globalTurn();
    EXPECT_EQ(e->statusEffectLength(25), 1);
    EXPECT_TRUE(log.empty());
    globalTurn();
    EXPECT_EQ(e->statusEffectLength(25), 0);
    EXPECT_EQ(log, std::vector<std::string>{"petrify"});  // the icon went first
    globalTurn();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(StatusEffects, NothingCountsDownWhileALineActIssuesItsTiles) {
    e->registerStatusEffect(3, 1, ending("slow", 3));
    LiveData::current_level = 305;
    // Together with level 305 this stops the countdown, so the single turn is still there after a
    // global turn. With -99 the next one ends it.
    LiveData::issue_actiontiles = 1;
    globalTurn();
    EXPECT_EQ(e->statusEffectLength(3), 1);
    LiveData::issue_actiontiles = -99;
    globalTurn();
    EXPECT_EQ(log, std::vector<std::string>{"slow"});
}

TEST_F(StatusEffects, EffectsEndingTogetherEndInOrderOfStatus) {
    e->registerStatusEffect(9, 1, ending("nine", 9));
    e->registerStatusEffect(2, 1, ending("two", 2));
    e->registerStatusEffect(4, 2, ending("four", 4));
    globalTurn();
    // The pass goes by status number and not by order of registration, so 2 ends before 9. Status
    // 4 has a turn left and isn't logged.
    EXPECT_EQ(log, (std::vector<std::string>{"two", "nine"}));
}

TEST_F(StatusEffects, RegisteringAgainReplacesTurnsAndCallback) {
    e->registerStatusEffect(7, 1, ending("old", 7));
    // The second registration sets the count to 3 without adding the old turn, and the old
    // callback never runs, not even on being replaced.
    e->registerStatusEffect(7, 3, ending("new", 7));
    globalTurn();
    globalTurn();
    EXPECT_TRUE(log.empty());
    globalTurn();
    EXPECT_EQ(log, std::vector<std::string>{"new"});
}

TEST_F(StatusEffects, NegatingEndsAnEffectAtOnceAndOnlyOnce) {
    e->registerStatusEffect(12, 3, ending("twelve", 12));
    e->negateStatusEffect(12);
    EXPECT_EQ(log, std::vector<std::string>{"twelve"});
    EXPECT_FALSE(e->anim()->showsStatus(12));
    // One turn more than the three registered, so a count left running would log the name a second
    // time.
    for (int i = 0; i < 4; ++i) globalTurn();
    e->negateStatusEffect(12);  // inactive: nothing
    // Numbers beyond the list or below zero must be ignored and not used as an index.
    e->negateStatusEffect(40);
    e->negateStatusEffect(-1);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(StatusEffects, LengthOfAnUnknownTypeOrOnADestroyedEntityIsZero) {
    EXPECT_EQ(e->statusEffectLength(0), 0);
    EXPECT_EQ(e->statusEffectLength(36), 0);
    e->registerStatusEffect(5, 4, ending("five", 5));
    e->Destroy();
    EXPECT_EQ(e->statusEffectLength(5), 0);
    EXPECT_FALSE(e->activeStatusEffects());
    EXPECT_TRUE(log.empty());  // Destroy runs no callback
    Seen* again = seen();
    ASSERT_EQ(again, e);
    EXPECT_EQ(again->activeStatusEffects()->size(), 0u);  // a new life starts empty
}

TEST_F(StatusEffects, AnEffectAddedByACallbackIsCountedInTheSamePass) {
    e->registerStatusEffect(1, 1, core::Callback::raw(0, [this](const core::List&) {
                                log.push_back("one");
                                // Status 30 lies ahead of the pass that is ending status 1, so it
                                // is reached in the same global turn and drops from 2 to 1 at
                                // once.
                                e->registerStatusEffect(30, 2, ending("thirty", 30));
                                return Value();
                            }));
    globalTurn();
    EXPECT_EQ(log, std::vector<std::string>{"one"});
    EXPECT_EQ(e->statusEffectLength(30), 1);
    globalTurn();
    EXPECT_EQ(log, (std::vector<std::string>{"one", "thirty"}));
}

TEST_F(StatusEffects, ACallbackThatEndsTheEntityStopsTheCountdown) {
    e->registerStatusEffect(2, 1, core::Callback::raw(0, [this](const core::List&) {
                                log.push_back("kills");
                                e->Destroy();
                                return Value();
                            }));
    // Due in the same turn but behind status 2, whose callback destroys the entity. The pass must
    // notice this and stop before it gets here.
    e->registerStatusEffect(6, 1, ending("after", 6));
    globalTurn();
    EXPECT_EQ(log, std::vector<std::string>{"kills"});

    // Also when the callback's entity is taken again at once and set up anew.
    Seen* f = seen();
    ASSERT_EQ(f, e);
    f->registerStatusEffect(2, 1, core::Callback::raw(0, [this, f](const core::List&) {
                                log.push_back("recycles");
                                f->Destroy();
                                // Registered with a single turn, so a pass that ran on into the
                                // new life would end it at once and log it.
                                seen()->registerStatusEffect(8, 1, ending("new life", 8));
                                return Value();
                            }));
    f->registerStatusEffect(6, 1, ending("old life", 6));
    globalTurn();
    EXPECT_EQ(log, (std::vector<std::string>{"kills", "recycles"}));
    EXPECT_EQ(e->statusEffectLength(8), 1);  // the new life counts from the next global turn
}

TEST_F(StatusEffects, ATimedNegationOfAnEarlierLifeDoesNothing) {
    e->registerStatusEffect(11, 5, ending("first life", 11));
    // The function is fetched in the first life and stays tied to it. The object is the same
    // afterwards, so comparing pointers wouldn't reveal that the timer is out of date.
    Oper::evtOnceTimed(e, e->negateStatusEffectFn(), 100, core::makeList({11}));
    e->Destroy();
    Seen* again = seen();
    ASSERT_EQ(again, e);
    again->registerStatusEffect(11, 5, ending("second life", 11));
    // Goes past the 100 ms of the timer, so it has fired and had no effect on the second life.
    frame(200);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(again->statusEffectLength(11), 5);
    // In the same life the timed negation ends it.
    Oper::evtOnceTimed(again, again->negateStatusEffectFn(), 100, core::makeList({11}));
    frame(200);
    EXPECT_EQ(log, std::vector<std::string>{"second life"});
}

}  // namespace
}  // namespace entitytest
