#include "gridvale/entities/TileTarget.h"

#include "Oper.h"
#include "gridvale/util/GameUtil.h"

namespace gridvale::entities {

TileTarget::TileTarget(int tileX, int tileY) : tileX(tileX), tileY(tileY), id(Oper::generateUniqueId()) {}

int TileTarget::get_currPixelX() const { return util::GameUtil::calcUnitPixelX(tileX); }

int TileTarget::get_currPixelY() const { return util::GameUtil::calcUnitPixelY(tileY); }

bool TileTarget::struck(AStriker*) {
    Oper::tr("TILE TARGET STRUCK!");
    return true;
}

std::optional<core::Value> TileTarget::getProperty(std::string_view name) const {
    if (name == "id" || name == "grabId") return core::Value(id);
    if (name == "tileX") return core::Value(tileX);
    if (name == "tileY") return core::Value(tileY);
    if (name == "isQueryTargetable") return core::Value(isQueryTargetable);
    if (name == "hpFraction") return core::Value(hpFraction);
    return core::Object::getProperty(name);
}

}  // namespace gridvale::entities
