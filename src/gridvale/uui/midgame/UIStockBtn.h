#pragma once
// The stock button at the foot of the screen, right (a child of the game
// root): a press asks for the stock menu (`REQ_SHOW_STOCKMENU`). While the
// stock menu is open its up state shows "misc/stock_open": `STOCK_OPENED`
// [true] and `STOCK_CLOSED` [false] both reach `onOpenedEvent`, which reads
// the flag (a missing one shows the closed skin); the next `show` re-skins
// it back. Shows 150 ms after
// `LEVEL_BEGIN` (hub timed call). Touches are refused while the tutorial
// locks the HUD buttons or a speck acts.

#include "gridvale/uui/midgame/UIHudBtn.h"

namespace gridvale::uui::midgame {

class UIStockBtn : public UIHudBtn {
public:
    UIStockBtn();

    void onOpenedEvent(::core::Object* event, const ::core::ListPtr& payload);
    void onOpened(bool opened);

protected:
    std::optional<bool> ownVeto() const override;
};

}  // namespace gridvale::uui::midgame
