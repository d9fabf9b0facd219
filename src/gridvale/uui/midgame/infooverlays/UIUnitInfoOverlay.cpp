#include "gridvale/uui/midgame/infooverlays/UIUnitInfoOverlay.h"

namespace gridvale::uui::midgame::infooverlays {

UIUnitInfoOverlay::UIUnitInfoOverlay() {
    setName("UIUnitInfoOverlay");
    setTouchable(false);
}

}  // namespace gridvale::uui::midgame::infooverlays
