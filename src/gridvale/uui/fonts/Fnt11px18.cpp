/*
 * A text field that passes its text through FntText's capitals and lets the horizontal scale set
 * the vertical one too.
 */
#include "gridvale/uui/fonts/Fnt11px18.h"

#include "gridvale/uui/fonts/FntText.h"

namespace gridvale::uui::fonts {

using H = platform::HorizontalAlign;
using V = platform::VerticalAlign;

Fnt11px18::Fnt11px18(int width, const std::string& text, std::uint32_t colour, bool bold, bool border,
                     bool alignLeft)
    : TextField(width, 24, "") {
    // The field starts empty so that the text goes in through this class's own setText and is
    // capitalised.
    FntText::style(*this, {"11px16", 18, colour, bold, alignLeft ? H::LEFT : H::CENTER, V::CENTER, true, border});
    setText(text);
}

void Fnt11px18::setText(const std::string& text) { TextField::setText(FntText::capitals(text)); }

void Fnt11px18::setScaleX(double value) {
    TextField::setScaleX(value);
    setScaleY(value);
}

}  // namespace gridvale::uui::fonts
