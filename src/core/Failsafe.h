#pragma once
// Runs one piece of frame work (a listener's call, a timed call, a tween
// step, a timer). While failures are contained, one that throws is logged
// with what was running and the game goes on; otherwise it goes through and
// fails loudly. Release builds contain failures, debug builds and tests do
// not (a test switches containment on with `Containing` to check it).
//
// Where failures are contained: each listener of a delivery (the hub's,
// touches, "enterFrame", a button's "triggered"), each object a juggler
// advances, each interval timer, and each step of the frame.

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "core/Log.h"

namespace core {

class Failsafe {
public:
    static bool containing() { return containing_; }
    static void setContaining(bool contain) { containing_ = contain; }

    // Switches containment for a scope and back.
    class Containing {
    public:
        explicit Containing(bool contain = true) : previous_(containing_) { containing_ = contain; }
        ~Containing() { containing_ = previous_; }
        Containing(const Containing&) = delete;
        Containing& operator=(const Containing&) = delete;

    private:
        bool previous_;
    };

    // True when the work ran to its end.
    template <class F>
    static bool run(std::string_view what, F&& work) {
        return guard(std::forward<F>(work), [what] { return std::string(what); });
    }

    // The same; `describe` names the work, and is only asked when it failed.
    template <class F, class D>
    static bool guard(F&& work, D&& describe) {
        if (!containing_) {
            work();
            return true;
        }
        try {
            work();
            return true;
        } catch (const std::exception& e) {
            Log::error(describe() + " failed: " + e.what());
        } catch (...) {
            Log::error(describe() + " failed");
        }
        return false;
    }

private:
#ifdef NDEBUG
    static inline bool containing_ = true;
#else
    static inline bool containing_ = false;
#endif
};

}  // namespace core
