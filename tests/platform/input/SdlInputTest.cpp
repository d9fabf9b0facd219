/*
 * Feeds hand-made SDL events through one input adapter and compares the platform events that come
 * out. A single table drives the test, and its rows run in order on the same adapter, which
 * remembers the window size and whether the left mouse button is held. A row can therefore depend
 * on those before it, and moving or removing one may change what later rows should expect.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/SdlInput.h"

using namespace platform;

namespace {

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels, so the adapter
// has to know the window size.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// The mouse position is already in pixels. The device in which matters: SDL_TOUCH_MOUSEID marks a
// mouse event that SDL made from a finger, which must be ignored or one touch would count twice.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}
// For a size change the two data fields hold the new width and height; for a move they hold the
// position.
SDL_Event window(Uint8 event, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
}

}  // namespace

// One stream through the adapter: what each SDL event becomes, in order.
TEST(SdlInput, DecodesTouchesKeysAndWindowEventsIntoThePlatformsOwn) {
    using K = InputEvent::Kind;
    // An empty out means the event must produce nothing; a single SDL event may also produce two,
    // as releasing the left button gives an end and then a hover.
    struct Case {
        const char* what;
        SDL_Event in;
        std::vector<InputEvent> out;
    };
    // Finger ids come out raised by one, 7 as 8, because id 0 belongs to the mouse. In the first
    // row 0.5 of 480 and 0.25 of 720 give 240 and 180. After the resize row the same kind of sum
    // uses 960 by 1440, so the middle becomes 480, 720.
    const Case cases[] = {
        {"finger down at a fraction of the window", finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f),
         {InputEvent::touch(8, TouchPhase::BEGAN, 240, 180)}},
        {"finger moves", finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f), {InputEvent::touch(8, TouchPhase::MOVED, 120, 360)}},
        {"finger up", finger(SDL_FINGERUP, 7, 0.25f, 0.5f), {InputEvent::touch(8, TouchPhase::ENDED, 120, 360)}},
        {"mouse without a button hovers", mouseMotion(10, 20), {InputEvent::touch(0, TouchPhase::HOVER, 10, 20)}},
        {"left button down", mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20),
         {InputEvent::touch(0, TouchPhase::BEGAN, 10, 20)}},
        {"mouse moves while held", mouseMotion(12, 22), {InputEvent::touch(0, TouchPhase::MOVED, 12, 22)}},
        {"right button is not a touch", mouseButton(SDL_MOUSEBUTTONUP, 12, 22, SDL_BUTTON_RIGHT), {}},
        {"left button up, then hovering", mouseButton(SDL_MOUSEBUTTONUP, 12, 22),
         {InputEvent::touch(0, TouchPhase::ENDED, 12, 22), InputEvent::touch(0, TouchPhase::HOVER, 12, 22)}},
        {"mouse made up from a finger", mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), {}},
        {"mouse motion made up from a finger", mouseMotion(5, 5, SDL_TOUCH_MOUSEID), {}},
        {"Escape is Back", key(SDL_KEYDOWN, SDLK_ESCAPE), {InputEvent::keyDown(Key::BACK)}},
        {"the phone's Back", key(SDL_KEYUP, SDLK_AC_BACK), {InputEvent::keyUp(Key::BACK)}},
        {"F1 is Menu", key(SDL_KEYDOWN, SDLK_F1), {InputEvent::keyDown(Key::MENU)}},
        {"the Menu key", key(SDL_KEYDOWN, SDLK_MENU), {InputEvent::keyDown(Key::MENU)}},
        {"a held key's repeat", key(SDL_KEYDOWN, SDLK_ESCAPE, 1), {}},
        {"a key without a name", key(SDL_KEYDOWN, SDLK_a), {InputEvent::keyDown(Key::UNKNOWN)}},
        {"the window grows", window(SDL_WINDOWEVENT_SIZE_CHANGED, 960, 1440), {InputEvent::resized(960, 1440)}},
        {"a finger in the grown window", finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f),
         {InputEvent::touch(3, TouchPhase::BEGAN, 480, 720)}},
        {"focus lost", window(SDL_WINDOWEVENT_FOCUS_LOST), {InputEvent::of(K::FOCUS_LOST)}},
        {"focus back", window(SDL_WINDOWEVENT_FOCUS_GAINED), {InputEvent::of(K::FOCUS_GAINED)}},
        {"other window events", window(SDL_WINDOWEVENT_MOVED, 3, 4), {}},
        {"quit", [] {
             SDL_Event e{};
             e.type = SDL_QUIT;
             return e;
         }(),
         {InputEvent::of(K::QUIT)}},
    };
    SdlInput input;
    // Needed before the first finger row; later the resize event alone updates the size.
    input.setWindowSize(480, 720);
    for (const Case& c : cases) {
        // A fresh list for each row, so that output from one event can't be mistaken for that of
        // the next.
        std::vector<InputEvent> out;
        input.decode(c.in, out);
        EXPECT_EQ(out, c.out) << c.what;
    }
}
