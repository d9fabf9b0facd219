#pragma once
// The registry of bitmap fonts that text fields are set in, as a painter
// sees it: a number that moves whenever a font is registered or
// unregistered (every field then sets its text anew).

#include <cstdint>

namespace platform {

std::uint64_t compositorRegistryVersion();

}  // namespace platform
