#include "gridvale/entities/ProtecteeMakingTileTarget.h"

#include "Oper.h"
#include "Q.h"
#include "core/Random.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/data/StatusTypes.h"
#include "gridvale/entities/AStriker.h"
#include "gridvale/entities/Protectee.h"
#include "gridvale/objpools/PLProtectee.h"

namespace gridvale::entities {

bool ProtecteeMakingTileTarget::struck(AStriker* striker) {
    const double roll = core::Random::game().next();
    const double accuracy = striker ? striker->get_accuracyAsFract() : 0;
    if (accuracy < roll) {
        popUp(data::StatusTypes::MISS);
        return false;
    }
    auto* model = dynamic_cast<Protectee*>(Q::getObject(consts::QCollectionsGame::PROTECTEE));
    if (!model) {
        Oper::tr("No protectee left to copy onto the tile target");
        popUp(data::StatusTypes::MISS);
        return false;
    }
    if (!tileStillFree()) return false;
    dust();
    objpools::PLProtectee::Create(core::makeRecord({{"isClone", true},
                                                    {"hp", model->get_hp()},
                                                    {"tileX", tileX},
                                                    {"tileY", tileY},
                                                    {"hpOrig", model->get_hpOrig()},
                                                    {"kind", model->kind}}));
    popUp(data::StatusTypes::DOPPELGANGER);
    return true;
}

}  // namespace gridvale::entities
