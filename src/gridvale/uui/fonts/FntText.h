#pragma once
// Text rules the font classes share: capitals of the ASCII letters (the
// bitmap fonts hold no others), and the form a supporter's name is shown in.

#include <string>
#include <string_view>

namespace gridvale::uui::fonts {

class FntText {
public:
    FntText() = delete;

    // The ASCII letters in capitals; every other byte as it is.
    static std::string capitals(std::string_view text);
    // Control characters (below U+0020, and U+007F) dropped, then capitals;
    // a name of more than `most` characters keeps its first `most` - 3 and
    // ends in "...". Characters are counted and cut whole: a UTF-8 sequence
    // is never split.
    static std::string shownName(std::string_view name, int most = 20);
};

}  // namespace gridvale::uui::fonts
