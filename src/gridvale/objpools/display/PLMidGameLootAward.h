#pragma once
// The pool of loot awards (first 1, then 1 more whenever it runs dry).
// Callers hand `Create` a record with `x`, `y`, `kind`, `withText` and
// `flyOutX`.

#include "gridvale/display/indicative/MidGameLootAward.h"
#include "gridvale/objpools/ObjPool.h"

namespace gridvale::objpools::display {

class PLMidGameLootAward : public ObjPool<PLMidGameLootAward, gridvale::display::indicative::MidGameLootAward> {
public:
    static constexpr int MAX_VALUE = 1;
    static constexpr int GROWTH_VALUE = 1;
};

}  // namespace gridvale::objpools::display
