#pragma once
// The pool of turn-count badges (first 6, then 3 more whenever it runs dry).
// Callers hand `Create` a record with `unit`, the badge's owner.

#include "gridvale/display/indicative/TurnNumDisplay.h"
#include "gridvale/objpools/ObjPool.h"

namespace gridvale::objpools::display {

class PLTurnNumDisplay : public ObjPool<PLTurnNumDisplay, gridvale::display::indicative::TurnNumDisplay> {
public:
    static constexpr int MAX_VALUE = 6;
    static constexpr int GROWTH_VALUE = 3;
};

}  // namespace gridvale::objpools::display
