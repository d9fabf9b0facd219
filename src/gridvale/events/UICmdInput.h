#pragma once
// Player input as UI commands: the touch phases of the stage and the
// hardware keys. The game root's touch handler and the document class's key
// handler hand their input here.
//
// Keys: the phone's Back and Menu keys (key codes 16777238 and 16777234)
// raise REQ_ANDR_BACK and REQ_ANDR_MENU; every other key raises nothing. On
// the desktop the platform gives Escape as Back and F1 or the Menu key as
// Menu.

#include "core/Value.h"
#include "platform/input/Key.h"
#include "platform/input/TouchPhase.h"

namespace gridvale::events {

class UICmdInput {
public:
    // The command a key raises; nullptr for any other key.
    static const char* keyCommand(platform::Key key);
    // The command of a touch phase (began, ended, moved); nullptr for the
    // other phases.
    static const char* touchCommand(platform::TouchPhase phase);

    // Raises the key's command without payload. True when the key has one:
    // the caller then cancels the key event.
    static bool onKeyDown(platform::Key key);
    // Raises the phase's command with the touch as its one element. A null
    // touch raises nothing.
    static bool onTouch(platform::TouchPhase phase, const ::core::Value& touch);
};

}  // namespace gridvale::events
