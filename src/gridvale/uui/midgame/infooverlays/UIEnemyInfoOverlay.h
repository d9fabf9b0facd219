#pragma once
// The information box of an enemy.
//
// Least form, until its screen is built: made without arguments, named
// "UIEnemyInfoOverlay", it draws nothing and takes no touches, so the game root can stack
// it in its place.

#include "platform/scene/Sprite.h"

namespace gridvale::uui::midgame::infooverlays {

class UIEnemyInfoOverlay : public platform::Sprite {
public:
    UIEnemyInfoOverlay();
};

}  // namespace gridvale::uui::midgame::infooverlays
