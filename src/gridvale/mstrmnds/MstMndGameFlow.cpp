/*
 * Runs the rules of a level as listeners on the event bus. A placement sets turnInProgress,
 * merges, and raises PLACING_FLOW_ENDED, from which the turn passes through
 * ACTIVITY_FLOW_BEGINNING and GLOBAL_TURN_PROC to ACTIVITY_FLOW_ENDED; the next speck is issued
 * once the flow counters stand at 0. Those counters, shared with LiveData, must go up and down in
 * pairs or the turn does not end. levelFailed and levelCleared end a level and are guarded by
 * level_over. Calls delayed within a level hang on levelScope_, which lvClearPrev replaces.
 */
#include "gridvale/mstrmnds/MstMndGameFlow.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <vector>

#include "GridVale.h"
#include "Oper.h"
#include "Q.h"
#include "core/Failsafe.h"
#include "core/Log.h"
#include "core/Num.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/conductors/BuffUnitConductor.h"
#include "gridvale/conductors/TutorialConductor.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/AssaultModeWaves.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StockItems.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/data/VisualEffectTypes.h"
#include "gridvale/display/actives/VisualEffect.h"
#include "gridvale/objpools/display/PLGlbTrnNumAnim.h"
#include "gridvale/objpools/display/PLMidGameLootAward.h"
#include "gridvale/display/indicative/GlbTrnNumAnim.h"
#include "gridvale/entities/Enemy.h"
#include "gridvale/entities/Protectee.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/Payload.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/ext/GameCenterConductor.h"
#include "gridvale/mstrmnds/MstMndMapper.h"
#include "gridvale/mstrmnds/MstMndUnitPlacer.h"
#include "gridvale/ntrfaces/ITargetable.h"
#include "gridvale/objpools/PLEnemy.h"
#include "gridvale/objpools/entities/PLUnit.h"
#include "gridvale/util/DataStore.h"
#include "gridvale/util/DestructionManager.h"
#include "gridvale/util/FlowUtil.h"
#include "gridvale/uui/informational/RenderedTextInOut.h"
#include "gridvale/util/GameStateUtil.h"
#include "gridvale/util/GameUtil.h"
#include "gridvale/util/UnitUtil.h"
#include "gridvale/util/iss/ClassForIsShadowLv.h"
#include "gridvale/util/iss/ISSUtil.h"

namespace gridvale::mstrmnds {

namespace {

using data::LiveData;
using data::StockItems;
using data::UnitsData;
using entities::Unit;
using ui = events::UICmdEvt;
using gf = events::GameFlowEvt;
using consts::VUNDERTHEHOOD;
using core::Callback;
using events::Payload;

// The kind of an action tile. LiveData::issue_actiontiles counts how many of them issueNewUnit
// still has to hand out.
constexpr int LN_ACT = 200;

bool shadowLv() { return util::iss::ClassForIsShadowLv::isShadowLv(); }

bool isTutorialLv(int level) {
    const auto& t = VUNDERTHEHOOD::lvs_tutorial;
    return std::find(t.begin(), t.end(), level) != t.end();
}

// The live members of a collection, taken before any of them goes.
std::vector<core::WeakRef<entities::Entity>> membersOf(const char* collection) {
    std::vector<core::WeakRef<entities::Entity>> out;
    for (const auto& ref : Q::getObjects(collection))
        if (auto* e = ref.as<entities::Entity>()) out.emplace_back(e);
    return out;
}

// The references are weak, so a member that went away because another one was destroyed is skipped
// here.
void destroyAll(const std::vector<core::WeakRef<entities::Entity>>& list) {
    for (const auto& ref : list)
        if (entities::Entity* e = ref.get()) e->Destroy();
}

// The specks on the board (not the one in hand) go.
void wipeBoard() {
    std::vector<core::WeakRef<Unit>> board;
    for (const auto& ref : Q::getObjects(consts::QCollectionsGame::UNIT))
        if (auto* u = ref.as<Unit>(); u && !u->isPlacing) board.emplace_back(u);
    for (const auto& ref : board)
        if (Unit* u = ref.get()) u->Destroy();
}

void playCommon(const std::string& name) { audio::SFXPlayer::play(core::Value(name), audio::SFXPlayer::TYPE_COMMON); }

// The announcement pops over the game and takes itself away.
void textPop(const char* frame) { uui::informational::RenderedTextInOut::create(frame); }

// Two queries make an "or": a speck with buffType 0 outside storage counts when it is not merging,
// or when it is the centre of a merge. issueNewUnit asks this before it lets a forced anti speck
// through.
bool speckWithTarget() {
    const char* u = consts::QCollectionsGame::UNIT;
    if (Q::getObject(u, Q::_AND({Q::_EQ("buffType", 0), Q::_EQ("inStorage", false), Q::_EQ("merging", false)})))
        return true;
    return Q::getObject(u, Q::_AND({Q::_EQ("buffType", 0), Q::_EQ("inStorage", false), Q::_EQ("isMergeCentre", true)})) !=
           nullptr;
}

// The flying turn number of a gain: it pops up where the gain was earned,
// flies to its meter and credits its amount when it lands (only while the
// level is in active play).
void spawnTurnNumber(int x, int y, int amount) {
    objpools::display::PLGlbTrnNumAnim::Create(core::makeRecord({{"x", x}, {"y", y}, {"amnt", amount}}));
}

}  // namespace

// --- 1. Construction and the listener table ------------------------------------------

MstMndGameFlow::MstMndGameFlow() : levelScope_(std::make_unique<LevelScope>()) {
    // A second instance would register the whole listener table again, and each event would be
    // handled twice.
    if (instance_) throw std::runtime_error("Singleton");
    instance_ = this;
    using E = events::EntityEvt;
    // Listeners are registered under this object as their owner, which lets the destructor take
    // them all away in one call.
    auto on = [this](const char* type, const Callback& cb) { Oper::evtAlways(this, type, cb); };
    on(ui::PLACING_UNIT, Callback::method(this, &MstMndGameFlow::onPlacingUnitMovedEvent));
    on(ui::PLACING_UNIT_MOVED, Callback::method(this, &MstMndGameFlow::onPlacingUnitMovedEvent));
    on(ui::PLACED_UNIT, Callback::method(this, &MstMndGameFlow::onUnitPlacedEvent));
    on(ui::PLACED_UNIT_TOUCHED, Callback::method(this, &MstMndGameFlow::onPlacedUnitTouchedEvent));
    on(ui::PROTECTEE_TOUCHED, Callback::method(this, &MstMndGameFlow::onProtecteeTouchedEvent));
    on(ui::ENEMY_TOUCHED, Callback::method(this, &MstMndGameFlow::onEnemyTouchedEvent));
    on(gf::PLACING_FLOW_ENDED, Callback::method(this, &MstMndGameFlow::flowPlacingEnded));
    on(gf::ACTIVITY_FLOW_BEGINNING, Callback::method(this, &MstMndGameFlow::globalActionFlow));
    on(gf::ACTIVITY_FLOW_ENDED, Callback::method(this, &MstMndGameFlow::flowActivityEndedEvent));
    on(gf::UNITACTIONING_ENDED, Callback::method(this, &MstMndGameFlow::unitActioningEnded));
    on(ui::BUMPING_CEASE, Callback::method(this, &MstMndGameFlow::ceaseAllBumping));
    on(ui::BUMPING_CHECK, Callback::method(this, &MstMndGameFlow::onPlacingUnitMovedEvent));
    on(E::ENEMY_KILLED, Callback::method(this, &MstMndGameFlow::onEnemyKilledEvent));
    on(gf::LEVEL_BEGIN, Callback::method(this, &MstMndGameFlow::lvBegin));
    on(gf::LEVEL_CLEARPREVIOUS, Callback::method(this, &MstMndGameFlow::lvClearPrev));
    on(gf::REQ_UNITACTIONING, Callback::method(this, &MstMndGameFlow::reqUnitActioning));
    on(gf::REQ_CANCEL_UNITACTIONING, Callback::method(this, &MstMndGameFlow::reqCancelUnitActioning));
    on(ui::DISALLOW_PLACEMENT, Callback::method(this, &MstMndGameFlow::disallowPlacement));
    on(ui::REALLOW_PLACEMENT, Callback::method(this, &MstMndGameFlow::reallowPlacement));
    on(gf::FORCE_UNITACTIONING, Callback::method(this, &MstMndGameFlow::forceUnitActioning));
    on(gf::FORCE_MANUALUNITACTIONING, Callback::method(this, &MstMndGameFlow::forceManualUnitActioning));
    on(gf::STOCK_APPLYITEM, Callback::method(this, &MstMndGameFlow::stockItemApplyEvent));
    on(gf::GAME_OVER_TRIGGERED, Callback::method(this, &MstMndGameFlow::onLevelOver));
    on(gf::REQ_PRELV_TUTORIAL_INVOKE, Callback::method(this, &MstMndGameFlow::preLvTutorialInvoke));
    // A second listener on LEVEL_BEGIN, besides lvBegin. It sets in_active_play, and onUnitPlaced
    // ignores placements while that flag is down.
    on(gf::LEVEL_BEGIN, Callback::method(this, &MstMndGameFlow::levelBeginMarker));
    on(ui::REQ_PUZZLEMODE_RESET, Callback::method(this, &MstMndGameFlow::puzzleModeReset));
    on(E::HP_CHANGED, Callback::method(this, &MstMndGameFlow::onEnemyHpChangedEvent));
    on(gf::HIGHSCORE_STOCKITEMAWARD, Callback::method(this, &MstMndGameFlow::onHighScoreStockAwardEvent));
    on(gf::REQ_HIGHSCORE_ENDLESS, Callback::method(this, &MstMndGameFlow::onReqHighScoreEndless));
    on(gf::REQ_HIGHSCORE_ASSAULT, Callback::method(this, &MstMndGameFlow::onReqHighScoreAssault));
    on(gf::REQ_USE_UNITMOVE, Callback::method(this, &MstMndGameFlow::onReqUseUnitMvEvent));
    on(gf::REQ_USE_VIPSCARE, Callback::method(this, &MstMndGameFlow::onReqUseVipScareEvent));
    on(gf::REQ_FREE_VIPSCARE, Callback::method(this, &MstMndGameFlow::doVipScareEvent));
    // Registered for one call only, and createAssaultWave takes it away as well. The first assault
    // wave can come by this event; the later ones come from createNewWave when a wave is done.
    Oper::evtOnce(this, gf::REQ_SPAWN_AM_WAVE, Callback::method(this, &MstMndGameFlow::createAssaultWaveEvent));
    on(ui::REQ_UNDO, Callback::method(this, &MstMndGameFlow::onReqUndo));
    on(ui::REQ_ANDR_TOGGLEAR, Callback::method(this, &MstMndGameFlow::onAndrToggleAR));
    on(ui::DEBUG_FAIL_LEVEL, Callback::method(this, &MstMndGameFlow::levelFailed));
    on(ui::DEBUG_WIN_LEVEL, Callback::method(this, &MstMndGameFlow::levelClearedEvent));
    on(ui::ACTIONTILEDEQ_INIT, Callback::method(this, &MstMndGameFlow::onActionTileSequenceInit));
    on(ui::REQ_FORCE_LINEACT, Callback::method(this, &MstMndGameFlow::onRequestForceLineAct));
    on(ui::REQ_EXPLVSELMODE, Callback::method(this, &MstMndGameFlow::onExpLvSelModeChangedEvent));
    on(ui::CURR_LINE_ACTS_NUM_CHANGED, Callback::method(this, &MstMndGameFlow::onCurrLineActsNumChanged));
    // The undo button's protocol, followed here too: the undo is usable
    // between a placement's snapshot and the first change after it.
    on(ui::ALLOW_UNDO, Callback::method(this, &MstMndGameFlow::onAllowUndo));
    on(ui::DISALLOW_UNDO, Callback::method(this, &MstMndGameFlow::onDisallowUndo));
}

MstMndGameFlow::~MstMndGameFlow() {
    endLife();
    Oper::evtRmvAllFromClass(this);
    // Timed calls are registered under the scope object and not under this one, so they need their
    // own removal.
    if (levelScope_) Oper::evtRmvAllFromClass(levelScope_.get());
    if (instance_ == this) instance_ = nullptr;
    turnInProgress = false;
}

// The common gate of the player's requests: actions, stock items, undo, moves, scares and line
// acts. It needs a speck in hand and a running level, and it stays shut from a placement until the
// next speck is issued, so that no request changes the board in the middle of a turn.
bool MstMndGameFlow::requestAllowed() {
    return MstMndUnitPlacer::currPlacing && !LiveData::level_over && !turnInProgress;
}

void MstMndGameFlow::levelTimed(int ms, std::function<void()> fn) {
    // Both the registration and the callback belong to the current scope. Once lvClearPrev has
    // replaced the scope, a call still waiting cannot run in the next level. Calls that must not
    // outlive their level go through here.
    LevelScope* scope = levelScope_.get();
    Oper::evtOnceTimed(scope, Callback::bound(scope, std::move(fn)), ms);
}

// --- 2. Small handlers ------------------------------------------------------------

void MstMndGameFlow::onLevelOver() {
    if (LiveData::endless_mode) {
        data::StoredData::submitTopScore(LiveData::get_highscore());
    } else if (LiveData::assault_mode) {
        // The wave number and the fraction are joined as text and read back as one number: wave 12
        // with the fraction text 45 is submitted as 12.45. A higher wave thus beats any fraction
        // of a lower one.
        const std::string text =
            core::Num::toString(LiveData::current_enemy_wave) + "." + LiveData::waveEnemies_completedFract;
        data::StoredData::submitAssaultTopScore(std::strtod(text.c_str(), nullptr));
    }
}

void MstMndGameFlow::preLvTutorialInvoke() {
    conductors::TutorialConductor::initTutorial();
    conductors::TutorialConductor::beginTutorial();
}

void MstMndGameFlow::levelBeginMarker() { LiveData::in_active_play = true; }

void MstMndGameFlow::puzzleModeReset() {
    if (LiveData::pzmd_completed) return;
    // The speck in hand goes too, since membersOf does not filter on isPlacing as wipeBoard does.
    // A puzzle already completed is left as it is.
    destroyAll(membersOf(consts::QCollectionsGame::UNIT));
    util::UnitUtil::generatePuzzleModeBoard(true);
}

void MstMndGameFlow::onEnemyHpChangedEvent(core::Object*, const core::ListPtr& payload) {
    onEnemyHpChanged(Payload::intAt(payload, 0), Payload::flagAt(payload, 1));
}

void MstMndGameFlow::onEnemyHpChanged(int amount, bool negate) {
    if (!LiveData::assault_mode) return;
    // With negate set, an amount of 30 lowers the wave's total by 30; without it the total rises.
    // The fraction is worked out again before the event goes out, so its listeners read the new
    // value.
    LiveData::waveEnemies_currHp += negate ? -amount : amount;
    util::GameUtil::recalcAMWaveCompleteFract();
    Oper::dis(gf::AM_MIDFIGHT_UPDATE);
}

void MstMndGameFlow::onReqHighScoreEndless() {
    if (GridVale::version == 0 || GridVale::version == 5) return Oper::tr("no leaderboard on this platform");
    ext::GameCenterConductor::showGlobalLB("endless");
}

void MstMndGameFlow::onReqHighScoreAssault() {
    if (GridVale::version == 0 || GridVale::version == 5) return Oper::tr("no leaderboard on this platform");
    ext::GameCenterConductor::showGlobalLB("assault");
}

void MstMndGameFlow::onExpLvSelModeChangedEvent(core::Object*, const core::ListPtr& payload) {
    onExpLvSelModeChanged(Payload::flagAt(payload, 0));
}

void MstMndGameFlow::onExpLvSelModeChanged(bool isNormal) { data::StoredData::set_lastExpLvSelMode_isNormal(isNormal); }

void MstMndGameFlow::onCurrLineActsNumChanged() {
    if (can_capture_state) util::GameStateUtil::captureFullCurrState();
    // This event also reaches onDisallowUndo in this class, so undoAvailable_ falls in the same
    // step.
    Oper::dis(ui::DISALLOW_UNDO);
}

// --- 3. The turn ------------------------------------------------------------------

void MstMndGameFlow::onUnitPlacedEvent(core::Object*, const core::ListPtr& payload) {
    if (Unit* u = Payload::objectAt<Unit>(payload)) onUnitPlaced(u);
}

// Starts a turn: resets the merge results, merges, lets a buff act and hands over to
// flowPlacingEnded by event. turnInProgress stays up until a new speck is in hand, here for a
// failed line act or in issueNewUnit otherwise. Placements outside active play change nothing.
void MstMndGameFlow::onUnitPlaced(Unit* unit) {
    if (!LiveData::in_active_play || LiveData::level_over) return;
    turnInProgress = true;
    // The events and the merge below can run code that destroys the speck, so this weak reference
    // is tested before each later use of the raw pointer.
    core::WeakRef<Unit> placed(unit);
    if (shadowLv()) Oper::dis(ui::LINE_CAST_CLEAR);
    ceaseAllBumping();
    Oper::dis(gf::SCAREAGAIN_DISMISS);
    // Both results are reset before mergeCheck because globalActionFlow reads them to choose the
    // gain; values left from the last turn would be paid again.
    LiveData::latestMergeHighestUnitLv = 0;
    LiveData::set_latestMergeValue(0);
    if (!placed) return;
    // The tile is kept in members because the turn number is placed there later, when the speck
    // itself may be gone.
    lastUnitPlacedTileX = unit->occupyingX;
    lastUnitPlacedTileY = unit->occupyingY;
    const std::string abbr = unit->abbr;
    const bool merged = unit->mergeCheck();
    if (placed) unit->ifBuffDoProc();

    if (placed && unit->kind == LN_ACT && !merged) {
        std::vector<core::WeakRef<Unit>> tiles;
        for (const auto& ref : Q::getObjects(consts::QCollectionsGame::UNIT, Q::_EQ("kind", LN_ACT)))
            if (auto* u = ref.as<Unit>()) tiles.emplace_back(u);
        // With three action tiles down and no merge, the line act starts over: the tiles are
        // destroyed, one new tile goes in hand on the last tile's place and two more are to come,
        // which makes three again. The early return skips PLACING_FLOW_ENDED, so this placement
        // brings no global turn and no gain.
        if (tiles.size() > 2) {
            const int x = unit->get_currTileX(), y = unit->get_currTileY();
            for (const auto& ref : tiles)
                if (Unit* u = ref.get()) u->Destroy();
            playCommon("lineactinit");
            GridVale::flashStage(0xFFFFFF, 0, 1, 60);
            LiveData::obstaclesCreatedThisTurn.clear();
            lastCreateKind = LN_ACT;
            Unit* next = objpools::entities::PLUnit::Create(
                core::makeRecord({{"tileX", x}, {"tileY", y}, {"autoInit", false}, {"kind", LN_ACT}}));
            LiveData::issue_actiontiles = 2;
            LiveData::forced_issue_actiontiles = true;
            Oper::dis(ui::DISALLOW_UNDO);
            // This path does not reach issueNewUnit, so the turn has to be closed here; otherwise
            // requestAllowed would refuse the player from now on.
            turnInProgress = false;
            core::WeakRef<Unit> held(next);
            levelTimed(10, [held] {
                if (Unit* n = held.get()) Oper::dis(ui::CURSOR_FORCESHOW, core::makeList({core::Value(n)}));
            });
            return;
        }
    }
    Oper::dis(gf::PLACING_FLOW_ENDED);
    // A changed abbr shows that the speck became another one during the turn. The cursor event
    // waits 10 ms and goes out only if that speck still lives.
    if (Unit* u = placed.get(); u && u->abbr != abbr)
        levelTimed(10, [placed] {
            if (Unit* p = placed.get()) Oper::dis(ui::CURSOR_FORCESHOW, core::makeList({core::Value(p)}));
        });
}

// Decides whether the board lets the level go on. In a puzzle the win is tested first: when all
// tiles are free, nothing is left to clear. No free tile loses the level, except in a tutorial,
// where the board is emptied and the turn continues.
void MstMndGameFlow::flowPlacingEnded() {
    if (LiveData::level_over) return;
    const int freeTiles = MstMndMapper::freeTilesCount;
    if (LiveData::puzzle_mode && freeTiles == VUNDERTHEHOOD::unitboard_tiles_sq) return levelCleared();
    if (freeTiles == 0) {
        if (!LiveData::tutorial_mode) return levelFailed();
        wipeBoard();
    }
    // Must be 0 before the next event: finishGlbActFlow takes what the count shows after the
    // global turn as the enemies' activities.
    LiveData::flowactivity_count = 0;
    Oper::dis(ui::DEFINE_MERGE_RESULT, core::makeList({core::Value()}));
    Oper::dis(gf::ACTIVITY_FLOW_BEGINNING);
}

// Works out what the placement earns, shows it as a flying number and passes on to
// finishGlbActFlow, at once or after 1000 ms. Specks placed in storage, shadow levels and puzzles
// skip the gain and go straight to the end of the turn.
void MstMndGameFlow::globalActionFlow() {
    if (LiveData::level_over) return;
    Unit* m = lastUnitMoved.get();
    const int tier = LiveData::latestMergeHighestUnitLv;
    auto finish = [this](bool delayed) {
        if (delayed) levelTimed(1000, [this] { finishGlbActFlow(); });
        else finishGlbActFlow();
    };
    if (m && m->inStorage) return finish(LiveData::puzzle_mode);
    // Later rules replace earlier ones: 1 by default, 3 for an anti speck or 5 in the assault
    // mode, then the merge value when it is above 0, and in the endless mode the em_points entry
    // of the tier. An anti speck in the assault mode with a merge value of 0 thus earns 5.
    int gain = 1, lift = 0;
    if (m && m->isAntiUnit) {
        gain = LiveData::assault_mode ? 5 : 3;
        lift = 18;
    }
    if (shadowLv() || LiveData::puzzle_mode) return finish(LiveData::puzzle_mode);
    bool delayed = false;
    // A merge of tier 6 holds back both the turn number and the rest of the turn by 1000 ms.
    if (tier == 6) {
        ext::GameCenterConductor::earnAchievement("firstget_tier6", 1500);
        delayed = true;
    }
    if (LiveData::get_latestMergeValue() > 0) gain = LiveData::get_latestMergeValue();
    if (tier > 0) {
        if (!LiveData::tutorial_mode) {
            if (tier == 2) ext::GameCenterConductor::earnAchievement("firstocc_unit");
            data::StoredData::increaseNum_merges();
        }
        // The sound's number is one below the tier: tier 2 plays merged_1.
        playCommon("merged_" + core::Num::toString(tier - 1));
    }
    if (LiveData::endless_mode) {
        // A tier of -1 is scored as tier 3. The local tier was read earlier and keeps -1, so the
        // sound and the delay do not follow this change. A placement without a merge takes entry
        // 0, and a tier beyond the table earns 0.
        if (LiveData::latestMergeHighestUnitLv == -1) LiveData::latestMergeHighestUnitLv = 3;
        const int at = LiveData::latestMergeHighestUnitLv;
        gain = at >= 0 && at < static_cast<int>(VUNDERTHEHOOD::em_points.size())
                   ? VUNDERTHEHOOD::em_points[static_cast<std::size_t>(at)]
                   : 0;
    }
    // A full bank alerts and takes nothing more: in the endless mode too,
    // where such a placement scores nothing.
    if (LiveData::get_fullTurnAtoms()) {
        Oper::dis(ui::ALERT_TURNATOMSFULL);
    } else {
        const int x = util::GameUtil::calcUnitPixelX(lastUnitPlacedTileX);
        const int y = util::GameUtil::calcUnitPixelY(lastUnitPlacedTileY) + lift;
        if (delayed) levelTimed(1000, [x, y, gain] { spawnTurnNumber(x, y, gain); });
        else spawnTurnNumber(x, y, gain);
    }
    // The gain is added to the comparison because the flying number credits it only on landing.
    // When the bank will be full, the level is completed after 1500 ms, and the return leaves out
    // finishGlbActFlow, so no further speck is issued.
    if (LiveData::current_level == VUNDERTHEHOOD::lvs_tutorial[0] &&
        LiveData::get_turnatoms() + gain >= VUNDERTHEHOOD::turnatoms_totalfull) {
        levelTimed(1500, [this] { tutorialLv1Complete(); });
        return;
    }
    finish(tier == 6);
}

// Runs the global turn. Listeners of GLOBAL_TURN_PROC raise flowactivity_count for what they
// start. When nothing was started, the ACTIVITY_FLOW_ENDED at the bottom leads straight to the
// next speck; otherwise the issue waits for the later events of the same name.
void MstMndGameFlow::finishGlbActFlow() {
    if (LiveData::level_over) return;
    Oper::dis(gf::GLOBAL_TURN_PROC);
    // flowPlacingEnded set the count to 0, so what stands here after the global turn is booked as
    // enemy activity, and touches on entities are denied until flowActivityEnded has counted it
    // down.
    enemyFlowActivities = LiveData::flowactivity_count;
    if (enemyFlowActivities > 0) LiveData::enemy_actioning = true;
    onGlobalTurn();
    Oper::dis(gf::ACTIVITY_FLOW_ENDED);
}

void MstMndGameFlow::onGlobalTurn() {
    if (LiveData::last_megaspeck_at > 0) --LiveData::last_megaspeck_at;
    // The anti speck's wait shrinks faster on a crowded board: with 8 free tiles 5 becomes 3, with
    // 9 it becomes 4. The max keeps 1 minus 2 from going below 0.
    if (LiveData::last_antispeck_at > 0)
        LiveData::last_antispeck_at = std::max(0, LiveData::last_antispeck_at - (MstMndMapper::freeTilesCount < 9 ? 2 : 1));
}

void MstMndGameFlow::flowActivityEndedEvent(core::Object*, const core::ListPtr& payload) {
    flowActivityEnded(Payload::flagAt(payload, 0));
}

// A negative counter means that some activity was ended more often than it was started. While
// Failsafe contains errors, the counters are clamped to 0 and the game goes on, so -1 becomes 0;
// otherwise this throws. The result tells whether the counters were in order.
bool MstMndGameFlow::checkCounters() {
    if (LiveData::flowactivity_count >= 0 && userFlowActivities >= 0 && enemyFlowActivities >= 0) return true;
    const std::string what = "LiveData.flowactivity_count OR userFlowActivities, is < 0";
    if (!core::Failsafe::containing()) throw std::logic_error(what);
    Oper::tr(what);
    core::Log::warn(what + ": clamped to 0");
    LiveData::flowactivity_count = std::max(0, LiveData::flowactivity_count);
    userFlowActivities = std::max(0, userFlowActivities);
    enemyFlowActivities = std::max(0, enemyFlowActivities);
    return false;
}

// Handles the end of one activity. The event can come several times in a turn, from enemies, from
// the player's action and from finishGlbActFlow itself, so each step below tests the counters for
// its own moment.
void MstMndGameFlow::flowActivityEnded(bool fromEnemy) {
    checkCounters();
    if (fromEnemy && enemyFlowActivities > 0 && --enemyFlowActivities == 0) LiveData::enemy_actioning = false;
    // turnInProgress makes the issue happen once: issueNewUnit takes it down when the speck is in
    // hand, and a further event then finds it false. The test stands before the player's counter
    // is lowered, so the event that ends a player's action does not issue a speck.
    if (userFlowActivities == 0 && LiveData::flowactivity_count == 0 && turnInProgress) issueNewUnit();
    // The last of the player's activities has ended: the speck set aside at the start of the
    // action is the last moved one again, this turn's obstacles get their chance to merge, and
    // placement is opened again.
    if (userFlowActivities > 0 && --userFlowActivities == 0) {
        if (!lastUnitMoved && onCancelRevertToUnit) {
            lastUnitMoved = onCancelRevertToUnit.get();
            onCancelRevertToUnit.reset();
        }
        // Copied because the list lives in LiveData, where a merge during the loop could change
        // it.
        std::vector<Unit::UnitRef> made = LiveData::obstaclesCreatedThisTurn;
        for (const auto& ref : made)
            if (Unit* u = ref.get()) u->mergeCheck();
        Oper::dis(ui::REALLOW_PLACEMENT);
        Oper::dis(ui::BUMPING_CHECK);
        Oper::dis(ui::COLGRID_FORCE, core::makeList({true}));
    }
    if (!LiveData::enemy_actioning) Oper::dis(gf::ENEMY_FLOW_ENDED);
    // Only a settled board is stored: nothing flowing, the level running and no protectee lost.
    // Puzzles and tutorials are not stored from here.
    if (!LiveData::level_over && LiveData::flowactivity_count <= 0 && !LiveData::puzzle_mode &&
        !LiveData::tutorial_mode && LiveData::all_protectees_alive && can_capture_state)
        util::GameStateUtil::captureFullCurrState();
}

// --- 4. The issue of the next speck, the merge preview, the placement gate ------------

void MstMndGameFlow::issueNewUnit() {
    if (LiveData::level_over) return;
    util::DestructionManager::pause();
    LiveData::placing_antiunit = false;
    auto tileFor = [] {
        if (LiveData::next_placement_point) {
            const platform::Point p = *LiveData::next_placement_point;
            // A taken point falls back to the closest free tile.
            if (MstMndMapper::unitTileFree(static_cast<int>(p.x), static_cast<int>(p.y)))
                return std::optional<platform::Point>(p);
            return MstMndMapper::getClosestFreeTile(static_cast<int>(p.x), static_cast<int>(p.y));
        }
        return MstMndMapper::getClosestFreeTile(LiveData::last_touched_x, LiveData::last_touched_y);
    };
    // No tile means a full board. A tutorial empties the board and asks a second time; elsewhere
    // the level is lost.
    std::optional<platform::Point> tile = tileFor();
    if (!tile) {
        if (!LiveData::tutorial_mode) return levelFailed();
        wipeBoard();
        tile = tileFor();
        if (!tile) return levelFailed();
    }
    // A lost protectee ends the level here and not at the moment of its death. Interaction stops
    // at once and the failure follows after 2250 ms; no speck is issued in between.
    if (!LiveData::all_protectees_alive) {
        LiveData::total_game_interaction_disabled = true;
        levelTimed(2250, [this] { levelFailed(); });
        return;
    }
    bool fx = false;
    bool drawn = false;
    int kind = 0;
    if (LiveData::puzzle_mode) {
        // A puzzle's order of specks is fixed by the level, so a forced kind is dropped and not
        // kept for a later issue.
        kind = data::LevelsData::getPzMdNextIssue();
        LiveData::forceNextUnitToBe = 0;
    } else if (LiveData::issue_actiontiles > 0) {
        if (LiveData::issue_actiontiles == 3) {
            playCommon("lineactinit");
            fx = true;
        }
        --LiveData::issue_actiontiles;
        kind = LN_ACT;
        LiveData::forceNextUnitToBe = 0;
    } else {
        if (LiveData::issue_actiontiles == 0) {
            LiveData::issue_actiontiles = -99;
            LiveData::forced_issue_actiontiles = false;
            // The next line act gets a new group number, so doLineActReset leaves the tiles of
            // finished acts alone.
            ++LiveData::lineact_group;
            Oper::dis(ui::DISALLOW_UNDO);
            Oper::dis(gf::LINEACT_COMPLETED);
        }
        if (LiveData::forceNextUnitToBe != 0) {
            kind = LiveData::forceNextUnitToBe;
        } else {
            kind = util::UnitUtil::drawIssueKind(lastCreateKind);
            drawn = true;
        }
    }
    // A drawn kind is never a repeated mega or anti speck nor an anti speck
    // without a target (the draw asks again, at most 100 times); a forced
    // anti speck with nothing to land on gives way to a drawn kind.
    if (!drawn && kind == UnitsData::SK_ANTI && !speckWithTarget()) kind = util::UnitUtil::drawIssueKind(UnitsData::SK_ANTI);
    // A forced kind serves one issue. The debug kind below replaces any choice, action tiles
    // included, and is not cleared here.
    LiveData::forceNextUnitToBe = 0;
    if (LiveData::debug_forceNextUnitToBe > 0) kind = LiveData::debug_forceNextUnitToBe;
    LiveData::last_lineage = UnitsData::getLineageFromUnit(kind);
    // Kept for the next draw, which gets it as the kind issued before.
    lastCreateKind = kind;
    Unit* next = objpools::entities::PLUnit::Create(core::makeRecord(
        {{"tileX", static_cast<int>(tile->x)}, {"tileY", static_cast<int>(tile->y)}, {"autoInit", false}, {"kind", kind}}));
    if (!next) {
        // The kind could not be made there: an ordinary speck instead.
        next = objpools::entities::PLUnit::Create(core::makeRecord({{"tileX", static_cast<int>(tile->x)},
                                                                    {"tileY", static_cast<int>(tile->y)},
                                                                    {"autoInit", false},
                                                                    {"kind", UnitsData::rndUnit(1)}}));
    }
    // A turn ends here: from now on requestAllowed lets the player's requests through again.
    turnInProgress = false;
    if (LiveData::tutorial_hidecursor_atnextissuance) {
        LiveData::tutorial_hidecursor_atnextissuance = false;
        conductors::TutorialConductor::cursor_hide();
    }
    if (fx && next)
        display::actives::VisualEffect::create(data::VisualEffectTypes::DUST, next->get_currPixelX(), next->get_currPixelY());
}

void MstMndGameFlow::onPlacingUnitMovedEvent(core::Object*, const core::ListPtr& payload) {
    if (Unit* u = Payload::objectAt<Unit>(payload)) onPlacingUnitMoved(u);
}

// Shows what a placement here would merge. It collects the connected specks, follows the upgrades
// that the merge would set off, makes the group bump towards the tile and sends the group out with
// DEFINE_MERGE_RESULT. Old bumping stops first, or specks of the last position would go on moving.
void MstMndGameFlow::onPlacingUnitMoved(Unit* unit) {
    if (shadowLv()) Oper::dis(ui::LINE_CAST_CLEAR);
    ceaseAllBumping();
    if (!unit) unit = lastUnitMoved.get();
    if (!unit) return;
    lastUnitMoved = unit;
    // A speck in storage, one that may not merge or one being destroyed gets no preview. It has
    // already become lastUnitMoved, which globalActionFlow needs for its storage and anti speck
    // cases.
    if (unit->inStorage || unit->get_mergeDenied() || unit->destroying) return;
    // A mega speck takes part as the kind it merges with, so the upgrade chain starts from that
    // kind and not from its own.
    int k = unit->kind == UnitsData::SK_MEGA ? unit->megaspeckMergingKind : unit->kind;
    std::vector<Unit*> group;
    util::UnitUtil::getAllConnected(unit, group);
    const std::size_t c1 = group.size();
    if (c1 > 1) {
        // Looks up to four upgrades ahead. Each step needs at least two connected specks of the
        // next kind, which the merged speck would join. With a group of 3, two of the next kind
        // make it 5 and the search goes on; if the kind after that adds only one, it is taken off
        // again and the group stays at 5.
        for (int tier = 0; tier < 4; ++tier) {
            k = UnitsData::upgradesTo(k);
            const std::size_t before = group.size();
            util::UnitUtil::getAllConnected(unit, group, k);
            const std::size_t added = group.size() - before;
            if (added > 1) continue;
            if (added == 1) group.pop_back();
            break;
        }
        // Each axis falls back to the current tile when it holds its own marker, -1 for x and -2
        // for y.
        const int x = unit->occupyingX != -1 ? unit->occupyingX : unit->get_currTileX();
        const int y = unit->occupyingY != -2 ? unit->occupyingY : unit->get_currTileY();
        for (Unit* g : group)
            if (g != unit) g->beginBumping(x, y);
        if (shadowLv() && (unit->get_isLiner() || unit->get_isMegaspeck())) unit->determineLineCast(group);
    }
    core::ListPtr list = core::makeList({});
    for (Unit* g : group) list->push_back(core::Value(g));
    // Sent for a speck without neighbours too, so a listener that shows a preview hears when a
    // move leaves a group.
    Oper::dis(ui::DEFINE_MERGE_RESULT, core::makeList({core::Value(list)}));
}

void MstMndGameFlow::ceaseAllBumping() {
    // The bumping specks are found first and then stopped, each if it still
    // lives and bumps.
    std::vector<core::WeakRef<Unit>> bumping;
    Q::each<Unit>(consts::QCollectionsGame::UNIT, [&](Unit& u) {
        if (u.get_isBumping()) bumping.emplace_back(&u);
    });
    for (const auto& ref : bumping)
        if (Unit* u = ref.get(); u && u->get_isBumping()) u->ceaseBumping();
}

void MstMndGameFlow::disallowPlacement() {
    LiveData::placement_interaction_enabled = false;
    Oper::dis(ui::BUMPING_CEASE);
}

void MstMndGameFlow::reallowPlacement() {
    // An activity can end after the level has, and it asks for placement again; this guard keeps
    // placement shut then.
    if (LiveData::level_over) return;
    LiveData::placement_interaction_enabled = true;
    Oper::dis(ui::REALLOWED_PLACEMENT);
}

// --- 5. Level begin, clear, waves and kills ---------------------------------------------

void MstMndGameFlow::lvBegin() {
    LiveData::total_game_interaction_disabled = false;
    if (LiveData::endless_mode) ext::GameCenterConductor::earnAchievement("firstplay_em", 200);
    else if (LiveData::assault_mode) ext::GameCenterConductor::earnAchievement("firstplay_am", 200);
    data::StoredData::setLastLvSelTabBasedOnCurrLv();
}

void MstMndGameFlow::lvClearPrev() {
    // The previous level's timed calls and its wait for the flows go with it.
    Oper::evtRmvAllFromClass(levelScope_.get());
    // A fresh scope object leaves callbacks bound to the old one without an owner, and new timed
    // calls start with an empty list.
    levelScope_ = std::make_unique<LevelScope>();
    ++levelGeneration_;
    Oper::evtRemove(this, gf::ACTIVITY_FLOW_ENDED, Callback::method(this, &MstMndGameFlow::preLevelClearedClosure));
    // A level may be left in the middle of a turn or an action. Without these resets the next
    // level would start with player requests refused or would wait for activities that no longer
    // exist.
    turnInProgress = false;
    enemyFlowActivities = 0;
    userFlowActivities = 0;
    lastUnitMoved.reset();
    onCancelRevertToUnit.reset();
    // Nothing the player asked for in the level reaches the next one.
    undoAvailable_ = false;
    pendingMove_.reset();
    Oper::evtRemove(this, ui::COVER_OVRGAME_HIDDEN, Callback::method(this, &MstMndGameFlow::doPendingUnitMv));
    Oper::evtRemove(this, ui::COVER_OVRGAME_HIDDEN, Callback::method(this, &MstMndGameFlow::selectedActionUnit));
    Oper::evtRemove(this, ui::COVER_OVRGAME_SHOW, Callback::method(this, &MstMndGameFlow::selectingActionUnit));
    conductors::BuffUnitConductor::reset();
    Oper::dis(ui::LINE_CAST_CLEAR);
    LiveData::total_game_interaction_disabled = true;
    using Q_ = consts::QCollectionsGame;
    // The four lists are taken before the first Destroy, so the loops below do not depend on
    // collections that change while they run.
    const auto specks = membersOf(Q_::UNIT), vips = membersOf(Q_::PROTECTEE), foes = membersOf(Q_::ENEMY),
               strikers = membersOf(Q_::HURTFUL);
    destroyAll(specks);
    destroyAll(vips);
    destroyAll(foes);
    destroyAll(strikers);
    GridVale::disposeAtlasTexture("tut");
    GridVale::disposeAtlasTexture("cs");
}

void MstMndGameFlow::onEnemyKilledEvent(core::Object*, const core::ListPtr& payload) {
    if (auto* e = Payload::objectAt<entities::Enemy>(payload)) onEnemyKilled(e);
}

// Counts the kill against the wave, starts what follows an empty wave and draws for loot. The
// first two tutorial levels end with their wave, at full stars and without loot; the others get a
// new wave 100 ms later.
void MstMndGameFlow::onEnemyKilled(entities::Enemy* enemy) {
    if (LiveData::level_over) return;
    // Enemies that do not belong to a wave leave its count alone. The max keeps the count at 0 for
    // kills made after the wave was already empty.
    if (!enemy->get_waveIndependant()) LiveData::wave_enemies_left = std::max(0, LiveData::wave_enemies_left - 1);
    const bool waveDone = LiveData::wave_enemies_left == 0;
    if (waveDone) checkForShadowLvPerfectClear();
    const int level = LiveData::current_level;
    if (isTutorialLv(level) && level != VUNDERTHEHOOD::lvs_tutorial[2]) {
        if (waveDone) levelCleared(true);
        return;
    }
    if (waveDone) levelTimed(100, [this] { createNewWave(); });
    // The chance in percent. Assault mode has 25 and shadow levels 18; among ordinary levels,
    // level 3 has 11, level 10 has 17 and level 30 has 28. Of the tutorial levels only the third
    // gets this far, and its -1 lies below any draw from 0 up.
    int chance;
    if (LiveData::assault_mode) chance = 25;
    else if (isTutorialLv(level)) chance = -1;
    else if (level == 99) chance = 100;
    else if (shadowLv()) chance = 18;
    else chance = level <= 4 ? 11 : level <= 21 ? 17 : 28;
    const int draw = Oper::randPercent();
    // A boss drops no loot except on level 99. The test comes after the draw, so a random number
    // is used up for bosses too.
    if (enemy->get_isBoss() && level != 99) return;
    if (draw <= chance) {
        // The position is copied now because the enemy may be gone when the award appears 650 ms
        // later.
        const int x = enemy->get_currPixelX(), y = enemy->get_currPixelY();
        levelTimed(650, [this, x, y] { issueRandomLootAward(x, y); });
    }
}

void MstMndGameFlow::createNewWave() {
    if (LiveData::level_over) return;
    // Raised first, since the wave to create is looked up by it. createNormalWave takes it back
    // when the level has no further wave.
    ++LiveData::current_enemy_wave;
    if (LiveData::assault_mode) createAssaultWave(false);
    else createNormalWave();
    if (can_capture_state && !LiveData::level_over) util::GameStateUtil::captureFullCurrState();
}

// Creates the level's next wave, or deals with its end. When none is left and enemies still live,
// those are told to enter faster; when none live, the level is cleared as soon as the flows allow.
void MstMndGameFlow::createNormalWave() {
    if (data::LevelsData::createEnemiesForCurrentLvWv()) {
        // A perfect clear has put up its own announcement, so the wave text is left out then.
        if (!(shadowLv() && conductors::BuffUnitConductor::wasPerfectClear())) textPop("textpops/wvdef");
        Oper::dis(gf::NEW_WAVE_IN);
        return;
    }
    std::vector<core::WeakRef<entities::Enemy>> waiting;
    for (const auto& ref : Q::getObjects(consts::QCollectionsGame::ENEMY, Q::_EQ("isKilled", false)))
        if (auto* e = ref.as<entities::Enemy>()) waiting.emplace_back(e);
    // Undoes the step made by createNewWave: after the last of 5 waves the counter went to 6 and
    // returns to 5.
    --LiveData::current_enemy_wave;
    if (waiting.empty()) return preLevelCleared();
    // wave_enemies_left is still 0 here, so the kill of each waiting enemy leads back through
    // onEnemyKilled to this method, until none waits and the level clears.
    LiveData::casters_forcedquickentry = true;
    for (const auto& ref : waiting)
        if (entities::Enemy* e = ref.get()) e->casterForceQuickerEntry();
}

void MstMndGameFlow::createAssaultWaveEvent(core::Object*, const core::ListPtr& payload) {
    createAssaultWave(Payload::flagAt(payload, 0));
}

// Creates the current assault wave and sets the totals that the progress display works from. With
// replay set, the wave is built again as it stood: no counter moves, no bonus is given and no text
// appears.
void MstMndGameFlow::createAssaultWave(bool replay) {
    Oper::evtRemove(this, gf::REQ_SPAWN_AM_WAVE, Callback::method(this, &MstMndGameFlow::createAssaultWaveEvent));
    if (!replay) {
        ++LiveData::am_currwave;
        // With 1 added first, the bonus comes at 7, 15, 23, 31 and 39. The counter runs from 0 to
        // 46: reaching 47 wraps it to 0 and adds one to am_fullloops, so the wave table is used
        // again from its start.
        if (LiveData::am_currwave < 47 && (LiveData::am_currwave + 1) % 8 == 0)
            levelTimed(1000, [this] { issueRandomLootAward(304, 32, -1, true, -44); });
        if (LiveData::am_currwave >= 47) {
            LiveData::am_currwave = 0;
            ++LiveData::am_fullloops;
        }
    }
    static const std::pair<int, const char*> achievements[] = {{5, "firstocc_am_wv5"},   {10, "firstocc_am_wv10"},
                                                               {20, "firstocc_am_wv20"}, {30, "firstocc_am_wv35"},
                                                               {40, "firstocc_am_wv40"}, {50, "firstocc_am_wv50"}};
    for (const auto& [wave, id] : achievements)
        if (LiveData::current_enemy_wave == wave) ext::GameCenterConductor::earnAchievement(id);
    // A wave number without an entry creates no enemies and leaves the totals at 0.
    const auto& waves = data::AssaultModeWaves::assaultModeWavesDataShim();
    const auto entry = waves.find(LiveData::am_currwave);
    int total = 0, count = 0;
    if (entry != waves.end()) {
        for (std::size_t i = 0; i < entry->second.size(); ++i) {
            // walkInItr falls by one for each enemy: the first gets 0, the second -1 and the third
            // -2.
            core::Object* made = objpools::PLEnemy::Create(core::makeRecord(
                {{"immediateInit", false}, {"kind", entry->second[i]}, {"walkInItr", -static_cast<int>(i)}}));
            if (auto* e = dynamic_cast<entities::ActiveEntity*>(made)) {
                // Only enemies that were really made are counted. Counting the table's entries
                // would leave the wave waiting for kills that can never come.
                total += e->get_hp();
                ++count;
            }
        }
    }
    LiveData::waveEnemies_totalHp = total;
    LiveData::waveEnemies_currHp = total;
    LiveData::wave_enemies_left = count;
    if (!replay) textPop("textpops/wvdef");
    Oper::dis(gf::AM_WAVE_DEFEATED);
}

// --- 6. Level end: failed, cleared, stars and awards ------------------------------------

void MstMndGameFlow::lvEndInteractionsCease() {
    LiveData::level_over = true;
    Oper::dis(ui::DISALLOW_PLACEMENT);
}

void MstMndGameFlow::levelFailed() {
    if (LiveData::level_over) return;
    // The stored state goes first, so a lost level is not there to be resumed. level_over is
    // raised before the events, so their handlers find the level ended; GAME_OVER_TRIGGERED then
    // brings onLevelOver, which submits the endless and assault scores.
    util::GameStateUtil::clearFullCurrState();
    LiveData::level_over = true;
    Oper::dis(ui::DISALLOW_PLACEMENT);
    Oper::dis(gf::GAME_OVER_TRIGGERED);
}

// Clears the level now, or once the running activities have ended. The listener is permanent and
// not a single call, because several activities may end before the count reaches 0;
// preLevelClearedClosure then removes it itself.
void MstMndGameFlow::preLevelCleared() {
    if (LiveData::flowactivity_count < 1) return levelCleared();
    Oper::evtAlways(this, gf::ACTIVITY_FLOW_ENDED, Callback::method(this, &MstMndGameFlow::preLevelClearedClosure));
}

void MstMndGameFlow::preLevelClearedClosure() {
    if (LiveData::flowactivity_count > 0) return;
    Oper::evtRemove(this, gf::ACTIVITY_FLOW_ENDED, Callback::method(this, &MstMndGameFlow::preLevelClearedClosure));
    levelCleared();
}

void MstMndGameFlow::levelClearedEvent() { levelCleared(); }

void MstMndGameFlow::tutorialLv1Complete() { levelCleared(true); }

// Ends a won level: works out the stars, records them, gives stock items for the improvement over
// the stored result and raises LEVELWIN_TRIGGERED after 1400 ms. level_over makes it run once, so
// a second call gives nothing more.
void MstMndGameFlow::levelCleared(bool perfect) {
    if (LiveData::level_over) return;
    using data::StoredData;
    const int level = LiveData::current_level;
    int s;
    if (LiveData::puzzle_mode) {
        LiveData::pzmd_completed = true;
        s = 6;
    } else if (perfect) {
        s = 6;
    } else {
        s = util::FlowUtil::calcStarsToAward();
    }
    // Six stars are the full result, two for each of the three parts; this also fills the parts
    // for puzzles and perfect wins, where calcStarsToAward was not asked.
    if (s == 6) {
        LiveData::currlv_staraward_protshp = 2;
        LiveData::currlv_staraward_mvs = 2;
        LiveData::currlv_staraward_unitsval = 2;
    }
    // Pairs of tutorial level and index: level 98 is index 0 and earns tut_1, level 96 is index 2
    // and earns tut_3.
    static const std::pair<int, int> tutorials[] = {{98, 0}, {97, 1}, {96, 2}};
    bool tutorial = false;
    for (const auto& [lv, index] : tutorials) {
        if (lv != level) continue;
        tutorial = true;
        StoredData::set_wasMidTut(false);
        StoredData::setTutorialDone(index, true);
        ext::GameCenterConductor::earnAchievement("tut_" + std::to_string(index + 1), 3000);
    }
    if (!tutorial) {
        if (level == 1) ext::GameCenterConductor::earnAchievement("complv_1", 3000);
        else if (LiveData::puzzle_mode) ext::GameCenterConductor::earnAchievement("firstwin_pzmd", 3000);
    }
    LiveData::level_over = true;
    Oper::dis(ui::DISALLOW_PLACEMENT);
    const bool exp = util::iss::ISSUtil::isAnyExpLv();
    // The old stars must be read before the new ones are stored, or the gain would come out as 0
    // and no items would be given.
    const int p = exp ? StoredData::getExpLvStarData_translatedLvNum(level) : StoredData::getLevelData_starsAwarded(level);
    if (exp) StoredData::setExpLvStars(level, s);
    else if (!tutorial) StoredData::setLevelCompleted(level, p < s, s);
    std::vector<double> awards;
    const int g = s - p;
    // Items depend on the new stars and on the gain. From 0 to 6 gives two different kinds, from 4
    // to 6 gives one, from 4 to 5 none, from 3 to 5 one, and reaching 4 from below gives one. A
    // puzzle adds another item at 6, which differs from the first but may repeat the second.
    if (g > 0) {
        auto different = [](int from) {
            int k = StockItems::getRandom();
            for (int i = 0; i < 100 && k == from; ++i) k = StockItems::getRandom();
            // After 100 equal draws the next kind is taken, and the last kind wraps to 0. This
            // keeps the loop finite and the result different.
            return k == from ? (from + 1) % StockItems::KINDS : k;
        };
        if (s == 6) {
            const int first = StockItems::getRandom();
            awards.push_back(first);
            if (g > 2) awards.push_back(different(first));
            if (LiveData::puzzle_mode) awards.push_back(different(first));
        } else if (s == 5) {
            if (g != 1) awards.push_back(StockItems::getRandom());
        } else if (s == 4) {
            awards.push_back(StockItems::getRandom());
        }
    }
    // The list is kept in LiveData while the items are credited right here, before the win event
    // comes.
    LiveData::stockitem_awards = awards;
    for (double k : awards) StoredData::alterStockItemCount(static_cast<int>(k), 1);
    if (level == 36) StoredData::setRegularGameBeaten();
    if (level == 320) StoredData::setExpGameBeaten();
    if (!exp) StoredData::checkPostLvWinAchievements();
    util::GameStateUtil::clearFullCurrState();
    levelTimed(1400, [] { Oper::dis(gf::LEVELWIN_TRIGGERED); });
}

void MstMndGameFlow::checkForShadowLvPerfectClear() {
    if (!shadowLv() || !conductors::BuffUnitConductor::wasPerfectClear()) return;
    textPop("textpops/perfectclear");
    levelTimed(400, [] { playCommon("perfectclear"); });
    ++LiveData::currPerfectClears;
}

void MstMndGameFlow::onAndrToggleAR() {
    const bool square = util::DataStore::find("andr_sqr", false).asBool();
    // The setting is durable (temporary file, flush, rename) before the
    // program ends.
    util::DataStore::insert("andr_sqr", !square);
    util::DataStore::flushAndWait();
    // exitProcess, when set, takes the place of std::exit.
    if (exitProcess) exitProcess(0);
    else std::exit(0);
}

// --- 7. Speck actioning and entity touches ---------------------------------------------

void MstMndGameFlow::reqUnitActioning() {
    if (!requestAllowed()) return;
    if (LiveData::get_turns_available() == 0) return Oper::tr("msg no turns avail");
    if (LiveData::flowactivity_count >= 1) return Oper::tr("something is flowing");
    if (LiveData::unit_actioning) return Oper::tr("already actioning");
    // Two counters go up for one action: flowactivity_count here and userFlowActivities in
    // unitActioningBegin. unitActioningEnded lowers the first, and the event it raises lowers the
    // second in flowActivityEnded. A cancel lowers both itself.
    ++LiveData::flowactivity_count;
    LiveData::unit_actioning = true;
    unitActioningBegin();
}

void MstMndGameFlow::unitActioningBegin() {
    ++userFlowActivities;
    Oper::dis(ui::DISALLOW_PLACEMENT);
    setUIStatusSelectActionUnit();
    // The last moved speck is set aside during the action, and a cancel or the end of the action
    // puts it back.
    onCancelRevertToUnit = lastUnitMoved.get();
    lastUnitMoved.reset();
}

void MstMndGameFlow::setUIStatusSelectActionUnit() {
    Oper::dis(ui::TTA_UNITACTIONTIME);
    // The choice follows the cover: once it is shown, selectingActionUnit starts to wait for it to
    // hide, and once hidden, selectedActionUnit reads the choice from LiveData. Waiting in two
    // steps keeps a hide that came before the show from being taken as the end of the choice.
    Oper::evtOnce(this, ui::COVER_OVRGAME_SHOW, Callback::method(this, &MstMndGameFlow::selectingActionUnit));
}

void MstMndGameFlow::selectingActionUnit() {
    Oper::evtRemove(this, ui::COVER_OVRGAME_SHOW, Callback::method(this, &MstMndGameFlow::selectingActionUnit));
    Oper::dis(ui::TTA_UNITNORMALTIME);
    Oper::evtOnce(this, ui::COVER_OVRGAME_HIDDEN, Callback::method(this, &MstMndGameFlow::selectedActionUnit));
}

void MstMndGameFlow::selectedActionUnit() {
    Oper::evtRemove(this, ui::COVER_OVRGAME_HIDDEN, Callback::method(this, &MstMndGameFlow::selectedActionUnit));
    if (Unit* actor = LiveData::unitaction_actioner.get(); actor && !actor->isDestroying()) {
        // procAction gets null when no target was chosen or the chosen object is not targetable.
        auto* target = dynamic_cast<ntrfaces::ITargetable*>(LiveData::unitaction_target.get());
        actor->procAction(target);
        return;
    }
    // The cover went without a choice: as a cancel.
    if (userFlowActivities <= 0) ++userFlowActivities;
    reqCancelUnitActioning();
}

void MstMndGameFlow::reqCancelUnitActioning() {
    Oper::evtRemove(this, ui::COVER_OVRGAME_HIDDEN, Callback::method(this, &MstMndGameFlow::selectedActionUnit));
    Oper::evtRemove(this, ui::COVER_OVRGAME_SHOW, Callback::method(this, &MstMndGameFlow::selectingActionUnit));
    // Only a pending action can be cancelled: the counts never go below 0.
    if (!LiveData::unit_actioning) return;
    LiveData::unit_actioning = false;
    LiveData::unitaction_actioner.reset();
    LiveData::unitaction_target.reset();
    // No ACTIVITY_FLOW_ENDED follows a cancel, so both counters are lowered here. Raising the
    // event as well would count the same action down twice.
    LiveData::flowactivity_count = std::max(0, LiveData::flowactivity_count - 1);
    userFlowActivities = std::max(0, userFlowActivities - 1);
    if (!lastUnitMoved && onCancelRevertToUnit) {
        lastUnitMoved = onCancelRevertToUnit.get();
        onCancelRevertToUnit.reset();
    }
    Oper::dis(ui::REALLOW_PLACEMENT);
    Oper::dis(ui::BUMPING_CHECK);
}

void MstMndGameFlow::forceUnitActioning() {
    // A second start while one is pending would count one action twice.
    if (LiveData::level_over || LiveData::unit_actioning) return;
    ++LiveData::flowactivity_count;
    ++userFlowActivities;
    LiveData::unit_actioning = true;
    Oper::dis(ui::DISALLOW_PLACEMENT);
    onCancelRevertToUnit = lastUnitMoved.get();
    lastUnitMoved.reset();
    // Starts an action without asking for a banked turn or a speck in hand. It waits for the cover
    // to hide directly, without the step through selectingActionUnit.
    Oper::evtOnce(this, ui::COVER_OVRGAME_HIDDEN, Callback::method(this, &MstMndGameFlow::selectedActionUnit));
}

void MstMndGameFlow::forceManualUnitActioning() {
    ++LiveData::flowactivity_count;
    ++userFlowActivities;
    LiveData::unit_actioning = true;
    Oper::dis(ui::DISALLOW_PLACEMENT);
    // The speck set aside earlier is kept when there is no last moved one to replace it; a plain
    // assignment would lose it.
    if (lastUnitMoved) onCancelRevertToUnit = lastUnitMoved.get();
    lastUnitMoved.reset();
    LiveData::forced_fullyhide_currplace = true;
    Oper::dis(ui::COLGRID_FORCE, core::makeList({false}));
}

void MstMndGameFlow::unitActioningEnded() {
    if (!LiveData::tutorial_mode) LiveData::forced_fullyhide_currplace = false;
    // The choice is cleared before the event below, because denyVisUnitTouch refuses touches for
    // as long as a pending action has an actor.
    LiveData::unitaction_actioner.reset();
    LiveData::unitaction_target.reset();
    LiveData::unit_actioning = false;
    // Every acting speck, the player's own or one of a line action, costs
    // one banked turn outside the shadow levels.
    if (!shadowLv()) LiveData::set_turnatoms(LiveData::get_turnatoms() - VUNDERTHEHOOD::turnatoms_per_fullturn);
    --LiveData::flowactivity_count;
    Oper::dis(gf::ACTIVITY_FLOW_ENDED);
}

// With no action pending, a touch is denied while anything flows, and always in shadow levels. A
// pending action itself holds the flow count up, so outside the shadow levels only an actor
// already chosen denies the touch. In shadow levels a running flow denies it even then.
bool MstMndGameFlow::denyVisUnitTouch() const {
    if (LiveData::total_game_interaction_disabled || LiveData::enemy_actioning) return true;
    const bool pending = LiveData::unit_actioning;
    if (!pending) return LiveData::flowactivity_count > 0 || shadowLv();
    if (LiveData::unitaction_actioner) return true;
    return shadowLv() && LiveData::flowactivity_count > 0;
}

namespace {

// A touch on an entity may open its box or pick it: the touch is allowed,
// the tutorial lets it through, and the level is not endless.
bool entityTouchTaken(const MstMndGameFlow& flow, const entities::VisualEntity& entity) {
    return !flow.denyVisUnitTouch() && !util::GameUtil::visEntityTouchIsDeniedByTutorial(entity) &&
           !LiveData::tutorial_entityinteraction_disabled && !LiveData::endless_mode;
}

// The same touch has two meanings: while the cover is shown it chooses the entity for the action,
// otherwise it opens the entity's info box.
void pickOrShow(core::Object* entity, const char* pick, const char* show) {
    Oper::dis(LiveData::cover_ovrgame_shown ? pick : show, core::makeList({core::Value(entity)}));
}

}  // namespace

void MstMndGameFlow::onPlacedUnitTouchedEvent(core::Object*, const core::ListPtr& payload) {
    if (Unit* u = Payload::objectAt<Unit>(payload)) onPlacedUnitTouched(u);
}

void MstMndGameFlow::onProtecteeTouchedEvent(core::Object*, const core::ListPtr& payload) {
    if (auto* p = Payload::objectAt<entities::Protectee>(payload)) onProtecteeTouched(p);
}

void MstMndGameFlow::onEnemyTouchedEvent(core::Object*, const core::ListPtr& payload) {
    if (auto* e = Payload::objectAt<entities::Enemy>(payload)) onEnemyTouched(e);
}

void MstMndGameFlow::onPlacedUnitTouched(Unit* unit) {
    if (!entityTouchTaken(*this, *unit) || LiveData::puzzle_mode || !unit->isActionUnit) return;
    pickOrShow(unit, ui::OVRCOVER_UNIT_CHOSEN, events::EntityEvt::UNITINFO_VIEW_SHOW);
}

void MstMndGameFlow::onProtecteeTouched(entities::Protectee* protectee) {
    if (!entityTouchTaken(*this, *protectee)) return;
    pickOrShow(protectee, ui::OVRCOVER_PROTECTEE_CHOSEN, events::EntityEvt::PROTECTEEINFO_VIEW_SHOW);
}

void MstMndGameFlow::onEnemyTouched(entities::Enemy* enemy) {
    if (!entityTouchTaken(*this, *enemy)) return;
    // With an action pending but no cover shown, a touch on an enemy does nothing; without this
    // line it would open the info box during the action.
    if (LiveData::unit_actioning && !LiveData::cover_ovrgame_shown) return;
    pickOrShow(enemy, ui::OVRCOVER_ENEMY_CHOSEN, events::EntityEvt::ENEMYINFO_VIEW_SHOW);
}

// --- 8. Line acts of the shadow levels ----------------------------------------------------

void MstMndGameFlow::onRequestForceLineAct() {
    // With no line act left only the bounce event goes out, even while something flows; the other
    // refusals are silent.
    if (LiveData::get_currLineActsNum() <= 0) return Oper::dis(ui::REQ_BOUNCE_LINE_ACTS_NUM);
    if (LiveData::flowactivity_count > 0 || !requestAllowed()) return;
    Oper::dis(ui::DISALLOW_UNDO);
    ++LiveData::num_lineActsIssued;
    // The spent act moves from one number to the other: with 3 left and 1 issued, the counts
    // become 2 and 2.
    LiveData::set_currLineActsNum(LiveData::get_currLineActsNum() - 1);
    onActionTileSequenceInit();
}

void MstMndGameFlow::onActionTileSequenceInit() {
    LiveData::obstaclesCreatedThisTurn.clear();
    Unit* hand = MstMndUnitPlacer::currPlacing.get();
    if (!hand || LiveData::level_over) return;
    playCommon("lineactinit");
    display::actives::VisualEffect::create(data::VisualEffectTypes::DUST, hand->get_currPixelX(), hand->get_currPixelY());
    if (!replaceSpeckInHand(LN_ACT)) return;
    // The first tile is in hand already, so two more make the three of a line act.
    LiveData::issue_actiontiles = 2;
    LiveData::forced_issue_actiontiles = true;
    Oper::dis(gf::LINEACT_INITED);
    // The spent line act was stored with the old speck in hand: the record
    // is written again with the action tile and the tiles still to come.
    if (can_capture_state) util::GameStateUtil::captureFullCurrState();
}

namespace {

// Where a speck that takes the hand's place goes: the hand's tile, or for
// an anti speck (which may hover over a taken tile) the free tile closest
// to the last touch.
std::optional<platform::Point> handTile(const Unit& hand) {
    if (hand.get_isAntispeck()) return MstMndMapper::getClosestFreeTile(LiveData::last_touched_x, LiveData::last_touched_y);
    return platform::Point(hand.get_currTileX(), hand.get_currTileY());
}

}  // namespace

// Destroys the speck in hand and creates one of the given kind in its place. False leaves either
// the old speck untouched, when there is no tile for it, or a fresh speck of the old kind or an
// ordinary one, when the new kind could not be made. Callers charge nothing on false.
bool MstMndGameFlow::replaceSpeckInHand(int kind) {
    Unit* hand = MstMndUnitPlacer::currPlacing.get();
    if (!hand) return false;
    const std::optional<platform::Point> tile = handTile(*hand);
    if (!tile) return false;
    const int x = static_cast<int>(tile->x), y = static_cast<int>(tile->y);
    // Tile and kind are read before Destroy, which also has to come before the creation so that
    // the tile is free for the new speck.
    const int oldKind = hand->kind;
    hand->Destroy();
    auto make = [x, y](int k) {
        return objpools::entities::PLUnit::Create(
            core::makeRecord({{"tileX", x}, {"tileY", y}, {"autoInit", false}, {"kind", k}}));
    };
    Unit* made = make(kind);
    if (made) {
        lastCreateKind = kind;
        return true;
    }
    // The kind cannot be made there: the player keeps a speck of the old kind.
    if (!make(oldKind)) make(UnitsData::rndUnit(1));
    return false;
}

// --- 9. Stock items and loot awards ------------------------------------------------------------

void MstMndGameFlow::stockItemApplyEvent(core::Object*, const core::ListPtr& payload) {
    const core::List* args = Payload::args(payload);
    auto at = [args](std::size_t n) {
        // A missing or non-numeric argument becomes -1, which stockItemApply refuses as a kind.
        return args && args->size() > n && (*args)[n].isNumber() ? core::Num::toInt((*args)[n].asFloat()) : -1;
    };
    stockItemApply(at(0), at(1));
}

// Uses one stock item. All refusals come before anything is spent: the item leaves the stock only
// after its effect was started or the new speck is in hand. The level's limit does not count in
// puzzles.
void MstMndGameFlow::stockItemApply(int kind, int variant) {
    if (!requestAllowed()) return;
    if (kind < 0 || kind >= StockItems::KINDS) return Oper::tr("stock item refused: no item " + std::to_string(kind));
    if (data::StoredData::getStockItemCount(kind) <= 0) return Oper::tr("stock item refused: none left");
    if (!LiveData::puzzle_mode && LiveData::stockitems_limit <= 0) return Oper::tr("stock item refused: level limit");
    if (kind == StockItems::ACTION_POINT) {
        if (!shadowLv()) {
            levelTimed(200, [this] { stockActionPointApply(); });
        } else {
            spawnTurnNumber(160, display::indicative::GlbTrnNumAnim::get_targ_y() - 4, 1);
        }
    } else {
        const int newKind = data::StockItems::getUnitId(kind, variant);
        if (newKind <= 0 || !UnitsData::unitsDataShim().find(newKind))
            return Oper::tr("stock item refused: no choice " + std::to_string(variant));
        Unit* hand = MstMndUnitPlacer::currPlacing.get();
        // The position is read first because replaceSpeckInHand destroys this speck. The pointer
        // is not null here, since requestAllowed has tested the same reference.
        const int px = hand->get_currPixelX(), py = hand->get_currPixelY();
        if (!replaceSpeckInHand(newKind)) return Oper::tr("stock item refused: the speck cannot be made");
        display::actives::VisualEffect::create(data::VisualEffectTypes::DUST, px, py);
    }
    if (!LiveData::puzzle_mode && LiveData::stockitems_limit > 0) --LiveData::stockitems_limit;
    data::StoredData::alterStockItemCount(kind, -1);
    playCommon("stockitem_issued");
    if (!LiveData::tutorial_mode) ext::GameCenterConductor::earnAchievement("firstocc_usestckitm");
    // The undo of the last placement stays after a speck item: the undo
    // hands the item's speck back as the next speck issued. The turn atoms
    // of the action-point item would go with the snapshot's, so that item
    // ends the undo.
    if (kind == StockItems::ACTION_POINT) Oper::dis(ui::DISALLOW_UNDO);
    if (can_capture_state) util::GameStateUtil::captureFullCurrState();
}

void MstMndGameFlow::stockActionPointApply() {
    LiveData::set_turnatoms(LiveData::get_turnatoms() + VUNDERTHEHOOD::turnatoms_per_fullturn);
}

// Gives one stock item and shows it flying out from x and y. A negative kind asks for a random
// one. The item is credited at once, so it does not depend on the animation.
void MstMndGameFlow::issueRandomLootAward(int x, int y, int kind, bool withText, int flyOutOffset) {
    if (kind < 0) kind = StockItems::getRandom();
    // No action-point items in the shadow levels: the kinds before it.
    for (int i = 0; i < 100 && shadowLv() && kind == StockItems::ACTION_POINT; ++i) kind = StockItems::getRandom();
    // Only reached when 100 draws all gave the action point; the range ends one before it, so the
    // result is certain to be allowed.
    if (shadowLv() && kind == StockItems::ACTION_POINT) kind = Oper::randRange(0, StockItems::ACTION_POINT - 1);
    data::StoredData::alterStockItemCount(kind, 1);
    objpools::display::PLMidGameLootAward::Create(core::makeRecord(
        {{"flyOutX", flyOutOffset}, {"x", x}, {"y", y}, {"withText", withText}, {"kind", kind}}));
}

void MstMndGameFlow::onHighScoreStockAwardEvent(core::Object*, const core::ListPtr& payload) {
    onHighScoreStockAward(Payload::flagAt(payload, 0));
}

void MstMndGameFlow::onHighScoreStockAward(bool highScore) {
    const std::string drawn = data::StockItems::getRandomFormatted(highScore);
    // The kind is the first character of the drawn text: "3" and any text that starts with 3 give
    // kind 3, and a text that starts with no digit gives 0.
    const int kind = !drawn.empty() && drawn[0] >= '0' && drawn[0] <= '9' ? drawn[0] - '0' : 0;
    const int y = GridVale::specificVersion == 21 || GridVale::specificVersion == 22 ? 468 : 436;
    issueRandomLootAward(136, y, kind, true, 0);
}

// --- 10. Undo and the line-act reset ----------------------------------------------------------

void MstMndGameFlow::onAllowUndo() { undoAvailable_ = true; }

void MstMndGameFlow::onDisallowUndo() { undoAvailable_ = false; }

// One request serves two cases: during a line act in a shadow level it takes back the act's tiles,
// and otherwise it restores the snapshot, if one may still be used. Neither runs during a turn or
// while something flows.
void MstMndGameFlow::onReqUndo() {
    if (!requestAllowed() || LiveData::flowactivity_count > 0) return;
    if (shadowLv() && LiveData::forced_issue_actiontiles) return doLineActReset();
    if (!undoAvailable_) return Oper::tr("undo refused: nothing to undo");
    regularUndo();
}

void MstMndGameFlow::regularUndo() {
    LiveData::total_game_interaction_disabled = true;
    GridVale::flashStage(0xFFFFFF, 0, 1, 60);
    util::GameStateUtil::restoreCapturedState();
    // One snapshot serves one undo; the next needs a new ALLOW_UNDO.
    undoAvailable_ = false;
    if (!MstMndUnitPlacer::currPlacing && !LiveData::level_over) {
        // The undone speck could not be made again where it was: the player
        // is never left without a speck to place.
        Oper::tr("undo: the undone speck did not come back, a new one is issued");
        issueNewUnit();
    }
    LiveData::total_game_interaction_disabled = false;
    if (can_capture_state) util::GameStateUtil::captureFullCurrState();
}

void MstMndGameFlow::doLineActReset() {
    Oper::tr("DO LINE ACT RESET");
    playCommon("lineactinit");
    GridVale::flashStage(0xFFFFFF, 0, 1, 60);
    std::vector<core::WeakRef<Unit>> placed;
    // Only placed tiles of the current group are taken. The tile in hand stays and becomes the
    // first of the new attempt.
    for (const auto& ref : Q::getObjects(consts::QCollectionsGame::UNIT,
                                         Q::_AND({Q::_EQ("isLiner", true), Q::_EQ("isPlacing", false),
                                                  Q::_EQ("lineActGroup", LiveData::lineact_group)})))
        if (auto* u = ref.as<Unit>()) placed.emplace_back(u);
    const int n = static_cast<int>(placed.size());
    for (const auto& ref : placed)
        if (Unit* u = ref.get()) u->Destroy();
    // The tile in hand and two more normally make three: with the third in hand and two placed,
    // both go and the count returns to 2. If the count is 0 and only one placed tile was found,
    // just one more is issued.
    LiveData::issue_actiontiles = LiveData::issue_actiontiles == 0 && n == 1 ? 1 : 2;
    LiveData::forced_issue_actiontiles = true;
    Oper::dis(ui::BUMPING_CEASE);
    Oper::dis(ui::LINE_CAST_CLEAR);
    Oper::dis(gf::LINEACT_RESET);
    Oper::dis(ui::DISALLOW_UNDO);
}

// --- 11. Speck moves and protectee scares --------------------------------------------------------

namespace {

bool onBoard(const Unit* u) {
    return u && !u->isDestroying() && !u->isPlacing && !u->inStorage && u->occupyingX >= 0 && u->occupyingY >= 0;
}

// A protectee that is still on the board and alive.
bool inPlay(entities::Protectee* p) {
    if (!p || p->isKilled || p->isDestroying()) return false;
    for (const auto& ref : Q::getObjects(consts::QCollectionsGame::PROTECTEE))
        if (ref.as<entities::Protectee>() == p) return true;
    return false;
}

}  // namespace

// Moves and scares are paid in line acts in the shadow levels and in turn atoms elsewhere.
// chargeMoveScare takes the same price from the same place, so a price changed in one has to
// change in the other.
bool MstMndGameFlow::canAffordMoveScare(bool isMove) {
    if (shadowLv())
        return LiveData::get_currLineActsNum() >= (isMove ? LiveData::get_shadow_move_uses() : LiveData::get_shadow_scare_uses());
    return LiveData::get_turnatoms() >= util::GameUtil::getMoveScareTurnAtomsVal(isMove);
}

void MstMndGameFlow::chargeMoveScare(bool isMove) {
    if (!shadowLv()) {
        const int cost = util::GameUtil::getMoveScareTurnAtomsVal(isMove);
        LiveData::set_turnatoms(std::max(0, LiveData::get_turnatoms() - cost));
        return;
    }
    const int uses = isMove ? LiveData::get_shadow_move_uses() : LiveData::get_shadow_scare_uses();
    // The line acts paid count as issued: a price of 2 with 5 left gives 3 left and 2 more issued.
    LiveData::num_lineActsIssued += uses;
    LiveData::set_currLineActsNum(std::max(0, LiveData::get_currLineActsNum() - uses));
}

void MstMndGameFlow::onReqUseUnitMvEvent(core::Object*, const core::ListPtr& payload) {
    if (Unit* u = Payload::objectAt<Unit>(payload)) onReqUseUnitMv(u);
}

void MstMndGameFlow::doUseUnitMvEvent(core::Object*, const core::ListPtr& payload) {
    if (Unit* u = Payload::objectAt<Unit>(payload)) doUseUnitMv(u);
}

void MstMndGameFlow::onReqUseUnitMv(Unit* unit) {
    if (!requestAllowed() || !onBoard(unit)) return;
    if (!canAffordMoveScare(true)) return Oper::tr("move refused: not affordable");
    playCommon("move");
    // One request moves one speck once; a later request replaces it.
    pendingMove_ = unit;
    Oper::evtOnce(this, ui::COVER_OVRGAME_HIDDEN, Callback::method(this, &MstMndGameFlow::doPendingUnitMv));
    Oper::dis(ui::DISALLOW_UNDO);
    Oper::dis(ui::COVER_OVRGAME_HIDE);
}

void MstMndGameFlow::doPendingUnitMv() {
    Unit* unit = pendingMove_.get();
    // Request and listener are cleared before the move runs, so a later hide of the cover cannot
    // repeat it.
    pendingMove_.reset();
    Oper::evtRemove(this, ui::COVER_OVRGAME_HIDDEN, Callback::method(this, &MstMndGameFlow::doPendingUnitMv));
    if (unit) doUseUnitMv(unit);
}

// Puts the speck from the board in the hand's place, ready to be placed again. The speck that was
// in hand is not kept as an object: its kind is forced as the next issue, so the player gets it
// back after this placement.
void MstMndGameFlow::doUseUnitMv(Unit* unit) {
    Oper::evtRemove(this, ui::COVER_OVRGAME_HIDDEN, Callback::method(this, &MstMndGameFlow::doPendingUnitMv));
    Unit* hand = MstMndUnitPlacer::currPlacing.get();
    // The board may have changed while the cover went: the move needs both.
    if (!hand || !onBoard(unit) || LiveData::level_over || !canAffordMoveScare(true)) return;
    const std::optional<platform::Point> tile = handTile(*hand);
    if (!tile) return;
    const int handKind = hand->kind;
    // The copy must be taken while the speck lives; it then gets the hand's tile in place of its
    // own.
    core::RecordPtr data = unit->cloneData();
    data->set("tileX", static_cast<int>(tile->x));
    data->set("tileY", static_cast<int>(tile->y));
    data->set("autoInit", false);
    LiveData::forceNextUnitToBe = handKind;
    hand->Destroy();
    unit->Destroy();
    if (!objpools::entities::PLUnit::Create(data)) {
        // The moved speck could not be made again: the hand comes back.
        LiveData::forceNextUnitToBe = 0;
        objpools::entities::PLUnit::Create(core::makeRecord({{"tileX", static_cast<int>(tile->x)},
                                                              {"tileY", static_cast<int>(tile->y)},
                                                              {"autoInit", false},
                                                              {"kind", handKind}}));
        return;
    }
    chargeMoveScare(true);
    ++LiveData::move_usesindex;
    // Rises by one up to 5: 4 becomes 5, and 5 stays 5.
    LiveData::set_currMNSNum(std::min(5, LiveData::get_currMNSNum() + 1));
    Oper::dis(ui::DISALLOW_UNDO);
    // A paid move is kept as a placement is: a restart finds it made.
    if (can_capture_state) util::GameStateUtil::captureFullCurrState();
}

void MstMndGameFlow::onReqUseVipScareEvent(core::Object*, const core::ListPtr& payload) {
    if (auto* p = Payload::objectAt<entities::Protectee>(payload)) onReqUseVipScare(p);
}

void MstMndGameFlow::doVipScareEvent(core::Object*, const core::ListPtr& payload) {
    doVipScare(Payload::objectAt<entities::Protectee>(payload));
}

// A paid scare. The protectee moves first and the price is taken afterwards. Unlike a speck move
// it does not wait for the cover to hide, because the speck in hand stays as it is.
void MstMndGameFlow::onReqUseVipScare(entities::Protectee* protectee) {
    if (!requestAllowed() || !inPlay(protectee)) return;
    if (!canAffordMoveScare(false)) return Oper::tr("scare refused: not affordable");
    doVipScare(protectee);
    Oper::dis(ui::COVER_OVRGAME_HIDE);
    chargeMoveScare(false);
    ++LiveData::scare_usesindex;
    // Remembered so that a later free scare without a protectee in its event goes to the same one.
    LiveData::last_scared_vip = protectee;
    LiveData::last_scared_vip_times = 0;
    LiveData::set_currMNSNum(std::min(5, LiveData::get_currMNSNum() + 1));
    // The offer to scare again ends with the next placement, where onUnitPlaced raises
    // SCAREAGAIN_DISMISS.
    if (shadowLv()) Oper::dis(gf::SCAREAGAIN_INVOKE);
    util::GameStateUtil::captureFullCurrState();
}

// The scare itself, without a price. REQ_FREE_VIPSCARE comes here directly, so the gate and the
// test that the protectee is in play are made here again and not left to onReqUseVipScare. A null
// protectee means the last one scared; if that one is gone, nothing happens.
void MstMndGameFlow::doVipScare(entities::Protectee* protectee) {
    if (!requestAllowed()) return;
    if (!protectee) protectee = LiveData::last_scared_vip.get();
    if (!inPlay(protectee)) return;
    Oper::dis(ui::DISALLOW_UNDO);
    GridVale::flashStage(0xFFFFFF, 0, 1, 30);
    playCommon("scare");
    protectee->forceMovement();
}

}  // namespace gridvale::mstrmnds
