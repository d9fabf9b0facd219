/*
 * Answers a strike by creating a unit through its pool, of an obstruction kind drawn for the
 * current stage; a tile no longer free is left alone, and the strike counts as done either way.
 */
#include "gridvale/entities/ObstacleMakingTileTarget.h"

#include "core/Value.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/mstrmnds/MstMndMapper.h"
#include "gridvale/objpools/entities/PLUnit.h"

namespace gridvale::entities {

bool ObstacleMakingTileTarget::struck(AStriker*) {
    if (!mstrmnds::MstMndMapper::unitTileFree(tileX, tileY)) return true;
    const int kind = data::UnitsData::rndObstruction(data::LiveData::current_stage);
    objpools::entities::PLUnit::Create(core::makeRecord({{"kind", kind}, {"tileX", tileX}, {"tileY", tileY}}));
    return true;
}

}  // namespace gridvale::entities
