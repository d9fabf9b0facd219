#pragma once
// The targets panel of a second-campaign level.
//
// Least form, until its screen is built: made without arguments, named
// "UIExpTargetsInfo", it draws nothing and takes no touches, so the game root can stack
// it in its place.

#include "platform/scene/Sprite.h"

namespace gridvale::uui::midgame {

class UIExpTargetsInfo : public platform::Sprite {
public:
    UIExpTargetsInfo();
};

}  // namespace gridvale::uui::midgame
