/*
 * Writes the wave result into the panel and hides it until something raises the alpha; wave 7 with
 * the fraction "05" reads "WAVE 7.05".
 */
#include "gridvale/uui/endoflvscrn/UIAMFinStatsScrn.h"

#include "gridvale/data/LiveData.h"

namespace gridvale::uui::endoflvscrn {

using gridvale::data::LiveData;

std::string UIAMFinStatsScrn::resultText() {
    return "WAVE " + std::to_string(LiveData::current_enemy_wave) + "." + LiveData::waveEnemies_completedFract;
}

void UIAMFinStatsScrn::reset() {
    score->update(resultText());
    setAlpha(0);
}

}  // namespace gridvale::uui::endoflvscrn
