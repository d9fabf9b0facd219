#pragma once
// A striker target for one empty board tile: no entity, no display, no
// collection, no events, no pool. It answers the targeting interface with
// the tile's centre (52 x column + 30, 52 x row + 132, where a speck on that
// tile is drawn) and neutral values: targetable, no evasion, no critical
// bonus, no hit points, no heal deflection, not a caster. Killing it does
// nothing. A strike on the plain class traces and counts as a hit with no
// effect; the two subclasses give the strike its effect (a protectee's
// clone, an obstacle). A target is made with std::make_shared for each use
// and lives as long as the striker or enemy that aims at it holds it; it
// holds nothing itself and never moves.
//
// Its id is eight random characters, also its `grabId`. Fields and the
// computed values answer lookups by name, and the stored fields can be
// written by name. Each class can also be made by its full dotted name.

#include <memory>
#include <optional>
#include <string>

#include "core/Object.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/ntrfaces/ITargetable.h"

namespace gridvale::entities {

class TileTarget : public core::Object, public ntrfaces::ITargetable {
public:
    TileTarget(int tileX, int tileY);

    // The target of the class named "gridvale.entities.TileTarget" (or one
    // of its subclasses) on the tile; nullptr for any other name.
    static std::shared_ptr<TileTarget> createByName(std::string_view className, int tileX, int tileY);

    int calcPixelX(int tile) const {
        return initAddedPixelX + consts::VUNDERTHEHOOD::tilesize * tile + consts::VUNDERTHEHOOD::tilesize_h;
    }
    int calcPixelY(int tile) const {
        return initAddedPixelY + consts::VUNDERTHEHOOD::tilesize * tile + consts::VUNDERTHEHOOD::tilesize_h;
    }
    int get_currTileX() const { return tileX; }
    int get_currTileY() const { return tileY; }
    std::string get_grabId() const { return id; }

    // --- Targeting ---------------------------------------------------------------
    int get_futurePixelX() const override { return calcPixelX(tileX); }
    int get_currPixelX() const override { return calcPixelX(tileX); }
    int get_currPixelY() const override { return calcPixelY(tileY); }
    bool get_actionTargetable() const override { return true; }
    int get_evasion() const override { return 0; }
    int get_addedCritChanceP() const override { return 0; }
    int get_hp() const override { return 0; }
    int get_hpOrig() const override { return 0; }
    bool get_deflectHeals() const override { return false; }
    bool get_isCaster() const override { return false; }
    std::string getId() const override { return id; }
    // True for a hit, false for a miss.
    bool struck(AStriker* striker) override;
    // Traced; there is nothing to kill or remove.
    void instaKillAndRemove(bool announce = false) override;

    std::optional<core::Value> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, const core::Value& value) override;

    // --- Fields --------------------------------------------------------------------
    std::string grabId;
    bool isQueryTargetable = true;
    double hpFraction = 0.0;
    int initAddedPixelX = consts::VUNDERTHEHOOD::units_initadded_x;
    int initAddedPixelY = consts::VUNDERTHEHOOD::units_initadded_y;
    std::string id;
    int tileX = 0;
    int tileY = 0;

protected:
    // A making strike lands only on a tile that is still free; otherwise it
    // shows "MISS" there. True when the tile is free.
    bool tileStillFree();
    // The status pop-up at the tile.
    void popUp(int status);
    // The white dust where the strike takes effect.
    void dust();
};

}  // namespace gridvale::entities
