#pragma once
// The assault-mode result line: a 192 x 24 field placed by its centre, in
// the font "11px16" at size 18, golden (0xFFD43D), showing the line its
// screen composes ("0" at first). It takes touches.

#include <string>

#include "platform/text/TextField.h"

namespace gridvale::uui::fonts {

class FntHighScoreAM : public platform::TextField {
public:
    FntHighScoreAM(int x, int y);
    // Names the font again and shows the line as it is.
    void update(const std::string& line);
    void Destroy() { dispose(); }
};

}  // namespace gridvale::uui::fonts
