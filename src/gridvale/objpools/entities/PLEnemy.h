#pragma once
// The pool of enemies (first 3, then 2 more whenever it runs dry). Callers
// hand `Create` an enemy's creation record (`kind`, `tileX`, `moddedHp`,
// `immediateInit`, the caster fields, ...) or an enemy's saved record; they
// get the enemy back, or nullptr when its Create refused the record.

#include "gridvale/objpools/ObjPool.h"

namespace gridvale::entities {
class Enemy;
}

namespace gridvale::objpools::entities {

class PLEnemy : public ObjPool<PLEnemy, gridvale::entities::Enemy> {
public:
    static constexpr int MAX_VALUE = 3;
    static constexpr int GROWTH_VALUE = 2;
};

}  // namespace gridvale::objpools::entities
