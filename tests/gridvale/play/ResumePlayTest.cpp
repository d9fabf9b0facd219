// A level restored from its unfinished-level record plays on exactly as the
// level it was stored from: the game is played a few turns, the record is
// taken, the original plays on for many turns with a fixed seed and a fixed
// bot, then a fresh level is resumed from the record and plays the same
// turns; every board and every game event must match, in each mode.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gridvale/util/DataStore.h"
#include "gridvale/util/GameStateUtil.h"
#include "gridvale/util/UnitUtil.h"

#include "gridvale/play/PlayFixture.h"

namespace playtest {
namespace {

using gridvale::util::GameStateUtil;
using gridvale::util::UnitUtil;

std::string storedRecord() { return gridvale::util::DataStore::find("unfings", "").toString(); }

struct ResumeCase {
    const char* name;
    int level;
    std::uint64_t seed;
    int turnsBefore;
};

class ResumePlay : public PlayTest, public ::testing::WithParamInterface<ResumeCase> {
protected:
    // One turn's board and the events it raised.
    struct Turn {
        std::string board;
        std::vector<std::string> events;
        bool operator==(const Turn&) const = default;
    };

    std::vector<Turn> playOn(int turns) {
        core::Random::game().seed(77);
        std::mt19937 taps(3);
        std::vector<Turn> out;
        for (int i = 0; i < turns && !LiveData::level_over; ++i) {
            events.clear();
            if (!botTurn(taps)) {
                ADD_FAILURE() << "turn " << i << " hangs";
                break;
            }
            out.push_back({boardText(), events});
        }
        return out;
    }

    // The game restarts on `stored`, as the root resumes a level at start-up.
    void resume(const std::string& stored, int id) {
        Oper::dis(ev::GameFlowEvt::LEVEL_CLEARPREVIOUS);
        level.reset();
        // A fresh program: the next-speck draw knows nothing of the last level.
        UnitUtil::perlv_reset();
        gridvale::util::DataStore::Put("unfings", stored);
        GridVale::unfinishedGameState = GameStateUtil::unfinishedGameState();
        ASSERT_TRUE(GridVale::unfinishedGameState);
        level = std::make_shared<gridvale::core::PlayableLevel>(id);
        Oper::dis(ev::GameFlowEvt::LEVEL_ABOUTTOBEGIN);
        Oper::dis(ev::GameFlowEvt::LEVEL_BEGIN);
        GridVale::unfinishedGameState = nullptr;
        pass(3000);
    }
};

// Draws of the game's random source must not depend on what came before
// the level (ids are drawn apart), and a speck an anti speck destroyed is
// not written: a spent buff or its victim still standing when the record
// is taken is gone a moment later in the stored level too.
TEST_P(ResumePlay, ARestoredLevelPlaysTheSameTurnsWithTheSameEvents) {
    const ResumeCase c = GetParam();
    begin(c.level, c.seed);
    std::mt19937 bot(9);
    for (int i = 0; i < c.turnsBefore && !LiveData::level_over; ++i) ASSERT_TRUE(botTurn(bot));
    ASSERT_FALSE(LiveData::level_over) << "the level ended before the record was taken";
    pass(3000);
    const std::string stored = storedRecord();
    ASSERT_FALSE(stored.empty());
    const std::string atBranch = boardText();

    const std::vector<Turn> first = playOn(24);
    ASSERT_GE(first.size(), 20u) << "the level ended too soon to compare";

    resume(stored, c.level);
    ASSERT_EQ(boardText(), atBranch);
    const std::vector<Turn> second = playOn(24);
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(second[i].board, first[i].board) << "turn " << i << " after the resume";
        ASSERT_EQ(second[i].events, first[i].events) << "turn " << i << " after the resume";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ResumePlay,
                         ::testing::Values(ResumeCase{"Campaign", 3, 21, 4}, ResumeCase{"SecondCampaign", 203, 5, 6},
                                           ResumeCase{"Endless", 77, 11, 8}, ResumeCase{"Assault", 78, 13, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace playtest
