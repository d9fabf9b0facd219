#pragma once
// The pool of protectees (first 1, then one more whenever it runs dry).
// Callers hand `Create` a record with `kind` and optionally the tile, hit
// points, clone flag and saved statuses that the protectee's Create reads,
// or a protectee's saved record; they get the protectee back, or nullptr
// when its Create refused the record (no free tile).

#include "gridvale/objpools/ObjPool.h"

namespace gridvale::entities {
class Protectee;
}

namespace gridvale::objpools::entities {

class PLProtectee : public ObjPool<PLProtectee, gridvale::entities::Protectee> {
public:
    static constexpr int MAX_VALUE = 1;
    static constexpr int GROWTH_VALUE = 1;
};

}  // namespace gridvale::objpools::entities
