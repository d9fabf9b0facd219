#pragma once
// The pairing of a button's press hooks: a press begins each time the
// button enters the state "down" and ends each time it leaves it (release,
// a drag out of the trigger bounds, a cancelled touch, being disabled), so
// every begin is followed by exactly one end. A drag back into the bounds
// begins a new press.

#include "platform/scene/ButtonBehavior.h"

namespace gridvale::uui::btns {

class BtnPress {
public:
    enum class Change { NONE, BEGUN, ENDED };

    Change follow(platform::ButtonState state) {
        const bool down = state == platform::ButtonState::DOWN;
        if (down == down_) return Change::NONE;
        down_ = down;
        return down ? Change::BEGUN : Change::ENDED;
    }
    bool pressed() const { return down_; }

    // Follows the state and runs the button's onTouchBegun or onTouchEnded
    // for the change it makes, unless the button is being destroyed; the
    // button is held while its hook runs.
    template <class Btn>
    void runHooks(Btn& button, platform::ButtonState state) {
        const Change change = follow(state);
        if (change == Change::NONE || !button.live()) return;
        auto keep = button.sharedSelf();
        if (change == Change::BEGUN) button.onTouchBegun();
        else button.onTouchEnded();
    }

private:
    bool down_ = false;
};

}  // namespace gridvale::uui::btns
