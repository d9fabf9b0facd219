#pragma once
// The pool of flying turn numbers (first 3, then 2 more whenever it runs
// dry). Callers hand `Create` a record with `x`, `y` and `amnt`.

#include "gridvale/display/indicative/GlbTrnNumAnim.h"
#include "gridvale/objpools/ObjPool.h"

namespace gridvale::objpools::display {

class PLGlbTrnNumAnim : public ObjPool<PLGlbTrnNumAnim, gridvale::display::indicative::GlbTrnNumAnim> {
public:
    static constexpr int MAX_VALUE = 3;
    static constexpr int GROWTH_VALUE = 2;
};

}  // namespace gridvale::objpools::display
