#pragma once
// The scare-again bar of the board.
//
// Least form, until its screen is built: made without arguments, named
// "UIScareAgainDisplay", it draws nothing and takes no touches, so the game root can stack
// it in its place.

#include "platform/scene/Sprite.h"

namespace gridvale::uui::midgame {

class UIScareAgainDisplay : public platform::Sprite {
public:
    UIScareAgainDisplay();
};

}  // namespace gridvale::uui::midgame
