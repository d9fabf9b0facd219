#pragma once
// Whether the game runs as one of its web versions (platform id 0 or 5).
// False on this platform once the shell has set the platform id.

namespace gridvale::util::iss {

class ClassForIsWebVer {
public:
    ClassForIsWebVer() = delete;
    static bool isWebVer();
};

}  // namespace gridvale::util::iss
