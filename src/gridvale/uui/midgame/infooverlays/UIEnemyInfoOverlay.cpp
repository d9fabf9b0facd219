#include "gridvale/uui/midgame/infooverlays/UIEnemyInfoOverlay.h"

namespace gridvale::uui::midgame::infooverlays {

UIEnemyInfoOverlay::UIEnemyInfoOverlay() {
    setName("UIEnemyInfoOverlay");
    setTouchable(false);
}

}  // namespace gridvale::uui::midgame::infooverlays
