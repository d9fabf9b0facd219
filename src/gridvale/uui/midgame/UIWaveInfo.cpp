#include "gridvale/uui/midgame/UIWaveInfo.h"

namespace gridvale::uui::midgame {

UIWaveInfo::UIWaveInfo() {
    setName("UIWaveInfo");
    setTouchable(false);
}

}  // namespace gridvale::uui::midgame
