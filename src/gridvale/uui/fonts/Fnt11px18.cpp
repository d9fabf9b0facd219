#include "gridvale/uui/fonts/Fnt11px18.h"

#include "gridvale/uui/fonts/FntText.h"

namespace gridvale::uui::fonts {

Fnt11px18::Fnt11px18(int width, const std::string& text, std::uint32_t colour, bool bold, bool border,
                     bool alignLeft)
    : TextField(width, 24, "") {
    format().font = "11px16";
    format().size = 18;
    format().color = colour;
    format().bold = bold;
    format().horizontalAlign = alignLeft ? "left" : "center";
    setAutoScale(false);
    setTouchable(false);
    setBorder(border);
    setText(text);
}

void Fnt11px18::setText(const std::string& text) { TextField::setText(FntText::capitals(text)); }

void Fnt11px18::setScaleX(double value) {
    TextField::setScaleX(value);
    setScaleY(value);
}

}  // namespace gridvale::uui::fonts
