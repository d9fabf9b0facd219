/*
 * Shows text in a field 12 high whose width, weight, border and alignment are given at
 * construction.
 */
#include "gridvale/uui/fonts/FntKro65.h"

#include "gridvale/uui/fonts/FntText.h"

namespace gridvale::uui::fonts {

using H = platform::HorizontalAlign;
using V = platform::VerticalAlign;

namespace {
constexpr const char* kFont = "kro65";
}

FntKro65::FntKro65(int width, const std::string& text, std::uint32_t, bool bold, bool border, bool alignRight)
    : TextField(width, 12, "") {
    FntText::style(*this, {kFont, 8, 0xFFFFFF, bold, alignRight ? H::RIGHT : H::CENTER, V::CENTER, true, border});
    setText(text);
}

void FntKro65::refreshTextures() { format().font = kFont; }

// A call with 2 makes scaleY 2 as well, so callers that set only scaleX keep the letters'
// proportions.
void FntKro65::setScaleX(double value) {
    TextField::setScaleX(value);
    setScaleY(value);
}

}  // namespace gridvale::uui::fonts
