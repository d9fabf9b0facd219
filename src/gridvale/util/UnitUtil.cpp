/*
 * Decides which specks join and merge, which kind is issued next and how a board starts out. Joins
 * work on live specks: a placement records links between neighbours, and a later group search
 * starts at a tile and walks those links. The next kind comes from drawIssueKind, which asks
 * either the lineage lock or the weights and repeats the question until the answer is acceptable.
 * The choice reads and writes the repeat flags here and the lock and counters in LiveData, so even
 * a rejected draw leaves its marks there. Board building takes its numbers or cell codes from
 * LevelsData and creates the pieces through PLUnit::Create.
 */
#include "gridvale/util/UnitUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "Oper.h"
#include "Q.h"
#include "core/Num.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/ActionTypes.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/data/LineageType.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/UnitTypes.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/mstrmnds/MstMndMapper.h"
#include "gridvale/objpools/entities/PLUnit.h"
#include "gridvale/util/iss/ClassForIsShadowLv.h"

namespace gridvale::util {

// --- 1. Joins -------------------------------------------------------------------------

using consts::VUNDERTHEHOOD;
using data::ActionTypes;
using data::LevelsData;
using data::LineageType;
using data::LiveData;
using data::UnitsData;
using data::UnitTypes;
using objpools::entities::PLUnit;
using entities::Unit;

namespace {

// Orthogonally beside the tile, by the occupied tile (a speck not placed is beside nothing).
bool besideTile(const Unit* u, int x, int y) { return std::abs(u->occupyingX - x) + std::abs(u->occupyingY - y) == 1; }

// The specks of the kind that stand beside (x, y), in collection order: what
// a join search takes from getAllUnitsOfKind, picked in the same walk (the
// searches move no speck, so the tiles read here are the tiles they test).
std::vector<Unit*> unitsOfKindBeside(int kind, int x, int y) {
    // The matches are gathered into a finished list first, so the callers change joins only after
    // the walk over the collection has ended.
    std::vector<Unit*> out;
    Q::each<Unit>(consts::QCollectionsGame::UNIT, [&](Unit& unit) {
        if (unit.kind == kind && besideTile(&unit, x, y)) out.push_back(&unit);
    });
    return out;
}

}  // namespace

// Only the kind is tested, so specks in storage and specks not yet placed are in the result too; a
// caller that wants board pieces must filter them. The pointers are borrowed from the collection.
std::vector<Unit*> UnitUtil::getAllUnitsOfKind(int kind) {
    // The query `kind == kind` over the specks, read from the field itself
    // (merge checks run it for every neighbour of every placement).
    std::vector<Unit*> out;
    Q::each<Unit>(consts::QCollectionsGame::UNIT, [&](Unit& unit) {
        if (unit.kind == kind) out.push_back(&unit);
    });
    return out;
}

// Works from the occupied tile alone, so the unit must already have its place; collectGroup is the
// search that also copes with a speck still being placed.
std::vector<Unit*> UnitUtil::getUnitsConnectedTo(Unit* unit) {
    std::vector<Unit*> out;
    if (!unit || unit->get_upgradesTo() == 0 || unit->get_mergeDenied()) return out;
    const int x = unit->occupyingX;
    const int y = unit->occupyingY;
    for (Unit* other : unitsOfKindBeside(unit->kind, x, y)) {
        if (other == unit || other->inStorage || other->get_mergeDenied()) continue;
        out.push_back(other);
        // The call is made on the neighbour, while the unit's side of the join is handed to the
        // caller as the returned list.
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

// The list is added to, not cleared, so a caller may gather several searches in one list; a direct
// neighbour already in it is not added twice. With an explicit kind the unit's own kind no longer
// matters for the search, but the unit must still be a mega speck or of a kind that merges.
std::vector<Unit*>& UnitUtil::collectGroup(Unit* unit, std::vector<Unit*>& list, std::optional<int> kind, bool trace) {
    if (!unit) return list;
    const bool mega = unit->get_isMegaspeck();
    if ((!mega && unit->get_upgradesTo() == 0) || unit->get_mergeDenied()) return list;
    int searched = unit->kind;
    if (kind) {
        searched = *kind;
    } else if (mega) {
        // This makes the search more than a query: a mega speck remembers the partner kind found
        // here. An explicit kind skips this step and leaves megaspeckMergingKind as it was.
        searched = getHighestAdjKind(unit);
        if (searched == -1) return list;
        unit->megaspeckMergingKind = searched;
    }
    // The number is raised only after the early exits, so a refused search uses none up. It must
    // be fresh before the first addConnected, because specks still marked with an older number
    // have to count as unvisited.
    const int search = ++conSearchIndex;
    // The marks for no occupied tile differ by axis, -1 across and -2 down. Each axis falls back
    // to the tile the speck is over at the moment, which lets a merge be previewed before
    // placement.
    const int x = unit->occupyingX == -1 ? unit->get_currTileX() : unit->occupyingX;
    const int y = unit->occupyingY == -2 ? unit->get_currTileY() : unit->occupyingY;
    if (trace && list.empty()) {
        Oper::tr("--- [UnitUtil.getAllConnected] ---");
        Oper::tr("Starting search for connections to Unit:", unit->getId(), "Kind:", unit->kind, "at Tile:",
                 unit->get_currTileX(), ",", unit->get_currTileY());
    }
    for (Unit* candidate : unitsOfKindBeside(searched, x, y)) {
        if (candidate->inStorage || candidate->get_mergeDenied() || candidate->get_upgradesTo() == 0) continue;
        if (std::find(list.begin(), list.end(), candidate) == list.end()) {
            list.push_back(candidate);
            if (trace)
                Oper::tr("Found connected neighbor:", candidate->getId(), "at Tile:", candidate->get_currTileX(), ",",
                         candidate->get_currTileY());
        }
        // Runs also for a neighbour that was already listed, since its joins may lead to specks
        // the list does not hold yet.
        candidate->addConnected(search, list);
    }
    return list;
}

int UnitUtil::getHighestAdjKind(const Unit* unit) { return mstrmnds::MstMndMapper::getHighestAdjKindIncMerges(unit); }

void UnitUtil::spawnedMegaspeck() {
    // The weighted choice needs this counter below the cutoff of 35. A restart at 35 therefore
    // shuts mega specks out until the counter has dropped, and a restart at 75, given when the old
    // count was still above 0, shuts them out for longer.
    LiveData::last_megaspeck_at = LiveData::last_megaspeck_at <= 0 ? VUNDERTHEHOOD::weighting_mpcutoff
                                                                   : VUNDERTHEHOOD::weighting_mpcutoff_added;
}

void UnitUtil::spawnedAntispeck() {
    // The same spacing with the anti speck's numbers: the choice needs a value below 18, so both
    // 18 and 35 close that branch until the counter falls.
    LiveData::last_antispeck_at = LiveData::last_antispeck_at <= 0 ? VUNDERTHEHOOD::weighting_apcutoff
                                                                   : VUNDERTHEHOOD::weighting_apcutoff_added;
}


// --- 2. Next speck -----------------------------------------------------------------

namespace {

void trace(const std::string& line) {
    if (UnitUtil::debug_weights) Oper::tr(line);
}

// A missing shuffle list counts as holding no lineage, so in the assault and endless modes it
// makes getNextKindByWeight drop a pending repeat. Entries that are not numbers are passed over.
bool inShuffle(int lineage) {
    if (!LiveData::shuffle_lineages) return false;
    for (const core::Value& v : *LiveData::shuffle_lineages)
        if (v.isNumber() && v.asInt() == lineage) return true;
    return false;
}

// The answer is a position, not a tutorial number: getNextKindByWeight uses it to read
// lvs_tutorial_trns, so both lists must keep the same order and length.
int tutorialIndex(int level) {
    const auto& lvs = VUNDERTHEHOOD::lvs_tutorial;
    for (std::size_t i = 0; i < lvs.size(); ++i)
        if (lvs[i] == level) return static_cast<int>(i);
    return -1;
}

}  // namespace

// Both ends are included, so a test "draw <= w" succeeds for w + 1 of 1001 values; a weight of 0
// still wins on a draw of 0.
int UnitUtil::rnd() { return Oper::randRange(0, 1000); }

// Added to the base of 35: with 3 free tiles the limit is 215, with 10 or more it stays 35. The
// steps are tested from the fullest board up, so their order matters.
int UnitUtil::get_accumulatedMegaSpeckWeight() {
    const int free = mstrmnds::MstMndMapper::freeTilesCount;
    if (free <= 3) return 180;
    if (free <= 6) return 120;
    if (free <= 9) return 60;
    return 0;
}

// Starts earlier than the mega speck's bonus: at 14 free tiles the limit is already 70 + 50 = 120,
// and at 2 or fewer it is 270.
int UnitUtil::get_accumulatedAntiSpeckWeight() {
    const int free = mstrmnds::MstMndMapper::freeTilesCount;
    if (free <= 2) return 200;
    if (free <= 5) return 150;
    if (free <= 9) return 100;
    if (free <= 14) return 50;
    return 0;
}

// Not a steady climb: no obstacle adds nothing, one to four add 40, and from the fifth on only 10,
// which slows a board that is already blocked.
int UnitUtil::get_accumulatedObsWeight() {
    const int obstacles = LiveData::obstacles_active;
    if (obstacles <= 0) return 0;
    if (obstacles <= 4) return 40;
    return 10;
}

bool UnitUtil::tierInPlay(int tier) { return LiveData::hasAnyActiveFromLv(tier - 1); }

// A drawn tier 3 or 4 that is not in play steps down to the next lower one, ending at 2, which
// needs nothing in play. A draw for tier 4 with only tier 3 present gives 3.
int UnitUtil::repeatTier() {
    const int r3 = rnd();
    if (r3 <= VUNDERTHEHOOD::weight_lv_4) return tierInPlay(4) ? 4 : tierInPlay(3) ? 3 : 2;
    if (r3 <= VUNDERTHEHOOD::weight_lv_3) return tierInPlay(3) ? 3 : 2;
    if (r3 <= VUNDERTHEHOOD::weight_lv_2) return 2;
    return 1;
}

// Leaves cloneLastLineageP alone; that chance belongs to the tutorial choice, and only perlv_reset
// sets it back to 0.
void UnitUtil::clearRepeats() {
    cloneLastLineage = false;
    cloneLastLineageAgain = false;
}

void UnitUtil::perlv_reset() {
    clearRepeats();
    cloneLastLineageP = 0;
}

int UnitUtil::getNextKindByWeight() {
    // 1. The tutorials have a choice of their own.
    const int tut = tutorialIndex(LiveData::current_level);
    if (tut >= 0) return getNextTutorialKind(VUNDERTHEHOOD::lvs_tutorial_trns[static_cast<std::size_t>(tut)]);

    // 2. The lineage whose lock has just run out is avoided once.
    const int avoid = LiveData::forced_lineage;
    // Cleared as soon as it is read, so the avoidance holds for a single call; if drawIssueKind
    // rejects the result, the next call sees 0.
    LiveData::forced_lineage = 0;
    // 3.
    const int r = rnd();
    trace("\nGNKBW");
    // 4. A repeat of a lineage that left the shuffle is dropped.
    if ((LiveData::assault_mode || LiveData::endless_mode) && cloneLastLineage && !inShuffle(LiveData::last_lineage))
        clearRepeats();
    // 5. Repeat the last lineage.
    if (r <= VUNDERTHEHOOD::weight_clonelastlineage && cloneLastLineage && LiveData::last_lineage != 0) {
        cloneLastLineage = false;
        // Grants a second repeat that is tried only after the mega, anti and obstacle tests,
        // unlike the first one. It is assigned either way, so a leftover permission from an
        // earlier lineage cannot survive in a level that does not allow it.
        cloneLastLineageAgain = LiveData::endless_mode || LiveData::assault_mode || LiveData::current_level <= 24 ||
                                iss::ClassForIsShadowLv::isShadowLv();
        return UnitsData::getUnitFromLineage(LiveData::last_lineage, repeatTier());
    }
    // 6. to 8. The mega speck, the anti speck, an obstacle.
    if (r <= VUNDERTHEHOOD::weight_megaspeck + get_accumulatedMegaSpeckWeight() &&
        LiveData::last_megaspeck_at < VUNDERTHEHOOD::weighting_mpcutoff) {
        // A special piece ends the run of its predecessor's lineage, so the following draw starts
        // with no repeat pending.
        clearRepeats();
        trace("Megaspeck!");
        return UnitsData::SK_MEGA;
    }
    if (r <= VUNDERTHEHOOD::weight_antispeck + get_accumulatedAntiSpeckWeight() &&
        LiveData::last_antispeck_at < VUNDERTHEHOOD::weighting_apcutoff) {
        clearRepeats();
        trace("Antispeck!");
        return UnitsData::SK_ANTI;
    }
    if (r <= VUNDERTHEHOOD::weight_obstacle + get_accumulatedObsWeight()) {
        clearRepeats();
        trace("Obstacle");
        return UnitsData::rndObstruction(LiveData::current_stage);
    }
    // 9. One more repeat.
    if (cloneLastLineageAgain && r <= VUNDERTHEHOOD::weight_clonelastlineage && LiveData::last_lineage != 0) {
        // Both flags are now down, so the next call cannot repeat again; it must first pass
        // through the tier draw, which sets cloneLastLineage.
        cloneLastLineageAgain = false;
        trace("CLLA");
        return UnitsData::getUnitFromLineage(LiveData::last_lineage, repeatTier());
    }
    // 10. A speck of a tier drawn by weights.
    cloneLastLineage = true;
    // A new draw is needed because r has already missed the low ranges when it gets here; reusing
    // it would push the result towards tier 1.
    const int r1 = rnd();
    int tier = 1;
    // A tier that is not in play lets the draw fall on to the next test, so a draw low enough for
    // tier 4 can still end as 3 or 2.
    if (r1 <= VUNDERTHEHOOD::weight_lv_4 && tierInPlay(4))
        tier = 4;
    else if (r1 <= VUNDERTHEHOOD::weight_lv_3 && tierInPlay(3))
        tier = 3;
    else if (r1 <= VUNDERTHEHOOD::weight_lv_2)
        tier = 2;
    trace("Lv" + std::to_string(tier) + "\n===");
    // Prefers a kind that already has a partner on the board; -1 means none fits, and then rndUnit
    // picks any kind of the tier under the same avoidance.
    const int onBoard = LiveData::getRndActiveFromLv(tier, avoid, 0);
    if (onBoard != -1) {
        trace("Using already placed kind");
        return onBoard;
    }
    trace("Tried already placed, but none exist");
    return UnitsData::rndUnit(tier, avoid);
}

int UnitUtil::lockTier(int lineage) {
    // Drawn before the WISE test, so a lock uses up one random number whatever its lineage.
    const int r = rnd();
    if (lineage == LineageType::WISE) return 1;
    if (r <= VUNDERTHEHOOD::weight_withlinlock_lv_4 && tierInPlay(4)) return 4;
    if (r <= VUNDERTHEHOOD::weight_withlinlock_lv_3 && tierInPlay(3)) return 3;
    if (r <= VUNDERTHEHOOD::weight_withlinlock_lv_2) return 2;
    return 1;
}

int UnitUtil::getNextSetLineageByWeight() {
    const int locked = LiveData::forced_lineage;
    const int tier = lockTier(locked);
    // Only the turns are counted down; forced_lineage keeps its value after the last one, which is
    // how getNextKindByWeight learns which lineage to avoid. The count is not checked here:
    // drawIssueKind calls this only while it is above 0.
    --LiveData::forced_lineage_turns;
    return UnitsData::getUnitFromLineage(locked, tier);
}

// Mega specks and obstacles return early and leave the repeat flag and its chance untouched.
// Tutorial 2, for example, gives a mega speck for 0-60, tier 2 for 61-120, an obstacle for 121-180
// and tier 1 above that.
int UnitUtil::getNextTutorialKind(int tutorial) {
    if (tutorial < 1 || tutorial > 3) throw std::runtime_error("not done yet");
    const int a = rnd();
    int tier = 1;
    switch (tutorial) {
        case 1:
            if (a <= 50) return UnitsData::SK_MEGA;
            tier = a <= 150 ? 2 : 1;
            break;
        case 2:
            if (a <= 60) return UnitsData::SK_MEGA;
            if (a <= 120) {
                tier = 2;
            } else if (a <= 180) {
                return UnitsData::rndObstruction(LiveData::current_stage);
            }
            break;
        default:
            if (a <= 120) {
                tier = 2;
            } else if (a <= 180) {
                return UnitsData::rndObstruction(LiveData::current_stage);
            }
            break;
    }
    int lineage = 0;
    if (cloneLastLineage && LiveData::last_lineage != 0) {
        lineage = LiveData::last_lineage;
    } else {
        core::ListPtr lineages = LevelsData::getCurrLvLineages();
        if (lineages && !lineages->empty())
            lineage = LevelsData::wholeThroughText(lineages->at(LevelsData::drawLineageIndex(lineages->size()))).value_or(0);
        // A newly chosen lineage starts with the full chance of being repeated.
        if (!cloneLastLineage) cloneLastLineageP = 100;
    }
    // The chance is tested before it is halved. Rounding halves up gives 100, 50, 25, 13, 7, 4, 2,
    // 1 and then stays at 1, so a run of one lineage becomes ever less likely to go on.
    cloneLastLineage = cloneLastLineageP >= Oper::randPercent();
    cloneLastLineageP = core::Num::floor(cloneLastLineageP / 2.0 + 0.5);
    return UnitsData::getUnitFromLineage(lineage, tier);
}

int UnitUtil::drawIssueKind(int previous) {
    for (int draw = 0; draw < maxIssueDraws; ++draw) {
        // Looked up afresh on each pass, because a lock can run out between two draws; a rejected
        // draw still uses up its lock turn or repeat flag.
        const int kind = LiveData::forced_lineage_turns > 0 ? getNextSetLineageByWeight() : getNextKindByWeight();
        const bool repeatsItself = (kind == UnitsData::SK_MEGA || kind == UnitsData::SK_ANTI) && kind == previous;
        // The board is searched for a target only when an anti speck was drawn.
        const bool antiWithoutTarget =
            kind == UnitsData::SK_ANTI && !mstrmnds::MstMndMapper::getRndAntiUnitTile().has_value();
        if (!repeatsItself && !antiWithoutTarget) return kind;
    }
    Oper::tr("[issue] no acceptable kind drawn, a tier-1 speck instead");
    return UnitsData::rndUnit(1);
}

// The lineage goes into the argument where getNextKindByWeight passes the lineage to avoid, and
// the same holds for the three tiers below.
int UnitUtil::getRndLv1(int lineage) { return UnitsData::rndUnit(1, lineage); }
int UnitUtil::getRndLv2(int lineage) { return UnitsData::rndUnit(2, lineage); }
int UnitUtil::getRndLv3(int lineage) { return UnitsData::rndUnit(3, lineage); }
int UnitUtil::getRndLv4(int lineage) { return UnitsData::rndUnit(4, lineage); }
int UnitUtil::getRndObst() { return UnitsData::rndObstruction(LiveData::current_stage); }

// --- 3. Boards -------------------------------------------------------------------------

namespace {

int freeNeighbours(int x, int y) {
    // Each free tile takes two entries in the list, so six entries mean three tiles.
    return static_cast<int>(mstrmnds::MstMndMapper::getAdjacentFreeTiles(x, y).size() / 2);
}

// A free tile with two free side neighbours, else the free tile with the
// most free neighbours (the first in row order), else none.
std::optional<platform::Point> startBoardTile() {
    if (auto tile = mstrmnds::MstMndMapper::getRndFreeTile(true)) return tile;
    std::optional<platform::Point> best;
    // Starting below 0 lets a free tile with no free neighbour still be chosen when nothing better
    // exists.
    int bestCount = -1;
    constexpr int side = VUNDERTHEHOOD::unitboard_tiles_pls1;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            if (!mstrmnds::MstMndMapper::unitTileFree(x, y)) continue;
            const int n = freeNeighbours(x, y);
            if (n > bestCount) {
                bestCount = n;
                best = platform::Point(x, y);
            }
        }
    return best;
}

// Creates `count` pieces, each of a kind `kindOf` gives; false once the
// board is full.
template <class KindOf>
bool createPieces(int count, KindOf kindOf) {
    for (int i = 0; i < count; ++i) {
        // The tile is found anew for each piece and before its kind is drawn, so a full board uses
        // up no kind. A count of 0 or less creates nothing and still answers true.
        std::optional<platform::Point> tile = startBoardTile();
        if (!tile) {
            Oper::tr("[start board] no free tile left");
            return false;
        }
        PLUnit::Create(core::makeRecord(
            {{"kind", kindOf()}, {"tileX", core::Num::toInt(tile->x)}, {"tileY", core::Num::toInt(tile->y)}}));
    }
    return true;
}

}  // namespace

void UnitUtil::generateIntialBoard(int packedness) {
    int o1 = LevelsData::getCurrLvInit_Obs_1s();
    int o2 = LevelsData::getCurrLvInit_Obs_2s();
    int t1 = LevelsData::getCurrLvInit_Lv1s();
    int t2 = LevelsData::getCurrLvInit_Lv2s();
    int t3 = LevelsData::getCurrLvInit_Lv3s();
    const int p = packedness;
    const int h = core::Num::floor(p / 2.0 + 0.5);
    // -1 stands for a value the level does not give, while 0 is a real value and means none. With
    // packedness 3, h is 2, so this gives 3 or 4 obstacles of the first kind, 2 to 4 of the
    // second, 4 to 7 tier-1 and 3 to 5 tier-2 specks.
    if (o1 == -1) o1 = h + Oper::randRange(1, 2);
    if (o2 == -1) o2 = h + Oper::randRange(0, 2);
    if (t1 == -1) t1 = p + Oper::randRange(1, 4);
    if (t2 == -1) t2 = p + Oper::randRange(0, 2);
    if (t3 == -1) t3 = 0;
    // The chain stops at the first call that finds the board full, so when space runs out the
    // pieces later in this order are the ones left out, the highest tier first.
    createPieces(o1, [] { return UnitsData::getSetCurrLvObstacle(0); }) &&
        createPieces(o2, [] { return UnitsData::getSetCurrLvObstacle(1); }) &&
        createPieces(t1, [] { return UnitsData::rndUnit(1); }) &&
        createPieces(t2, [] { return UnitsData::rndUnit(2); }) &&
        createPieces(t3, [] { return UnitsData::rndUnit(3); });
}

void UnitUtil::generatePuzzleModeBoard(bool issueFirst) {
    core::RecordPtr record = LevelsData::currLvRecord();
    core::ListPtr board = record ? record->get("board").asList() : nullptr;
    const int lineage = record ? LevelsData::wholeThroughText(record->get("lineage")).value_or(0) : 0;
    if (board) {
        constexpr int side = VUNDERTHEHOOD::unitboard_tiles_pls1;
        for (int row = 0; row < side; ++row)
            for (int column = 0; column < side; ++column) {
                // Cells are stored row by row: with a side of 6, row 2 and column 3 is cell 15.
                const std::size_t at = static_cast<std::size_t>(row * side + column);
                if (at >= board->size()) continue;
                const core::Value& cell = board->at(at);
                if (!cell.isNumber() || cell.asFloat() != std::floor(cell.asFloat())) continue;
                const double code = cell.asFloat();
                if (code <= 0) continue;
                // Codes 1 to 5 are used directly as the tier, so code 3 is a tier-3 speck of the
                // grid's lineage.
                const int kind = code < 6    ? UnitsData::getUnitFromLineage(lineage, static_cast<int>(code))
                                 : code == 6 ? UnitsData::getSetCurrLvObstacle(0)
                                             : UnitsData::getSetCurrLvObstacle(1);
                PLUnit::Create(core::makeRecord({{"kind", kind}, {"tileX", column}, {"tileY", row}}));
            }
    } else {
        Oper::tr("[puzzle board] the level has no board");
    }
    // Reset whether or not a board was found, and before the first issue is asked for below.
    LiveData::pzmd_turn = 0;
    if (!issueFirst) return;
    const platform::Point start = LevelsData::getPzMdInitPoint();
    const int kind = LevelsData::getPzMdNextIssue();
    PLUnit::Create(core::makeRecord({{"kind", kind},
                                     {"tileX", core::Num::toInt(start.x)},
                                     {"tileY", core::Num::toInt(start.y)},
                                     {"autoInit", false}}));
}

// --- 4. Lookups ----------------------------------------------------------------------------

std::string UnitUtil::targetCollection(int type) {
    switch (type) {
        case ActionTypes::TARGETS_ENEMY: return consts::QCollectionsGame::ENEMY;
        case ActionTypes::TARGETS_UNIT: return consts::QCollectionsGame::UNIT;
        case ActionTypes::TARGETS_PROTECTEE: return consts::QCollectionsGame::PROTECTEE;
        default: return "";
    }
}

std::string UnitUtil::targetCreatedEvt(int type) {
    switch (type) {
        case ActionTypes::TARGETS_ENEMY: return events::EntityEvt::ENEMY_ACTIVE;
        case ActionTypes::TARGETS_UNIT: return events::EntityEvt::UNIT_ACTIVE;
        case ActionTypes::TARGETS_PROTECTEE: return events::EntityEvt::PROTECTEE_ACTIVE;
        default: return "";
    }
}

std::string UnitUtil::targetRemovedEvt(int type) {
    // Only enemies have a removal event; a caller gets "" for specks and protectees as well as for
    // unknown types.
    return type == ActionTypes::TARGETS_ENEMY ? events::EntityEvt::ENEMY_KILLED : "";
}

std::string UnitUtil::getFirstFrameId(int kind) {
    const auto& table = UnitsData::unitsDataShim();
    if (!table.has(kind)) return "";
    const core::Value buff = table.grab(kind, "buffType", core::Value());
    // The field may hold a flag or a number, and only true or a number above 0 selects the buff
    // folder; a missing value means the unit folder.
    const bool isBuffKind = buff.isBool() ? buff.asBool() : (buff.isNumber() && buff.asFloat() > 0);
    const std::string p = isBuffKind ? "e/buffs/" : "e/units/";
    const std::string abbr = table.grabText(kind, "abbr", "");
    const core::Value type = table.grab(kind, "type", core::Value());
    // Must come before asInt, so that a row without a type takes the action picture instead of
    // whatever number a null would convert to. A buff with abbr "x" and buffType 2 gives
    // "e/buffs/x/01", and without a type "e/buffs/x/proc/01".
    if (type.isNull()) return p + abbr + "/proc/01";
    switch (type.asInt()) {
        case UnitTypes::SPECK: return "e/specks/" + abbr;
        case UnitTypes::OBSTACLE: return "e/obstacles/" + abbr;
        case UnitTypes::BUFF: return p + abbr + "/01";
        case UnitTypes::ACTION: return p + abbr + "/proc/01";
        default: return p + abbr;
    }
}

}  // namespace gridvale::util
