// The lineage shuffle panel: the countdown of each mode, the two shuffles
// and what each writes, a resumed level's stored values (good and bad), the
// draw that never gives two slots one lineage, and a shuffle cut by a
// restart that leaves the next level alone.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../midgame/HudFixture.h"
#include "GridVale.h"
#include "core/Random.h"
#include "gridvale/display/indicative/TurnNumDisplay.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/uui/informational/UIAMSpecks.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"

using ::GridVale;
using gridvale::data::LiveData;
using gridvale::events::GameFlowEvt;
using gridvale::uui::informational::UIAMSpecks;

namespace {

// Drives the panel by the same events a game sends: level() writes the mode flags and lineages
// into LiveData and shows the panel, turns() sends the turn events, and the fixture's wait() runs
// the shuffle's time. The tests then compare the panel's own three lineages, from shown(), with
// the stored list, from live(). The pointer behind shown() and depth() is null until level() has
// run, so each test calls level() first. The flags, the flow counter and the lineages are global,
// so they are saved before a test and put back after it.
class UIAMSpecksTest : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // The values must stand in the order of the fields of saved_, since they fill it by
        // position.
        saved_ = {LiveData::assault_mode, LiveData::endless_mode, LiveData::flowactivity_count, LiveData::shuffle_lineages};
        LiveData::flowactivity_count = 0;
        watch({GameFlowEvt::ACTIVITY_FLOW_ENDED});
    }
    void TearDown() override {
        // An end index of -1 takes every child, so the panel is off the stage before the globals
        // change back.
        starling->stage().removeChildren(0, -1, true);
        GridVale::unfinishedGameState = nullptr;
        LiveData::assault_mode = saved_.assault;
        LiveData::endless_mode = saved_.endless;
        LiveData::flowactivity_count = saved_.flow;
        LiveData::alter_amlineages(saved_.lineages);
        HudFixture::TearDown();
    }
    // Later calls in one test reuse the same panel, so a loop over modes also checks that a used
    // panel starts afresh. Exactly one of the two mode flags is set, and the lineages are in place
    // before update() and the show.
    UIAMSpecks* level(bool assault, std::vector<int> lineages = {2, 3, 4}) {
        LiveData::assault_mode = assault;
        LiveData::endless_mode = !assault;
        auto list = core::makeList();
        for (int l : lineages) list->push_back(l);
        LiveData::alter_amlineages(list);
        auto* p = panel ? panel : onStage(std::make_shared<UIAMSpecks>());
        panel = p;
        p->update();
        p->setVisible(true);
        return p;
    }
    static void turns(int n) {
        for (int i = 0; i < n; ++i) Oper::dis(GameFlowEvt::GLOBAL_TURN_PROC);
    }
    std::vector<int> shown() const { return {panel->lin_1, panel->lin_2, panel->lin_3}; }
    static std::vector<int> live() {
        std::vector<int> out;
        for (const auto& v : *LiveData::shuffle_lineages) out.push_back(v.asInt());
        return out;
    }
    // A higher child index is drawn further in front. At rest slots 1, 2 and 3 stand at 3, 2 and
    // 1, and the slot being shuffled is expected at 3.
    int depth(int slot) const {
        auto* sk = slot == 1 ? panel->sk_1.get() : slot == 2 ? panel->sk_2.get() : panel->sk_3.get();
        return panel->getChildIndex(sk);
    }

    UIAMSpecks* panel = nullptr;

private:
    struct {
        bool assault, endless;
        int flow;
        core::ListPtr lineages;
    } saved_{};
};

TEST_F(UIAMSpecksTest, TwoShufflesPerLevelThenNone) {
    struct Case {
        bool assault;
        int first, second;
    };
    // An assault level counts 50 turns to its first shuffle and 99 to its second; an endless level
    // counts 75 both times.
    for (const Case c : {Case{true, 50, 99}, Case{false, 75, 75}}) {
        SCOPED_TRACE(c.assault ? "assault" : "endless");
        // Without this the second mode would also count the events and sounds of the first.
        sent.clear();
        sounds.clear();
        level(c.assault);
        EXPECT_EQ(panel->get_turnCount(), c.first);
        EXPECT_TRUE(panel->turnDisplay->visible());
        EXPECT_EQ(panel->turnDisplay->lastCount(), c.first);
        turns(c.first - 1);
        EXPECT_EQ(panel->turnDisplay->lastCount(), 1);
        EXPECT_FALSE(panel->shuffling());
        // Taken before the last turn, because from then on the panel's own lineages flicker.
        const auto before = shown();
        turns(1);
        ASSERT_TRUE(panel->shuffling());
        EXPECT_EQ(LiveData::flowactivity_count, 1);
        EXPECT_FALSE(panel->turnDisplay->visible());
        EXPECT_EQ(depth(1), 3);
        EXPECT_EQ(sounds, std::vector<std::string>{"common_shuffle"});
        // The two waits bracket the end of the shuffle: not yet at 1100 ms, done by 1160 ms.
        wait(1100);
        EXPECT_EQ(count(GameFlowEvt::ACTIVITY_FLOW_ENDED), 0);
        EXPECT_EQ(live(), before);  // nothing written while it flickers
        wait(60);
        ASSERT_EQ(count(GameFlowEvt::ACTIVITY_FLOW_ENDED), 1);
        EXPECT_TRUE(sent[0].args && sent[0].args->at(0).asBool());
        EXPECT_EQ(LiveData::flowactivity_count, 0);
        // The first shuffle changes slot 1 alone, and to a different lineage than it had; the
        // second does the same for slot 2.
        EXPECT_NE(panel->lin_1, before[0]);
        EXPECT_EQ(panel->lin_2, before[1]);
        EXPECT_EQ(panel->lin_3, before[2]);
        EXPECT_EQ(live(), shown());
        EXPECT_EQ(LiveData::skshuffle_index, 2);
        EXPECT_EQ(panel->get_turnCount(), c.second);
        EXPECT_TRUE(panel->turnDisplay->visible());
        // The sprite settles after the end event, so its scale and the drawing order are read only
        // once this time has passed.
        wait(250);
        EXPECT_DOUBLE_EQ(panel->sk_1->scaleX(), 0.5);
        EXPECT_EQ((std::vector<int>{depth(1), depth(2), depth(3)}), (std::vector<int>{3, 2, 1}));

        const auto middle = shown();
        turns(c.second);
        ASSERT_TRUE(panel->shuffling());
        EXPECT_EQ(depth(2), 3);
        wait(1400);
        EXPECT_EQ(count(GameFlowEvt::ACTIVITY_FLOW_ENDED), 2);
        EXPECT_EQ(panel->lin_1, middle[0]);
        EXPECT_NE(panel->lin_2, middle[1]);
        EXPECT_EQ(LiveData::skshuffle_index, 3);
        EXPECT_FALSE(panel->turnDisplay->visible());
        EXPECT_EQ((std::vector<int>{depth(1), depth(2), depth(3)}), (std::vector<int>{3, 2, 1}));
        const int left = panel->get_turnCount();
        // More turns than the longest countdown of 99, so a third shuffle would show. Index 3
        // means both are done, and the count stands still.
        turns(200);
        EXPECT_EQ(panel->get_turnCount(), left);
        EXPECT_FALSE(panel->shuffling());
    }
}

TEST_F(UIAMSpecksTest, CountsOnceHoweverOftenShownAndNotWhileHidden) {
    // level() has already shown the panel once. If each of the three shows counted turns by
    // itself, three turns would take 9 and leave 41, not 47.
    level(true);
    panel->setVisible(true);
    panel->setVisible(true);
    turns(3);
    EXPECT_EQ(panel->get_turnCount(), 47);
    panel->setVisible(false);
    turns(5);
    EXPECT_EQ(panel->get_turnCount(), 47);
    panel->setVisible(true);
    // Showing the panel again goes on from 47 rather than starting over at 50.
    turns(1);
    EXPECT_EQ(panel->get_turnCount(), 46);
}

// Leaving an assault or endless level ends its countdown: the turns of the
// next, ordinary level count nothing down and start no shuffle, and the next
// level of those modes counts from its own start.
TEST_F(UIAMSpecksTest, ALevelLeftStopsItsCountdown) {
    for (const bool assault : {true, false}) {
        SCOPED_TRACE(assault ? "assault" : "endless");
        level(assault);
        turns(3);
        Oper::dis(GameFlowEvt::LEVEL_CLEARPREVIOUS);
        // An ordinary level next: its pallet hides the panel with both modes off.
        LiveData::assault_mode = LiveData::endless_mode = false;
        panel->setVisible(false);
        // A mark for the turns below: a countdown still running would reach 0 on the second of the
        // five turns.
        LiveData::skshuffle_tc = 2;
        turns(5);
        EXPECT_EQ(LiveData::skshuffle_tc, 2);
        EXPECT_FALSE(panel->shuffling());
        level(!assault);
        turns(1);
        // The level now running is of the other mode: after assault it is endless, 75 less one
        // turn, and after endless it is assault, 50 less one.
        EXPECT_EQ(panel->get_turnCount(), assault ? 74 : 49);
        Oper::dis(GameFlowEvt::LEVEL_CLEARPREVIOUS);
    }
}

TEST_F(UIAMSpecksTest, MissingLineagesShowLineageZero) {
    level(false, {5});
    EXPECT_EQ(shown(), (std::vector<int>{5, 0, 0}));
}

TEST_F(UIAMSpecksTest, StoredCountdownOfAResumedLevel) {
    struct Case {
        core::Value index, count;
        bool assault;
        int wantIndex, wantCount;
    };
    // One bad value discards both: a good index of 2 with the count "x" gives index 1 and the full
    // 75 of an endless level.
    const Case cases[] = {
        {3, 0, true, 3, 0},        // finished: badge hidden, no further shuffle
        {2, 12, false, 2, 12},
        {1, -4, true, 1, -4},      // stays as stored
        {2.0, 30.0, true, 2, 30},  // integral numbers read back from text
        {4, 10, true, 1, 50},      // index out of range
        {0, 10, false, 1, 75},
        {1.5, 10, true, 1, 50},
        {"2", 10, true, 1, 50},
        {2, "x", false, 1, 75},
        {2, 7.25, true, 1, 50},
        {core::Value(), 5, true, 1, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index.toString() + " " + c.count.toString());
        auto stored = core::makeRecord();
        // A null index leaves the key out of the record altogether.
        if (!c.index.isNull()) stored->set("ampssi", c.index);
        stored->set("ampstc", c.count);
        // Must be set before level(), which shows the panel and so has it take up the stored
        // values.
        GridVale::unfinishedGameState = stored;
        level(c.assault);
        EXPECT_EQ(LiveData::skshuffle_index, c.wantIndex);
        EXPECT_EQ(LiveData::skshuffle_tc, c.wantCount);
        EXPECT_EQ(panel->turnDisplay->visible(), c.wantIndex < 3);
    }
    // Index 3 and count 0: later turns only take the count lower.
    GridVale::unfinishedGameState = core::makeRecord({{"ampssi", 3}, {"ampstc", 0}});
    level(true);
    turns(5);
    EXPECT_EQ(panel->get_turnCount(), -5);
    EXPECT_FALSE(panel->shuffling());
}

TEST_F(UIAMSpecksTest, NoTwoSlotsOfOneLineage) {
    for (bool assault : {true, false}) {
        for (std::uint64_t seed = 1; seed <= 60; ++seed) {
            core::Random::game().seed(seed);
            level(assault, {2, 3, 4});
            for (int slot : {1, 2}) {
                // Setting the index and calling shuffleBegin() picks the slot directly, without
                // playing the countdown.
                LiveData::skshuffle_index = slot;
                panel->shuffleBegin();
                // Ticks by hand so that every lineage shown on the way is checked; the wait below
                // lets the shuffle end by its own timers and write its result.
                for (int step = 0; step < 15; ++step) {
                    panel->shuffleAnimTick();
                    const auto now = shown();
                    ASSERT_EQ(std::set<int>(now.begin(), now.end()).size(), 3u) << seed << " slot " << slot;
                }
                wait(1300);
                ASSERT_FALSE(panel->shuffling());
                const auto after = live();
                ASSERT_EQ(std::set<int>(after.begin(), after.end()).size(), 3u) << seed;
            }
        }
    }
}

TEST_F(UIAMSpecksTest, ARestartInsideTheShuffleLeavesTheNextLevelAlone) {
    for (const char* cut : {GameFlowEvt::LEVEL_ABOUTTOBEGIN, GameFlowEvt::LEVEL_CLEARPREVIOUS}) {
        SCOPED_TRACE(cut);
        sent.clear();
        level(true);
        const auto before = live();
        turns(50);
        ASSERT_TRUE(panel->shuffling());
        // Well inside the flicker, which lasts over 1100 ms, so the cut falls before anything is
        // written.
        wait(500);
        Oper::dis(cut);
        LiveData::flowactivity_count = 0;  // the next level's reset
        EXPECT_FALSE(panel->shuffling());
        // Long past the moment the shuffle would have ended, so a step left pending would have run
        // by now.
        wait(2000);
        EXPECT_EQ(count(GameFlowEvt::ACTIVITY_FLOW_ENDED), 0);
        EXPECT_EQ(LiveData::flowactivity_count, 0);
        EXPECT_EQ(live(), before);
        EXPECT_EQ(LiveData::skshuffle_index, 1);
        EXPECT_DOUBLE_EQ(panel->sk_1->scaleX(), 0.5);
        EXPECT_EQ(depth(1), 3);
    }
}

}  // namespace
