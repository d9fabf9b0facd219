#pragma once
// The touch handling of a button: the states "up", "down", "over" and
// "disabled", and "triggered" (bubbling) when a touch that began on the
// target ends while the button is down. A touch that leaves the trigger
// bounds (the target's stage bounds grown by the abort distance) lifts the
// button; coming back presses it again. A veto hook may refuse a touch
// before anything changes.

#include <functional>
#include <string>

#include "platform/geometry/Rectangle.h"

namespace platform {

class DisplayObject;
class Touch;
class TouchEvent;

class ButtonBehavior {
public:
    static constexpr const char* UP = "up";
    static constexpr const char* DOWN = "down";
    static constexpr const char* OVER = "over";
    static constexpr const char* DISABLED = "disabled";

    ButtonBehavior(DisplayObject& target, std::function<void(const std::string&)> onStateChange,
                   double minHitAreaSize = 44, double abortDistance = 50);

    void onTouch(TouchEvent& event);
    // Whether a point of the target's space hits it: its bounds, grown to
    // at least the minimum hit area on each axis.
    bool hitTest(const Point& localPoint) const;

    const std::string& state() const { return state_; }
    void setState(const std::string& state);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    double minHitAreaSize;
    double abortDistance;
    bool useHandCursor = true;
    // Asked before a touch is handled; true ignores the event entirely.
    std::function<bool(Touch&)> touchDisabled;

private:
    DisplayObject& target_;
    std::function<void(const std::string&)> onStateChange_;
    std::string state_ = UP;
    bool enabled_ = true;
    Rectangle triggerBounds_;
};

}  // namespace platform
