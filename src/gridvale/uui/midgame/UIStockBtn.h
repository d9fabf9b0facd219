#pragma once
// The stock button at the foot of the screen, right (a child of the game
// root): a press asks for the stock menu (`REQ_SHOW_STOCKMENU`). While the
// stock menu is open its up state shows "misc/stock_open": `STOCK_OPENED`
// and `STOCK_CLOSED` each reach `onOpenedEvent` through a listener of its
// own that passes its flag (the events carry nothing that tells them
// apart); the next `show` re-skins it back. Shows 150 ms after
// `LEVEL_BEGIN` (hub timed call). Touches are refused while the tutorial
// locks the HUD buttons or a speck acts.

#include "gridvale/uui/midgame/UIHudBtn.h"

namespace gridvale::uui::midgame {

class UIStockBtn : public UIHudBtn {
public:
    UIStockBtn();

    void onOpenedEvent(platform::Event* event, bool opened);
    void onOpened(bool opened);

protected:
    std::optional<bool> ownVeto() const override;

private:
    void onStockOpened(platform::Event* event);
    void onStockClosed(platform::Event* event);
};

}  // namespace gridvale::uui::midgame
