#pragma once
// Pages for the texture tests: straight-alpha pixels that differ from row to
// row and band to band, and the texels a texture made from them holds (the
// premultiplication every form of a page must match).

#include <cstdint>
#include <vector>

#include "platform/app/Assets.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/Texture.h"

namespace texturetest {

// Colours from the texel's place; alpha from `alphaAt(x, y)`.
template <typename Alpha>
std::vector<std::uint8_t> patterned(int width, int height, Alpha alphaAt) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 7 + y);
            p[1] = static_cast<std::uint8_t>(y * 3);
            p[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
            p[3] = static_cast<std::uint8_t>(alphaAt(x, y));
        }
    return px;
}

inline std::vector<std::uint8_t> premultiplied(int width, int height, const std::vector<std::uint8_t>& straight) {
    platform::DecodedImage img;
    img.width = width;
    img.height = height;
    img.rgba = straight;
    const auto t = platform::Texture::fromImage(img);
    return {t->pixels().begin(), t->pixels().end()};
}

}  // namespace texturetest
