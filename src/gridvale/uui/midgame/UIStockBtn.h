#pragma once
// The button that opens the stock menu.
//
// Least form, until its screen is built: made without arguments, named
// "UIStockBtn", it draws nothing and takes no touches, so the game root can stack
// it in its place.

#include "platform/scene/Sprite.h"

namespace gridvale::uui::midgame {

class UIStockBtn : public platform::Sprite {
public:
    UIStockBtn();
};

}  // namespace gridvale::uui::midgame
