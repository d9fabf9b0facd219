#pragma once
// What the achievement adapter uses of the Game Center extension of the
// phone platform that has it, by the extension's own member names. No such
// extension exists on this platform; tests stand in for it.

#include <string>

#include "gridvale/ext/ExtSignal.h"

namespace gridvale::ext {

class IGameCenter {
public:
    virtual ~IGameCenter() = default;

    // Starts authentication; the outcome arrives through the two signals.
    virtual void authenticateLocalPlayer() = 0;
    // Starts loading the player's achievements: `achievementsLoadComplete`
    // fires with a list of records with the fields `id` and `value`.
    virtual void getAchievements() = 0;
    virtual void reportAchievement(const std::string& id, int value, bool flag) = 0;
    virtual void reportScore(const std::string& boardId, double score) = 0;
    virtual void showStandardLeaderboard(const std::string& boardId) = 0;
    virtual void showStandardAchievements() = 0;

    ExtSignal localPlayerAuthenticated;
    ExtSignal localPlayerNotAuthenticated;
    ExtSignal achievementsLoadComplete;
    ExtSignal achievementsLoadFailed;
    ExtSignal localPlayerAchievementReported;
    ExtSignal localPlayerAchievementReportFailed;
    ExtSignal localPlayerScoreReported;
    ExtSignal localPlayerScoreReportFailed;
};

}  // namespace gridvale::ext
