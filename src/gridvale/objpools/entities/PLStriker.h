#pragma once
// The pool of strikers (first 3, then 2 more whenever it runs dry). Callers
// hand `Create` the striker's creation record ("kind", "issuer", "target",
// "onDone", ...); the striker launches itself from its Create and goes back
// at the end of its own Destroy.

#include "gridvale/objpools/ObjPool.h"

namespace gridvale::entities {
class AStriker;
}

namespace gridvale::objpools::entities {

class PLStriker : public ObjPool<PLStriker, gridvale::entities::AStriker> {
public:
    static constexpr int MAX_VALUE = 3;
    static constexpr int GROWTH_VALUE = 2;
};

}  // namespace gridvale::objpools::entities
