#pragma once
// The pool of enemies. The level code reads a created enemy's current hit
// points through its property "hp".

#include "gridvale/objpools/InstalledPool.h"

namespace gridvale::objpools {

class PLEnemy : public InstalledPool<PLEnemy> {
public:
    static constexpr const char* name = "PLEnemy";
};

}  // namespace gridvale::objpools
