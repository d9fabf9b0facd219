#include "gridvale/uui/midgame/infooverlays/UIProtecteeInfoOverlay.h"

namespace gridvale::uui::midgame::infooverlays {

UIProtecteeInfoOverlay::UIProtecteeInfoOverlay() {
    setName("UIProtecteeInfoOverlay");
    setTouchable(false);
}

}  // namespace gridvale::uui::midgame::infooverlays
