#pragma once
// The undo button on the board.
//
// Least form, until its screen is built: made without arguments, named
// "UIUndoBtn", it draws nothing and takes no touches, so the game root can stack
// it in its place.

#include "platform/scene/Sprite.h"

namespace gridvale::uui::midgame {

class UIUndoBtn : public platform::Sprite {
public:
    UIUndoBtn();
};

}  // namespace gridvale::uui::midgame
