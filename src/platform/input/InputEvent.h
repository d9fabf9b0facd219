#pragma once
// One input event of the platform's own: a touch (a finger, or the mouse as
// touch 0) at a window position in pixels, a key going down or up, the
// window's new size, the window losing or regaining focus, the application
// going to the background or coming back (on the desktop: the window
// minimised or hidden, restored or shown), or the request to quit. The SDL adapter (SdlInput) makes them from SDL's events; a test or a
// recorded input stream hands them to `Application::inject` instead, at the
// same point of the frame. Nothing above the platform sees an SDL event.

#include "platform/input/Key.h"
#include "platform/input/TouchPhase.h"

namespace platform {

struct InputEvent {
    enum class Kind { TOUCH, KEY_DOWN, KEY_UP, WINDOW_RESIZED, FOCUS_LOST, FOCUS_GAINED, APP_DEACTIVATED, APP_ACTIVATED, QUIT };

    Kind kind = Kind::QUIT;
    // TOUCH
    int touchId = 0;
    TouchPhase phase = TouchPhase::BEGAN;
    double x = 0, y = 0;
    // KEY_DOWN, KEY_UP
    Key key = Key::UNKNOWN;
    // WINDOW_RESIZED
    int width = 0, height = 0;

    static InputEvent touch(int id, TouchPhase phase, double x, double y) {
        InputEvent e;
        e.kind = Kind::TOUCH;
        e.touchId = id;
        e.phase = phase;
        e.x = x;
        e.y = y;
        return e;
    }
    static InputEvent keyDown(Key key) { return keyEvent(Kind::KEY_DOWN, key); }
    static InputEvent keyUp(Key key) { return keyEvent(Kind::KEY_UP, key); }
    static InputEvent resized(int width, int height) {
        InputEvent e;
        e.kind = Kind::WINDOW_RESIZED;
        e.width = width;
        e.height = height;
        return e;
    }
    static InputEvent of(Kind kind) {
        InputEvent e;
        e.kind = kind;
        return e;
    }

    bool operator==(const InputEvent&) const = default;

private:
    static InputEvent keyEvent(Kind kind, Key key) {
        InputEvent e;
        e.kind = kind;
        e.key = key;
        return e;
    }
};

}  // namespace platform
