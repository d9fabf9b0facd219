#pragma once
// Deferred destruction: objects that must go while the flow that used them
// still runs (a buff speck once its buff is applied, an anti speck's
// victim) are queued, each at most once, and handed on oldest first: each
// gets its own hub timer of 10 ms that calls its Destroy. While paused
// (the turn engine issuing the next speck) nothing leaves the queue; a
// sorted board layer resumes it each time it adopts a new entity's display.
// The queue holds its objects weakly: one that went back to its pool
// meanwhile is dropped, and its timer dies with its life.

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
    static std::size_t queued() { return queue_.size(); }
    // Empties the queue and runs again (tests).
    static void reset();

private:
    static inline std::vector<core::WeakRef<core::Object>> queue_;
    static inline bool paused_ = false;
    static inline bool processing_ = false;
};

}  // namespace gridvale::util
