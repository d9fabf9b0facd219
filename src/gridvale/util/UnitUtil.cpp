#include "gridvale/util/UnitUtil.h"

#include <cstdlib>

#include "Q.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/entities/Unit.h"

namespace gridvale::util {

using consts::VUNDERTHEHOOD;
using data::LiveData;
using entities::Unit;

std::vector<Unit*> UnitUtil::getAllUnitsOfKind(int kind) {
    std::vector<Unit*> out;
    for (const auto& ref : Q::getObjects(consts::QCollectionsGame::UNIT, Q::_EQ("kind", kind)))
        if (auto* unit = ref.as<Unit>()) out.push_back(unit);
    return out;
}

std::vector<Unit*> UnitUtil::getUnitsConnectedTo(Unit* unit) {
    std::vector<Unit*> out;
    if (!unit || unit->get_upgradesTo() == 0 || unit->get_mergeDenied()) return out;
    const int x = unit->occupyingX;
    const int y = unit->occupyingY;
    for (Unit* other : getAllUnitsOfKind(unit->kind)) {
        if (other == unit || other->inStorage || other->get_mergeDenied()) continue;
        const int dx = std::abs(other->occupyingX - x);
        const int dy = std::abs(other->occupyingY - y);
        if (dx + dy != 1) continue;
        out.push_back(other);
        other->connectTo(unit);
    }
    return out;
}

void UnitUtil::spawnedMegaspeck() {
    LiveData::last_megaspeck_at = LiveData::last_megaspeck_at <= 0 ? VUNDERTHEHOOD::weighting_mpcutoff
                                                                   : VUNDERTHEHOOD::weighting_mpcutoff_added;
}

void UnitUtil::spawnedAntispeck() {
    LiveData::last_antispeck_at = LiveData::last_antispeck_at <= 0 ? VUNDERTHEHOOD::weighting_apcutoff
                                                                   : VUNDERTHEHOOD::weighting_apcutoff_added;
}

}  // namespace gridvale::util
