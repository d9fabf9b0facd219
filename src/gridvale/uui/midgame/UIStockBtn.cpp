#include "gridvale/uui/midgame/UIStockBtn.h"

namespace gridvale::uui::midgame {

UIStockBtn::UIStockBtn() {
    setName("UIStockBtn");
    setTouchable(false);
}

}  // namespace gridvale::uui::midgame
