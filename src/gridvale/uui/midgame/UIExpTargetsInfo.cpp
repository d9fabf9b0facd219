#include "gridvale/uui/midgame/UIExpTargetsInfo.h"

namespace gridvale::uui::midgame {

UIExpTargetsInfo::UIExpTargetsInfo() {
    setName("UIExpTargetsInfo");
    setTouchable(false);
}

}  // namespace gridvale::uui::midgame
