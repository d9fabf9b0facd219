#include "gridvale/uui/midgame/UIScareAgainDisplay.h"

namespace gridvale::uui::midgame {

UIScareAgainDisplay::UIScareAgainDisplay() {
    setName("UIScareAgainDisplay");
    setTouchable(false);
}

}  // namespace gridvale::uui::midgame
