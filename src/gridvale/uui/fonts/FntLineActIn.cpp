#include "gridvale/uui/fonts/FntLineActIn.h"

namespace gridvale::uui::fonts {

namespace {
constexpr const char* kFont = "LineActIn";
}

FntLineActIn::FntLineActIn(int x, int y) : TextField(128, 32, "") {
    format().font = kFont;
    format().size = 18;
    format().color = 0xFFFFFF;
    format().bold = false;
    format().horizontalAlign = "center";
    format().verticalAlign = "center";
    setAutoScale(false);
    setTouchable(false);
    setBorder(false);
    setX(x);
    setY(y);
}

void FntLineActIn::update(const std::string& text) {
    format().font = kFont;
    if (!text.empty()) setText(text);
}

void FntLineActIn::setScaleX(double value) {
    TextField::setScaleX(value);
    setScaleY(value);
}

}  // namespace gridvale::uui::fonts
