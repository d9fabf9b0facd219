#pragma once
// The board rules over specks: the same-kind neighbours a placed speck
// joins, the merge group a speck would join, the weighted choice of the next speck, the start and puzzle
// boards, and three small lookups by action target type and kind.
// Static only; main thread only.
//
// Next speck. `rnd` draws a whole number from 0 to 1000 (each equally
// likely). `getNextKindByWeight` hands the tutorials to
// `getNextTutorialKind`, then tries in a fixed order: a repeat of the last
// lineage (draw at most 700 while a repeat is pending), the mega speck
// (35 + a weight that grows as the board fills, while its spacing counter
// is below 35), the anti speck (70 + its weight, counter below 18), an
// obstacle of the stage (120 + a weight by obstacles in play), one more
// repeat in the modes and levels that allow it, and otherwise a speck of a
// tier drawn by weights (tier 1 mostly; tiers 3 and 4 only while kinds of
// them are in play), preferably a kind already on the board, outside the
// lineage whose lock has just run out. Under a lineage lock
// `getNextSetLineageByWeight` gives a speck of the locked lineage. The
// repeat flags belong to the level: `perlv_reset` clears them.
// `drawIssueKind` is the whole draw of the turn engine's next issue: it asks
// again when a mega or anti speck would follow itself and while an anti
// speck would find no speck to take, at most 100 times, then takes a random
// tier-1 kind.
//
// Boards. `generateIntialBoard` fills an empty board from the level's fill
// ranges (obstacles of the stage's two kinds, specks of tiers 1 to 3; a
// range the level does not give is drawn from the packedness), each piece
// on a random free tile with at least two free side neighbours, else on the
// free tile with the most free neighbours; it stops when no tile is free.
// `generatePuzzleModeBoard` lays out the puzzle level's 36 cell codes (0
// free, 1-5 a speck of the grid's lineage at that tier, 6 the stage's first
// obstacle, above 6 its second); a code that is no whole number, a negative
// code and cells beyond a short list stay free. With `issueFirst` the first
// speck of the issue list waits, unplaced, on the start tile.
//
// The joins recorded at placement form an undirected graph of same-kind
// specks. A group search starts from a speck's tile, takes the specks of the
// searched kind beside it and follows the joins from them depth first. Each
// search has a number of its own (`conSearchIndex`, raised before every
// search and never lowered); a speck visited by a search carries that
// number, so nothing needs clearing between searches.
//
// Sections of UnitUtil.cpp: 1. joins, 2. next speck, 3. boards, 4. lookups.

#include <optional>
#include <string>
#include <vector>

namespace gridvale::entities {
class Unit;
}

namespace gridvale::util {

class UnitUtil {
public:
    UnitUtil() = delete;

    // --- 1. Joins ---------------------------------------------------------------
    // The number of the latest group search.
    static inline int conSearchIndex = 0;

    // The specks a freshly placed speck joins: nothing for a kind that never
    // merges or a speck that refuses merging; else every speck of its kind
    // on a tile beside its own (not in storage, not refusing), each of which
    // joins it back.
    static std::vector<entities::Unit*> getUnitsConnectedTo(entities::Unit* unit);
    // Appends to `list` the group the unit would join and answers the same
    // list. Nothing for a speck whose kind never merges (a mega speck
    // excepted) or one refusing merging. Without a kind, a mega speck
    // searches for the partner kind of its tile (and keeps it as
    // `megaspeckMergingKind`; none: nothing), any other unit for its own.
    // The search starts from the occupied tile, or the tile under a speck
    // still being placed. Direct neighbours must be out of storage, not
    // refusing and of a kind that merges; the specks reached through their
    // joins are taken as the joins record them. No speck is listed twice,
    // and the unit itself only through a neighbour's joins.
    static std::vector<entities::Unit*>& getAllConnected(entities::Unit* unit, std::vector<entities::Unit*>& list,
                                                         std::optional<int> kind = std::nullopt);
    // The same, tracing the search.
    static std::vector<entities::Unit*>& getAllConnected2(entities::Unit* unit, std::vector<entities::Unit*>& list,
                                                          std::optional<int> kind = std::nullopt);
    // The kind a mega speck on the unit's tile would merge as, or -1.
    static int getHighestAdjKind(const entities::Unit* unit);
    // The specks of the collection "u" of that kind, in collection order.
    static std::vector<entities::Unit*> getAllUnitsOfKind(int kind);
    // A mega (anti) speck was set up: its spacing counter restarts (35 / 18
    // from 0 or below, else 75 / 35).
    static void spawnedMegaspeck();
    static void spawnedAntispeck();

    // --- 2. Next speck ------------------------------------------------------------
    static inline bool cloneLastLineage = false;
    static inline bool cloneLastLineageAgain = false;
    static inline int cloneLastLineageP = 0;
    // Traces every decision; nothing in the game sets it.
    static inline bool debug_weights = false;
    // The most draws of one issue before the tier-1 fallback.
    static constexpr int maxIssueDraws = 100;

    static int rnd();
    static int get_accumulatedMegaSpeckWeight();
    static int get_accumulatedAntiSpeckWeight();
    static int get_accumulatedObsWeight();

    static int getNextKindByWeight();
    static int getNextSetLineageByWeight();
    // Tutorial 1, 2 or 3; any other number throws std::runtime_error "not done yet".
    static int getNextTutorialKind(int tutorial);
    // The drawn kind of the next issue (the lock or the weights), asked
    // again as the turn engine asks; `previous` is the kind issued last.
    static int drawIssueKind(int previous);
    static int getRndLv1(int lineage);
    static int getRndLv2(int lineage);
    static int getRndLv3(int lineage);
    static int getRndLv4(int lineage);
    static int getRndObst();
    // A level begins: no lineage repeat is pending.
    static void perlv_reset();

    // --- 3. Boards -------------------------------------------------------------------
    static void generateIntialBoard(int packedness = 0);
    static void generatePuzzleModeBoard(bool issueFirst);

    // --- 4. Lookups --------------------------------------------------------------------
    // "n", "u" or "p" for the enemy, speck and protectee target types; "" else.
    static std::string targetCollection(int type);
    static std::string targetCreatedEvt(int type);
    static std::string targetRemovedEvt(int type);
    // The first animation frame of the kind's picture ("" for a kind
    // without a row).
    static std::string getFirstFrameId(int kind);

private:
    // The tier of a repeated lineage.
    static int repeatTier();
    static int lockTier(int lineage);
    static bool tierInPlay(int tier);
    static void clearRepeats();
    static std::vector<entities::Unit*>& collectGroup(entities::Unit* unit, std::vector<entities::Unit*>& list,
                                                      std::optional<int> kind, bool trace);
};

}  // namespace gridvale::util
