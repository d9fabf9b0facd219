#pragma once
// Player input as UI commands: the touch phases of the stage and the
// hardware keys. The game root's touch handler and the document class's key
// handler hand their input here.
//
// Keys: the phone's Back (16777238) and Menu (16777234) keys raise
// REQ_ANDR_BACK and REQ_ANDR_MENU; on the desktop Escape counts as Back and
// F1 or the Menu key as Menu.

#include <string>

#include "core/Value.h"

namespace gridvale::events {

class UICmdInput {
public:
    static constexpr int KEY_BACK = 16777238;
    static constexpr int KEY_MENU = 16777234;

    // The command a key raises; nullptr for any other key.
    static const char* keyCommand(int keyCode);
    // The command of a touch phase ("began", "ended", "moved"); nullptr for
    // the other phases.
    static const char* touchCommand(const std::string& phase);

    // Raises the key's command without payload. True when the key has one:
    // the caller then cancels the key event.
    static bool onKeyDown(int keyCode);
    // Raises the phase's command with the touch as its one element. A null
    // touch raises nothing.
    static bool onTouch(const std::string& phase, const ::core::Value& touch);
};

}  // namespace gridvale::events
