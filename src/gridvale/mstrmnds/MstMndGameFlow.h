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
// Requests of the later board rules (speck actioning, line actions, stock
// items, undo, speck moves and scares) are wired but do nothing yet: each
// first checks `requestAllowed` (a speck in hand, the level on, no turn in
// progress). Flow counters never go below 0: a count found below 0 is an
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
//   7. Requests that later board rules answer

#include <memory>
#include <string>

#include "core/Object.h"
#include "platform/events/Event.h"

namespace gridvale::entities {
class Enemy;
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
    // A random stock item for the player (least form of the loot award:
    // the item is counted, nothing flies).
    void issueRandomLootAward(int x, int y, int kind = -1, bool withText = false, int flyOutOffset = 0);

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

    void onUnitPlacedEvent(platform::Event* event);
    void onPlacingUnitMovedEvent(platform::Event* event);
    void flowActivityEndedEvent(platform::Event* event);
    void onEnemyKilledEvent(platform::Event* event);
    void onEnemyHpChangedEvent(platform::Event* event);
    void onExpLvSelModeChangedEvent(platform::Event* event);
    void createAssaultWaveEvent(platform::Event* event);
    void levelClearedEvent();
    void levelBeginMarker();
    void preLevelClearedClosure();
    void ignoredRequest();
    // Runs `fn` after `ms` unless the level is cleared or left meanwhile.
    void levelTimed(int ms, std::function<void()> fn);
    bool checkCounters();

    static inline MstMndGameFlow* instance_ = nullptr;
    std::unique_ptr<LevelScope> levelScope_;
    int levelGeneration_ = 0;
};

}  // namespace gridvale::mstrmnds
