/*
 * Turns keys and touch phases into UI command names and raises those commands through Oper. Each
 * handler looks its command up first; a null name means that nothing is raised and the caller gets
 * false.
 */
#include "gridvale/events/UICmdInput.h"

#include "Oper.h"
#include "gridvale/events/UICmdEvt.h"

namespace gridvale::events {

const char* UICmdInput::keyCommand(platform::Key key) {
    switch (key) {
        case platform::Key::BACK: return UICmdEvt::REQ_ANDR_BACK;
        case platform::Key::MENU: return UICmdEvt::REQ_ANDR_MENU;
        default: return nullptr;
    }
}

const char* UICmdInput::touchCommand(platform::TouchPhase phase) {
    switch (phase) {
        case platform::TouchPhase::BEGAN: return UICmdEvt::INPUT_TOUCH_BEGUN;
        case platform::TouchPhase::ENDED: return UICmdEvt::INPUT_TOUCH_ENDED;
        case platform::TouchPhase::MOVED: return UICmdEvt::INPUT_TOUCH_MOVED;
        default: return nullptr;
    }
}

bool UICmdInput::onKeyDown(platform::Key key) {
    const char* type = keyCommand(key);
    if (!type) return false;
    Oper::dis(type);
    return true;
}

bool UICmdInput::onTouch(platform::TouchPhase phase, const ::core::Value& touch) {
    // This check comes before the lookup, so a null touch gives false even for a phase that has a
    // command.
    if (touch.isNull()) return false;
    const char* type = touchCommand(phase);
    if (!type) return false;
    Oper::dis(type, ::core::makeList({touch}));
    return true;
}

}  // namespace gridvale::events
