#pragma once
// The pallet at the foot of the board with the turn meter.
//
// Least form, until its screen is built: made without arguments, named
// "UIGamePalletDisplay", it draws nothing and takes no touches, so the game root can stack
// it in its place.

#include "platform/scene/Sprite.h"

namespace gridvale::uui::midgame {

class UIGamePalletDisplay : public platform::Sprite {
public:
    UIGamePalletDisplay();
};

}  // namespace gridvale::uui::midgame
