#pragma once
// The menu button at the foot of the screen, left (a child of the game
// root). A press opens the pause menu (`REQ_SHOW_MAINMENU`); in a tutorial
// it opens the confirmation pop-up that asks whether to leave it; after the
// level is over or once a protectee has died it does nothing. Shows 150 ms
// after `LEVEL_BEGIN` (hub timed call). In a tutorial it takes every touch;
// otherwise it refuses touches while a speck acts.

#include "gridvale/uui/midgame/UIHudBtn.h"

namespace gridvale::uui::midgame {

class UIMenuBtn : public UIHudBtn {
public:
    UIMenuBtn();

    void onTouched();

protected:
    std::optional<bool> ownVeto() const override;
};

}  // namespace gridvale::uui::midgame
