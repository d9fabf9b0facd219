#pragma once
// Deferred destruction: objects that must go while the flow that used them
// still runs (a buff speck once its buff is applied, an anti speck's
// victim) are queued and handed on oldest first: each gets its own hub
// timer of 10 ms, filed under the object, that calls its Destroy. While
// paused (the turn engine issuing the next speck) nothing leaves the queue;
// a sorted board layer resumes it each time it adopts a new entity's
// display. Pausing twice and resuming once leaves it running.
//
// Lives. The queue records each object's life as it is queued: an object
// that went back to its pool, or started a new pooled life, before its turn
// is skipped, and its timer is bound to the life it was queued in, so a
// Destroy never reaches the object's next life. An object is destroyed once
// per life however often it is queued: a second queue in the same life,
// waiting or already handed on, changes nothing.
//
// Levels. `clear` drops the queue, the objects already handed on and the
// pause; the live state's per-level reset (every level load) and the turn
// engine at the level's end call it.

#include <cstddef>
#include <vector>

#include "core/Object.h"

namespace gridvale::util {

class DestructionManager {
public:
    DestructionManager() = delete;

    static void queue(core::Object* object);
    static void pause();
    static void resume();
    static void processQueue();
    static bool isPaused() { return paused_; }
    // Whether `object`, in its present life, waits in the queue or was
    // handed on to its timer: it is as good as gone (the unfinished-level
    // record leaves such specks out).
    static bool doomed(const core::Object* object);
    // The game's sorted board layers release the queue each time they
    // adopt a new entity's display (set up once by the game root).
    static void releaseOnBoardAdoptions();
    // Objects waiting (of any life; the dead ones are skipped when reached).
    static std::size_t queued() { return queue_.size(); }
    // A level is loaded or has ended: nothing of it is waiting any more.
    static void clear();
    // Same as clear (tests).
    static void reset() { clear(); }

private:
    static bool listed(const std::vector<core::WeakRef<core::Object>>& list, const core::Object* object);

    static inline std::vector<core::WeakRef<core::Object>> queue_;
    // Handed on in their present life; forgotten once that life ends.
    static inline std::vector<core::WeakRef<core::Object>> handedOn_;
    static inline bool paused_ = false;
    static inline bool processing_ = false;
};

}  // namespace gridvale::util
