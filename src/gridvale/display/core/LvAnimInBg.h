#pragma once
// The level's ground while the level comes in: the level's 24 x 24 ground
// tile "e/tiles/<bg>" (the level record's "bg") repeated over 384 x 300 at
// (-32, 480) of the board container, the last row cut to half a tile,
// drawn without blending. It has no motion of its own; the game root adds
// it at the bottom of the board container while a level loads and removes
// it once the level has loaded. A level id without a record, or a record
// without "bg", shows "e/tiles/1" and logs.

#include "gridvale/ext/TiledImage.h"

namespace gridvale::display::core {

class LvAnimInBg : public ext::TiledImage {
public:
    explicit LvAnimInBg(int levelId);

    // The ground tile number of a level: its record's "bg", or 1 (logged).
    static std::string groundOf(int levelId);
};

}  // namespace gridvale::display::core
