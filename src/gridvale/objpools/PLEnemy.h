#pragma once
// The enemies' pool as the level code and the effects reach it: `Create`
// takes an enemy from the real pool (objpools::entities::PLEnemy) unless a
// test installed a pool of its own. The level code reads a created enemy's
// current hit points through its property "hp".

#include "gridvale/objpools/InstalledPool.h"

namespace gridvale::objpools {

class PLEnemy : public InstalledPool<PLEnemy> {
public:
    static constexpr const char* name = "PLEnemy";
    // The enemy made from the record, or nullptr when it was refused.
    static core::Object* Create(const core::RecordPtr& params);
};

}  // namespace gridvale::objpools
