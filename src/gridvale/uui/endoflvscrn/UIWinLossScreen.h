#pragma once
// The win/loss screen at the end of a level.
//
// Least form, until its screen is built: made without arguments, named
// "UIWinLossScreen", it draws nothing and takes no touches, so the game root can stack
// it in its place.

#include "platform/scene/Sprite.h"

namespace gridvale::uui::endoflvscrn {

class UIWinLossScreen : public platform::Sprite {
public:
    UIWinLossScreen();
};

}  // namespace gridvale::uui::endoflvscrn
