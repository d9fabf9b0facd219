#pragma once
// The dark cover laid over the game while an overlay is open.
//
// Least form, until its screen is built: made without arguments, named
// "CoverGameplay", it draws nothing and takes no touches, so the game root can stack
// it in its place.

#include "platform/scene/Sprite.h"

namespace gridvale::display::core {

class CoverGameplay : public platform::Sprite {
public:
    CoverGameplay();
};

}  // namespace gridvale::display::core
