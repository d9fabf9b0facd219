#pragma once
// An atlas page (or a start-up picture) in the form the game embeds and
// loads: its pixels already premultiplied, laid out as the GPU takes them,
// in bands of rows each compressed on its own with LZ4 (the high-compression
// packer, the ordinary fast decoder). Made from the page's PNG when the game
// is built; the PNG is not embedded. A page is decoded band by band when its
// pixels are first read (its upload), and a band that went back to the
// system is decoded again when next read.
//
// Layout, every word a little-endian 32-bit number: "GVPP", width, height,
// the rows of a band (the last band may hold fewer), then one offset per
// band and one past the last, counted from the end of that table, then the
// compressed bands one after the other. Each band decodes to exactly its
// rows of width * 4 bytes. The premultiplication is the one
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
        int bandRows = 0;
        std::string_view bytes;  // the whole packed page

        int bands() const { return bandRows > 0 ? (height + bandRows - 1) / bandRows : 0; }
        std::size_t rowBytes() const { return static_cast<std::size_t>(width) * 4; }
        std::size_t pixelBytes() const { return rowBytes() * height; }
        // Decodes band `band` into its rows of `page` (a buffer of
        // pixelBytes()); false, with those rows left undefined, when the
        // band's bytes are damaged.
        bool decodeBand(int band, std::span<std::uint8_t> page) const;
        // Every band; false when any is damaged (its rows then read clear).
        bool decode(std::span<std::uint8_t> page) const;
    };

    // The packed form of a page given with straight alpha.
    static std::string pack(int width, int height, const std::uint8_t* straightRgba);
    // A packed page's header and band table, checked; nullopt when the bytes
    // are not a whole, well-formed page. The bands themselves are checked as
    // they are decoded.
    static std::optional<View> view(std::string_view bytes);
    // Where the packed form of a page's PNG is embedded
    // ("assets/atlases/x.png" -> "assets/atlases/x.page").
    static std::string pathFor(std::string_view pngPath);
    // The rows of a band for pages `width` pixels wide: about 1 MB of pixels
    // (a page with fewer rows is one band).
    static int bandRowsFor(int width);
};

}  // namespace platform
