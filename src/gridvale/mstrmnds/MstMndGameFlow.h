#pragma once
// The game flow controller: the mastermind that runs a level from the
// placement of a speck to the issue of the next one, begins and ends
// levels, brings in the waves and answers the requests of the HUD, the
// overlays and the tutorial about the running level. One for the run, made
// by the game root after the occupancy map and the placer (a second one is
// refused with "Singleton"); it holds no board of its own (the entity
// collections, the occupancy map and `LiveData` do) and is reached only
// through hub events.
//
// A turn is one chain of hub events: PLACED_UNIT runs the merge check and
// ends the placing flow; ACTIVITY_FLOW_BEGINNING gains the turn's atoms and
// sends GLOBAL_TURN_PROC, on which enemies count down and may start
// activities (each counted in `LiveData.flowactivity_count`, each ending
// with ACTIVITY_FLOW_ENDED [true]); the end of a flow that finds nothing
// running issues the next speck near the last touch and then stores the
// unfinished-level record. A turn without activities runs whole inside the
// placement's dispatch. `turnInProgress` is set from a placement to the
// issue of the next speck.
//
// Level scope. The level's own timed calls (the delayed fail and win, the
// next wave, loot and assault awards, the tier-6 finish, the first
// tutorial's completion) are filed under a caller that is replaced at
// LEVEL_CLEARPREVIOUS, so none reaches the next level; the wait for the
// flows before a win is removed there too. `levelCleared` and `levelFailed`
// run once per level (`LiveData.level_over` guards them).
//
// Requests. Every request of the player (speck actioning, a line act,
// a stock item, undo, a speck move or scare) first checks `requestAllowed`
// (a speck in hand, the level on, no turn in progress) and does nothing
// otherwise. A speck action is counted as a running flow from its request
// to UNITACTIONING_ENDED and paid 20 turn atoms at its end (not in shadow
// levels, and never for the specks of a line action). The undo restores
// the snapshot only while the controller's own state says it is usable
// (set on ALLOW_UNDO, cleared on DISALLOW_UNDO and after a restore) and no
// flow runs; in a shadow level during the issue of action tiles it resets
// the line action instead. Moves and scares are refused when the player
// cannot afford them (turn atoms, or line acts in shadow levels) and never
// drive either below 0; the free repeat scare acts only on a protectee
// still on the board and alive. A stock item with an invalid kind or
// choice, or with none left, does nothing.
//
// Flow counters never go below 0: a count found below 0 is an
// error in debug builds and tests, and traced, logged and clamped in
// release builds.
//
// Sections of MstMndGameFlow.cpp:
//   1. Construction and the listener table
//   2. Small handlers
//   3. The turn: placement, placing flow, global action flow, flow ends
//   4. The issue of the next speck, the merge preview, the placement gate
//   5. Level begin, clear, waves and kills
//   6. Level end: failed, cleared, stars and awards
//   7. Speck actioning and entity touches
//   8. Line acts of the shadow levels
//   9. Stock items and loot awards
//  10. Undo and the line-act reset
//  11. Speck moves and protectee scares

#include <memory>
#include <string>

#include "core/Object.h"
#include "platform/events/Event.h"

namespace gridvale::entities {
class Enemy;
class Protectee;
class Unit;
}

namespace gridvale::mstrmnds {

class MstMndGameFlow : public core::Object {
public:
    MstMndGameFlow();
    ~MstMndGameFlow() override;
    static MstMndGameFlow* instance() { return instance_; }

    // The master switch of the unfinished-level record.
    static inline bool can_capture_state = true;
    // Set from a placement to the issue of the next speck.
    static inline bool turnInProgress = false;
    // A request of the board rules may run: a speck is in hand, the level
    // is on and no turn is in progress.
    static bool requestAllowed();

    core::WeakRef<entities::Unit> lastUnitMoved;
    core::WeakRef<entities::Unit> onCancelRevertToUnit;
    int lastUnitPlacedTileX = -1;
    int lastUnitPlacedTileY = -1;
    int enemyFlowActivities = 0;
    int userFlowActivities = 0;
    int lastCreateKind = -1;

    // --- The turn ---------------------------------------------------------------
    void onUnitPlaced(entities::Unit* unit);
    void flowPlacingEnded();
    void globalActionFlow();
    void finishGlbActFlow();
    void onGlobalTurn();
    void flowActivityEnded(bool fromEnemy);
    void issueNewUnit();
    void onPlacingUnitMoved(entities::Unit* unit);
    void disallowPlacement();
    void reallowPlacement();
    void ceaseAllBumping();

    // --- Level begin, waves, level end -----------------------------------------------
    void lvBegin();
    void lvClearPrev();
    void onEnemyKilled(entities::Enemy* enemy);
    void createNewWave();
    void createNormalWave();
    void createAssaultWave(bool replay = false);
    void lvEndInteractionsCease();
    void levelFailed();
    void preLevelCleared();
    void levelCleared(bool perfect = false);
    void tutorialLv1Complete();
    void checkForShadowLvPerfectClear();
    void onAndrToggleAR();

    // --- Speck actioning and entity touches --------------------------------------
    void reqUnitActioning();
    void unitActioningBegin();
    void setUIStatusSelectActionUnit();
    void selectingActionUnit();
    void selectedActionUnit();
    void reqCancelUnitActioning();
    void forceUnitActioning();
    void forceManualUnitActioning();
    void unitActioningEnded();
    // True when a touch on a speck, protectee or enemy is refused.
    bool denyVisUnitTouch() const;
    void onPlacedUnitTouched(entities::Unit* unit);
    void onProtecteeTouched(entities::Protectee* protectee);
    void onEnemyTouched(entities::Enemy* enemy);

    // --- Line acts of the shadow levels --------------------------------------------
    void onRequestForceLineAct();
    void onActionTileSequenceInit();

    // --- Stock items and loot awards -------------------------------------------------
    void stockItemApply(int kind, int variant);
    void stockActionPointApply();
    // A stock item for the player (kind -1: a random one; never the
    // action-point item in a shadow level), counted and shown flying from (x, y).
    void issueRandomLootAward(int x, int y, int kind = -1, bool withText = false, int flyOutOffset = 0);
    void onHighScoreStockAward(bool highScore);

    // --- Undo and the line-act reset --------------------------------------------------
    void onReqUndo();
    void regularUndo();
    void doLineActReset();
    bool undoAvailable() const { return undoAvailable_; }

    // --- Speck moves and protectee scares -------------------------------------------
    void onReqUseUnitMv(entities::Unit* unit);
    void doUseUnitMv(entities::Unit* unit);
    void onReqUseVipScare(entities::Protectee* protectee);
    // Scares `protectee`, or the one last scared with payment when null.
    void doVipScare(entities::Protectee* protectee);
    // Whether the next move (or scare) can be paid for.
    static bool canAffordMoveScare(bool isMove);

    // --- Small handlers ---------------------------------------------------------
    void onLevelOver();
    void preLvTutorialInvoke();
    void puzzleModeReset();
    void onEnemyHpChanged(int amount, bool negate);
    void onReqHighScoreEndless();
    void onReqHighScoreAssault();
    void onExpLvSelModeChanged(bool isNormal);
    void onCurrLineActsNumChanged();

    // The caller the level's timed calls are filed under (replaced at each clear).
    core::Object* levelScope() const { return levelScope_.get(); }
    // Level clears seen (each drops the level's timed calls).
    int levelGeneration() const { return levelGeneration_; }

    // The end of the process for the aspect toggle (tests replace it).
    static inline void (*exitProcess)(int) = nullptr;

private:
    class LevelScope : public core::Object {};

    void onUnitPlacedEvent(core::Object* event, const core::ListPtr& payload);
    void onPlacingUnitMovedEvent(core::Object* event, const core::ListPtr& payload);
    void flowActivityEndedEvent(core::Object* event, const core::ListPtr& payload);
    void onEnemyKilledEvent(core::Object* event, const core::ListPtr& payload);
    void onEnemyHpChangedEvent(core::Object* event, const core::ListPtr& payload);
    void onExpLvSelModeChangedEvent(core::Object* event, const core::ListPtr& payload);
    void createAssaultWaveEvent(core::Object* event, const core::ListPtr& payload);
    void levelClearedEvent();
    void levelBeginMarker();
    void preLevelClearedClosure();
    void onPlacedUnitTouchedEvent(core::Object* event, const core::ListPtr& payload);
    void onProtecteeTouchedEvent(core::Object* event, const core::ListPtr& payload);
    void onEnemyTouchedEvent(core::Object* event, const core::ListPtr& payload);
    void stockItemApplyEvent(core::Object* event, const core::ListPtr& payload);
    void onHighScoreStockAwardEvent(core::Object* event, const core::ListPtr& payload);
    void onReqUseUnitMvEvent(core::Object* event, const core::ListPtr& payload);
    void onReqUseVipScareEvent(core::Object* event, const core::ListPtr& payload);
    void doVipScareEvent(core::Object* event, const core::ListPtr& payload);
    void doUseUnitMvEvent(core::Object* event, const core::ListPtr& payload);
    // The move waiting for the cover to report itself hidden.
    void doPendingUnitMv();
    void onAllowUndo();
    void onDisallowUndo();
    // Pays the move or scare about to be counted (turn atoms, or line acts
    // in a shadow level), never below 0.
    void chargeMoveScare(bool isMove);
    // The speck in hand is replaced by a new one of `kind` on its tile (the
    // closest free tile to the last touch for an anti speck); false, with
    // the hand unchanged in kind, when the kind cannot be made there.
    bool replaceSpeckInHand(int kind);
    // Runs `fn` after `ms` unless the level is cleared or left meanwhile.
    void levelTimed(int ms, std::function<void()> fn);
    bool checkCounters();

    static inline MstMndGameFlow* instance_ = nullptr;
    std::unique_ptr<LevelScope> levelScope_;
    bool undoAvailable_ = false;
    core::WeakRef<entities::Unit> pendingMove_;
    int levelGeneration_ = 0;
};

}  // namespace gridvale::mstrmnds
