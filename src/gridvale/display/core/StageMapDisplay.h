#pragma once
// The level's map picture under the board.
//
// Least form, until its screen is built: made without arguments, named
// "StageMapDisplay", it draws nothing and takes no touches, so the game root can stack
// it in its place.

#include "platform/scene/Sprite.h"

namespace gridvale::display::core {

class StageMapDisplay : public platform::Sprite {
public:
    StageMapDisplay();
};

}  // namespace gridvale::display::core
