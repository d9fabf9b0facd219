#include "gridvale/uui/midgame/UIMenuBtn.h"

namespace gridvale::uui::midgame {

UIMenuBtn::UIMenuBtn() {
    setName("UIMenuBtn");
    setTouchable(false);
}

}  // namespace gridvale::uui::midgame
