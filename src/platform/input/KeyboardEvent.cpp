/*
 * Describes a key event as text, with its type and numeric code.
 */
#include "platform/input/KeyboardEvent.h"

namespace platform {

std::string KeyboardEvent::toString() const {
    return "[KeyboardEvent type=\"" + type() + "\" keyCode=" + std::to_string(keyCode()) + "]";
}

}  // namespace platform
