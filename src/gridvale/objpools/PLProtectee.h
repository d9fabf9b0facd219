#pragma once
// The pool of protectees: `Create` takes a protectee from the pool (the pool grows
// when empty), runs its Create with the anonymous parameter record and
// returns it; the object stays owned by the pool and its collections.
// The level code passes only `kind`.

#include "core/Object.h"
#include "core/Value.h"
#include "gridvale/objpools/InstalledPool.h"

namespace gridvale::objpools {

class PLProtectee : public InstalledPool<PLProtectee> {
public:
    virtual ~PLProtectee() = default;
    virtual core::Object* create(const core::RecordPtr& params) = 0;

    // Through the installed pool.
    static core::Object* Create(const core::RecordPtr& params) { return pool("PLProtectee").create(params); }
};

}  // namespace gridvale::objpools
