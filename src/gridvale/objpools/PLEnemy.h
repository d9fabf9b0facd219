#pragma once
// The pool of enemies: `Create` takes an enemy from the pool (the pool grows
// when empty), runs its Create with the anonymous parameter record and
// returns it; the object stays owned by the pool and its collections.
// The level code reads the created enemy's current hit points through its
// property "hp".

#include "core/Object.h"
#include "core/Value.h"
#include "gridvale/objpools/InstalledPool.h"

namespace gridvale::objpools {

class PLEnemy : public InstalledPool<PLEnemy> {
public:
    virtual ~PLEnemy() = default;
    virtual core::Object* create(const core::RecordPtr& params) = 0;

    // Through the installed pool.
    static core::Object* Create(const core::RecordPtr& params) { return pool("PLEnemy").create(params); }
};

}  // namespace gridvale::objpools
