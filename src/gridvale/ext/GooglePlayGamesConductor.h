#pragma once
// The play-games adapter, for the phone platform of the play-games edition
// (platform id 2, edition code 51): it signs the player in through an
// outside extension, shows a notice when sign-in fails, and keeps the
// profile's record of earned achievements. Unlocking at the service, the
// service's views, scores and the achievement list have no effect here.
// Every member is static.
//
// On this platform (id 7, edition 57) `allowed` is false and nothing calls
// `init`, so GameCenterConductor never forwards here and `signInPlayer`
// does nothing. A sign-in without an extension (`GoogleGames` null) does
// nothing but log.

#include <memory>
#include <string>

#include "core/Callback.h"
#include "core/Value.h"
#include "gridvale/ext/IGooglePlayGames.h"

namespace gridvale::ext {

class GooglePlayGamesConductor {
public:
    GooglePlayGamesConductor() = delete;

    static inline std::shared_ptr<IGooglePlayGames> GoogleGames;
    // The extension's event class; nothing reads it.
    static inline core::Value evtCls;
    static inline bool debugging = false;
    static inline bool inited = false;
    static inline bool authed = false;
    // Kept for the caller of a manual sign-in; nothing here calls it.
    static inline core::Callback signingSucceedCallback;
    // Called without arguments when sign-in fails.
    static inline core::Callback signingFailCallback;

    // Platform id 2 and edition code 51, read at every call.
    static bool get_allowed();
    static bool get_validSession() { return inited && authed; }

    // Sets `inited`; keeps neither argument.
    static void init(const core::Value& extensionClass = {}, const core::Value& eventClass = {});
    static void onSignedIn(const core::Value& event = {});
    static void onViewClosed(const core::Value& event = {});
    static void onSignInFailed(const core::Value& event = {});
    static void signInPlayer();
    static void syncAchievements();
    static void onAchievements(const core::Value& event = {});
    static void onAchievementsFailed(const core::Value& event = {});
    // Records an achievement once: at once for a delay of 0 or less, else
    // that many milliseconds later on the framework's one-shot timer.
    static void earnAchievement(const std::string& id, int delayMs = 0);
    static void doEarnAchievement(const std::string& id);
    static void showAchievements();
    static void showGlobalLB(const std::string& board = "");
    static void submitScore(const std::string& board, double score);
};

}  // namespace gridvale::ext
