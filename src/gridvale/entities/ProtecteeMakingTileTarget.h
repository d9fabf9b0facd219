#pragma once
// A tile target whose strike, when it hits, puts a clone of a protectee
// chosen at random on the tile: same kind, the chosen one's current hit
// points and maximum, shown with the white dust and the "DOPPELGANGER"
// pop-up. The hit is rolled against the striker's accuracy (the draw comes
// first); a miss shows "MISS" at the tile and makes nothing. A strike that
// finds the tile taken by the time it lands, or no protectee left to copy,
// misses the same way.

#include "gridvale/entities/TileTarget.h"

namespace gridvale::entities {

class ProtecteeMakingTileTarget : public TileTarget {
public:
    using TileTarget::TileTarget;
    bool struck(AStriker* striker) override;
};

}  // namespace gridvale::entities
