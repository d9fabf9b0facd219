#pragma once
// Captures of the level state. So far only the one-step undo point's
// capture that a player's placement takes first, which records nothing
// yet, and the stored unfinished-level record, which a protectee's death
// discards at once, and the record's reading and clearing in the save store
// under "unfings" that the game root's start-up and level loader use (the
// undo and the capture and restore of the level join this class with the
// level state's capture, restore and storage).

#include "core/Value.h"

namespace gridvale::util {

class GameStateUtil {
public:
    GameStateUtil() = delete;

    // Counts the captures asked for while `LiveData.can_capture_states` is set.
    static void captureCurrentState();
    static inline int capturesTaken = 0;

    // The stored unfinished-level record; nullptr when there is none.
    static inline core::RecordPtr fullCurrState;
    // The save key of the stored record.
    static constexpr const char* unfings_key = "unfings";
    // The record stored under "unfings"; nullptr when none is stored (the
    // empty text). A text that does not decode to a record is traced
    // ("[!] JSON Decode Error"), cleared, and gives nullptr.
    static core::RecordPtr unfinishedGameState();
    // Discards the record held in memory and stores the empty text under
    // "unfings", so that the next start finds no unfinished level.
    static void clearFullCurrState();
};

}  // namespace gridvale::util
