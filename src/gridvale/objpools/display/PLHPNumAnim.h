#pragma once
// The pool of damage numbers (first 3, then 2 more whenever it runs dry).
// Callers hand `Create` a record with `x`, `y`, `dmg` and optionally `col`,
// `strikerType` and `notEnemy`.

#include "gridvale/display/indicative/HPNumAnim.h"
#include "gridvale/objpools/ObjPool.h"

namespace gridvale::objpools::display {

class PLHPNumAnim : public ObjPool<PLHPNumAnim, gridvale::display::indicative::HPNumAnim> {
public:
    static constexpr int MAX_VALUE = 3;
    static constexpr int GROWTH_VALUE = 2;
};

}  // namespace gridvale::objpools::display
