#pragma once
// Platform ids, screen-shape variants and service cores of the build.

namespace gridvale::data {

class Versions {
public:
    Versions() = delete;
    // Platform ids.
    static constexpr int WEB = 0;
    static constexpr int IPHONE = 1;
    static constexpr int ANDROID = 2;
    static constexpr int FACEBOOK = 3;
    static constexpr int KONGREGATE = 4;
    static constexpr int WEB_DEBUG = 5;
    static constexpr int HMB = 6;
    static constexpr int SAILFISH = 7;
    // Screen-shape variants.
    static constexpr int SPECIFIC_NORMAL = 20;
    static constexpr int SPECIFIC_TALL = 21;
    static constexpr int SPECIFIC_WIDE = 22;
    static constexpr int SPECIFIC_SEMITALL = 23;
    // Service cores.
    static constexpr int CORE_NONE = 50;
    static constexpr int CORE_GOOGLEPLAY = 51;
    static constexpr int CORE_PODIUM = 57;
};

}  // namespace gridvale::data
