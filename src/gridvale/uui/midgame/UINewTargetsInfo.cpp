#include "gridvale/uui/midgame/UINewTargetsInfo.h"

namespace gridvale::uui::midgame {

UINewTargetsInfo::UINewTargetsInfo() {
    setName("UINewTargetsInfo");
    setTouchable(false);
}

}  // namespace gridvale::uui::midgame
