#pragma once
// The final statistics panel of a lost endless run: the run's score (`LiveData.get_highscore`) with
// thousands commas,
// read when the panel is built. The band itself is FinStatsPanel's.

#include <string>

#include "gridvale/uui/endoflvscrn/FinStatsPanel.h"
#include "gridvale/uui/fonts/FntHighScore.h"

namespace gridvale::uui::endoflvscrn {

class UIEMFinStatsScrn : public FinStatsPanel<UIEMFinStatsScrn, gridvale::uui::fonts::FntHighScore> {
public:
    UIEMFinStatsScrn() : FinStatsPanel(50) {}

    static void DestroyStatsScrn() { destroyPanel(); }
    // The result text the panel shows for the live values.
    static std::string resultText();
    void reset();
};

}  // namespace gridvale::uui::endoflvscrn
