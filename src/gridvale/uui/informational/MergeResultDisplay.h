#pragma once
// The preview of what a merge will make.
//
// Least form, until its screen is built: made without arguments, named
// "MergeResultDisplay", it draws nothing and takes no touches, so the game root can stack
// it in its place.

#include "platform/scene/Sprite.h"

namespace gridvale::uui::informational {

class MergeResultDisplay : public platform::Sprite {
public:
    MergeResultDisplay();
};

}  // namespace gridvale::uui::informational
