#pragma once
// How a text field sets its text: font (the name a bitmap font is
// registered under), size (negative: a multiple of the font's own size),
// colour, alignment, leading and letter spacing.

#include <cstdint>
#include <string>

namespace platform {

enum class HorizontalAlign { LEFT, CENTER, RIGHT };
enum class VerticalAlign { TOP, CENTER, BOTTOM };

struct TextFormat {
    std::string font = "mini";
    double size = 12;
    std::uint32_t color = 0xFFFFFF;
    HorizontalAlign horizontalAlign = HorizontalAlign::CENTER;
    VerticalAlign verticalAlign = VerticalAlign::CENTER;
    double leading = 0;
    double letterSpacing = 0;
    bool bold = false;  // bitmap fonts carry their weight in their glyphs
    bool kerning = true;

    TextFormat() = default;
    TextFormat(std::string f, double s, std::uint32_t c = 0xFFFFFF, HorizontalAlign h = HorizontalAlign::CENTER,
               VerticalAlign v = VerticalAlign::CENTER)
        : font(std::move(f)), size(s), color(c), horizontalAlign(h), verticalAlign(v) {}

    bool operator==(const TextFormat&) const = default;
};

}  // namespace platform
