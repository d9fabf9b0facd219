#pragma once
// A value of the level-targets panels: a 128 x 32 field placed by its
// top-left corner, in the font "LineActIn" at size 18, white, centred both
// ways. It never takes touches (a touch reaches what lies beneath it);
// scaleX scales it uniformly.

#include <string>

#include "platform/text/TextField.h"

namespace gridvale::uui::fonts {

class FntLineActIn : public platform::TextField {
public:
    FntLineActIn(int x, int y);

    // Names the font again; an empty text keeps the text on show.
    void update(const std::string& text = "");
    void setScaleX(double value) override;
};

}  // namespace gridvale::uui::fonts
