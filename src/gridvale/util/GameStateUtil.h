#pragma once
// Captures of the level state. So far only the one-step undo point's
// capture that a player's placement takes first; it records nothing yet
// (the undo and the resumable level join this class with the level state's
// capture and restore).

namespace gridvale::util {

class GameStateUtil {
public:
    GameStateUtil() = delete;

    // Counts the captures asked for while `LiveData.can_capture_states` is set.
    static void captureCurrentState();
    static inline int capturesTaken = 0;
};

}  // namespace gridvale::util
