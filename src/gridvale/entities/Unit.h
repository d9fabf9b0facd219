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
// Merges and actions. Same-kind neighbours are joined at placement; a
// group of three (a mega speck and two of its partner kind) merges inside
// one `mergeCheck` call, chains included, while the displays animate
// afterwards. An action runs from `procAction` to exactly one
// UNITACTIONING_ENDED, whatever ends it (see procAction). As a strike
// target the unit has no hit points: a hit only applies the striker's
// added effect (petrify, transmute).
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
//   8. Merges
//   9. Line casts
//  10. Clone records
//  11. Actions, facing, buffs and petrification
//  12. Strike target

#include <functional>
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

    // --- Merges --------------------------------------------------------------
    // The merge test: a group of three or more (a mega speck: two specks of
    // its partner kind beside it) merges at once into one unit of the next
    // kind on this unit's tile, and that unit tests itself in turn, so
    // chained merges complete before the call answers. True when a merge
    // took place; a stored or merging unit answers false. The merge adds the
    // members' merge values to the placement's (capped at 40); the members
    // and the centre leave the board at once and are destroyed when their
    // display's 300 ms animation ends.
    bool mergeCheck();
    // Merges the group into this unit as centre.
    void mergeUnits(const std::vector<Unit*>& group);
    // Finishes the merge on the centre and creates the resulting unit.
    void merged();
    // Absorbs this unit into `centre`.
    void merge(Unit* centre);

    // --- Line casts ----------------------------------------------------------
    // Called on the speck being placed (a liner or a mega speck) with the
    // group its merge preview found: every mega speck or liner of the group
    // on a side of the speck's tile casts a line toward the opposite side
    // (one off the row and column counts through the unit it is joined to);
    // opposite sides cast the two perpendicular lines instead, three sides
    // only toward the free one, four sides none. Each line reaches the edge
    // of the board. Stores the cast in the live state and sends LINE_CASTED.
    static constexpr int LINE_LENGTH = 5;
    void determineLineCast(const std::vector<Unit*>& group);

    // --- Life ----------------------------------------------------------------
    // What a clone record holds, taken without making the record (the undo
    // snapshot keeps these every turn and makes records only when it is
    // used): `cloneRecord` of a state gives what `cloneData` gave when the
    // state was taken. The state holds its own copy of the hit list, and
    // every record made from it a copy of that.
    struct CloneState {
        int movesLeft = 0, movesTotal = 0, tileX = -1, tileY = -2, kind = 0;
        std::string id;
        // The scientist's hits when it has them, otherwise the magician's.
        core::ListPtr hits;
        bool sciHits = false;
        int hitItr = 0;
        int petrifiedFor = 0;
    };
    void cloneStateInto(CloneState& state) const;
    static core::RecordPtr cloneRecord(const CloneState& state, bool withId);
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
    // One action: with no target given, one is chosen among the enemies (a
    // kind-76 unit the strongest, a kind-71 one a charged enemy of the
    // highest kind, a kind-86 one also hidden casters; first among those
    // not chosen since the last line act, then any, then any placed); with
    // none, the action ends at once and costs nothing. Otherwise the unit
    // faces the target, plays its sound and action animation and launches
    // its striker at the animation's proc frame; 500 ms after the striker
    // is done one move is used, and a unit with no move left (the level
    // still on) is replaced by an obstacle. Every action ends with exactly
    // one UNITACTIONING_ENDED, whatever happens on the way (the unit
    // destroyed meanwhile included). An action type the unit cannot run
    // throws "NOT DONE YET" (the content check refuses such tables).
    void procAction(ntrfaces::ITargetable* target) override;
    // Launches the striker at the target (or at the unit itself).
    void procActionStriker(ntrfaces::ITargetable* target, bool selfTarget = false);
    // The striker's completion (false): the running action finishes 500 ms
    // later (true); nothing without a running action.
    void proccedActionStriker(bool done = false);
    // A target not chosen by an action since the last line act, or nullptr.
    ntrfaces::ITargetable* getRandomUntargetedTarget(bool allowDead = false) const;
    ntrfaces::ITargetable* getRandomTarget(bool allowDead = false) const;
    bool actionRunning() const { return action_ != nullptr; }
    struct ActionRun;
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
    // A striker arrives: a merging unit is never hit, otherwise the hit is
    // rolled against the striker's accuracy (a miss shows "MISS"). A hit
    // flashes the unit and, with the striker's effect chance, applies its
    // added effect (petrify or transmute) at once or 550 ms later (only in
    // this life of the unit). A striker without added effect is an error.
    bool struck(AStriker* striker) override;
    void effect_petrify(AStriker* striker);
    void affect_transmute(AStriker* striker);
    // Turns the unit into an obstacle of the stage (50 ms later); with
    // `onlyLowTiers` a unit of merge value above 3 resists ("MISS").
    void doTransmute(bool onlyLowTiers = false);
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
    void setupDisplay() final;

private:
    void resetLife();
    void popUp(int status, bool fx1 = false);
    // Ends the running action, if any, once.
    void endAction();
    // Runs one step of the action; a step that throws ends it first.
    void actionStep(const std::shared_ptr<ActionRun>& run, const std::function<void()>& step);
    void replaceByObstacle(int tileX, int tileY, int kind, std::shared_ptr<ActionRun> run);
    ntrfaces::ITargetable* pickTarget(bool allowDead, bool untargetedOnly) const;
    void setCurrActionTarget(ntrfaces::ITargetable* target);

    // What this life counted, so that taking it out uncounts exactly that.
    bool countedActive_ = false;
    bool countedObstacle_ = false;
    ntrfaces::ITargetable* currActionTarget_ = nullptr;
    core::WeakRef<core::Object> currActionTargetLife_;
    bool targetIsObject_ = false;
    std::shared_ptr<ActionRun> action_;
};

}  // namespace gridvale::entities
