/*
 * Reads either the steady clock, measured from a stored start, or a virtual count that moves when
 * advanced by hand. Both live in one shared State, and switching modes carries the current reading
 * over.
 */
#include "platform/app/Clock.h"

#include <chrono>
#include <cmath>

namespace platform {

namespace {
struct State {
    bool isVirtual = false;
    double virtualMs = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
State& state() {
    static State s;
    return s;
}
}  // namespace

double Clock::nowMs() {
    State& s = state();
    if (s.isVirtual) return s.virtualMs;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s.start).count();
}

void Clock::setVirtual(bool on) {
    State& s = state();
    if (on == s.isVirtual) return;
    // Keep time continuous across the switch.
    if (on) {
        s.virtualMs = std::floor(nowMs());  // whole milliseconds keep sums exact
        s.isVirtual = true;
    } else {
        double now = s.virtualMs;
        s.isVirtual = false;
        // Back-dates the start by the virtual reading: after 1500 virtual ms it lies 1500 ms in
        // the past, so nowMs continues from there.
        s.start = std::chrono::steady_clock::now() -
                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double, std::milli>(now));
    }
}

bool Clock::isVirtual() { return state().isVirtual; }

void Clock::advanceMs(double ms) {
    if (state().isVirtual && ms > 0) state().virtualMs += ms;
}

}  // namespace platform
