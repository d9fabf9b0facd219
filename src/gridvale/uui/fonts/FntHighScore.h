#pragma once
// The endless-mode score: a 192 x 24 field placed by its centre, in the
// font "04b11Score" at size 24, white, the number with thousands separators
// (GameUtil::commaCoder). It starts with the running level's score and
// takes touches.

#include "platform/text/TextField.h"

namespace gridvale::uui::fonts {

class FntHighScore : public platform::TextField {
public:
    FntHighScore(int x, int y);
    // Names the font again (so the field follows a re-registered font) and
    // shows the score.
    void update(int score);
    void Destroy() { dispose(); }
};

}  // namespace gridvale::uui::fonts
