#pragma once
// The lineage-coloured tile layer of the board.
//
// Least form, until its screen is built: made without arguments, named
// "ColouredGrid", it draws nothing and takes no touches, so the game root can stack
// it in its place.

#include "platform/scene/Sprite.h"

namespace gridvale::display::core {

class ColouredGrid : public platform::Sprite {
public:
    ColouredGrid();
};

}  // namespace gridvale::display::core
