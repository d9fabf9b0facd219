#pragma once
// How a texture is sampled when drawn larger or smaller than its pixels:
// nearest pixel (NONE), or filtered between pixels (BILINEAR; TRILINEAR
// draws as BILINEAR, our textures carry no mipmaps).
//
// New meshes take the default smoothing, BILINEAR until the game sets
// another (the game root chooses NONE at boot, for crisp pixel art). The
// game names the modes "none", "bilinear" and "trilinear" where it reads or
// writes them as text.

#include <optional>
#include <string_view>

namespace platform {

enum class TextureSmoothing { NONE, BILINEAR, TRILINEAR };

namespace detail {
inline TextureSmoothing& defaultTextureSmoothingSlot() {
    static TextureSmoothing mode = TextureSmoothing::BILINEAR;
    return mode;
}
}  // namespace detail

inline TextureSmoothing defaultTextureSmoothing() { return detail::defaultTextureSmoothingSlot(); }
inline void setDefaultTextureSmoothing(TextureSmoothing mode) { detail::defaultTextureSmoothingSlot() = mode; }

// The mode of a name, or nothing for a name that is not one of the three.
inline std::optional<TextureSmoothing> textureSmoothingNamed(std::string_view name) {
    if (name == "none") return TextureSmoothing::NONE;
    if (name == "bilinear") return TextureSmoothing::BILINEAR;
    if (name == "trilinear") return TextureSmoothing::TRILINEAR;
    return std::nullopt;
}

inline const char* textureSmoothingName(TextureSmoothing mode) {
    switch (mode) {
        case TextureSmoothing::NONE:
            return "none";
        case TextureSmoothing::TRILINEAR:
            return "trilinear";
        case TextureSmoothing::BILINEAR:
            break;
    }
    return "bilinear";
}

}  // namespace platform
