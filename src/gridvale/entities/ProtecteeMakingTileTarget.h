#pragma once
// A tile target whose strike, when it hits (the striker's accuracy against
// a uniform roll), puts a clone of a randomly chosen protectee on its tile:
// the copied protectee's kind and hit points, marked as a clone.
// The least form the enemies' tile actions need; see TileTarget.

#include "gridvale/entities/TileTarget.h"

namespace gridvale::entities {

class ProtecteeMakingTileTarget : public TileTarget {
public:
    using TileTarget::TileTarget;
    bool struck(AStriker* striker) override;
};

}  // namespace gridvale::entities
