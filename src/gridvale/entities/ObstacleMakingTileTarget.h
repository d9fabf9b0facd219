#pragma once
// A tile target whose strike always puts an obstacle speck of the current
// stage on the tile (either of the stage's two with even chance, the first
// in a tutorial), shown with the white dust; the striker's accuracy is not
// consulted. A strike that finds the tile taken by the time it lands
// misses: "MISS" at the tile, nothing made.

#include "gridvale/entities/TileTarget.h"

namespace gridvale::entities {

class ObstacleMakingTileTarget : public TileTarget {
public:
    using TileTarget::TileTarget;
    bool struck(AStriker* striker) override;
};

}  // namespace gridvale::entities
