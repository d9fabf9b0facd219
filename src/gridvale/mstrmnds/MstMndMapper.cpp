/*
 * Keeps a grid with one colour value per board tile, so that other code can ask what stands where
 * without walking the entities. Hub events drive the writes: placements and moves store the
 * entity's colour, removals store FREE, and a level clear wipes the grid. A separate running count
 * of free tiles is adjusted by the placement and removal handlers and restarted when a level is
 * about to begin. The queries read the grid through `tileColour`, which handles tiles off the
 * board, and build on one another from there. Two of them, for the anti speck's tile and for the
 * protectee at a tile, search the entity collections instead.
 */
#include "gridvale/mstrmnds/MstMndMapper.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "Oper.h"
#include "Q.h"
#include "core/Random.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/consts/VMAPPING.h"
#include "gridvale/data/ProtecteesData.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/entities/Protectee.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/Payload.h"
#include "gridvale/events/UICmdEvt.h"

namespace gridvale::mstrmnds {

namespace {

// Guards the casts to std::size_t before the grid is indexed: a coordinate of -1 would otherwise
// wrap to a huge index.
bool onBoard(int x, int y) { return x >= 0 && x < MstMndMapper::SIZE && y >= 0 && y < MstMndMapper::SIZE; }

}  // namespace

MstMndMapper::MstMndMapper() {
    // Thrown before any listener is registered, so a refused second mapper receives no events. Its
    // destructor does not run either, and the first one stays the instance.
    if (instance_) throw std::logic_error("Singleton");
    instance_ = this;
    // The grid must hold FREE before the first event or query can reach it.
    lvClear();
    Oper::evtAlways(this, events::UICmdEvt::MAP_PLACED_UNIT, core::Callback::method(this, &MstMndMapper::onUnitPlacedEvent));
    Oper::evtAlways(this, events::UICmdEvt::UNPLACED_UNIT, core::Callback::method(this, &MstMndMapper::onUnitUnplacedEvent));
    Oper::evtAlways(this, events::UICmdEvt::PLACED_PROTECTEE,
                    core::Callback::method(this, &MstMndMapper::onProtecteePlacedEvent));
    Oper::evtAlways(this, events::UICmdEvt::MOVED_PROTECTEE,
                    core::Callback::method(this, &MstMndMapper::onProtecteeMovedEvent));
    Oper::evtAlways(this, events::GameFlowEvt::LEVEL_CLEARPREVIOUS, core::Callback::method(this, &MstMndMapper::lvClear));
    Oper::evtAlways(this, events::GameFlowEvt::LEVEL_ABOUTTOBEGIN, core::Callback::method(this, &MstMndMapper::lvBeginning));
}

MstMndMapper::~MstMndMapper() {
    if (instance_ == this) instance_ = nullptr;
}

// Stores the speck's colour at its occupied tile, so those coordinates must be set before the
// event is sent. A payload without arguments or without a speck is traced and changes nothing.
void MstMndMapper::onUnitPlacedEvent(core::Object*, const core::ListPtr& payload) {
    if (!events::Payload::args(payload)) {
        Oper::tr("Warning: onUnitPlacedEvent received an event with invalid data.");
        return;
    }
    entities::Unit* unit = events::Payload::objectAt<entities::Unit>(payload);
    if (!unit) {
        Oper::tr("Warning: onUnitPlacedEvent received data that was not a Unit.");
        return;
    }
    if (onBoard(unit->occupyingX, unit->occupyingY))
        unitsMap_[static_cast<std::size_t>(unit->occupyingY)][static_cast<std::size_t>(unit->occupyingX)] =
            unit->get_kindCol();
    --freeTilesCount;
}

void MstMndMapper::onUnitUnplacedEvent(core::Object*, const core::ListPtr& payload) {
    entities::Unit* unit = events::Payload::objectAt<entities::Unit>(payload);
    // Buff specks and the mega and anti kinds leave both the grid and the count as they are when
    // they are removed.
    if (!unit || unit->buffType != 0 || unit->kind == data::UnitsData::SK_MEGA || unit->kind == data::UnitsData::SK_ANTI)
        return;
    // Only a speck on a board tile was counted: the speck in hand and the
    // one in the storage slot never took a tile.
    if (!onBoard(unit->occupyingX, unit->occupyingY)) return;
    unitsMap_[static_cast<std::size_t>(unit->occupyingY)][static_cast<std::size_t>(unit->occupyingX)] = FREE;
    ++freeTilesCount;
}

void MstMndMapper::onProtecteePlacedEvent(core::Object*, const core::ListPtr& payload) {
    entities::Protectee* p = events::Payload::objectAt<entities::Protectee>(payload);
    if (!p) return;
    setTile(p->get_currTileX(), p->get_currTileY(), p->get_kindCol());
    --freeTilesCount;
}

// Expects the protectee, the new x, the new y and optionally a flag that keeps the old tile
// marked. The old tile is read from the protectee itself, so the event has to arrive before its
// current tile is updated. The count is not touched by a move.
void MstMndMapper::onProtecteeMovedEvent(core::Object*, const core::ListPtr& payload) {
    entities::Protectee* p = events::Payload::objectAt<entities::Protectee>(payload);
    if (!p) return;
    const core::List& args = *payload;
    if (args.size() < 3) return;
    const bool keepOld = args.size() > 3 && args[3].asBool();
    // Freed before the new tile is written: if both are the same tile, it ends up marked as
    // occupied. In the reverse order it would end up free.
    if (!keepOld) setTile(p->get_currTileX(), p->get_currTileY(), FREE);
    setTile(args[1].asInt(), args[2].asInt(), p->get_kindCol());
}

// A write off the board is dropped silently.
void MstMndMapper::setTile(int x, int y, int colour) {
    if (onBoard(x, y)) unitsMap_[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = colour;
}

// Resets the tiles but not `freeTilesCount`, which restarts in `lvBeginning`.
void MstMndMapper::lvClear() {
    for (auto& row : unitsMap_) row.fill(FREE);
}

// The count restarts from the full board, so whatever was subtracted before this event is
// forgotten.
void MstMndMapper::lvBeginning() { freeTilesCount = consts::VUNDERTHEHOOD::unitboard_tiles_sq; }

// Counts from the grid itself and does not consult `freeTilesCount`.
int MstMndMapper::countFreeOnMap() {
    int n = 0;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) n += tileColour(x, y) == FREE;
    return n;
}

// Off the board the result is 0, which callers test separately from FREE. With no mapper alive, a
// board tile reads as FREE.
int MstMndMapper::tileColour(int x, int y) {
    if (!onBoard(x, y)) return 0;
    if (!instance_) return FREE;
    return instance_->unitsMap_[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
}

// A tile already holding `colour` counts as free too, but a tile off the board never does,
// whatever the colour.
bool MstMndMapper::unitTileFree(int x, int y, int colour) {
    if (!onBoard(x, y)) return false;
    const int c = tileColour(x, y);
    return c == FREE || c == colour;
}

// Collects the matching tiles first and then draws one index, so each candidate is drawn from a
// single list and a full board gives nullopt rather than an endless retry.
std::optional<platform::Point> MstMndMapper::getRndFreeTile(bool needTwoFreeNeighbours) {
    std::vector<platform::Point> candidates;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            if (tileColour(x, y) != FREE) continue;
            if (needTwoFreeNeighbours) {
                // Sides off the board read as 0 and do not count, so a corner tile qualifies only
                // when both of its board neighbours are free.
                const int free = (tileColour(x - 1, y) == FREE) + (tileColour(x + 1, y) == FREE) +
                                 (tileColour(x, y - 1) == FREE) + (tileColour(x, y + 1) == FREE);
                if (free < 2) continue;
            }
            candidates.emplace_back(x, y);
        }
    }
    if (candidates.empty()) return std::nullopt;
    return candidates[static_cast<std::size_t>(Oper::randRange(0, static_cast<double>(candidates.size()) - 1))];
}

// The result is the tile of an existing speck, not a free one. It is nullopt when neither search
// finds a speck.
std::optional<platform::Point> MstMndMapper::getRndAntiUnitTile() {
    using entities::Unit;
    const char* u = consts::QCollectionsGame::UNIT;
    // The lowest kind among the ordinary specks not merging, else among the
    // merge centres (a query each, sorted on "kind").
    auto lowest = [u](bool centres) {
        return Q::getObjectOf<Unit>(
            u,
            [centres](const Unit& s) {
                return s.buffType == 0 && !s.inStorage && (centres ? s.isMergeCentre : !s.merging);
            },
            [u, centres] {
                return dynamic_cast<Unit*>(Q::getObject(
                    u, Q::_AND({Q::_EQ("buffType", 0), Q::_EQ("inStorage", false),
                                centres ? Q::_EQ("isMergeCentre", true) : Q::_EQ("merging", false)}),
                    false, 0, "kind"));
            },
            false, 0, [](const Unit& s) { return s.kind; });
    };
    Unit* unit = lowest(false);
    if (!unit) unit = lowest(true);
    if (!unit) return std::nullopt;
    return platform::Point(unit->get_currTileX(), unit->get_currTileY());
}

// Tries the four sides, then the four diagonals, then a spiral, and at last any free tile at
// random. The given tile itself is not tested before that last step; nullopt means the board has
// no free tile.
std::optional<platform::Point> MstMndMapper::getClosestFreeTile(int column, int row) {
    // Both draws come first: which side is tried first is decided before any test.
    const int sx = core::Random::game().next() < 0.5 ? 1 : -1;
    const int sy = core::Random::game().next() < 0.5 ? 1 : -1;
    const std::pair<int, int> near[] = {{column + sx, row},      {column - sx, row},      {column, row + sy},
                                        {column, row - sy},      {column + sx, row + sy}, {column + sx, row - sy},
                                        {column - sx, row + sy}, {column - sx, row - sy}};
    for (const auto& [x, y] : near)
        if (unitTileFree(x, y)) return platform::Point(x, y);
    // A square spiral out from the tile, as far as the map radius reaches.
    int ox = 0, oy = 0, dx = 0, dy = -1;
    // `map_radius` limits the number of tiles stepped through, not the distance. The steps run
    // (1,0), (1,1), (0,1), (-1,1), (-1,0), (-1,-1), (0,-1), (1,-1), (2,-1), so the first eight
    // revisit the neighbours refused above. Steps off the board are refused by `unitTileFree`, and
    // the walk goes on.
    for (int i = 1; i < consts::VMAPPING::map_radius; ++i) {
        // True at the corners of the spiral, where the direction makes a quarter turn. At (1,0)
        // the last test holds, as 1 == 1 - 0, and (dx, dy) goes from (1,0) to (0,1).
        if (ox == oy || (ox < 0 && ox == -oy) || (ox > 0 && ox == 1 - oy)) {
            const int t = dx;
            dx = -dy;
            dy = t;
        }
        ox += dx;
        oy += dy;
        if (unitTileFree(column + ox, row + oy)) return platform::Point(column + ox, row + oy);
    }
    return getRndFreeTile();
}

// Decided by colour alone, so a tile left marked by a move that keeps its old tile still counts as
// occupied.
bool MstMndMapper::tileOccupiedByProtectee(int x, int y) {
    const int c = tileColour(x, y);
    for (int kind : data::ProtecteesData::all)
        if (c == data::ProtecteesData::kindCol(kind)) return true;
    return false;
}

// Returns a flat list of x, y pairs, not points, so its size is even and at most 8. On an empty
// board, tile (0,0) gives 1, 0, 0, 1.
std::vector<int> MstMndMapper::getAdjacentFreeTiles(int x, int y, int colour) {
    std::vector<int> tiles;
    for (const auto& [nx, ny] : {std::pair{x + 1, y}, std::pair{x - 1, y}, std::pair{x, y + 1}, std::pair{x, y - 1}}) {
        if (!unitTileFree(nx, ny, colour)) continue;
        tiles.push_back(nx);
        tiles.push_back(ny);
    }
    return tiles;
}

// Matches on the future tile, so a moving protectee is found where it is heading. `left` is
// excluded by its id. The predicate and the query state the same conditions and must be changed
// together.
entities::Protectee* MstMndMapper::getProtecteeAtTile(int x, int y, const entities::Protectee* left) {
    using entities::Protectee;
    const std::string leftId = left ? left->getId() : std::string();
    const char* p = consts::QCollectionsGame::PROTECTEE;
    return Q::getObjectOf<Protectee>(
        p,
        [&](const Protectee& e) { return e.get_futureTileX() == x && e.get_futureTileY() == y && e.getId() != leftId; },
        [&] {
            return dynamic_cast<Protectee*>(
                Q::getObject(p, Q::_AND({Q::_EQ("futureTileX", x), Q::_EQ("futureTileY", y), Q::_NEQ("id", leftId)})));
        });
}

// True as soon as one neighbouring protectee other than `p` has a free tile around it; false when
// there is no such neighbour.
bool MstMndMapper::surroundedProtecteesHaveFreeTiles(int x, int y, const entities::Protectee* p) {
    for (const auto& [nx, ny] : {std::pair{x + 1, y}, std::pair{x - 1, y}, std::pair{x, y - 1}, std::pair{x, y + 1}}) {
        const entities::Protectee* other = getProtecteeAtTile(nx, ny, p);
        if (other && !other->get_freeSurroundingTiles().empty()) return true;
    }
    return false;
}

bool MstMndMapper::tileContainsUnit(int x, int y) {
    const int c = tileColour(x, y);
    if (c == FREE || c == 0) return false;
    return data::UnitsData::kindByCol(c) != -1;
}

// Covers off-board, free and protectee kinds 0 to 3. A caller needing certainty that a colour is a
// speck's must also check `kindByCol` for -1, as `getAdjacentKinds` does.
bool MstMndMapper::isNonUnitType(int colour) {
    if (colour == 0 || colour == FREE) return true;
    for (int kind : {3, 2, 1, 0})
        if (colour == data::ProtecteesData::kindCol(kind)) return true;
    return false;
}

bool MstMndMapper::hasAdjSibling(int x, int y, int colour) {
    return tileColour(x, y - 1) == colour || tileColour(x, y + 1) == colour || tileColour(x - 1, y) == colour ||
           tileColour(x + 1, y) == colour;
}

// Lists the kinds beside the tile that come at least in twos: the same colour on two sides, or a
// side tile with a neighbour of its own colour. A single isolated speck is left out. A kind may be
// listed twice, since a second side of a kind already listed still goes through the sibling test.
std::vector<int> MstMndMapper::getAdjacentKinds(int x, int y) {
    const std::array<std::pair<int, int>, 4> sides{{{x, y - 1}, {x, y + 1}, {x - 1, y}, {x + 1, y}}};
    std::array<int, 4> colours{};
    for (std::size_t i = 0; i < sides.size(); ++i) colours[i] = tileColour(sides[i].first, sides[i].second);
    std::vector<int> kinds;
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const int c = colours[i];
        if (isNonUnitType(c)) continue;
        const int k = data::UnitsData::kindByCol(c);
        // Any other colour that is no speck's (protectee kind 4, a doppelganger's own) counts neither.
        if (k == -1) continue;
        bool sharedSide = false;
        for (std::size_t j = 0; j < colours.size(); ++j) sharedSide = sharedSide || (j != i && colours[j] == c);
        if (sharedSide && std::find(kinds.begin(), kinds.end(), k) == kinds.end()) {
            kinds.push_back(k);
        } else if (hasAdjSibling(sides[i].first, sides[i].second, c)) {
            kinds.push_back(k);
        }
    }
    return kinds;
}

// Finds the adjacent kind whose chain of upgrades, through kinds that are also listed, climbs
// highest. It returns -1 for a null speck or when no kind is listed.
int MstMndMapper::getHighestAdjKindIncMerges(const entities::Unit* unit) {
    if (!unit) return -1;
    std::vector<int> kinds = getAdjacentKinds(unit->get_currTileX(), unit->get_currTileY());
    // Ascending order together with the strict comparison below makes the lowest starting kind win
    // when several chains reach the same top.
    std::sort(kinds.begin(), kinds.end());
    auto listed = [&kinds](int k) { return std::find(kinds.begin(), kinds.end(), k) != kinds.end(); };
    int best = -1;
    int bestBase = -1;
    bool chained = false;
    for (int e : kinds) {
        int f = e;
        // Upgrades only climb to kinds of higher ids; the bound keeps a bad table from looping.
        for (std::size_t steps = 0; steps < kinds.size() && listed(data::UnitsData::upgradesTo(f)); ++steps) {
            f = data::UnitsData::upgradesTo(f);
            chained = true;
        }
        if (f > best) {
            best = f;
            bestBase = e;
        }
    }
    // After a chain, the answer is the kind it starts from, not its top. If kind 1 upgrades to 2
    // and both are listed, `best` is 2 and `bestBase` is 1, so 1 is returned. With kind 5 listed
    // as well and no further upgrade, 5 beats 2 and is its own base.
    return chained ? bestBase : best;
}

}  // namespace gridvale::mstrmnds
