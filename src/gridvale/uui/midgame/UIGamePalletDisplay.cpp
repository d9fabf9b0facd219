#include "gridvale/uui/midgame/UIGamePalletDisplay.h"

namespace gridvale::uui::midgame {

UIGamePalletDisplay::UIGamePalletDisplay() {
    setName("UIGamePalletDisplay");
    setTouchable(false);
}

}  // namespace gridvale::uui::midgame
