#pragma once
// The information box of a speck.
//
// Least form, until its screen is built: made without arguments, named
// "UIUnitInfoOverlay", it draws nothing and takes no touches, so the game root can stack
// it in its place.

#include "platform/scene/Sprite.h"

namespace gridvale::uui::midgame::infooverlays {

class UIUnitInfoOverlay : public platform::Sprite {
public:
    UIUnitInfoOverlay();
};

}  // namespace gridvale::uui::midgame::infooverlays
