#include "gridvale/util/UnitUtil.h"

#include <algorithm>
#include <cstdlib>

#include "Oper.h"
#include "Q.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/mstrmnds/MstMndMapper.h"

namespace gridvale::util {

using consts::VUNDERTHEHOOD;
using data::LiveData;
using entities::Unit;

namespace {

// Orthogonally beside the tile, by the occupied tile (a speck not placed is beside nothing).
bool besideTile(const Unit* u, int x, int y) { return std::abs(u->occupyingX - x) + std::abs(u->occupyingY - y) == 1; }

}  // namespace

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
        if (!besideTile(other, x, y)) continue;
        out.push_back(other);
        other->connectTo(unit);
    }
    return out;
}

std::vector<Unit*>& UnitUtil::getAllConnected(Unit* unit, std::vector<Unit*>& list, std::optional<int> kind) {
    return collectGroup(unit, list, kind, false);
}

std::vector<Unit*>& UnitUtil::getAllConnected2(Unit* unit, std::vector<Unit*>& list, std::optional<int> kind) {
    return collectGroup(unit, list, kind, true);
}

std::vector<Unit*>& UnitUtil::collectGroup(Unit* unit, std::vector<Unit*>& list, std::optional<int> kind, bool trace) {
    if (!unit) return list;
    const bool mega = unit->get_isMegaspeck();
    if ((!mega && unit->get_upgradesTo() == 0) || unit->get_mergeDenied()) return list;
    int searched = unit->kind;
    if (kind) {
        searched = *kind;
    } else if (mega) {
        searched = getHighestAdjKind(unit);
        if (searched == -1) return list;
        unit->megaspeckMergingKind = searched;
    }
    const int search = ++conSearchIndex;
    const int x = unit->occupyingX == -1 ? unit->get_currTileX() : unit->occupyingX;
    const int y = unit->occupyingY == -2 ? unit->get_currTileY() : unit->occupyingY;
    if (trace && list.empty()) {
        Oper::tr("--- [UnitUtil.getAllConnected] ---");
        Oper::tr("Starting search for connections to Unit:", unit->getId(), "Kind:", unit->kind, "at Tile:",
                 unit->get_currTileX(), ",", unit->get_currTileY());
    }
    for (Unit* candidate : getAllUnitsOfKind(searched)) {
        if (candidate->inStorage || candidate->get_mergeDenied() || candidate->get_upgradesTo() == 0) continue;
        if (!besideTile(candidate, x, y)) continue;
        if (std::find(list.begin(), list.end(), candidate) == list.end()) {
            list.push_back(candidate);
            if (trace)
                Oper::tr("Found connected neighbor:", candidate->getId(), "at Tile:", candidate->get_currTileX(), ",",
                         candidate->get_currTileY());
        }
        candidate->addConnected(search, list);
    }
    return list;
}

int UnitUtil::getHighestAdjKind(const Unit* unit) { return mstrmnds::MstMndMapper::getHighestAdjKindIncMerges(unit); }

void UnitUtil::spawnedMegaspeck() {
    LiveData::last_megaspeck_at = LiveData::last_megaspeck_at <= 0 ? VUNDERTHEHOOD::weighting_mpcutoff
                                                                   : VUNDERTHEHOOD::weighting_mpcutoff_added;
}

void UnitUtil::spawnedAntispeck() {
    LiveData::last_antispeck_at = LiveData::last_antispeck_at <= 0 ? VUNDERTHEHOOD::weighting_apcutoff
                                                                   : VUNDERTHEHOOD::weighting_apcutoff_added;
}

}  // namespace gridvale::util
