#include "gridvale/events/UICmdInput.h"

#include <SDL_keycode.h>

#include "Oper.h"
#include "gridvale/events/UICmdEvt.h"

namespace gridvale::events {

const char* UICmdInput::keyCommand(int keyCode) {
    switch (keyCode) {
        case KEY_BACK:
        case SDLK_AC_BACK:
        case SDLK_ESCAPE:
            return UICmdEvt::REQ_ANDR_BACK;
        case KEY_MENU:
        case SDLK_MENU:
        case SDLK_F1:
            return UICmdEvt::REQ_ANDR_MENU;
        default:
            return nullptr;
    }
}

const char* UICmdInput::touchCommand(const std::string& phase) {
    if (phase == "began") return UICmdEvt::INPUT_TOUCH_BEGUN;
    if (phase == "ended") return UICmdEvt::INPUT_TOUCH_ENDED;
    if (phase == "moved") return UICmdEvt::INPUT_TOUCH_MOVED;
    return nullptr;
}

bool UICmdInput::onKeyDown(int keyCode) {
    const char* type = keyCommand(keyCode);
    if (!type) return false;
    Oper::dis(type);
    return true;
}

bool UICmdInput::onTouch(const std::string& phase, const ::core::Value& touch) {
    if (touch.isNull()) return false;
    const char* type = touchCommand(phase);
    if (!type) return false;
    Oper::dis(type, ::core::makeList({touch}));
    return true;
}

}  // namespace gridvale::events
