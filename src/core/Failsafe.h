#pragma once
// Runs one piece of frame work (a timed call, a tween step, a timer). In
// release builds a failure is logged with what was running and the game goes
// on; debug builds and tests let it through, so that it fails loudly.

#include <exception>
#include <string>
#include <string_view>

#include "core/Log.h"

namespace core {

class Failsafe {
public:
    // True when the work ran to its end.
    template <class F>
    static bool run(std::string_view what, F&& work) {
#ifdef NDEBUG
        try {
            work();
            return true;
        } catch (const std::exception& e) {
            Log::error(std::string(what) + " failed: " + e.what());
            return false;
        }
#else
        (void)what;
        work();
        return true;
#endif
    }
};

}  // namespace core
