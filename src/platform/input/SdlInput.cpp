/*
 * Translates SDL events into the platform's own input events, appending them to the caller's list.
 * Fingers and the left mouse button both become touches, told apart by id, while key, window and
 * application events map to their own kinds. The mouse button's state is remembered between calls,
 * so events must be decoded in the order they arrive.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

namespace platform {

namespace {
// Finger ids start at 1 and so never collide with this: fingerToId keeps the low 30 bits and adds
// 1, which turns finger -1 into 1073741824 and still fits an int.
constexpr int kMouseId = 0;
// Finger numbers are large and may be negative; touch 0 is the mouse.
int fingerToId(SDL_FingerID f) { return 1 + static_cast<int>(f & 0x3FFFFFFF); }
}  // namespace

// Several SDL codes fold into one key, so a listener cannot tell Escape from the phone's Back.
// Keys that are not listed still produce events, as UNKNOWN.
Key SdlInput::key(int sdlKeyCode) {
    switch (sdlKeyCode) {
        case SDLK_AC_BACK:
        case SDLK_ESCAPE: return Key::BACK;
        case SDLK_MENU:
        case SDLK_F1: return Key::MENU;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::ENTER;
        case SDLK_SPACE: return Key::SPACE;
        case SDLK_LEFT: return Key::LEFT;
        case SDLK_RIGHT: return Key::RIGHT;
        case SDLK_UP: return Key::UP;
        case SDLK_DOWN: return Key::DOWN;
        default: return Key::UNKNOWN;
    }
}

void SdlInput::decode(const SDL_Event& ev, std::vector<InputEvent>& out) {
    switch (ev.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            TouchPhase phase = ev.type == SDL_FINGERDOWN ? TouchPhase::BEGAN
                               : ev.type == SDL_FINGERUP ? TouchPhase::ENDED
                                                         : TouchPhase::MOVED;
            // SDL reports finger positions as fractions of the window, mouse positions in window
            // coordinates; only the former need scaling. An x of 0.5 with width_ 800 becomes 400.
            out.push_back(InputEvent::touch(fingerToId(ev.tfinger.fingerId), phase,
                                            static_cast<double>(ev.tfinger.x) * width_,
                                            static_cast<double>(ev.tfinger.y) * height_));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also synthesises mouse events from touches; letting them through would report
            // one finger twice. Other buttons leave mouseDown_ as it was.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = ev.type == SDL_MOUSEBUTTONDOWN;
            out.push_back(InputEvent::touch(kMouseId, mouseDown_ ? TouchPhase::BEGAN : TouchPhase::ENDED,
                                            ev.button.x, ev.button.y));
            // A release yields two events, ENDED and then HOVER at the same spot, because the
            // pointer is still there after the button comes up.
            if (!mouseDown_) out.push_back(InputEvent::touch(kMouseId, TouchPhase::HOVER, ev.button.x, ev.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            out.push_back(InputEvent::touch(kMouseId, mouseDown_ ? TouchPhase::MOVED : TouchPhase::HOVER, ev.motion.x,
                                            ev.motion.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is dropped, so a held key gives one KEY_DOWN until it is released.
            if (ev.key.repeat) break;
            out.push_back(ev.type == SDL_KEYDOWN ? InputEvent::keyDown(key(ev.key.keysym.sym))
                                                 : InputEvent::keyUp(key(ev.key.keysym.sym)));
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Passed to the adapter itself as well as to the listener, since finger
                    // positions are scaled by a window size.
                    setWindowSize(ev.window.data1, ev.window.data2);
                    out.push_back(InputEvent::resized(ev.window.data1, ev.window.data2));
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST: out.push_back(InputEvent::of(InputEvent::Kind::FOCUS_LOST)); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out.push_back(InputEvent::of(InputEvent::Kind::FOCUS_GAINED));
                    break;
                // Nothing here remembers whether the application is already inactive, so receivers
                // must cope with the same kind arriving twice in a row.
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    out.push_back(InputEvent::of(InputEvent::Kind::APP_DEACTIVATED));
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    out.push_back(InputEvent::of(InputEvent::Kind::APP_ACTIVATED));
                    break;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            out.push_back(InputEvent::of(InputEvent::Kind::APP_DEACTIVATED));
            break;
        case SDL_APP_DIDENTERFOREGROUND: out.push_back(InputEvent::of(InputEvent::Kind::APP_ACTIVATED)); break;
        case SDL_QUIT: out.push_back(InputEvent::of(InputEvent::Kind::QUIT)); break;
        // Other SDL events add nothing to the list.
        default: break;
    }
}

}  // namespace platform
