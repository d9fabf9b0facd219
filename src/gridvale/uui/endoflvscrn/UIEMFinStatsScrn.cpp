/*
 * Hands the field the raw high score and leaves the panel at alpha 0, while resultText gives the
 * score as formatted text.
 */
#include "gridvale/uui/endoflvscrn/UIEMFinStatsScrn.h"

#include "gridvale/data/LiveData.h"
#include "gridvale/util/GameUtil.h"

namespace gridvale::uui::endoflvscrn {

using gridvale::data::LiveData;

std::string UIEMFinStatsScrn::resultText() { return gridvale::util::GameUtil::commaCoder(LiveData::get_highscore()); }

void UIEMFinStatsScrn::reset() {
    score->update(LiveData::get_highscore());
    setAlpha(0);
}

}  // namespace gridvale::uui::endoflvscrn
