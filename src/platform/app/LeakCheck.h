#pragma once
// Under the leak checker, system libraries (the GL driver above all) keep
// allocations for the life of the process that the checker cannot attribute
// once the driver is unloaded. Work that calls into them runs inside a Pause.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GRIDVALE_HAS_LSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GRIDVALE_HAS_LSAN 1
#endif

#ifdef GRIDVALE_HAS_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

class LeakCheck {
public:
    class [[maybe_unused]] Pause {
    public:
#ifdef GRIDVALE_HAS_LSAN
        Pause() { __lsan_disable(); }
        ~Pause() { __lsan_enable(); }
#else
        Pause() {}
#endif
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;
    };
};

}  // namespace platform
