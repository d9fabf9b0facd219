#pragma once
// The placer of the speck in the player's hand: one for the run, made by the
// game root after the occupancy map (a second one is refused with
// "Singleton"). So far the statics the protectees and the undo read: the
// speck being placed, whose tile a scared protectee avoids and which it swaps
// with when that tile is its only way out, and the id and tile of the speck
// the player placed last.
//
// Least form, until the turn engine is built: no touch listeners, no
// placement.

#include <string>

#include "core/Object.h"
#include "gridvale/entities/Unit.h"

namespace gridvale::mstrmnds {

class MstMndUnitPlacer : public core::Object {
public:
    MstMndUnitPlacer();
    ~MstMndUnitPlacer() override;
    static MstMndUnitPlacer* instance() { return instance_; }

    // The speck being placed; null when there is none (or it went back to its pool).
    static inline core::WeakRef<entities::Unit> currPlacing;
    // The speck the player placed last: its id and the tile it went to.
    static inline std::string lastPlacedId;
    static inline int lastPlacedX = 0;
    static inline int lastPlacedY = 0;

private:
    static inline MstMndUnitPlacer* instance_ = nullptr;
};

}  // namespace gridvale::mstrmnds
