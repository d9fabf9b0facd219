#pragma once
// The application framework's interval timers: repeating and one-shot calls
// by milliseconds, run on the main thread from the frame loop. A repeating
// timer of 0 ms runs once a frame; timers that fell due during a long frame
// catch up by a bounded number of calls.

#include <cstdint>
#include <map>

#include "core/Callback.h"

namespace platform {

class Timers {
public:
    static constexpr int kMaxCatchUp = 4;

    // Returns the timer's id (never -1).
    static int setInterval(core::Callback call, double ms, core::List args = {});
    static int setTimeout(core::Callback call, double ms, core::List args = {});
    static void clear(int id);
    static bool active(int id);
    static std::size_t count();
    // Runs every timer due at `nowMs` (the frame loop passes Clock::nowMs()).
    static void update(double nowMs);
    // Forgets every timer (end of the program, tests).
    static void reset();
};

}  // namespace platform
