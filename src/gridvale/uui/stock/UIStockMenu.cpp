#include "gridvale/uui/stock/UIStockMenu.h"

namespace gridvale::uui::stock {

UIStockMenu::UIStockMenu() {
    setName("UIStockMenu");
    setTouchable(false);
}

}  // namespace gridvale::uui::stock
