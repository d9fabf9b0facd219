#pragma once
// Two endless-mode top scores on two lines: a 72 x 28 field placed by its
// top-left corner, white, size 8, aligned left and top, in the font of the
// running stage ("KroTS1" to "KroTS4"; a stage outside 1 to 4 takes the
// nearest of them and is logged). A score of 0 shows "-", others with
// thousands separators. It never takes touches.

#include "platform/text/TextField.h"

namespace gridvale::uui::fonts {

class FntEMTS : public platform::TextField {
public:
    explicit FntEMTS(int first = 0, int second = 0);

    void update(int first, int second);
    // The font of the running stage.
    static std::string stageFont();
};

}  // namespace gridvale::uui::fonts
