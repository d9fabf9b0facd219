/*
 * Turns a strike on an empty tile into a clone: an accuracy roll comes first, then the lookup of a
 * protectee to copy and a check of the tile, and only then the request to the pool.
 */
#include "gridvale/entities/ProtecteeMakingTileTarget.h"

#include "Q.h"
#include "core/Random.h"
#include "core/Value.h"
#include "gridvale/entities/AStriker.h"
#include "gridvale/entities/Protectee.h"
#include "gridvale/mstrmnds/MstMndMapper.h"
#include "gridvale/objpools/PLProtectee.h"

namespace gridvale::entities {

bool ProtecteeMakingTileTarget::struck(AStriker* striker) {
    // A roll equal to the accuracy still hits: at 0.8, a roll of 0.8 passes and 0.81 misses. A
    // null striker skips the roll.
    if (striker && striker->get_accuracyAsFract() < core::Random::game().next()) return false;
    auto* model = dynamic_cast<Protectee*>(Q::getObject("p"));
    // With nobody to copy or the tile occupied, the strike still counts as a hit but creates
    // nothing.
    if (!model || !mstrmnds::MstMndMapper::unitTileFree(tileX, tileY)) return true;
    // Current hit points are copied, so a model at 3 of 10 yields a clone at 3 of 10.
    objpools::PLProtectee::Create(core::makeRecord({{"kind", model->kind},
                                                    {"hp", model->get_hp()},
                                                    {"hpOrig", model->get_hpOrig()},
                                                    {"tileX", tileX},
                                                    {"tileY", tileY},
                                                    {"isClone", true}}));
    return true;
}

}  // namespace gridvale::entities
