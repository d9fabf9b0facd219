/*
 * Shows a ready-made line of text in a golden field; the caller composes the wording.
 */
#include "gridvale/uui/fonts/FntHighScoreAM.h"

#include "gridvale/uui/fonts/FntText.h"

namespace gridvale::uui::fonts {

using H = platform::HorizontalAlign;
using V = platform::VerticalAlign;

namespace {
constexpr const char* kFont = "11px16";
}

FntHighScoreAM::FntHighScoreAM(int x, int y) : TextField(192, 24, "0") {
    // The label flag is false, so style leaves auto-scaling and touches as the field has them.
    FntText::style(*this, {kFont, 18, 0xFFD43D, false, H::CENTER, V::CENTER, false});
    setPivotX(96);
    setPivotY(12);
    setX(x);
    setY(y);
}

void FntHighScoreAM::update(const std::string& line) {
    format().font = kFont;
    setText(line);
}

}  // namespace gridvale::uui::fonts
