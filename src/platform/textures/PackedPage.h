#pragma once
// An atlas page (or a start-up picture) in the form the game loads fastest:
// its pixels already premultiplied, laid out as the GPU takes them, made
// from the page's PNG when the game is built and embedded beside it. Loading one decodes and
// copies nothing: the texture reads and uploads the embedded bytes where
// they lie (the PNG stays the page's source, and is what a build without
// the packed form falls back on).
//
// Layout: "GVPP", then width and height as little-endian 32-bit words, a
// fourth word of 0 (so the pixels start 16 bytes in), then width * height
// RGBA pixels, rows top to bottom. The premultiplication is the one
// `Texture::fromImage` applies, so a page drawn from either form has the
// same texels.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

class PackedPage {
public:
    struct View {
        int width = 0;
        int height = 0;
        std::span<const std::uint8_t> premultiplied;  // into the packed bytes
    };

    // The packed form of a page given with straight alpha.
    static std::string pack(int width, int height, const std::uint8_t* straightRgba);
    // The pixels of a packed page, in place; nullopt when the bytes are not
    // a whole, well-formed page.
    static std::optional<View> view(std::string_view bytes);
    // Where the packed form of a page's PNG is embedded
    // ("assets/atlases/x.png" -> "assets/atlases/x.page").
    static std::string pathFor(std::string_view pngPath);
};

}  // namespace platform
