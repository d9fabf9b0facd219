#include "gridvale/uui/fonts/Fnt11px3.h"

namespace gridvale::uui::fonts {

namespace {
constexpr const char* kFont = "11px3";
}

Fnt11px3::Fnt11px3(int width, const std::string& text, std::uint32_t colour, bool bold, bool border,
                   bool alignRight)
    : TextField(width, 18, "") {
    format().font = kFont;
    format().size = 14;
    format().color = colour;
    format().bold = bold;
    format().horizontalAlign = alignRight ? "right" : "center";
    setAutoScale(false);
    setTouchable(false);
    setBorder(border);
    setText(text);
}

void Fnt11px3::refreshTextures() { format().font = kFont; }

void Fnt11px3::setScaleX(double value) {
    TextField::setScaleX(value);
    setScaleY(value);
}

}  // namespace gridvale::uui::fonts
