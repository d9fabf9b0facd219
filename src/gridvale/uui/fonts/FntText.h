#pragma once
// What the font classes share: how a class styles its field (the text
// format's font, size, colour, weight and alignment, then the field's
// flags, in that order), capitals of the ASCII letters (the bitmap fonts
// hold no others), and the form a supporter's name is shown in.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/TextFormat.h"

namespace platform {
class TextField;
}

namespace gridvale::uui::fonts {

class FntText {
public:
    FntText() = delete;

    struct Style {
        std::string font;
        double size;
        std::uint32_t colour = 0xFFFFFF;
        bool bold = false;
        platform::HorizontalAlign horizontal = platform::HorizontalAlign::CENTER;
        platform::VerticalAlign vertical = platform::VerticalAlign::CENTER;
        // A label: no auto-scaling and no touches (a touch reaches what lies
        // beneath); otherwise both stay as the field has them.
        bool label = true;
        bool border = false;
    };
    static void style(platform::TextField& field, const Style& style);

    // The ASCII letters in capitals; every other byte as it is.
    static std::string capitals(std::string_view text);
    // Control characters (below U+0020, and U+007F) dropped, then capitals;
    // a name of more than `most` characters keeps its first `most` - 3 and
    // ends in "...". Characters are counted and cut whole: a UTF-8 sequence
    // is never split.
    static std::string shownName(std::string_view name, int most = 20);
};

}  // namespace gridvale::uui::fonts
