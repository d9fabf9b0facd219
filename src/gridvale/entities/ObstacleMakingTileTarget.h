#pragma once
// A tile target whose strike always puts an obstacle speck of the current
// stage on its tile (nothing when the tile has been taken meanwhile).
// The least form the enemies' tile actions need; see TileTarget.

#include "gridvale/entities/TileTarget.h"

namespace gridvale::entities {

class ObstacleMakingTileTarget : public TileTarget {
public:
    using TileTarget::TileTarget;
    bool struck(AStriker* striker) override;
};

}  // namespace gridvale::entities
