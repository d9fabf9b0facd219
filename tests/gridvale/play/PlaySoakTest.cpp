// A random-move bot plays many levels across the modes with a fixed seed:
// nothing crashes, hangs or leaks (the sanitizers watch), the free-tile
// count agrees with the map after every turn, and every level either ends
// or is still playable when the bot leaves it. GRIDVALE_SOAK_LEVELS sets
// the number of levels (200 by default; tools/soak.sh runs 10,000).

#include <gtest/gtest.h>

#include <cstdlib>

#include "gridvale/play/PlayFixture.h"

namespace playtest {
namespace {

class PlaySoak : public PlayTest {};

int soakLevels() {
    const char* text = std::getenv("GRIDVALE_SOAK_LEVELS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 200;
}

TEST_F(PlaySoak, ARandomBotPlaysLevelsOfEveryModeWithoutAFault) {
    // Campaign, second campaign, shadow, puzzle, staged, endless, assault, test.
    const int levels[] = {1, 2, 5, 9, 14, 21, 28, 36, 201, 203, 212, 301, 305, 206, 211, 216, 66, 77, 78, 99};
    const int total = soakLevels();
    std::mt19937 bot(2024);
    int ended = 0, turnsPlayed = 0;
    for (int n = 0; n < total; ++n) {
        const int id = levels[static_cast<std::size_t>(n) % std::size(levels)];
        begin(id, 1000 + static_cast<std::uint64_t>(n));
        ASSERT_TRUE(inHand() || LiveData::level_over) << "level " << id << " began with nothing to place";
        for (int t = 0; t < 50 && !LiveData::level_over; ++t) {
            ASSERT_FALSE(freeTiles().empty()) << "level " << id << ": a full board left the level running";
            ASSERT_TRUE(botTurn(bot)) << "level " << id << " (#" << n << ") hangs after turn " << t;
            ASSERT_EQ(MstMndMapper::freeTilesCount, MstMndMapper::countFreeOnMap())
                << "level " << id << " (#" << n << ") turn " << t;
            ASSERT_GE(LiveData::flowactivity_count, 0);
            ++turnsPlayed;
        }
        if (LiveData::level_over) ++ended;
        pass(1500, 100);
    }
    RecordProperty("levels", total);
    RecordProperty("ended", ended);
    RecordProperty("turns", turnsPlayed);
    std::printf("soak: %d levels, %d ended, %d turns\n", total, ended, turnsPlayed);
}

}  // namespace
}  // namespace playtest
