#include "gridvale/conductors/BuffUnitConductor.h"

#include <stdexcept>

#include "Oper.h"
#include "Q.h"
#include "core/Num.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/data/UnitEntityBuffTypes.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/util/DestructionManager.h"

namespace gridvale::conductors {

using data::UnitEntityBuffTypes;

void BuffUnitConductor::procUnitBuff(entities::Unit* unit) {
    if (!unit) return;
    switch (unit->buffType) {
        case UnitEntityBuffTypes::ANTISPECK: procAntiSpeck(unit); return;
        case UnitEntityBuffTypes::MEGASPECK:
        case UnitEntityBuffTypes::RANDOM_LINEAGE_LOCK:
        case UnitEntityBuffTypes::HAILSTORM:
        case UnitEntityBuffTypes::LINEACT:
        case UnitEntityBuffTypes::LINEHEAL: return;
        default:
            throw std::runtime_error("Unhandled buff type : " + core::Num::toString(unit->buffType) + "\n\n");
    }
}

void BuffUnitConductor::procAntiSpeck(entities::Unit* anti) {
    auto* victim = dynamic_cast<entities::Unit*>(
        Q::getObject(consts::QCollectionsGame::UNIT,
                     Q::_AND({Q::_EQ("occupyingX", anti->occupyingX), Q::_EQ("occupyingY", anti->occupyingY),
                              Q::_NEQ("grabId", anti->get_grabId())})));
    if (!victim) {
        Oper::tr("ERROR: Antispeck at " + core::Num::toString(anti->occupyingX) + "," +
                 core::Num::toString(anti->occupyingY) + " could not find a target.");
        return;
    }
    util::DestructionManager::queue(victim);
}

}  // namespace gridvale::conductors
