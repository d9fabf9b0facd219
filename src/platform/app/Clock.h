#pragma once
// The program's monotonic millisecond clock. In virtual mode (tests, headless
// runs) time stands still until advanced by hand, so every timed behaviour can
// be driven deterministically without sleeping.

namespace platform {

class Clock {
public:
    // Milliseconds since the clock started.
    static double nowMs();
    static void setVirtual(bool on);
    static bool isVirtual();
    // Virtual mode only: moves virtual time forward.
    static void advanceMs(double ms);
};

}  // namespace platform
