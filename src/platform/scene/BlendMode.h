#pragma once
// How a display object's pixels combine with what is under them. "auto"
// takes the parent's mode.

#include <string>
#include <string_view>

namespace platform {

enum class BlendMode { Auto, Normal, None, Add, Multiply, Screen, Erase, Mask, Below };

BlendMode blendModeFromName(std::string_view name);  // unknown names give Normal
const char* blendModeName(BlendMode mode);

}  // namespace platform
