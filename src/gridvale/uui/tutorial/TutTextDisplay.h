#pragma once
// The tutorial's text panel: the sliding strip with one text picture of the
// atlas "tut" ("pt<tutorial>/<id>", the tutorial being the live state's
// `tutorial_lv`). A half-size picture (152 × 27) is swapped into `txt`, which
// keeps its frame area and is drawn at scale 2 at (8, 12); a full-size one
// (304 × 54, `noScale`) is a new image at scale 1 at the same place, which
// the next show disposes. The presenter reuses panels; `show` starts over
// from any state.

#include <memory>

#include "gridvale/uui/tutorial/TutSlidePanel.h"

namespace gridvale::uui::tutorial {

class TutTextDisplay : public TutSlidePanel {
public:
    // The heights the scripts place panels and prompts at.
    static constexpr int Y_TOPFLUSH = 4;
    static constexpr int Y_TOPAREAMID = 12;
    static constexpr int Y_ONHIGH_TOP = 30;
    static constexpr int Y_ONHIGH_MID = 100;
    static constexpr int Y_ONHIGH_BTM = 130;
    static constexpr int Y_ONHIGH_BTN = 230;
    static constexpr int Y_TOP = 100;
    static constexpr int Y_MIDDLE = 200;
    static constexpr int Y_BOTTOM = 300;
    static constexpr int Y_ONMID_TOP = 130;
    static constexpr int Y_ONMID_MID = 230;
    static constexpr int Y_ONMID_BTM = 330;
    static constexpr int Y_TWINNED_TOP = 130;
    static constexpr int Y_TWINNED_BTM = 200;
    static constexpr int Y_TWINNED_BTN = 300;

    TutTextDisplay();
    // Off screen at `start_x`, top at `y`; the slide-in starts at once or
    // after `delay` ms.
    void show(int id, int y, int delay, bool noScale);

    std::shared_ptr<platform::Image> txt;
    std::shared_ptr<platform::Image> txtUnscaled;
};

}  // namespace gridvale::uui::tutorial
