/*
 * Turns the touch phases on a target into button states and reports each change through a
 * callback. A press stores the trigger bounds, later moves are tested against them, and a release
 * sends the event if the button is still down.
 */
#include "platform/scene/ButtonBehavior.h"

#include <algorithm>

#include "platform/scene/DisplayObject.h"
#include "platform/events/Event.h"
#include "platform/input/Touch.h"
#include "platform/input/TouchEvent.h"
#include "platform/input/TouchPhase.h"

namespace platform {

ButtonBehavior::ButtonBehavior(DisplayObject& target, std::function<void(ButtonState)> onStateChange,
                               double minHitAreaSize_, double abortDistance_)
    : minHitAreaSize(minHitAreaSize_), abortDistance(abortDistance_), target_(target),
      onStateChange_(std::move(onStateChange)) {}

void ButtonBehavior::setState(ButtonState state) {
    if (state_ == state) return;
    state_ = state;
    if (onStateChange_) onStateChange_(state_);
}

void ButtonBehavior::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    setState(enabled ? UP : DISABLED);
}

bool ButtonBehavior::hitTest(const Point& localPoint) const {
    if (!target_.visible() || !target_.touchable()) return false;
    if (!target_.hitTestMask(localPoint)) return false;
    Rectangle b = target_.getBounds(&target_);
    // Half of what is missing goes on each side: 20 wide with a minimum of 44 grows by 12 left and
    // right.
    if (b.width < minHitAreaSize) b.inflate((minHitAreaSize - b.width) / 2, 0);
    if (b.height < minHitAreaSize) b.inflate(0, (minHitAreaSize - b.height) / 2);
    return b.containsPoint(localPoint);
}

void ButtonBehavior::onTouch(TouchEvent& event) {
    Touch* touch = event.getTouch(&target_);
    if (!enabled_ || !touch) return;
    if (touchDisabled && touchDisabled(*touch)) return;

    const TouchPhase phase = touch->phase();
    if (phase == TouchPhase::HOVER) {
        setState(OVER);
    } else if (phase == TouchPhase::BEGAN && state_ != DOWN) {
        // Measured before DOWN is set, because the state callback may shrink the target. The
        // bounds then stay fixed for the whole press.
        triggerBounds_ = target_.getBounds(nullptr);
        triggerBounds_.inflate(abortDistance, abortDistance);
        setState(DOWN);
    } else if (phase == TouchPhase::MOVED) {
        bool within = triggerBounds_.contains(touch->globalX(), touch->globalY());
        if (state_ == DOWN && !within) {
            setState(UP);
        } else if (state_ == UP && within) {
            setState(DOWN);
        }
    } else if (phase == TouchPhase::ENDED && state_ == DOWN) {
        setState(UP);
        // A cancelled touch lifts the button without triggering it.
        if (!touch->cancelled()) {
            // A listener may drop the last reference to the target; this one holds it until the
            // dispatch returns.
            auto keep = target_.sharedSelf();
            target_.dispatchEventWith(Event::TRIGGERED, true);
        }
    }
}

}  // namespace platform
