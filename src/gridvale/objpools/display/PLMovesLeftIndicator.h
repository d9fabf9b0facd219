#pragma once
// The pool of moves-left pips (first 3, then 2 more whenever it runs dry).
// Callers hand `Create` a record with `movesTotal` and `movesLeft`.

#include "gridvale/display/indicative/MovesLeftIndicator.h"
#include "gridvale/objpools/ObjPool.h"

namespace gridvale::objpools::display {

class PLMovesLeftIndicator : public ObjPool<PLMovesLeftIndicator, gridvale::display::indicative::MovesLeftIndicator> {
public:
    static constexpr int MAX_VALUE = 3;
    static constexpr int GROWTH_VALUE = 2;
};

}  // namespace gridvale::objpools::display
