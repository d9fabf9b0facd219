#pragma once
// The background shown under the board while a level loads: the level's
// ground tile ("e/tiles/<bg>" of the atlas "all", the level record's "bg")
// repeated over the whole stage in one batch. The game root removes and
// disposes it when the board has slid in.
//
// Least form, until the board display is built: the tiles stand still. A
// missing tile frame draws nothing and is logged.

#include <string>

#include "platform/scene/Sprite.h"

namespace gridvale::display::core {

class LvAnimInBg : public platform::Sprite {
public:
    explicit LvAnimInBg(int levelId);
    int levelId() const { return levelId_; }
    // The frame name it tiles.
    static std::string tileFrame(int levelId);

private:
    int levelId_;
};

}  // namespace gridvale::display::core
