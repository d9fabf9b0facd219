#pragma once
// The pool of specks: `Create` takes a speck from the pool (the pool grows
// when empty), runs its Create with the anonymous parameter record and
// returns it; the object stays owned by the pool and its collections.
// Keys the callers pass: `kind`, `tileX`, `tileY`, the moves, the id when one
// is given, `autoInit` (default true: placed at once; false: the speck in
// hand) and whatever else the speck's Create reads.

#include "core/Object.h"
#include "core/Value.h"
#include "gridvale/objpools/InstalledPool.h"

namespace gridvale::objpools {

class PLUnit : public InstalledPool<PLUnit> {
public:
    virtual ~PLUnit() = default;
    virtual core::Object* create(const core::RecordPtr& params) = 0;

    // Through the installed pool.
    static core::Object* Create(const core::RecordPtr& params) { return pool("PLUnit").create(params); }
};

}  // namespace gridvale::objpools
