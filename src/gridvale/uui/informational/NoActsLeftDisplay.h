#pragma once
// The notice that no speck actions are left.
//
// Least form, until its screen is built: made without arguments, named
// "NoActsLeftDisplay", it draws nothing and takes no touches, so the game root can stack
// it in its place.

#include "platform/scene/Sprite.h"

namespace gridvale::uui::midgame {

class NoActsLeftDisplay : public platform::Sprite {
public:
    NoActsLeftDisplay();
};

}  // namespace gridvale::uui::midgame
