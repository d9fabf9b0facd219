/*
 * Hides the throwing Create of the base: with nothing installed, a request falls through to the
 * static entity pool.
 */
#include "gridvale/objpools/PLEnemy.h"

#include "gridvale/entities/Enemy.h"
#include "gridvale/objpools/entities/PLEnemy.h"

namespace gridvale::objpools {

core::Object* PLEnemy::Create(const core::RecordPtr& params) {
    if (PLEnemy* fake = installed()) return fake->create(params);
    return entities::PLEnemy::Create(params);
}

}  // namespace gridvale::objpools
