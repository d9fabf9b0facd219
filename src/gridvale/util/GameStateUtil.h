#pragma once
// Captures of the level state. So far only the one-step undo point's
// capture that a player's placement takes first, which records nothing
// yet, and the stored unfinished-level record, which a protectee's death
// discards at once (the undo and the resumable level join this class with
// the level state's capture, restore and storage).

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
    // Discards the stored record.
    static void clearFullCurrState() { fullCurrState.reset(); }
};

}  // namespace gridvale::util
