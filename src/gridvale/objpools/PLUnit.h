#pragma once
// The pool of specks. Keys the callers pass to `Create`: `kind`, `tileX`,
// `tileY`, the moves, the id when one is given, `autoInit` (default true:
// placed at once; false: the speck in hand) and whatever else the speck's
// Create reads.

#include "gridvale/objpools/InstalledPool.h"

namespace gridvale::objpools {

class PLUnit : public InstalledPool<PLUnit> {
public:
    static constexpr const char* name = "PLUnit";
};

}  // namespace gridvale::objpools
