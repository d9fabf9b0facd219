#include "gridvale/uui/fonts/FntText.h"

#include <vector>

#include "platform/text/TextField.h"

namespace gridvale::uui::fonts {

void FntText::style(platform::TextField& field, const Style& s) {
    platform::TextFormat& format = field.format();
    format.font = s.font;
    format.size = s.size;
    format.color = s.colour;
    format.bold = s.bold;
    format.horizontalAlign = s.horizontal;
    format.verticalAlign = s.vertical;
    if (s.label) {
        field.setAutoScale(false);
        field.setTouchable(false);
    }
    field.setBorder(s.border);
}

std::string FntText::capitals(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string FntText::shownName(std::string_view name, int most) {
    // Control characters are single bytes in UTF-8 and never part of a
    // longer sequence, so they can be dropped byte by byte.
    std::string clean;
    for (char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b != 0x7F) clean += c;
    }
    clean = capitals(clean);
    // Where each character starts: every byte that is not a continuation.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < clean.size(); ++i)
        if ((static_cast<unsigned char>(clean[i]) & 0xC0) != 0x80 || starts.empty()) starts.push_back(i);
    if (static_cast<int>(starts.size()) <= most) return clean;
    const int kept = most > 3 ? most - 3 : 0;
    return clean.substr(0, starts[static_cast<std::size_t>(kept)]) + "...";
}

}  // namespace gridvale::uui::fonts
