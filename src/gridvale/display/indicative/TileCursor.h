#pragma once
// The cursor that marks the tile under the player's finger.
//
// Least form, until its screen is built: made without arguments, named
// "TileCursor", it draws nothing and takes no touches, so the game root can stack
// it in its place.

#include "platform/scene/Sprite.h"

namespace gridvale::display::indicative {

class TileCursor : public platform::Sprite {
public:
    TileCursor();
};

}  // namespace gridvale::display::indicative
