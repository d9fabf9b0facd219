#include "gridvale/uui/midgame/UIPauseMenu.h"

namespace gridvale::uui::midgame {

UIPauseMenu::UIPauseMenu() {
    setName("UIPauseMenu");
    setTouchable(false);
}

}  // namespace gridvale::uui::midgame
