#pragma once
// The phases of a touch.

namespace platform {

struct TouchPhase {
    static constexpr const char* HOVER = "hover";
    static constexpr const char* BEGAN = "began";
    static constexpr const char* MOVED = "moved";
    static constexpr const char* STATIONARY = "stationary";
    static constexpr const char* ENDED = "ended";
};

}  // namespace platform
