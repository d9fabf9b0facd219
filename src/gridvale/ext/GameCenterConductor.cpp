#include "gridvale/ext/GameCenterConductor.h"

#include <exception>

#include "GridVale.h"
#include "Oper.h"
#include "core/Log.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/data/Versions.h"
#include "gridvale/ext/GooglePlayGamesConductor.h"
#include "gridvale/util/GameSettings.h"
#include "platform/app/Timers.h"

namespace gridvale::ext {

using data::StoredData;
using GC = GameCenterConductor;

namespace {

// The adapter's listeners, made once: a signal finds and removes a listener
// by its identity, so each is always the same callback.
template <auto Fn>
const core::Callback& listener() {
    static const core::Callback callback = core::Callback::fn(Fn);
    return callback;
}

bool playGamesAllowed() { return GooglePlayGamesConductor::get_allowed(); }

bool isIPhone() { return GridVale::version == data::Versions::IPHONE; }

void trace(const char* text) {
    if (GC::debugging) Oper::tr(text);
}

// The extension, or null with a log line (an `init` without one).
IGameCenter* extension() {
    if (!GC::GameCenter) core::Log::warn("GameCenterConductor: no Game Center extension was handed to init");
    return GC::GameCenter.get();
}

// The extension when one of the service's views may open now: after init
// and authentication. Before authentication it starts authentication instead.
IGameCenter* extensionForAView() {
    if (!GC::inited) return nullptr;
    if (!GC::authed) {
        GC::authLocalPlayer();
        return nullptr;
    }
    return extension();
}

void stopAuthListening(IGameCenter& gc) {
    gc.localPlayerAuthenticated.remove(listener<&GC::localPlayerAuthenticated>());
    gc.localPlayerNotAuthenticated.remove(listener<&GC::localPlayerNotAuthenticated>());
}

void stopLoadListening(IGameCenter& gc) {
    gc.achievementsLoadComplete.remove(listener<&GC::achievementsLoaded>());
    gc.achievementsLoadFailed.remove(listener<&GC::achievementsFailed>());
}

void stopReportListening(IGameCenter& gc) {
    gc.localPlayerAchievementReported.remove(listener<&GC::achievementReportSuccess>());
    gc.localPlayerAchievementReportFailed.remove(listener<&GC::achievementReportFailed>());
}

void stopScoreListening(IGameCenter& gc) {
    gc.localPlayerScoreReported.remove(listener<&GC::scoreReportSuccess>());
    gc.localPlayerScoreReportFailed.remove(listener<&GC::scoreReportFailed>());
}

}  // namespace

void GameCenterConductor::init(std::shared_ptr<IGameCenter> extension) {
    GameCenter = std::move(extension);
    if (debugging) Oper::tr("regging GC class", GameCenter ? "GameCenter" : "null");
    inited = true;
}

void GameCenterConductor::authLocalPlayer() {
    if (!isIPhone()) return;
    if (!inited) {
        Oper::tr("!!! not inited yet");
        return;
    }
    trace("authing local player");
    IGameCenter* gc = extension();
    if (!gc) return;
    gc->localPlayerAuthenticated.add(listener<&GC::localPlayerAuthenticated>());
    gc->localPlayerNotAuthenticated.add(listener<&GC::localPlayerNotAuthenticated>());
    gc->authenticateLocalPlayer();
}

void GameCenterConductor::localPlayerAuthenticated() {
    if (GameCenter) stopAuthListening(*GameCenter);
    authed = true;
    trace("\n  localPlayerAuthenticated");
    syncAchievements();
}

void GameCenterConductor::localPlayerNotAuthenticated() {
    if (GameCenter) stopAuthListening(*GameCenter);
    authed = false;
    trace("\n  localPlayerNotAuthenticated");
}

void GameCenterConductor::syncAchievements() {
    if (!get_validSession()) return;
    IGameCenter* gc = extension();
    if (!gc) return;
    try {
        trace("GameCenter.getAchievements()");
        gc->achievementsLoadComplete.add(listener<&GC::achievementsLoaded>());
        gc->achievementsLoadFailed.add(listener<&GC::achievementsFailed>());
        gc->getAchievements();
    } catch (const std::exception& e) {
        stopLoadListening(*gc);
        if (debugging) Oper::tr("\n  " + std::string(e.what()));
    }
}

void GameCenterConductor::achievementsLoaded(const core::Value& list) {
    if (GameCenter) stopLoadListening(*GameCenter);
    trace("\n  achievementLoadComplete");
    // Anything but a list is no answer: the record stays as it is.
    if (const core::ListPtr& records = list.asList()) {
        StoredData::clearLocalAchievements();
        for (const core::Value& entry : *records) {
            const core::RecordPtr& record = entry.asRecord();
            if (!record || !record->has("id") || record->get("id").isNull()) continue;
            const core::Value id = record->get("id");
            if (debugging) {
                Oper::tr("   --a--");
                Oper::tr("    id : ", id);
                Oper::tr("    value : ", record->get("value"));
            }
            StoredData::setAchievementEarned(id.isText() ? id.asText() : id.toString());
        }
    }
    StoredData::earnRetroactiveAchievements();
}

void GameCenterConductor::achievementsFailed() {
    if (GameCenter) stopLoadListening(*GameCenter);
    trace("\n  achievementLoadFailed");
    StoredData::earnRetroactiveAchievements();
}

void GameCenterConductor::earnAchievement(const std::string& id, int delayMs) {
    if (earnObserver) earnObserver(id, delayMs);
    if (playGamesAllowed()) {
        GooglePlayGamesConductor::earnAchievement(id, delayMs);
        return;
    }
    if (!get_validSession() || StoredData::hasAlreadyEarnedAchievement(id)) return;
    if (delayMs <= 0) {
        doEarnAchievement(id);
    } else {
        platform::Timers::setTimeout(core::Callback::fn(&GC::doEarnAchievement), delayMs, {core::Value(id)});
    }
}

void GameCenterConductor::doEarnAchievement(const std::string& id) {
    IGameCenter* gc = extension();
    if (!gc) return;
    try {
        if (debugging) Oper::tr("GameCenter.reportAchievement()", id);
        gc->localPlayerAchievementReported.add(listener<&GC::achievementReportSuccess>());
        gc->localPlayerAchievementReportFailed.add(listener<&GC::achievementReportFailed>());
        gc->reportAchievement(id, 1, true);
        StoredData::setAchievementEarned(id);
    } catch (const std::exception& e) {
        // No answer comes for a report that was not made.
        stopReportListening(*gc);
        if (debugging) Oper::tr("\n GameCenter.reportAchievement() ERROR: " + std::string(e.what()));
        syncAchievements();
    }
}

void GameCenterConductor::achievementReportSuccess() {
    if (GameCenter) stopReportListening(*GameCenter);
    trace("\n  localPlayerAchievementReported");
}

void GameCenterConductor::achievementReportFailed() {
    if (GameCenter) stopReportListening(*GameCenter);
    trace("\n  localPlayerAchievementReportFailed");
    syncAchievements();
}

void GameCenterConductor::showAchievements() {
    if (playGamesAllowed()) {
        GooglePlayGamesConductor::showAchievements();
        return;
    }
    IGameCenter* gc = extensionForAView();
    if (!gc) return;
    try {
        trace("\n  showing Achievements");
        gc->showStandardAchievements();
    } catch (const std::exception& e) {
        if (debugging) Oper::tr("\n  showing Achievements ERROR: " + std::string(e.what()));
    }
}

void GameCenterConductor::showGlobalLB(const std::string& board) {
    if (playGamesAllowed()) {
        GooglePlayGamesConductor::showGlobalLB(board);
        return;
    }
    IGameCenter* gc = extensionForAView();
    if (!gc) return;
    try {
        if (debugging) Oper::tr("\n  showing global LB -- ", board, " - ", board == "endless");
        gc->showStandardLeaderboard(boardId(board));
    } catch (const std::exception& e) {
        if (debugging) Oper::tr("\n  showing global LB - ", board, " ERROR: " + std::string(e.what()));
    }
}

void GameCenterConductor::submitScore(const std::string& board, double score) {
    if (scoreObserver) scoreObserver(board, score);
    if (playGamesAllowed()) {
        GooglePlayGamesConductor::submitScore(board, score);
        return;
    }
    if (!get_validSession()) return;
    IGameCenter* gc = extension();
    if (!gc) return;
    const std::string id = boardId(board);
    try {
        if (debugging) Oper::tr("\n  Submitting score to LB", id, "with score of", score);
        gc->localPlayerScoreReported.add(listener<&GC::scoreReportSuccess>());
        gc->localPlayerScoreReportFailed.add(listener<&GC::scoreReportFailed>());
        gc->reportScore(id, score);
    } catch (const std::exception& e) {
        stopScoreListening(*gc);
        if (debugging) Oper::tr("\n  Submitting score to LB ERROR: " + std::string(e.what()));
    }
}

void GameCenterConductor::scoreReportFailed() {
    if (GameCenter) stopScoreListening(*GameCenter);
    trace("\n  localPlayerScoreReportFailed");
}

void GameCenterConductor::scoreReportSuccess() {
    if (GameCenter) stopScoreListening(*GameCenter);
    trace("\n  localPlayerScoreReported");
}

std::string GameCenterConductor::boardId(const std::string& board) {
    return util::GameSettings::get(board == "endless" ? endlessBoardSetting : assaultBoardSetting).value_or("");
}

}  // namespace gridvale::ext
