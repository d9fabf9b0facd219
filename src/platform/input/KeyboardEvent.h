#pragma once
// "keyDown" and "keyUp": sent to the stage for a key of the platform (see
// Key). A listener may cancel the key's default action (`preventDefault`)
// and stop the other listeners (`stopImmediatePropagation`).

#include <string>

#include "platform/events/Event.h"
#include "platform/input/Key.h"

namespace platform {

class KeyboardEvent : public Event {
public:
    KeyboardEvent(std::string type, Key key) : Event(std::move(type)), key_(key) {}

    Key key() const { return key_; }
    // The key as the phone reports it (16777238 for Back).
    int keyCode() const { return static_cast<int>(key_); }
    std::string toString() const override;

private:
    Key key_;
};

}  // namespace platform
