#pragma once
// The names of the texture filters a mesh can draw with, and the one that
// new meshes take: "bilinear" until the game sets another (the game root
// chooses "none" at boot, for crisp pixel art).

#include <string>
#include <string_view>

namespace platform {

class TextureSmoothing {
public:
    TextureSmoothing() = delete;

    static constexpr const char* NONE = "none";
    static constexpr const char* BILINEAR = "bilinear";
    static constexpr const char* TRILINEAR = "trilinear";

    static bool isValid(std::string_view name) { return name == NONE || name == BILINEAR || name == TRILINEAR; }

    // The smoothing a mesh made now starts with.
    static const std::string& DEFAULT() { return defaultName(); }
    // Refuses (false) a name that is not one of the three.
    static bool setDefault(std::string_view name) {
        if (!isValid(name)) return false;
        defaultName() = std::string(name);
        return true;
    }

private:
    static std::string& defaultName() {
        static std::string name = BILINEAR;
        return name;
    }
};

}  // namespace platform
