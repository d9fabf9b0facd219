#pragma once
// The player's piece on the 6 x 6 board: every speck, mega and anti speck,
// obstacle, buff tile, action tile and lineage character. Its kind (a row of
// the speck table) and the category the row gives choose its behaviour.
// Units come only from the pool PLUnit, whose Create hands over a record of
// parameters; a unit is the speck being placed until `place` fixes it on
// the tile its display stands on or in the storage slot (column 5, row -1).
//
// Create. Every per-life field is set before the unit announces itself (so
// the board layer builds the display from the new kind), then the unit
// places itself at once (`autoInit`, the default: silently) or becomes the
// speck being placed. A record without a tile takes a random free tile; a
// new anti speck (not a clone) lands on the tile of a qualifying speck.
// Create refuses cleanly, leaving nothing behind, for a kind without a row,
// for no free tile, and for an anti speck with no speck to land on. A clone
// record (`cln`) restores a unit without counting it as made: no anti-speck
// landing or sound, no buff, no achievement counters.
//
// Removal. `decommision` takes the unit out of play once (not targetable,
// not counted, its tile free, its joins dropped) while its display may still
// animate; `Destroy` passes through it, drops the unit's listeners and
// returns it to PLUnit, which ends its life: no tween or timed call of that
// life reaches the next one. `midRemoval` replaces it by an obstacle.
//
// Clone records hold copies of the unit's lists; `readCloneRecord` checks a
// stored one (known kind, a tile on the board, the storage slot or none,
// whole numbers, hit lists of four flags) before it is used.
//
// Fields and properties answer lookups by name (the queries read `kind`,
// `buffType`, `inStorage`, `merging`, `isQueryTargetable`, ...); the fields
// and `alpha` can be written by name.
//
// Sections of Unit.cpp:
//   1. Properties by name
//   2. Life: Create, propegateSpecifics, decommision, Destroy, midRemoval
//   3. Kind record and category
//   4. Geometry and movement
//   5. Display states and animation ids
//   6. Placement and the storage slot
//   7. Joins with neighbours
//   8. Clone records
//   9. Actions, facing, buffs and petrification
//  10. Strike target

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Callback.h"
#include "core/Value.h"
#include "gridvale/entities/VisualEntity.h"
#include "gridvale/ntrfaces/IStrikerIssuer.h"
#include "gridvale/ntrfaces/ITargetable.h"

namespace gridvale::display::core {
class UnitDisplay;
}

namespace gridvale::entities {

class Unit : public VisualEntity, public ntrfaces::ITargetable, public ntrfaces::IStrikerIssuer {
public:
    using UnitRef = core::WeakRef<Unit>;
    using Connections = std::vector<UnitRef>;

    static constexpr int PETRIFIED_TINT = 0xFFC25A;
    static constexpr int NO_TINT = 0xFFFFFF;

    Unit();
    ~Unit() override;

    // The shared empty list of joins every unit starts with; never added to.
    static const std::shared_ptr<Connections>& con_to_nothing();

    // --- Announcements and collections ---------------------------------------
    std::string get_creationEvt() const override;
    std::string get_destroyingEvt() const override;
    std::vector<std::string> getCollectionTypes() const override;

    // --- Kind record and category --------------------------------------------
    bool get_isSpeck() const;
    bool get_isMegaspeck() const;
    bool get_isObstacle() const;
    bool get_isBuff() const;
    bool get_isAntispeck() const;
    // An action tile: the kind merges into a line buff (22 or 23).
    bool get_isLiner() const;
    int get_upgradesTo() const;
    int get_kindCol() const;
    std::string get_displayName() const;
    double get_displayScale() const;
    int get_animProcY() const;
    double get_animProcFrame() const;
    int get_actionType() const;
    int get_actionStrikerKind() const;
    bool get_canSeeHiddenCasters() const;
    // What this kind adds to a merge; 0 for a kind without a merge value.
    int get_thisMergeValue() const;
    bool get_mergeDenied() const { return false; }

    // --- Geometry and movement -----------------------------------------------
    // The occupied tile's centre, else the inherited answer.
    int get_currPixelX() const override;
    int get_currPixelY() const override;
    int get_futurePixelX() const override { return VisualEntity::get_futurePixelX(); }
    // Moves the speck being placed (or any unit) at once; see Unit.cpp.
    void moveToTile(int column, int row) override;

    // --- Display states and animation ids ------------------------------------
    display::core::UnitDisplay* anim() const;
    // The animation id by category, kind and suffix.
    std::string genSelfId(const std::string& suffix = "") const;
    std::string getFirstFrameId() const;
    double get_alpha() const;
    double set_alpha(double alpha);
    // The display's bump state.
    bool get_isBumping() const;
    void beginBumping(int column, int row);
    void ceaseBumping();
    void displayOverCover(double alpha = 1);
    void displayNormally();
    void applySpeckModCol();
    // The lineage tint of an ordinary speck; 0xFFFFFF: none.
    int getSpeckColMod() const;

    // --- Placement -----------------------------------------------------------
    // Fixes the unit on the tile its display stands on, or in the storage
    // slot. False only when a new anti speck's placement waits for its
    // confirmation (the player releases it there a second time).
    bool place(bool silent = false, bool byPlayer = false, bool storageSound = false);
    void placing();
    // Called on the stored speck: `other` goes into the slot and this one
    // becomes the speck being placed.
    void swapPlacability(Unit* other);
    void swapPlacableDepth();

    // --- Joins ---------------------------------------------------------------
    const Connections& connected() const { return *connectedTo; }
    bool connectedToNothing() const { return connectedTo == con_to_nothing(); }
    void connectTo(Unit* unit);
    void addConnected(int searchIndex, std::vector<Unit*>& list);
    // Throws "hmm" for a unit that is not joined to this one.
    void removeConnected(Unit* unit);
    void severConnections();
    // The merge test; no group merges yet.
    bool mergeCheck();

    // --- Life ----------------------------------------------------------------
    core::RecordPtr cloneData(bool withId = false) const;
    // A checked copy of a stored unit record, or nullptr (traced).
    static core::RecordPtr readCloneRecord(const core::Value& stored);
    void propegateSpecifics(const core::RecordPtr& args);
    void decommision();
    // Destroys this unit and puts an obstacle of `kind` (0: a random one of
    // the stage) on the tile; without a kind the running unit action ends
    // 300 ms later.
    void midRemoval(int tileX, int tileY, int kind = 0);

    // --- Actions, facing, buffs and petrification ------------------------------
    void correctFacing(std::optional<int> column = std::nullopt);
    void faceTarget(ntrfaces::ITargetable* target) override;
    bool get_facingRight() const override;
    int get_animProcX() const override;
    // A unit action; it ends at once with UNITACTIONING_ENDED until strikers fly.
    void procAction(ntrfaces::ITargetable* target) override;
    void ifBuffDoProc();
    void doPetrify(int turns, bool announce);
    void cease_petrify();
    void applyAchs();
    ntrfaces::ITargetable* currActionTarget() const;

    // --- Strike target ---------------------------------------------------------
    bool get_actionTargetable() const override { return isQueryTargetable; }
    int get_evasion() const override { return 0; }
    int get_addedCritChanceP() const override { return 0; }
    int get_hp() const override { return 1; }
    int get_hpOrig() const override { return 1; }
    bool get_deflectHeals() const override { return false; }
    bool get_isCaster() const override { return false; }
    std::string getId() const override { return Entity::getId(); }
    // No strike lands on a speck until strikers fly: a miss.
    bool struck(AStriker* striker) override;
    // Not supported on a unit: traced, nothing changes.
    void instaKillAndRemove(bool announce = false) override;

    std::optional<core::Value> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, const core::Value& value) override;

    // --- Fields ----------------------------------------------------------------
    bool isQueryTargetable = false;
    bool isActionUnit = false;
    bool isBumping = false;  // the last begin or cease; the property reads the display
    double hpFraction = 1.0;
    bool decommissioned = false;
    int type = 0;
    int lineage = 0;
    int occupyingX = -1;
    int occupyingY = -2;
    bool inStorage = false;
    std::shared_ptr<Connections> connectedTo;
    int conSearchIndex = 0;
    int buffType = 0;
    int megaspeckMergingKind = -1;
    bool mpAlt = false;
    bool displayedNormally = true;
    bool merging = false;
    bool isMergeCentre = false;
    int movesTotal = 0;
    int movesLeft = 0;
    bool isPetrified = false;
    int lastTileX = 0;
    int lastTileY = 0;
    bool isAntiUnit = false;
    bool isPlacing = false;
    core::ListPtr mgiData_hits;
    int mgiData_hitItr = 0;
    core::ListPtr sciData_hits;
    int sciData_hitItr = 0;
    bool antiSpeckConfd = false;
    bool isSpentBuff = false;
    int lineActGroup = 0;

protected:
    bool onCreate(const core::RecordPtr& args) override;
    void onDestroy() override;
    void returnToPool() override;
    void setupDisplay() override;

private:
    void resetLife();
    void setCurrActionTarget(ntrfaces::ITargetable* target);

    // What this life counted, so that taking it out uncounts exactly that.
    bool countedActive_ = false;
    bool countedObstacle_ = false;
    ntrfaces::ITargetable* currActionTarget_ = nullptr;
    core::WeakRef<core::Object> currActionTargetLife_;
    bool targetIsObject_ = false;
};

}  // namespace gridvale::entities
