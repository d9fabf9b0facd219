#pragma once
// The line grid over the board's tiles.
//
// Least form, until its screen is built: made without arguments, named
// "LineGrid", it draws nothing and takes no touches, so the game root can stack
// it in its place.

#include "platform/scene/Sprite.h"

namespace gridvale::display::core {

class LineGrid : public platform::Sprite {
public:
    LineGrid();
};

}  // namespace gridvale::display::core
