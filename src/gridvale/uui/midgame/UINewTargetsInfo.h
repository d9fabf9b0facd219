#pragma once
// The targets panel of a level.
//
// Least form, until its screen is built: made without arguments, named
// "UINewTargetsInfo", it draws nothing and takes no touches, so the game root can stack
// it in its place.

#include "platform/scene/Sprite.h"

namespace gridvale::uui::midgame {

class UINewTargetsInfo : public platform::Sprite {
public:
    UINewTargetsInfo();
};

}  // namespace gridvale::uui::midgame
