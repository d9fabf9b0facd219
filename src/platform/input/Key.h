#pragma once
// The keys the game can hear, as the platform names them. Values are the
// key codes the phone reports (Back 16777238, Menu 16777234) and the usual
// codes for the rest. On the desktop the SDL adapter (SdlInput) gives
// Escape as Back and F1 or the Menu key as Menu, standing in for the phone's
// keys; any key without a name here is `UNKNOWN`.

namespace platform {

enum class Key : int {
    UNKNOWN = 0,
    ENTER = 13,
    SPACE = 32,
    LEFT = 37,
    UP = 38,
    RIGHT = 39,
    DOWN = 40,
    MENU = 16777234,
    BACK = 16777238,
};

}  // namespace platform
