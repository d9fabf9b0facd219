#pragma once
// The stock menu of support items.
//
// Least form, until its screen is built: made without arguments, named
// "UIStockMenu", it draws nothing and takes no touches, so the game root can stack
// it in its place.

#include "platform/scene/Sprite.h"

namespace gridvale::uui::stock {

class UIStockMenu : public platform::Sprite {
public:
    UIStockMenu();
};

}  // namespace gridvale::uui::stock
