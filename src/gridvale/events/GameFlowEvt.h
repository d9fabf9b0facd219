#pragma once
// Events of the game's flow: the life of a level, the flows of a turn, speck actioning,
// line actions, scores and stock, assault waves, the outcome of a level and a few
// requests of the HUD and menu screens.
//
// Every payload is an argument list built fresh for each dispatch, or nothing.

#include <string>

#include "kv/ol/vor/core/KvEvt.h"
#include "kv/ol/vor/core/KvEvtClass.h"

namespace gridvale::events {

class GameFlowEvt : public kv::ol::vor::core::KvEvt {
public:
    static constexpr bool hardCodedEvtIds = true;

    // Level life cycle
    // The objects of the previous level are to be cleared before the next level is loaded. Payload: none.
    static constexpr const char* LEVEL_CLEARPREVIOUS = "GameFlowEvt-0";
    // The new level's data are in place; every part sets itself up for it. Payload: none.
    static constexpr const char* LEVEL_ABOUTTOBEGIN = "GameFlowEvt-1";
    // Play of the level starts. Payload: none.
    static constexpr const char* LEVEL_BEGIN = "GameFlowEvt-2";
    // The stage background of the current level is to be drawn. Payload: none.
    static constexpr const char* LEVEL_SETSTAGEMAP = "GameFlowEvt-3";
    // Declared only: nothing raises or hears it. Payload: none.
    static constexpr const char* GAME_PAUSED = "GameFlowEvt-4";
    // Declared only: nothing raises or hears it. Payload: none.
    static constexpr const char* GAME_UNPAUSED = "GameFlowEvt-5";

    // The flows of a turn
    // The placing flow of a turn (the speck just placed, its merge and line-action checks) is complete. Payload:
    // none.
    static constexpr const char* PLACING_FLOW_ENDED = "GameFlowEvt-6";
    // The activity flow of the turn starts. Payload: none.
    static constexpr const char* ACTIVITY_FLOW_BEGINNING = "GameFlowEvt-7";
    // One activity flow ended. With the element true the flow that ended was an acting enemy's (or the assault-mode
    // speck shuffle's); the turn engine then counts down the enemies still acting and clears
    // LiveData.enemy_actioning when none is left. Payload: none, or one element: true.
    static constexpr const char* ACTIVITY_FLOW_ENDED = "GameFlowEvt-8";
    // The global turn is processed: every listening entity runs its per-turn handling (enemy turn counters,
    // protectee movement and the like). Payload: none.
    static constexpr const char* GLOBAL_TURN_PROC = "GameFlowEvt-9";
    // The turn's activity has ended with no enemy acting. Payload: none.
    static constexpr const char* ENEMY_FLOW_ENDED = "GameFlowEvt-nmeflowend";

    // Speck actioning
    // Request to start speck actioning. Payload: none.
    static constexpr const char* REQ_UNITACTIONING = "GameFlowEvt-b";
    // Request to cancel speck actioning. Payload: none.
    static constexpr const char* REQ_CANCEL_UNITACTIONING = "GameFlowEvt-c";
    // Declared only: nothing raises or hears it. Payload: none.
    static constexpr const char* UNITACTIONING_BEGIN = "GameFlowEvt-d";
    // A speck has finished its action. Payload: none.
    static constexpr const char* UNITACTIONING_ENDED = "GameFlowEvt-e";
    // The player pressed the action button of the speck information overlay: the speck acts now. Payload: none.
    static constexpr const char* FORCE_UNITACTIONING = "GameFlowEvt-f";
    // The actioning speck and its target are chosen (LiveData.unitaction_actioner and LiveData.unitaction_target are
    // set just before). Payload: none.
    static constexpr const char* ACTIONING_INITED = "GameFlowEvt-i";
    // During a line action, the next speck acted upon takes its action; repeated every 1100 ms while specks remain.
    // Payload: none.
    static constexpr const char* FORCE_MANUALUNITACTIONING = "GameFlowEvt-manuact";

    // Line actions
    // An action-tile sequence has started: the action tile is issued (LiveData.issue_actiontiles set to 2,
    // LiveData.forced_issue_actiontiles set). Payload: none.
    static constexpr const char* LINEACT_INITED = "GameFlowEvt-lainited";
    // The line-action state was reset (after the UI commands BUMPING_CEASE and LINE_CAST_CLEAR). Payload: none.
    static constexpr const char* LINEACT_RESET = "GameFlowEvt-lareset";
    // The action-tile sequence is complete: no action tile is left to issue. Payload: none.
    static constexpr const char* LINEACT_COMPLETED = "GameFlowEvt-lacompleted";
    // The flow of the warders' hits of a line action has ended. Payload: none.
    static constexpr const char* LINEACT_FLOW_ENDED = "GameFlowEvt-lafended";
    // Declared only: nothing raises or hears it. Payload: none.
    static constexpr const char* LINEACT_COUNTDOWN_CHANGED = "GameFlowEvt-lacntchng";

    // Scores, stock and requests from screens
    // The turn atoms of the running level changed. Payload: none.
    static constexpr const char* TURNATOMS_MODIFIED = "GameFlowEvt-a";
    // The running score of the level changed. Payload: none.
    static constexpr const char* HIGHSCORE_UPDATED = "GameFlowEvt-v";
    // The running score reached the next award threshold; the threshold then rises by 20000. Payload: one element: a
    // Bool, true when the threshold just reached was 20000.
    static constexpr const char* HIGHSCORE_STOCKITEMAWARD = "GameFlowEvt-w";
    // The stock menu closed with a confirmed item: apply it. Payload: two elements: the confirmed stock item id
    // (Int) and the confirm page's obstacle choice (Int).
    static constexpr const char* STOCK_APPLYITEM = "GameFlowEvt-t";
    // The player asked to move the speck shown in an information overlay. Payload: one element: the speck.
    static constexpr const char* REQ_USE_UNITMOVE = "GameFlowEvt-req-use-mv";
    // The player asked to scare the protectee shown in an information overlay. Payload: one element: the protectee.
    static constexpr const char* REQ_USE_VIPSCARE = "GameFlowEvt-req-use-scare";
    // After a protectee scare on a shadow level, offer to scare again. Payload: none.
    static constexpr const char* SCAREAGAIN_INVOKE = "GameFlowEvt-sa-invoke";
    // The player took the offered repeat scare. Payload: none.
    static constexpr const char* REQ_FREE_VIPSCARE = "GameFlowEvt-req-free-scare";
    // The repeat-scare offer is withdrawn. Payload: none.
    static constexpr const char* SCAREAGAIN_DISMISS = "GameFlowEvt-sa-dismiss";
    // Show the level targets panel (all levels but shadow levels). Payload: none.
    static constexpr const char* SHOW_TARGETS_INFO = "GameFlowEvt-show-targsinfo";
    // Show the level targets panel of a shadow level (current level above 300). Payload: none.
    static constexpr const char* SHOW_EXP_TARGETS_INFO = "GameFlowEvt-show-exp-targsinfo";
    // The intro card went away without starting the level, because the explanation tutorial of the endless or
    // assault mode must run first. Payload: none.
    static constexpr const char* REQ_PRELV_TUTORIAL_INVOKE = "GameFlowEvt-u";
    // Show the endless mode's global leaderboard. Payload: none.
    static constexpr const char* REQ_HIGHSCORE_ENDLESS = "GameFlowEvt-req-hse";
    // Show the assault mode's global leaderboard. Payload: none.
    static constexpr const char* REQ_HIGHSCORE_ASSAULT = "GameFlowEvt-req-hsa";
    // A top score of the endless mode is to be submitted. Payload: one element: the score (Int).
    static constexpr const char* REQ_HIGHSCORE_ENDLESS_SUBMIT = "GameFlowEvt-req-hse-sub";

    // Waves, outcome and tutorial
    // A new enemy wave of an ordinary level enters. Payload: none.
    static constexpr const char* NEW_WAVE_IN = "GameFlowEvt-k";
    // Spawn the current wave of an assault level that is being resumed from the unfinished-level record. Payload:
    // one element: true (the resume flag).
    static constexpr const char* REQ_SPAWN_AM_WAVE = "GameFlowEvt-req-spawnamwv";
    // The remaining hit points of the current assault wave changed (LiveData.waveEnemies_currHp and the wave's
    // completed fraction were just updated). Payload: none.
    static constexpr const char* AM_MIDFIGHT_UPDATE = "GameFlowEvt-x";
    // An assault wave was defeated and the next one is created. Payload: none.
    static constexpr const char* AM_WAVE_DEFEATED = "GameFlowEvt-y";
    // The level is won; the end-of-level screen follows. Payload: none.
    static constexpr const char* LEVELWIN_TRIGGERED = "GameFlowEvt-g";
    // The level is lost. Payload: none.
    static constexpr const char* GAME_OVER_TRIGGERED = "GameFlowEvt-h";
    // A protectee was struck while a tutorial level runs. Payload: none.
    static constexpr const char* TUT_PROT_STRUCK = "GameFlowEvt-j";
    // The tutorial of the second campaign asks for the turn pallet to be shown. Payload: none.
    static constexpr const char* EXPTUT_FORCEPALLETSHOW = "GameFlowEvt-exptutforceps";

    explicit GameFlowEvt(std::string type, ::core::ListPtr data = nullptr) : KvEvt(std::move(type), std::move(data)) {}
    std::string toString() const override { return "GameFlowEvt"; }

    // The class as the facade registers it: "gridvale.events.GameFlowEvt".
    static const kv::ol::vor::core::KvEvtClass& cls();
};

}  // namespace gridvale::events
