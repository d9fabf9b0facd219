#pragma once
// The button that opens the pause menu.
//
// Least form, until its screen is built: made without arguments, named
// "UIMenuBtn", it draws nothing and takes no touches, so the game root can stack
// it in its place.

#include "platform/scene/Sprite.h"

namespace gridvale::uui::midgame {

class UIMenuBtn : public platform::Sprite {
public:
    UIMenuBtn();
};

}  // namespace gridvale::uui::midgame
