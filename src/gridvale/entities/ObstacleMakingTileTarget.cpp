#include "gridvale/entities/ObstacleMakingTileTarget.h"

#include "gridvale/data/LiveData.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/objpools/entities/PLUnit.h"
#include "gridvale/entities/Unit.h"

namespace gridvale::entities {

bool ObstacleMakingTileTarget::struck(AStriker*) {
    if (!tileStillFree()) return false;
    dust();
    const int kind = data::UnitsData::rndObstruction(data::LiveData::current_stage, false);
    objpools::entities::PLUnit::Create(core::makeRecord({{"tileX", tileX}, {"tileY", tileY}, {"kind", kind}}));
    return true;
}

}  // namespace gridvale::entities
