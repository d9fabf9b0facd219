#pragma once
// Whether the game runs as one of its Android versions (platform id 2 or
// 6). False on this platform.

namespace gridvale::util::iss {

class ClassForIsAndroid {
public:
    ClassForIsAndroid() = delete;
    static bool isAndroid();
};

}  // namespace gridvale::util::iss
