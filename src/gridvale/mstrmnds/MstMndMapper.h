#pragma once
// The board's occupancy map. So far only the query the level code asks of
// it; the map itself joins this class with the turn engine. Until then no
// tile is known to be taken, so the tile asked about is its own answer.

#include "platform/geometry/Point.h"

namespace gridvale::mstrmnds {

class MstMndMapper {
public:
    // A free board tile next to (column, row), or another free tile when
    // none next to it is free (x = column, y = row).
    static platform::Point getClosestFreeTile(int column, int row);
};

}  // namespace gridvale::mstrmnds
