/*
 * Shows one value in a fixed field; update replaces the text or, called without one, only renews
 * the font name.
 */
#include "gridvale/uui/fonts/FntLineActIn.h"

#include "gridvale/uui/fonts/FntText.h"

namespace gridvale::uui::fonts {

namespace {
constexpr const char* kFont = "LineActIn";
}

FntLineActIn::FntLineActIn(int x, int y) : TextField(128, 32, "") {
    FntText::style(*this, {kFont, 18});
    setX(x);
    setY(y);
}

void FntLineActIn::update(const std::string& text) {
    format().font = kFont;
    if (!text.empty()) setText(text);
}

// Sets scaleY as well: 0.5 here halves both axes.
void FntLineActIn::setScaleX(double value) {
    TextField::setScaleX(value);
    setScaleY(value);
}

}  // namespace gridvale::uui::fonts
