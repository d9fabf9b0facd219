/*
 * Translates blend modes to and from their lower-case names with two hand-kept lists, so a mode
 * added to the enum needs a line in both, or it reads and prints as normal.
 */
#include "platform/scene/BlendMode.h"

namespace platform {

BlendMode blendModeFromName(std::string_view name) {
    if (name == "auto") return BlendMode::Auto;
    if (name == "none") return BlendMode::None;
    if (name == "add") return BlendMode::Add;
    if (name == "multiply") return BlendMode::Multiply;
    if (name == "screen") return BlendMode::Screen;
    if (name == "erase") return BlendMode::Erase;
    if (name == "mask") return BlendMode::Mask;
    if (name == "below") return BlendMode::Below;
    // The comparisons are exact, so "normal" itself ends here together with a name in another
    // case, such as "Add".
    return BlendMode::Normal;
}

const char* blendModeName(BlendMode mode) {
    switch (mode) {
        case BlendMode::Auto: return "auto";
        case BlendMode::Normal: return "normal";
        case BlendMode::None: return "none";
        case BlendMode::Add: return "add";
        case BlendMode::Multiply: return "multiply";
        case BlendMode::Screen: return "screen";
        case BlendMode::Erase: return "erase";
        case BlendMode::Mask: return "mask";
        case BlendMode::Below: return "below";
    }
    return "normal";
}

}  // namespace platform
