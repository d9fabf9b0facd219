#pragma once
// The phases of a touch. A mouse with no button held hovers; a finger or a
// held button has begun, moved or ended; a touch that did not change in an
// update that moved another is stationary. `touchPhaseName` gives the
// framework's spelling ("began") for logs and messages.

namespace platform {

enum class TouchPhase { HOVER, BEGAN, MOVED, STATIONARY, ENDED };

constexpr const char* touchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::HOVER: return "hover";
        case TouchPhase::BEGAN: return "began";
        case TouchPhase::MOVED: return "moved";
        case TouchPhase::STATIONARY: return "stationary";
        case TouchPhase::ENDED: return "ended";
    }
    return "";
}

}  // namespace platform
