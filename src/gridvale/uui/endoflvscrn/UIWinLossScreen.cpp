#include "gridvale/uui/endoflvscrn/UIWinLossScreen.h"

namespace gridvale::uui::endoflvscrn {

UIWinLossScreen::UIWinLossScreen() {
    setName("UIWinLossScreen");
    setTouchable(false);
}

}  // namespace gridvale::uui::endoflvscrn
