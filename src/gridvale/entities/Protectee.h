#pragma once
// A protectee: a character on the board, among the specks, whose health the
// player must keep up. Enemies strike at it; it takes damage and statuses,
// steps to a free neighbouring tile by chance at each global turn, and dies
// when its hit points run out, which loses the level. Protectees come only
// from their pool (`PLProtectee`), set up by `Create` with a record.
//
// Creation keys: "kind" (default 0); "tileX"/"tileY" (absent: a free tile
// with at least two free neighbours, else the free tile with the most free
// neighbours; with no free tile, or a tile another protectee stands on, the
// creation is refused); "hp" and "hpOrig" (used only together; otherwise the
// mode's or the kind's starting hit points); "isClone" (a colour of its own,
// "definedKindCol" keeps that colour across a saved level); "statusEffected"
// with "st_<status>" (turns left) and "sto_<status>" (the status's member
// record) for the protectee statuses; "debugHit" and "debugPlague" (500 ms
// after creation). The screen offsets are always (4, 106), so the centre of
// column c, row r is (52c + 30, 52r + 132).
//
// Position. The tile belongs to the model: `mvToTileX/Y` is the tile the
// protectee is heading to (or moved to last), the current tile follows the
// model position, which a move tweens over 500 ms (350 ms for a scare) and
// the display follows. `futureTileX/Y` and the pixel queries already answer
// for the target of a move in progress.
//
// Death. `kill` discards the stored unfinished level at once, clears
// `LiveData::all_protectees_alive` and turns the figure into a grave that
// stays on its tile, in its collections, until the level is torn down.
//
// Movement, once per global turn (outside line acts) and at each scare: a
// frozen protectee does nothing; otherwise it moves when the roll is at most
// its movement probability (70 + celerity - tar, at most 96) to a random free
// neighbour (right, left, below, above); a replay after undo, a tutorial
// switch or a scare's avoided tile steer the choice (a replayed or forced
// target that holds a speck or another protectee means no move); with no
// free neighbour it fumes (furious for a turn; one hit point in endless and
// assault modes), unless a neighbouring protectee can still make room.
//
// Sections of the source: 1. life, 2. position, 3. hit points and death,
// 4. statuses and display states, 5. saved record, 6. movement, 7. names.

#include <string>
#include <vector>

#include "core/Value.h"
#include "gridvale/entities/ActiveEntity.h"

namespace gridvale::display::core {
class ProtecteeDisplay;
}

namespace gridvale::entities {

class Protectee : public ActiveEntity {
public:
    Protectee();
    ~Protectee() override;

    // --- Announcements ---------------------------------------------------------
    std::string get_creationEvt() const override;
    std::string get_destroyingEvt() const override;
    std::vector<std::string> getCollectionTypes() const override;

    // --- Position ----------------------------------------------------------------
    int get_futureTileX() const { return mvToTileX >= 0 ? mvToTileX : get_currTileX(); }
    int get_futureTileY() const { return mvToTileY >= 0 ? mvToTileY : get_currTileY(); }
    int get_currPixelX() const override;
    int get_currPixelY() const override;
    int get_futurePixelX() const override;
    int get_statusProcY() const override { return get_currPixelY() + 6; }
    // No move pending.
    bool get_isPositionedCorrectly() const override;
    bool get_actionTargetable() const override { return true; }
    bool get_facingRight() const;
    // Faces left on columns 3 to 5 (the given column, else the current one).
    void correctFacing(int column = -1);
    // Puts the protectee on a tile at once (the undo restore); the next
    // movement decision replays the move to the tile it left.
    void setAtPosition(int column, int row);
    void place();

    // --- Hit points and death --------------------------------------------------------
    void altarHp(int amount, bool isDamage) override;
    void setHp(int hp);
    void debug_hurt(int amount) { altarHp(amount, true); }
    bool struck(AStriker* striker) override;
    void kill() override;
    void killedAnim_1();
    void killedAnim_2();

    // --- Statuses and display states ---------------------------------------------------
    void effect_invisible(AStriker* striker) override;
    void unaffect_INVISIBLE() override;
    void effect_freeze(AStriker* striker) override;
    void unaffect_FROZEN() override;
    void fluff_FROZEN();
    // Turn-count effects do not touch a protectee.
    void affect_turnCount(AStriker*, int = 1, bool = true) override {}
    void faceTarget(ntrfaces::ITargetable*) {}
    // Lifts the display over the gameplay cover (once until displayNormally).
    void displayOverCover(double alpha = 1.0);
    void displayNormally();

    // --- Saved record ------------------------------------------------------------------
    core::RecordPtr cloneData() const;

    // --- Movement ------------------------------------------------------------------------
    // Listener of the global turn.
    void globalTurnProc();
    // The decision; roll 0 or below 0: draw a roll; avoid -1: none.
    void doMovementActivity(std::optional<int> roll = std::nullopt, int avoidColumn = -1, int avoidRow = -1,
                            double speed = 1.0);
    // The scare: roll 0, away from the speck being placed, at 0.7 speed.
    void forceMovement();
    void finishedMovementActivity();
    int get_movementProbability() const;
    // Column and row of each free neighbour of the future tile: right, left, below, above.
    std::vector<int> get_freeSurroundingTiles() const;
    void setupListeners();
    void killListeners();

    // --- Names ---------------------------------------------------------------------------
    display::core::ProtecteeDisplay* get_anim() const;
    int get_kindCol() const;
    int get_kindColForNameDisplay() const;
    std::string get_displayName() const;
    // "e/protectees/" + abbreviation + suffix.
    std::string genSelfId(const std::string& suffix = "") const;

    std::optional<core::Value> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, const core::Value& value) override;

    // --- Fields --------------------------------------------------------------------------
    bool isQueryTargetable = true;
    int mvToTileX = -1;
    int mvToTileY = -1;
    bool displayedNormally = true;
    // 1 no move, 2 a move started (or set by setAtPosition), 3 blocked or frozen.
    int movementStatus = 1;
    int resetMvToTileX = -1;
    int resetMvToTileY = -1;
    // A clone's own colour; 0: the kind's.
    int definedKindCol = 0;

protected:
    bool onCreate(const core::RecordPtr& args) override;
    void onDestroy() override;
    void setupDisplay() override;
    void returnToPool() override;

private:
    bool chooseTile(const core::RecordPtr& args);
    void restoreStatuses(const core::RecordPtr& args);
    void cancelMoves();
    void showIdle();
    void blocked();
    void playCommon(const std::string& femaleOrMale) const;
    // Tweens the model position along one axis toward the centre of a tile.
    void moveAxis(const char* property, double to, int ms);
};

}  // namespace gridvale::entities
