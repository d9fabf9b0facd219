#pragma once
// The pause menu of a running level.
//
// Least form, until its screen is built: made without arguments, named
// "UIPauseMenu", it draws nothing and takes no touches, so the game root can stack
// it in its place.

#include "platform/scene/Sprite.h"

namespace gridvale::uui::midgame {

class UIPauseMenu : public platform::Sprite {
public:
    UIPauseMenu();
};

}  // namespace gridvale::uui::midgame
