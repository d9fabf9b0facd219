#pragma once
// The wave indicator at the top right of the board.
//
// Least form, until its screen is built: made without arguments, named
// "UIWaveInfo", it draws nothing and takes no touches, so the game root can stack
// it in its place.

#include "platform/scene/Sprite.h"

namespace gridvale::uui::midgame {

class UIWaveInfo : public platform::Sprite {
public:
    UIWaveInfo();
};

}  // namespace gridvale::uui::midgame
