#pragma once
// The final statistics panel of a lost assault run: "WAVE <wave>.<two digits of the
// completed share of that wave>",
// read when the panel is built. The band itself is FinStatsPanel's.

#include <string>

#include "gridvale/uui/endoflvscrn/FinStatsPanel.h"
#include "gridvale/uui/fonts/FntHighScoreAM.h"

namespace gridvale::uui::endoflvscrn {

class UIAMFinStatsScrn : public FinStatsPanel<UIAMFinStatsScrn, gridvale::uui::fonts::FntHighScoreAM> {
public:
    UIAMFinStatsScrn() : FinStatsPanel(58) {}

    static void DestroyUIAMFinStatsScrn() { destroyPanel(); }
    // The result text the panel shows for the live values.
    static std::string resultText();
    void reset();
};

}  // namespace gridvale::uui::endoflvscrn
