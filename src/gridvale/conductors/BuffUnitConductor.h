#pragma once
// Applies the buff of a buff tile when it comes into play, by its buff
// type: the mega speck cures the protectees beside it, the anti speck takes
// the speck beneath it, the lineage lock forces one lineage for some turns,
// the hailstorm clears the board of specks and obstacles and strikes one or
// two enemies, and the line action makes the acting specks on the four
// lines cast from its tile act one after another. The line heal does
// nothing. A class of static operations and state only.
//
// Line action. `procLineAct` walks the cast of `LiveData` (up, down, left,
// right, each up to its length and the board's edge; the cast point itself
// is not visited), marks every tile with the line effect and collects the
// acting specks that are not petrified, in acting order. They act once the
// enemies of the turn have had their flow (ENEMY_FLOW_ENDED), one every
// 1100 ms, each announced by FORCE_MANUALUNITACTIONING; when the flows have
// run out after an activity, LINEACT_FLOW_ENDED ends the line action. The
// health of the countable enemies when the specks begin to act is kept for
// the perfect-clear test. A speck that went from the board before its turn
// is skipped. Every listener and timed call is filed under this class and
// dropped by `reset` (the level's clear).
//
// An unknown buff type is a programming error (the content check refuses
// such tables): it throws "Unhandled buff type : <type>\n\n" in debug
// builds and tests, and is traced and ignored where failures are contained.

#include <vector>

#include "core/Object.h"

namespace gridvale::entities {
class Unit;
}

namespace gridvale::conductors {

class BuffUnitConductor {
public:
    BuffUnitConductor() = delete;

    static constexpr int time_between_lineact_unit_procs = 1100;
    // The specks of the running line action that have not acted yet, in
    // acting order.
    static inline std::vector<core::WeakRef<entities::Unit>> lastUnitsActedUpon;
    static inline int enemiesTotalHealthBeforeLineActProc = 0;
    // Line acts won whose flying number has not set off yet (the award
    // waits): the unfinished-level record counts them with the numbers in
    // flight.
    static inline int lineActsAwaiting = 0;
    static inline bool allEnemiesWereInAndAtFullHealth = false;

    static void procUnitBuff(entities::Unit* unit);
    // Whether `buffType` names a buff this class applies (0 is no buff).
    static bool knownBuffType(int buffType);

    // --- Line action ----------------------------------------------------------------
    static void procLineAct(entities::Unit* unit);
    // The acting order: negative puts `a` first, 0 for equal keys. A strict
    // weak order: rules on a special kind or lineage decide only when
    // exactly one of the two has it.
    static int sortActUponUnits(const entities::Unit* a, const entities::Unit* b);
    static void beginLineActProcSequence();
    static void procLineAct_Action();
    static void onWarderHitsFlowEnded();

    // --- Perfect clear ---------------------------------------------------------------
    static int getEnemiesTotalHealth();
    static bool getEnemiesAreInAndAtFullHealth();
    static bool wasPerfectClear();

    // --- The other buffs -------------------------------------------------------------
    static void procAntiSpeck(entities::Unit* anti);
    static void procAntiSpeckFlow(entities::Unit* ignored, entities::Unit* unit);
    static void procMegaspeckBuff(entities::Unit* unit);
    static void procRndLineageLock(entities::Unit* unit);
    static void procHailstorm(entities::Unit* unit);
    static void doHailstormSfx();
    static void doHailstorm(int x, int y);
    static void doHailstormUnitRmvs();
    static void procLineHeal(entities::Unit* unit);
    // The shadow levels' line-act award: the number flies from (x, y) after
    // `delayMs` and adds `amount` to the line acts when it lands.
    static void awardLineActNum(int delayMs, int amount, int x, int y);

    // Drops the running line action and hailstorm (listeners and timed
    // calls) and the statics.
    static void reset();
};

}  // namespace gridvale::conductors
