#pragma once
// The adapter of the outside achievement and leaderboard service. Neither
// that service nor the play-games one is available on this platform, so the
// adapter stays inactive: an earned achievement is reported nowhere.

#include <string>

namespace gridvale::ext {

class GameCenterConductor {
public:
    GameCenterConductor() = delete;

    // Reports the achievement (after `delayMs` when 1 or more) once the
    // service is signed in; inactive here.
    static void earnAchievement(const std::string& id, int delayMs = 0);
};

}  // namespace gridvale::ext
