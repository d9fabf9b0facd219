#pragma once
// The placer of the speck in the player's hand. So far the one static the
// protectees read: the speck being placed, whose tile a scared protectee
// avoids and which it swaps with when that tile is its only way out. Touch
// placement joins this class with the turn engine.

#include "core/Object.h"
#include "gridvale/entities/Unit.h"

namespace gridvale::mstrmnds {

class MstMndUnitPlacer {
public:
    MstMndUnitPlacer() = delete;

    // The speck being placed; null when there is none (or it went back to its pool).
    static inline core::WeakRef<entities::Unit> currPlacing;
};

}  // namespace gridvale::mstrmnds
