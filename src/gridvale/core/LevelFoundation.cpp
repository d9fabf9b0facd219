// The game's headers come before this folder's own (its namespace is
// called "core").
#include "GridVale.h"
#include "Oper.h"
#include "core/Num.h"
#include "gridvale/audio/BGMPlayer.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/mstrmnds/MstMndGameFlow.h"
#include "gridvale/mstrmnds/MstMndMapper.h"
#include "gridvale/mstrmnds/MstMndUnitPlacer.h"
#include "gridvale/objpools/entities/PLUnit.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/util/GameStateUtil.h"
#include "gridvale/util/UnitUtil.h"
#include "gridvale/util/iss/ClassForIsShadowLv.h"
#include "platform/app/Timers.h"

#include "gridvale/core/LevelFoundation.h"

namespace gridvale::core {

namespace {

using data::LevelsData;
using data::LiveData;
using gf = events::GameFlowEvt;
using consts::VUNDERTHEHOOD;

// A null record, or a value that is not a number, gives the fallback. Callers that must tell a
// stored 0 from nothing stored pass -1, because 0 is a valid tile index.
int wholeOf(const ::core::RecordPtr& r, const char* key, int fallback = 0) {
    const ::core::Value v = r ? r->get(key) : ::core::Value();
    return v.isNumber() ? ::core::Num::toInt(v.asFloat()) : fallback;
}

}  // namespace

// Stores the id and nothing else. A virtual call made here would reach this class's own
// setupTestbed and setupListeners, because the subclass part does not exist yet, so the subclass
// constructor calls construct() itself.
LevelFoundation::LevelFoundation(int levelId) : levelId_(levelId) {}

// A level can be replaced before all its events have arrived, and a tutorial level registers a
// different set, so the listeners are dropped by owner and not one by one.
LevelFoundation::~LevelFoundation() {
    endLife();
    Oper::evtRmvAllFromClass(this);
}

::core::RecordPtr LevelFoundation::resumeRecord() { return GridVale::unfinishedGameState; }

// The order matters. The running level id is set first because the subclass hooks read it, and
// setupTestbed comes after the per-level reset in setupCore, so the mode flags it raises are still
// up when setupLevel tests them.
void LevelFoundation::construct() {
    LiveData::current_level = levelId_;
    forcedFirstUnitKind = forcedFirstUnitX = forcedFirstUnitY = -1;
    ::core::RecordPtr record = LevelsData::requireRecord(levelId_);
    const ::core::RecordPtr resumed = resumeRecord();
    // The subclass constructor has just drawn a random background, lineages and protectee for
    // these two modes. On a resume the stored ones must replace them before "bg" is read below, or
    // the level would come back with another look and other lineages.
    if (resumed && (levelId_ == VUNDERTHEHOOD::lv_endless || levelId_ == VUNDERTHEHOOD::lv_assault))
        for (const char* key : {"bg", "lineages", "protectees"}) record->set(key, resumed->get(key));
    // A background that cannot be read as a whole number gives stage 0.
    setupCore(LevelsData::wholeThroughText(record->get("bg")).value_or(0));
    setupTestbed();
    setupListeners();
}

void LevelFoundation::setupCore(int stage) {
    // The stage is written after the reset, so the reset cannot undo it.
    LiveData::perlv_reset();
    LiveData::current_stage = stage;
    // Sent from a timer and not at once, since setupTestbed and setupListeners have still to run
    // when this line is reached.
    platform::Timers::setTimeout(::core::Callback::bound(this, [] { Oper::dis(gf::LEVEL_SETSTAGEMAP); }), 1);
}

void LevelFoundation::setupListeners() {
    Oper::tr("setting up listeners");
    using ::core::Callback;
    // LEVEL_ABOUTTOBEGIN has to arrive before LEVEL_BEGIN: on a resume, setupLevel fills the
    // forced first unit fields that beginLevel then reads.
    Oper::evtOnce(this, gf::LEVEL_ABOUTTOBEGIN, Callback::method(this, &LevelFoundation::setupLevel));
    Oper::evtOnce(this, gf::LEVEL_BEGIN, Callback::method(this, &LevelFoundation::beginLevel));
    Oper::evtOnce(this, gf::LEVEL_CLEARPREVIOUS, Callback::method(this, &LevelFoundation::clearLevel));
}

// The order of the tests decides the outcome. Puzzle and staged levels leave before the record is
// looked at. The record is tested before the mode flags, so level 77 with a record goes to
// resumeLevel and without one to setupEndlessLevel.
void LevelFoundation::setupLevel() {
    Oper::evtRemove(this, gf::LEVEL_ABOUTTOBEGIN, ::core::Callback::method(this, &LevelFoundation::setupLevel));
    Oper::tr("running setupLevel from LevelFoundation");
    if (LiveData::puzzle_mode) return setupPuzzleLevel();
    if (LiveData::current_level == VUNDERTHEHOOD::lv_staged) return setupStagedLevel();
    if (const ::core::RecordPtr r = resumeRecord()) return resumeLevel(r);
    if (LiveData::endless_mode) return setupEndlessLevel();
    if (LiveData::assault_mode) return setupAssaultLevel();
    setupNormalLevel();
}

void LevelFoundation::setupPuzzleLevel() { util::UnitUtil::generatePuzzleModeBoard(false); }

// Both units sit on fixed tiles. Indices run from 0 to 5, so (5, 5) is the last tile of the board.
// Protectees are spawned after the units, as in the other setups that spawn them.
void LevelFoundation::setupStagedLevel() {
    LiveData::turnsto_lineact = LevelsData::getCurrLv_initTurnsToLineAct();
    LiveData::current_enemy_wave = 1;
    LevelsData::createCastersForCurrentLv();
    LevelsData::createEnemiesForCurrentLvWv();
    objpools::entities::PLUnit::Create(::core::makeRecord({{"tileX", 3}, {"tileY", 4}, {"kind", 77}}));
    objpools::entities::PLUnit::Create(::core::makeRecord({{"tileX", 5}, {"tileY", 5}, {"kind", 86}}));
    LevelsData::spawnProtecteesForCurrLv();
}

void LevelFoundation::setupNormalLevel() {
    const bool shadow = util::iss::ClassForIsShadowLv::isShadowLv();
    LiveData::stockitems_limit = shadow ? 2 : 4;
    // By the price table, uses index 1 makes the first move or scare cost 20 turn atoms, a full
    // turn, where index 0 would cost 10.
    if (shadow) LiveData::scare_usesindex = LiveData::move_usesindex = 1;
    LiveData::current_enemy_wave = 1;
    LevelsData::createCastersForCurrentLv();
    LevelsData::createEnemiesForCurrentLvWv();
    util::UnitUtil::generateIntialBoard(LevelsData::get_currLvAddedPackedness());
    LevelsData::spawnProtecteesForCurrLv();
}

// Creates no enemies and sets no wave, unlike the normal and assault setups.
void LevelFoundation::setupEndlessLevel() {
    LiveData::scare_usesindex = LiveData::move_usesindex = 1;
    util::UnitUtil::generateIntialBoard(LevelsData::get_currLvAddedPackedness());
    LevelsData::spawnProtecteesForCurrLv();
    LiveData::can_submit_hs = true;
    LiveData::stockitems_limit = 5;
}

void LevelFoundation::setupAssaultLevel() {
    // The two wave counters start apart: am_currwave at 0, current_enemy_wave at 1, which matches
    // the "wv" of 1 on the single enemy that PlayableLevel prepares for this mode.
    LiveData::am_currwave = 0;
    LiveData::am_fullloops = 0;
    LiveData::current_enemy_wave = 1;
    util::UnitUtil::generateIntialBoard(0);
    LevelsData::spawnProtecteesForCurrLv();
    LevelsData::createEnemiesForCurrentLvWv();
    LiveData::can_submit_hs = true;
    LiveData::stockitems_limit = 5;
}

void LevelFoundation::resumeLevel(const ::core::RecordPtr& record) {
    // The live state and the entities, in each mode's stored order.
    util::GameStateUtil::restoreLiveStateAndEntities(record);
    // A record without "currPlKind" leaves the kind at -1, and beginLevel then draws a first speck
    // as for a new level. A kind stored without its tile gives (-1, -1), which is off the board,
    // so beginLevel looks for the closest free tile.
    forcedFirstUnitKind = wholeOf(record, "currPlKind", -1);
    forcedFirstUnitX = wholeOf(record, "currPlX", -1);
    forcedFirstUnitY = wholeOf(record, "currPlY", -1);
}

// The first speck comes from one of three sources, tried in this order: the stored one, the
// puzzle's own point and next issue, or a random unit on the free tile closest to the last touch.
void LevelFoundation::beginLevel() {
    Oper::evtRemove(this, gf::LEVEL_BEGIN, ::core::Callback::method(this, &LevelFoundation::beginLevel));
    const bool puzzle = LiveData::puzzle_mode;
    std::optional<platform::Point> tile;
    int kind = 0;
    if (forcedFirstUnitKind != -1) {
        tile = platform::Point(forcedFirstUnitX, forcedFirstUnitY);
        kind = forcedFirstUnitKind;
        // A stored tile that is taken (or off the board) falls back to the closest free one.
        const bool storage = forcedFirstUnitX == VUNDERTHEHOOD::unitboard_storage_x &&
                             forcedFirstUnitY == VUNDERTHEHOOD::unitboard_storage_y;
        // The storage slot (5, -1) lies outside the board and would fail the free-tile test, so it
        // is exempted and a speck stored there stays there.
        if (!storage && !mstrmnds::MstMndMapper::unitTileFree(forcedFirstUnitX, forcedFirstUnitY))
            tile = mstrmnds::MstMndMapper::getClosestFreeTile(forcedFirstUnitX, forcedFirstUnitY);
    } else if (puzzle) {
        tile = LevelsData::getPzMdInitPoint();
        kind = LevelsData::getPzMdNextIssue();
    } else {
        tile = mstrmnds::MstMndMapper::getClosestFreeTile(LiveData::last_touched_x, LiveData::last_touched_y);
        kind = data::UnitsData::rndUnit(1);
    }
    // The first speck is the flow's last made kind, and its lineage the last
    // lineage, as after any issue (a resumed level draws on as it would have).
    if (auto* flow = mstrmnds::MstMndGameFlow::instance()) flow->lastCreateKind = kind;
    LiveData::last_lineage = data::UnitsData::getLineageFromUnit(kind);
    // Reads the tile when called, so it may run only while the tile holds a value. If no tile was
    // found, nothing is issued, though the kind and lineage above are already recorded.
    auto issue = [&tile, kind] {
        objpools::entities::PLUnit::Create(::core::makeRecord({{"tileX", static_cast<int>(tile->x)},
                                                               {"tileY", static_cast<int>(tile->y)},
                                                               {"autoInit", false},
                                                               {"kind", kind}}));
    };
    // A resumed level's speck in hand was issued before the record was written.
    if (tile && forcedFirstUnitKind != -1) util::GameStateUtil::remakeStoredSpecks(issue);
    else if (tile) issue();
    // Cleared only now, because the choice between remaking a stored speck and issuing a new one
    // still tests the kind.
    forcedFirstUnitKind = forcedFirstUnitX = forcedFirstUnitY = -1;
    audio::BGMPlayer::play(puzzle ? 7 : LiveData::get_isBossLv() ? 8 : -1, 0.004);
    // Comes after the first speck is issued, so that the capture is taken with it on the board. A
    // resumed level keeps the record it came from.
    if (!resumeRecord()) util::GameStateUtil::captureFullCurrState();
    Oper::dis(events::UICmdEvt::DISALLOW_UNDO);
}

void LevelFoundation::clearLevel() {
    Oper::evtRemove(this, gf::LEVEL_CLEARPREVIOUS, ::core::Callback::method(this, &LevelFoundation::clearLevel));
}

}  // namespace gridvale::core
