#pragma once
// The pool of protectees. The level code passes only `kind`.

#include "gridvale/objpools/InstalledPool.h"

namespace gridvale::objpools {

class PLProtectee : public InstalledPool<PLProtectee> {
public:
    static constexpr const char* name = "PLProtectee";
};

}  // namespace gridvale::objpools
