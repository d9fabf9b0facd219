#pragma once
// The protectees' pool as the level code reaches it: `Create` takes a
// protectee from the real pool (objpools::entities::PLProtectee) unless a
// test installed a pool of its own. The level code passes only `kind`.

#include "gridvale/objpools/InstalledPool.h"

namespace gridvale::objpools {

class PLProtectee : public InstalledPool<PLProtectee> {
public:
    static constexpr const char* name = "PLProtectee";
    // The protectee made from the record, or nullptr when it was refused.
    static core::Object* Create(const core::RecordPtr& params);
};

}  // namespace gridvale::objpools
