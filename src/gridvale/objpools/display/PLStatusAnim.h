#pragma once
// The pool of status pop-ups (first 3, then 2 more whenever it runs dry).
// Callers hand `Create` a record with `statusType`, `x`, `y` and optionally
// `fx1`.

#include "gridvale/display/indicative/StatusAnim.h"
#include "gridvale/objpools/ObjPool.h"

namespace gridvale::objpools::display {

class PLStatusAnim : public ObjPool<PLStatusAnim, gridvale::display::indicative::StatusAnim> {
public:
    static constexpr int MAX_VALUE = 3;
    static constexpr int GROWTH_VALUE = 2;
};

}  // namespace gridvale::objpools::display
