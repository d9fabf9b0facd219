/*
 * A fixed-height text field for short counters, whose horizontal scale also sets the vertical one.
 */
#include "gridvale/uui/fonts/Fnt11px3.h"

#include "gridvale/uui/fonts/FntText.h"

namespace gridvale::uui::fonts {

using H = platform::HorizontalAlign;
using V = platform::VerticalAlign;

namespace {
constexpr const char* kFont = "11px3";
}

Fnt11px3::Fnt11px3(int width, const std::string& text, std::uint32_t colour, bool bold, bool border,
                   bool alignRight)
    : TextField(width, 18, "") {
    FntText::style(*this, {kFont, 14, colour, bold, alignRight ? H::RIGHT : H::CENTER, V::CENTER, true, border});
    setText(text);
}

// Only the font name is written again; size, colour and alignment stay as the constructor set
// them.
void Fnt11px3::refreshTextures() { format().font = kFont; }

void Fnt11px3::setScaleX(double value) {
    TextField::setScaleX(value);
    setScaleY(value);
}

}  // namespace gridvale::uui::fonts
