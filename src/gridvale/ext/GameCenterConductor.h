#pragma once
// The one door through which the game reports achievements and high scores
// to an outside achievement and leaderboard service and opens the service's
// own views. On the platform of Game Center the service is reached through
// the extension handed to `init`; where play-games is allowed the four public
// requests go to GooglePlayGamesConductor instead. Every member is static.
//
// On this platform (id 7, edition 57) no extension exists and nothing calls
// `init`: every public operation returns at once, with no timer, no profile
// write and no trace.
//
// Once-only rule: an achievement id is reported at most once per profile
// record. The record is written as soon as a report is sent; it is rebuilt
// from the service's list after every successful authentication and every
// failed report, and after each rebuild (or failed load) the retroactive
// grant reports again what the profile qualifies for but the record lacks.
// Every request that expects an answer adds its success and failure
// listeners just before it, and whichever runs first removes both.
//
// The two board ids of the service are settings (util::GameSettings
// "gamecenter_board_endless" and "gamecenter_board_assault"): the board name
// "endless" selects the first, any other name the second.
//
// Tests watch what the game reports through the two observers, which are
// called at the start of `earnAchievement` and `submitScore`; they are empty
// in the game.

#include <functional>
#include <memory>
#include <string>

#include "core/Value.h"
#include "gridvale/ext/IGameCenter.h"

namespace gridvale::ext {

class GameCenterConductor {
public:
    GameCenterConductor() = delete;

    static constexpr const char* endlessBoardSetting = "gamecenter_board_endless";
    static constexpr const char* assaultBoardSetting = "gamecenter_board_assault";

    static inline std::shared_ptr<IGameCenter> GameCenter;
    static inline bool debugging = false;
    static inline bool inited = false;
    static inline bool authed = false;
    static bool get_validSession() { return inited && authed; }

    static void init(std::shared_ptr<IGameCenter> extension);
    static void authLocalPlayer();
    static void localPlayerAuthenticated();
    static void localPlayerNotAuthenticated();
    static void showAchievements();
    static void syncAchievements();
    static void achievementsLoaded(const core::Value& list);
    static void achievementsFailed();
    // A missing delay, 0 or less reports at once; 1 or more once, that many
    // milliseconds later, on the framework's one-shot timer.
    static void earnAchievement(const std::string& id, int delayMs = 0);
    static void doEarnAchievement(const std::string& id);
    static void achievementReportFailed();
    static void achievementReportSuccess();
    static void showGlobalLB(const std::string& board = "");
    static void submitScore(const std::string& board, double score);
    static void scoreReportFailed();
    static void scoreReportSuccess();

    // The service's id of a board name.
    static std::string boardId(const std::string& board);

    static inline std::function<void(const std::string& id, int delayMs)> earnObserver;
    static inline std::function<void(const std::string& board, double score)> scoreObserver;
};

}  // namespace gridvale::ext
