#pragma once
// The one place where SDL's input enters the program: it decodes SDL events
// into the platform's own InputEvents. Fingers become touches with SDL's
// finger number; the left mouse button becomes touch 0 (hovering while no
// button is held; mouse events SDL makes up from fingers are dropped);
// Escape and the phone's Back key become Key::BACK, F1 and the Menu key
// Key::MENU, other keys by their names or UNKNOWN (held keys' repeats are
// dropped); window size, focus and quit come as window events. Positions are
// window pixels; SDL gives a finger's as a fraction of the window, so the
// adapter keeps the window's size.

#include <vector>

#include "platform/input/InputEvent.h"

union SDL_Event;

namespace platform {

class SdlInput {
public:
    void setWindowSize(int width, int height) { width_ = width, height_ = height; }

    // Appends what `event` means to the game; nothing for events it does not
    // hear.
    void decode(const SDL_Event& event, std::vector<InputEvent>& out);
    // The platform's key for an SDL key code.
    static Key key(int sdlKeyCode);

private:
    int width_ = 0, height_ = 0;
    bool mouseDown_ = false;
};

}  // namespace platform
