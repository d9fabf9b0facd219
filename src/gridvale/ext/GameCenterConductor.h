#pragma once
// The achievement and leaderboard adapter. No outside achievement service
// exists on this platform, so reports go nowhere: every operation returns at
// once, with no timer, no profile write and no trace. Tests can watch what
// the game reports through the observers.

#include <functional>
#include <string>

namespace gridvale::ext {

class GameCenterConductor {
public:
    GameCenterConductor() = delete;

    // Reports an achievement id, after `delayMs` milliseconds when above 0.
    static void earnAchievement(const std::string& id, int delayMs = 0);
    // Submits a score to the leaderboard named `board` ("endless" or "assault").
    static void submitScore(const std::string& board, double score);

    // Called with every report, for tests; empty in the game.
    static inline std::function<void(const std::string& id, int delayMs)> earnObserver;
    static inline std::function<void(const std::string& board, double score)> scoreObserver;
};

}  // namespace gridvale::ext
