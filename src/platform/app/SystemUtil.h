#pragma once
// What the framework knows of the platform it runs on: the game always
// takes the phone's paths (button hit areas of at least 44 units and the
// like), also on a desktop build.

namespace platform {

class SystemUtil {
public:
    SystemUtil() = delete;
    static constexpr bool isSailfish() { return true; }
    static constexpr bool isDesktop() { return false; }
};

}  // namespace platform
