#pragma once
// The touch handling of a button: the states up, down, over and disabled,
// and "triggered" (bubbling) when a touch that began on the
// target ends while the button is down. A touch that leaves the trigger
// bounds (the target's stage bounds grown by the abort distance) lifts the
// button; coming back presses it again. A veto hook may refuse a touch
// before anything changes.

#include <functional>

#include "platform/geometry/Rectangle.h"

namespace platform {

class DisplayObject;
class Touch;
class TouchEvent;

enum class ButtonState { UP, DOWN, OVER, DISABLED };

class ButtonBehavior {
public:
    using enum ButtonState;

    ButtonBehavior(DisplayObject& target, std::function<void(ButtonState)> onStateChange,
                   double minHitAreaSize = 44, double abortDistance = 50);

    void onTouch(TouchEvent& event);
    // Whether a point of the target's space hits it: its bounds, grown to
    // at least the minimum hit area on each axis.
    bool hitTest(const Point& localPoint) const;

    ButtonState state() const { return state_; }
    void setState(ButtonState state);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    double minHitAreaSize;
    double abortDistance;
    // Asked before a touch is handled; true ignores the event entirely.
    std::function<bool(Touch&)> touchDisabled;

private:
    DisplayObject& target_;
    std::function<void(ButtonState)> onStateChange_;
    ButtonState state_ = UP;
    bool enabled_ = true;
    Rectangle triggerBounds_;
};

}  // namespace platform
