#pragma once
// The level state kept beyond the moment: the one-step undo snapshot in
// memory and the unfinished-level record in the store (under "unfings",
// the empty text meaning none). Static only; main thread only.
//
// Undo. `captureCurrentState` (the player's placement, before any effect of
// it) keeps the specks on the board (what their clone records with ids
// hold; the records themselves are made only by an undo, and the buffers
// are kept from one turn to the next), each protectee's future tile, hit
// points and id, and the turn atoms (the score
// in the endless mode) together with the amounts still pending in the
// running turn-number animations; it offers the undo (ALLOW_UNDO).
// `restoreCapturedState` puts the specks and protectees back, brings the
// undone speck back into the hand on the tile where it was placed, makes
// the next issue repeat the kind that was in hand, and ends the running
// animations without credit (in a shadow level they credit the line acts,
// which the undo keeps, so they are finalised instead); then DISALLOW_UNDO.
// It is refused, sending only DISALLOW_UNDO, without a snapshot, without a
// speck in hand, while a flow runs, or when a recorded protectee is gone.
// The turn count and the highest merge value are not restored: an undo
// costs a turn. The per-level reset drops the snapshot.
//
// Unfinished level. `captureFullCurrState` writes the record (the base keys,
// the mode's keys and the extra keys a resume needs, see data::GameState)
// as compact JSON, or nothing: not while captures are off, in puzzle or
// tutorial play, in a level that cannot be resumed (the staged level
// starts from its fixed board), or without a speck in hand (traced). In a
// shadow level the pending turn-number amounts land on the line acts, so
// they are added to `clan`, elsewhere to `ap` (to `empts` in the endless
// mode). `unfinishedGameState` reads the record back: a text that does not
// parse or a record that fails its check is cleared and read as none, with
// a trace line; so is a record whose last resume never finished.
// `resumeLevel` rebuilds the level from a record: it marks the resume in
// progress in the store first and clears the record when the rebuild
// throws, so a crash can never loop at start-up.
//
// Enemies are written as their own clone records (placed or still walking
// in, with the walk-in step, the turn counter and the count it is reset to,
// and the caster cycle), and beside them their turn counter and charge,
// which a resume sets back. A resume makes the entities in the order a new
// level makes them (enemies, specks, protectees): each hears the global
// turn in the order it was made.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "core/Object.h"
#include "core/Value.h"

namespace gridvale::util {

class GameStateUtil {
public:
    GameStateUtil() = delete;

    static constexpr int GAMEMODE_INVALID = 0;
    static constexpr int GAMEMODE_NORMAL = 1;
    static constexpr int GAMEMODE_ENDLESS = 2;
    static constexpr int GAMEMODE_ASSAULT = 3;
    // Set in the store while a resume runs.
    static constexpr const char* resume_marker = "unfings_resuming";

    // --- Undo snapshot ------------------------------------------------------------
    static void captureCurrentState();
    // False when refused.
    static bool restoreCapturedState();
    static void clearCapturedState();
    static bool hasCapturedState();
    // The specks the snapshot keeps.
    static std::size_t capturedSpeckCount();
    static inline int action_points = 0;
    static inline int em_points = 0;
    // Snapshots taken since the program started.
    static inline int capturesTaken = 0;

    // --- Unfinished-level record ------------------------------------------------------
    // The record as it would be written now, or nullptr when none would be.
    static core::RecordPtr buildFullCurrState();
    // Writes the record; false when nothing was written.
    static bool captureFullCurrState();
    static core::RecordPtr unfinishedGameState();
    static void clearFullCurrState();
    // Whether the store holds a record (a text that is not empty).
    static bool hasFullCurrState();
    // Rebuilds the level of `record` (checked first): the level and its mode
    // record, the per-level reset, the live state, the entities in their
    // stored orders, then the speck in hand. False, the record cleared and
    // traced, when anything fails.
    static bool resumeLevel(const core::RecordPtr& record);
    // The live state and entities of the mode's set-up, in the stored order.
    static void restoreLiveStateAndEntities(const core::RecordPtr& record);
    // The speck in hand on its stored tile, not placed.
    static void createSpeckInHand(const core::RecordPtr& record);
    // Runs `make`, which makes stored specks again: a stored mega or anti
    // speck was counted when it was first issued, so the counters that
    // space the next ones out are kept as they were.
    static void remakeStoredSpecks(const std::function<void()>& make);

private:
    static int pendingTurnNumbers();
    static void settleTurnNumbers();
};

}  // namespace gridvale::util
