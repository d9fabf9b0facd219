#pragma once
// The button of one stock item row: skin "tutnext", with the highlight strip
// "stock/highlight" (scaled 2, at (-228, -5)) as its additional area, so a
// touch anywhere on the row acts on the button. The strip shows (alpha
// 0.25) from the press hook to the release hook, else it is clear. A
// trigger sends `UICmdEvt::REQ_SHOW_STOCKITEM` [id] 20 ms after the release
// (the rendered button's rule); the stock menu decides.

#include "gridvale/uui/btns/BtnUIRendered.h"

namespace gridvale::uui::stock {

class UIStockBtnGo : public btns::BtnUIRendered {
public:
    UIStockBtnGo(int id, int x, int y);

    void onTouched();
    void onTouchBegun() override;
    void onTouchEnded() override;
    void refreshTextures();

    int id;
};

}  // namespace gridvale::uui::stock
