#pragma once
// A striker target for an empty board tile: no entity, no display, no
// collection, no pool. It answers the targeting interface with the tile's
// centre and neutral values; a strike on the plain class has no effect (it
// traces and counts as a hit). The two subclasses give the strike its
// effect. Targets are made with std::make_shared, so the striker that aims
// at one keeps it alive through its flight.
//
// This is the least form the enemies' tile actions and the random-tile
// volleys need; the speck side completes the tile targets.

#include <memory>
#include <optional>
#include <string>

#include "core/Object.h"
#include "gridvale/ntrfaces/ITargetable.h"

namespace gridvale::entities {

class TileTarget : public core::Object, public ntrfaces::ITargetable {
public:
    TileTarget(int tileX, int tileY);

    int get_futurePixelX() const override { return get_currPixelX(); }
    int get_currPixelX() const override;
    int get_currPixelY() const override;
    bool get_actionTargetable() const override { return true; }
    int get_evasion() const override { return 0; }
    int get_addedCritChanceP() const override { return 0; }
    int get_hp() const override { return 0; }
    int get_hpOrig() const override { return 0; }
    bool get_deflectHeals() const override { return false; }
    bool get_isCaster() const override { return false; }
    std::string getId() const override { return id; }
    bool struck(AStriker* striker) override;
    void instaKillAndRemove(bool) override {}

    std::optional<core::Value> getProperty(std::string_view name) const override;

    int tileX = 0;
    int tileY = 0;
    bool isQueryTargetable = true;
    double hpFraction = 0;
    std::string id;
};

}  // namespace gridvale::entities
