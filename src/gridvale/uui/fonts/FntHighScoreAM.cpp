#include "gridvale/uui/fonts/FntHighScoreAM.h"

namespace gridvale::uui::fonts {

namespace {
constexpr const char* kFont = "11px16";
}

FntHighScoreAM::FntHighScoreAM(int x, int y) : TextField(192, 24, "0") {
    format().font = kFont;
    format().size = 18;
    format().color = 0xFFD43D;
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
