#pragma once
// The information box of a protectee.
//
// Least form, until its screen is built: made without arguments, named
// "UIProtecteeInfoOverlay", it draws nothing and takes no touches, so the game root can stack
// it in its place.

#include "platform/scene/Sprite.h"

namespace gridvale::uui::midgame::infooverlays {

class UIProtecteeInfoOverlay : public platform::Sprite {
public:
    UIProtecteeInfoOverlay();
};

}  // namespace gridvale::uui::midgame::infooverlays
