#pragma once
// The pool of specks. Callers hand `Create` a record with `kind`, the tile
// `tileX`, `tileY` (none: a random free tile), `autoInit` (default true:
// placed at once; false: the speck being placed) and whatever else the
// speck's Create reads, or a speck's clone record; they get the speck back,
// or nullptr when its Create refused the record.

#include "gridvale/objpools/ObjPool.h"

namespace gridvale::entities {
class Unit;
}

namespace gridvale::objpools::entities {

class PLUnit : public ObjPool<PLUnit, gridvale::entities::Unit> {
public:
    static constexpr int MAX_VALUE = 3;
    static constexpr int GROWTH_VALUE = 2;
};

}  // namespace gridvale::objpools::entities
