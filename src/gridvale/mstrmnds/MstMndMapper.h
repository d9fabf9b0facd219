#pragma once
// The board's occupancy map: one 6 x 6 grid in which every tile holds the
// free mark (0xFFFFFF) or the kind colour of the speck standing on it, kept
// current by the placement and removal events of specks, and the tile
// queries the rules ask of it. Reading a tile off the board gives 0. One
// instance for the whole run, made by the game root (a second one is
// refused with "Singleton"); the queries are static and read it. Without an
// instance no tile is known to be taken.
//
// So far the specks' and protectees' events, the queries that specks,
// protectees and the level code ask, and the partner kind a mega speck
// merges as. Every query answers by value.

#include <array>
#include <optional>
#include <vector>

#include "core/Object.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "platform/events/Event.h"
#include "platform/geometry/Point.h"

namespace gridvale::entities {
class Protectee;
class Unit;
}

namespace gridvale::mstrmnds {

class MstMndMapper : public core::Object {
public:
    static constexpr int FREE = 0xFFFFFF;
    static constexpr int SIZE = consts::VUNDERTHEHOOD::unitboard_tiles_pls1;

    // Throws "Singleton" when an instance exists; listens to the speck
    // events and the level's clear and begin.
    MstMndMapper();
    ~MstMndMapper() override;
    static MstMndMapper* instance() { return instance_; }

    // Free tiles as the events reported them: 36 when a level is about to
    // begin, one fewer per mapped speck, one more per speck taken off.
    static inline int freeTilesCount = consts::VUNDERTHEHOOD::unitboard_tiles_sq;

    // The free cells of the map itself (the check of `freeTilesCount`).
    static int countFreeOnMap();
    // The colour of a tile; 0 off the board (and without an instance, the
    // free mark on it).
    static int tileColour(int x, int y);
    // Off the board: false. Free, or holding exactly `colour`: true.
    static bool unitTileFree(int x, int y, int colour = FREE);
    // A random free tile (each with even chance), scanned row by row; with
    // the flag, only free tiles with at least two free side neighbours.
    // Nothing when no tile qualifies.
    static std::optional<platform::Point> getRndFreeTile(bool needTwoFreeNeighbours = false);
    // The tile of the speck a new anti speck lands on: the lowest kind not
    // a buff, not stored and not merging, else a merge centre; nothing when
    // no speck qualifies.
    static std::optional<platform::Point> getRndAntiUnitTile();
    // The free tile closest to (column, row) (x = column, y = row): the
    // eight neighbours first (two random draws pick which side comes
    // first), then a square spiral out to the map radius, then any random
    // free tile; nothing when the board is full. The tile itself is never
    // tested.
    static std::optional<platform::Point> getClosestFreeTile(int column, int row);
    // The tile holds the table colour of one of the protectee kinds.
    static bool tileOccupiedByProtectee(int x, int y);
    // Column and row of each side neighbour that `unitTileFree` accepts for
    // the colour, in the order right, left, below, above.
    static std::vector<int> getAdjacentFreeTiles(int x, int y, int colour = FREE);
    // A protectee other than `left` whose future tile is (x, y), or nullptr.
    static entities::Protectee* getProtecteeAtTile(int x, int y, const entities::Protectee* left);
    // Another protectee heading to a side neighbour of (x, y) still has a
    // free neighbour of its own.
    static bool surroundedProtecteesHaveFreeTiles(int x, int y, const entities::Protectee* p);
    // The tile holds the colour of a speck kind.
    static bool tileContainsUnit(int x, int y);

    // --- Partner kinds of a mega speck -------------------------------------------
    // A colour no speck stands for: off the board (0), free, or the table
    // colour of protectee kind 0 to 3.
    static bool isNonUnitType(int colour);
    // A side neighbour of (x, y) holds exactly `colour` (off the board reads 0).
    static bool hasAdjSibling(int x, int y, int colour);
    // The speck kinds beside (x, y), taken above, below, left, right, that
    // would make a group of three through it: a kind held by two of the
    // sides (listed once), or a side speck with a same-kind neighbour of
    // its own (listed each time). A kind may stand more than once; a
    // colour that is no speck kind's never counts.
    static std::vector<int> getAdjacentKinds(int x, int y);
    // The kind whose chain of upgrades through the kinds beside the unit's
    // current tile ends highest (the lowest such kind among equal ends),
    // or -1 when no kind beside it would merge.
    static int getHighestAdjKindIncMerges(const entities::Unit* unit);

    void onUnitPlacedEvent(core::Object* event, const core::ListPtr& payload);
    void onUnitUnplacedEvent(core::Object* event, const core::ListPtr& payload);
    // [protectee]: its current tile takes its colour; one free tile fewer.
    void onProtecteePlacedEvent(core::Object* event, const core::ListPtr& payload);
    // [protectee, x, y] or [protectee, x, y, keepOld]: unless keepOld, its
    // current tile is freed; then (x, y) takes its colour.
    void onProtecteeMovedEvent(core::Object* event, const core::ListPtr& payload);
    void lvClear();
    void lvBeginning();

private:
    void setTile(int x, int y, int colour);

    static inline MstMndMapper* instance_ = nullptr;
    std::array<std::array<int, SIZE>, SIZE> unitsMap_{};
};

}  // namespace gridvale::mstrmnds
