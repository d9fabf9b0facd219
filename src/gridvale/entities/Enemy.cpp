// Sections:
//   1. Life
//   2. Column, placing and the saved record
//   3. Death
//   4. Walk-in and turn counter
//   5. Actions and target choice
//   6. Casters
//   7. Effects
//   8. Display, names and properties

#include "gridvale/entities/Enemy.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Oper.h"
#include "Q.h"
#include "core/Num.h"
#include "core/Random.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/ActionTypes.h"
#include "gridvale/data/EnemiesData.h"
#include "gridvale/data/EnemyActionsData.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StatusTypes.h"
#include "gridvale/data/StrikerTypes.h"
#include "gridvale/data/StrikersData.h"
#include "gridvale/display/core/EnemyDisplay.h"
#include "gridvale/entities/AStriker.h"
#include "gridvale/entities/ObstacleMakingTileTarget.h"
#include "gridvale/entities/ProtecteeMakingTileTarget.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/ext/GameCenterConductor.h"
#include "gridvale/mstrmnds/MstMndMapper.h"
#include "gridvale/objpools/display/PLStatusAnim.h"
#include "gridvale/objpools/entities/PLEnemy.h"
#include "gridvale/objpools/entities/PLStriker.h"
#include "gridvale/util/iss/ClassForIsShadowLv.h"
#include "gridvale/util/iss/ISSUtil.h"

namespace gridvale::entities {

namespace {

using core::Callback;
using core::Value;
using data::EnemiesData;
using data::LiveData;
using data::StatusTypes;
using events::GameFlowEvt;
using VU = consts::VUNDERTHEHOOD;

constexpr const char* ENEMIES = consts::QCollectionsGame::ENEMY;
constexpr const char* UNITS = consts::QCollectionsGame::UNIT;
constexpr const char* PROTECTEES = consts::QCollectionsGame::PROTECTEE;
constexpr int ENEMY_ROW_Y = 36;
constexpr int COLUMN_WIDTH = 56;
constexpr int COLUMN_X = 50;
constexpr int BOSS_SHIFT = 24;
constexpr int BOSS_COLUMN = 2;
// The walk-in distance, as walkingInDecrTurn measures it: divided by the pixels walked per turn,
// it gives the number of steps after which the enemy counts as placed.
constexpr int ROW_SPAN = 60;
constexpr int WALK_MS = 730;
constexpr int BOSS_WALK_MS = 1250;
constexpr int CLOSE_DELAY_MS = 500;
constexpr int MID_CHARGE_MS = 400;
constexpr int SHORT_MS = 100;
constexpr int MAX_COUNT = 99;
// Upper limit of a caster's turns to cast. It is applied when the record is read, when the entry
// is hurried and when a charged caster's counter is raised, so a new way of changing these values
// has to apply it too.
constexpr int MAX_CAST = 20;
constexpr int LICH_BOSS = 53;
constexpr int HYDRA_BOSS = 52;
constexpr int GOBLIN_MAGE = 5;
constexpr int EVIL_WIZARD = 6;
constexpr int FLOATING_EYE = 8;
constexpr int UNDEAD_RAVEN = 9;
constexpr int BANDIT_ORACLE = 14;
constexpr int BANDIT_PROPHET = 15;
constexpr int CORRUPTED_WIZARD = 20;
constexpr int CORRUPTED_NECROMANCER = 22;
constexpr int NIGHTMARE_TINT = 0x8388B9;
constexpr int NO_TINT = 0xFFFFFF;

// Text that does not read as a whole number gives 0, the same as a real 0, so callers cannot tell
// the two apart.
int wholeOf(const Value& v) { return data::LevelsData::wholeThroughText(v).value_or(0); }

// `absent` stands in for a null field alone. A field that is present but unreadable still comes
// back as 0 through wholeOf, whatever `absent` is.
int kindInt(int kind, std::string_view field, int absent) {
    const Value v = EnemiesData::grab(kind, field);
    return v.isNull() ? absent : wholeOf(v);
}

// Kinds whose action starts SHORT_MS after their turn comes up; preDoProcAction asks this once the
// wait for other activities is over.
bool delayedStart(int kind) { return kind == 17 || kind == 18 || kind == 19 || kind == 21; }

// A cross-cast between two unrelated bases of the same object. A null query result stays null, so
// the choosers below can pass a failed search straight through.
ntrfaces::ITargetable* targetableOf(Q::IKvQueriable* q) { return dynamic_cast<ntrfaces::ITargetable*>(q); }

// Matches the stored flag by its property name, so a target choice is as current as the last
// updateTargetableStatus, and the name must stay the same as in enemyProperties.
Q::PropertyCondition targetable() { return Q::_EQ("isQueryTargetable", true); }

// The first of the ordered matches, the query's preferred object first.
Q::IKvQueriable* best(const std::string& collection, std::vector<Q::Condition> all, const std::string& sortOn) {
    return Q::getObject(collection, Q::_AND(std::move(all)), false, 0, sortOn);
}

using EndOp = void (ActiveEntity::*)();
// Gives restoreStatuses the operation to run when a resumed status expires. The pointers name
// ActiveEntity's members, but a call through them is still virtual, so NIGHTMARE reaches Enemy's
// override and clears the tint. A status not listed gives nullptr and is registered with an empty
// callback.
EndOp endOperation(int status) {
    switch (status) {
        case StatusTypes::POISONED: return &ActiveEntity::unaffect_POISONED;
        case StatusTypes::PLAGUED: return &ActiveEntity::unaffect_PLAGUED;
        case StatusTypes::TRANSFIXED: return &ActiveEntity::unaffect_TRANSFIXED;
        case StatusTypes::BLINDED: return &ActiveEntity::unaffect_BLINDED;
        case StatusTypes::NIGHTMARE: return &ActiveEntity::unaffect_NIGHTMARE;
        case StatusTypes::HOT: return &ActiveEntity::unaffect_HOT;
        case StatusTypes::PROTECT: return &ActiveEntity::unaffect_PROTECT;
        case StatusTypes::DEFLECT: return &ActiveEntity::unaffect_DEFLECT;
        case StatusTypes::VULNERABLE: return &ActiveEntity::unaffect_VULNERABLE;
        case StatusTypes::EXPOSED: return &ActiveEntity::unaffect_EXPOSED;
        default: return nullptr;
    }
}

// Lower flowactivity_count before calling this: the waiters compare the count with their own
// number during the event, and one that matches starts at once. The `true` in the list is what
// waiters with onlyFinished look for.
void endedActivity() { Oper::dis(GameFlowEvt::ACTIVITY_FLOW_ENDED, core::makeList({Value(true)})); }

}  // namespace

Enemy::Enemy() = default;

// Called here and not left to a base destructor, because virtual calls made from a base destructor
// no longer reach Enemy's overrides.
Enemy::~Enemy() { endLife(); }

// --- 1. Life -------------------------------------------------------------------------

bool Enemy::onCreate(const core::RecordPtr& args) {
    // Everything up to the base call prepares the members and the record that the base set-up
    // reads; what needs a display or cleared statuses comes after it. `args` must be a real
    // record, since it is searched directly and also written to.
    hasBeenForcedIntoQuickerEntry = Oper::getVar(args, "forcedQuickEntry", false).asBool();
    kind = wholeOf(Oper::getVar(args, "kind", 0));
    abbr = EnemiesData::abbr(kind);
    // The turn counts are settled in layers, later ones winning: the kind's initTurnCount, then
    // debugTurnCount for the current count, then moddedInitTurnCount for both, then origTurnCount
    // for the reset value. A kind with 4 turns and a record with debugTurnCount 2 and
    // origTurnCount 5 starts at 2 and resets to 5.
    turnCount = origTurnCount = kindInt(kind, "initTurnCount", -1);
    if (args->has("debugTurnCount")) turnCount = wholeOf(args->get("debugTurnCount"));
    const Value hp = Oper::getVar(args, "hp");
    const Value hpOrig = Oper::getVar(args, "hpOrig");
    // Both values are needed to resume hit points. With just one of them the enemy starts at full
    // health, from moddedHp or, when that is 0 or absent, from the kind's baseHp.
    const bool restoredHp = !hp.isNull() && !hpOrig.isNull();
    if (restoredHp) {
        set_hp(core::Num::toInt(hp.asFloat()));
        set_hpOrig(core::Num::toInt(hpOrig.asFloat()));
    } else {
        int full = core::Num::toInt(Oper::getVar(args, "moddedHp", 0).asFloat());
        if (full == 0) full = kindInt(kind, "baseHp", 0);
        set_hpOrig(full);
        set_hp(full);
    }
    if (args->has("moddedInitTurnCount") && !args->get("moddedInitTurnCount").isNull())
        turnCount = origTurnCount = wholeOf(args->get("moddedInitTurnCount"));
    // A rebuilt enemy keeps its level's count (a record without it: the kind's).
    if (const Value orig = Oper::getVar(args, "origTurnCount"); orig.isNumber()) origTurnCount = wholeOf(orig);
    chargeTurns = kindInt(kind, "chargeTurns", 0);
    isCharged = Oper::getVar(args, "isCharged", false).asBool();
    walkInItr = core::Num::toInt(Oper::getVar(args, "walkInItr", 0).asFloat());
    moveInDelay = wholeOf(Oper::getVar(args, "moveInDelay", 0));
    setWalkYPerTurn = wholeOf(Oper::getVar(args, "setWalkYPerTurn", 0));
    removalState = 0;
    // Must follow the reading of `kind`, because get_isBoss looks the kind up, and must come
    // before the base set-up, which positions the enemy by the tileX this may write into the
    // record.
    chooseColumn(args);
    // The kind's values are put into the creation record for the base set-up to pick up; this
    // changes the caller's record in place.
    args->set("motionType", kindInt(kind, "motionType", 0));
    args->set("plagueSusceptibilityM", EnemiesData::grab(kind, "plagueSusceptibilityM"));
    forcedInaccuracy = 0;
    if (get_isCaster()) {
        caster_showUpLow = wholeOf(Oper::getVar(args, "showUp0", 0));
        caster_showUpHigh = wholeOf(Oper::getVar(args, "showUp1", 0));
        caster_reappearLow = wholeOf(Oper::getVar(args, "reappear0", 0));
        caster_reappearHigh = wholeOf(Oper::getVar(args, "reappear1", 0));
        caster_turnsToCast = std::min(wholeOf(Oper::getVar(args, "turnsToCast", 0)), MAX_CAST);
        caster_turnsToHide = wholeOf(Oper::getVar(args, "turnsToHide", 0));
        // -1 means that no countdown to hiding is running. 0 and above count as running, both for
        // decreaseTurn and for casterInit, which takes it as a sign that the caster was already on
        // stage.
        caster_hideInTurns = wholeOf(Oper::getVar(args, "hideInTurns", -1));
        const Value appear = Oper::getVar(args, "appearInTurns");
        // A saved record brings the turns still left before the entrance, so the range is drawn
        // from only when there is no such value.
        caster_appearInTurns =
            appear.isNull() ? Oper::randRange(caster_showUpLow, caster_showUpHigh) : wholeOf(appear);
    } else {
        caster_hideInTurns = -1;
    }
    transformedFromCaster = Oper::getVar(args, "transformedFromCaster", false).asBool();
    immediateInit_ = Oper::getVar(args, "immediateInit", true).asBool();
    currActionTarget_ = Value();
    acting_ = false;
    openActivities_ = 0;
    placed = false;
    if (!ActiveEntity::onCreate(args)) return false;
    // The life may already be over when the base set-up returns. Going on would take a column and
    // add listeners for an enemy that is gone.
    if (!live()) return true;
    if (!restoredHp && args->has("setHp")) {
        // Lowers the enemy from full health by ordinary damage, so the bar follows through
        // altarHp: with mHpOrig 30 and setHp 12, the damage asked for is 18. It is skipped for
        // restored hit points, which already hold the final value.
        const int target = wholeOf(args->get("setHp"));
        Oper::evtOnceTimed(this, Callback::bound(this, [this, target] { altarHp(mHpOrig - target, true); }), SHORT_MS);
    }
    placed = false;
    broadcastHpChanges = LiveData::assault_mode;
    displayedNormally = true;
    // A waiting enemy takes no column and does not start its life here; takeWaitingColumn does
    // both on a later turn, once a column is free.
    if (awaitingColumn_) {
        if (platform::DisplayObject* d = display()) d->setVisible(false);
    } else {
        LiveData::occupyEnemyPos(initTileX);
        startLife();
    }
    // Has to come after the base set-up, which clears the statuses and would wipe out what is
    // restored here.
    if (Oper::getVar(args, "statusEffected") == Value(true)) restoreStatuses(args);
    updateTargetableStatus();
    if (auto* d = get_anim()) d->faceRight();
    setupListeners();
    // Sent after the column, the statuses and the listeners are in place, so a receiver sees a
    // finished enemy.
    Oper::dis(events::EntityEvt::ENEMY_CREATED, core::makeList({Value(this)}));
    if (kind == CHICKEN_KIND) ext::GameCenterConductor::earnAchievement("firstocc_chicken");
    return true;
}

// Casters come first because immediateInit does not apply to them: they start hidden or already on
// stage by their own rules. For the others cloneEnemyData saves `placed` as immediateInit, so an
// enemy saved in mid-walk goes on walking.
void Enemy::startLife() {
    if (get_isCaster()) casterInit();
    else if (immediateInit_) place();
    else walkInBegin();
}

void Enemy::onDestroy() {
    destroying = true;
    killListeners();
    stopWaiting();
    if (platform::DisplayObject* d = display()) Oper::evtTweenCancel(this, d, "y");
    // A killed enemy gave its column up when it died, and another enemy may stand there by now;
    // freeing it again would release that one's column. A waiting enemy never held one.
    if (!isKilled && !awaitingColumn_) LiveData::unoccupyEnemyPos(initTileX);
    // Activities this enemy started and did not end yet end now, so the
    // turn is never left waiting for an enemy that is gone.
    for (; openActivities_ > 0; --openActivities_) {
        // The count goes down before each announcement, one activity at a time, so every waiting
        // number is passed. An enemy with 2 open activities at a count of 3 announces at 2 and
        // then at 1.
        --LiveData::flowactivity_count;
        endedActivity();
    }
    acting_ = false;
    currActionTarget_ = Value();
    ActiveEntity::onDestroy();
}

void Enemy::returnToPool() { objpools::entities::PLEnemy::dispose(this); }

void Enemy::setupDisplay() {
    setAnimatedDisplay(std::make_shared<display::core::EnemyDisplay>(this, get_initPixelX(), get_initPixelY()));
    resetAnimState();
}

// Each listener added here has its matching removal in killListeners, which names the same event
// and method; change the two together.
void Enemy::setupListeners() {
    Oper::evtAlways(this, GameFlowEvt::GLOBAL_TURN_PROC, Callback::method(this, &Enemy::globalTurnProc));
    Oper::evtAlways(this, GameFlowEvt::LINEACT_FLOW_ENDED, Callback::method(this, &Enemy::onLineActCompleted));
}

void Enemy::killListeners() {
    Oper::evtRemove(this, GameFlowEvt::GLOBAL_TURN_PROC, Callback::method(this, &Enemy::globalTurnProc));
    Oper::evtRemove(this, GameFlowEvt::LINEACT_FLOW_ENDED, Callback::method(this, &Enemy::onLineActCompleted));
}

void Enemy::onLineActCompleted() { randomChoiceIndex = 0; }

// --- 2. Column, placing and the saved record ---------------------------------------------

void Enemy::chooseColumn(const core::RecordPtr& args) {
    // Keeps the column asked for unless a living enemy stands on it. A dead one does not count,
    // since its column was freed at its death even though its body stays for a while. Otherwise a
    // boss gets BOSS_COLUMN and the others a random free column, written back into the record for
    // the base set-up.
    awaitingColumn_ = false;
    const Value given = Oper::getVar(args, "tileX");
    bool taken = false;
    if (!given.isNull())
        taken = Q::getObject(ENEMIES, Q::_AND({Q::_EQ("currTileX", wholeOf(given)), Q::_EQ("isKilled", false)})) !=
                nullptr;
    if (!given.isNull() && !taken) return;
    int column = get_isBoss() ? BOSS_COLUMN : LiveData::getRndUnoccupiedEnemyPos();
    if (column < 0) {
        // Every column is held: this enemy waits, hidden, for one to be freed.
        Oper::tr("{WARNING} no free enemy column; the enemy waits for one", kind);
        awaitingColumn_ = true;
        column = 0;
    }
    args->set("tileX", column);
    args->set("tileY", 0);
}

// Does the part of onCreate that was put off when no column was free. Returns false, with nothing
// changed, while all are still held.
bool Enemy::takeWaitingColumn() {
    int column = LiveData::getRndUnoccupiedEnemyPos();
    // A boss prefers its own column when that is free; the size test keeps the index within the
    // list.
    if (get_isBoss() && LiveData::unoccupied_enemy_positions.size() > BOSS_COLUMN &&
        LiveData::unoccupied_enemy_positions[BOSS_COLUMN])
        column = BOSS_COLUMN;
    if (column < 0) return false;
    // Cleared before startLife, because updateTargetableStatus, which place calls, treats a
    // waiting enemy as out of reach.
    awaitingColumn_ = false;
    initTileX = column;
    setStagePos(calcPixelX(column), calcPixelY(0));
    LiveData::occupyEnemyPos(column);
    // Shown before startLife and not after it: casterInit hides a caster again, and showing it
    // later would reveal a caster that has not entered yet.
    if (platform::DisplayObject* d = display()) d->setVisible(true);
    startLife();
    updateTargetableStatus();
    return true;
}

void Enemy::place() {
    placed = true;
    if (auto* d = get_anim()) {
        d->hpDisplayVisible(true);
        d->turnCountVisible(true);
        d->turnCountModified();
    }
    // Refreshed before the two events, so a receiver that looks for targets already finds this
    // enemy.
    updateTargetableStatus();
    Oper::dis(events::UICmdEvt::PLACED_ENEMY, core::makeList({Value(this)}));
    Oper::dis(events::EntityEvt::ENEMY_ACTIVE, core::makeList({Value(this)}));
}

// The two flags are stored, not worked out on demand, so call this after each change of isKilled,
// placed or awaitingColumn_. A placed enemy has both set; a hidden caster has just the one for
// hidden seers; an enemy still walking in, waiting for a column or killed has neither.
void Enemy::updateTargetableStatus() {
    if (isKilled) {
        isQueryTargetable = isQueryTargetableByHiddenSeers = false;
    } else {
        isQueryTargetable = placed && !awaitingColumn_;
        isQueryTargetableByHiddenSeers = isQueryTargetable || (get_isCaster() && !awaitingColumn_);
    }
    Oper::tr("Enemy targetable", getId(), isQueryTargetable);
}

core::RecordPtr Enemy::cloneEnemyData() const {
    // The keys are those onCreate reads, so the record can rebuild this enemy. The current count
    // travels as debugTurnCount and the reset value as origTurnCount, which keeps an enemy with 1
    // turn left from starting a full count again.
    core::RecordPtr record = core::makeRecord({{"immediateInit", placed},
                                               {"debugTurnCount", turnCount},
                                               {"hp", mHp},
                                               {"id", getId()},
                                               {"tileX", get_currTileX()},
                                               {"hpOrig", mHpOrig},
                                               {"kind", kind},
                                               {"origTurnCount", origTurnCount}});
    if (transformedFromCaster) record->set("transformedFromCaster", true);
    if (get_isCaster()) {
        record->set("isCharged", isCharged);
        record->set("showUp0", caster_showUpLow);
        record->set("showUp1", caster_showUpHigh);
        record->set("reappear0", caster_reappearLow);
        record->set("reappear1", caster_reappearHigh);
        record->set("turnsToCast", caster_turnsToCast);
        record->set("turnsToHide", caster_turnsToHide);
        record->set("hideInTurns", caster_hideInTurns);
        record->set("appearInTurns", caster_appearInTurns);
        // A rebuilt caster is not hurried a second time.
        record->set("forcedQuickEntry", hasBeenForcedIntoQuickerEntry);
    } else {
        record->set("walkInItr", walkInItr);
        record->set("setWalkYPerTurn", setWalkYPerTurn);
    }
    // get_currTileX gives -1 while waiting, which chooseColumn would take for a column asked for.
    // A null makes it choose a free one instead.
    if (awaitingColumn_) record->set("tileX", Value());
    cloneStatusEffects(record);
    return record;
}

void Enemy::cloneStatusEffects(const core::RecordPtr& record) const {
    for (int status : StatusTypes::affects_enemies) {
        const int turns = statusEffectLength(status);
        // No turns left means that the status does not hold, so neither of its keys is written.
        if (turns <= 0) continue;
        const std::string a = StatusTypes::abbr(status);
        // The turns left and the members the status set, so a resumed
        // enemy carries on with it.
        record->set("st_" + a, turns);
        record->set("sto_" + a, getEffectRecord(status));
        record->set("statusEffected", true);
    }
}

void Enemy::restoreStatuses(const core::RecordPtr& args) {
    for (int status : StatusTypes::affects_enemies) {
        const std::string a = StatusTypes::abbr(status);
        if (args->has("st_" + a)) {
            const int turns = wholeOf(args->get("st_" + a));
            // The status is registered directly and not through its effect_ operation, which would
            // take its values from a striker; here they come from the saved `sto_` record.
            if (turns > 0) {
                const EndOp end = endOperation(status);
                registerStatusEffect(status, turns, end ? Callback::method(this, end) : Callback());
            }
        }
        if (args->has("sto_" + a)) setClonedEffect(args->get("sto_" + a).asRecord());
        // Setting the members back does not change the picture, so the tint and the halted
        // animation are applied here. The test comes after setClonedEffect because that is what
        // sets isNightmared again.
        if (status == StatusTypes::NIGHTMARE && isNightmared) fluff_NIGHTMARE();
    }
}

// Moves the display to another layer by announcing it as gone from the usual one and as created in
// the cover layer, while the enemy itself lives on. displayedNormally keeps the announcements in
// pairs: a second call, or a displayNormally without this one, does nothing.
void Enemy::displayOverCover(double alpha) {
    if (!displayedNormally) return;
    Oper::dis(get_destroyingEvt(), core::makeList({Value(this), Value(getParamountCollection().value_or(""))}));
    Oper::dis(events::FleetingObjEvt::OVRCOVER_ENTITY_CREATED, core::makeList({Value(this), Value("")}));
    if (platform::DisplayObject* d = display()) d->setAlpha(alpha);
    displayedNormally = false;
}

void Enemy::displayNormally() {
    if (displayedNormally) return;
    Oper::dis(events::FleetingObjEvt::OVRCOVER_ENTITY_DESTROYING, core::makeList({Value(this), Value("")}));
    Oper::dis(get_creationEvt(), core::makeList({Value(this), Value(getParamountCollection().value_or(""))}));
    if (platform::DisplayObject* d = display()) d->setAlpha(1);
    displayedNormally = true;
}

// --- 3. Death ------------------------------------------------------------------------------

void Enemy::kill() {
    // Dying does not end the life: the enemy stays in its killed pose and killedDecreaseTurn
    // removes it on later turns. The guard keeps the column from being freed twice and the death
    // from being announced twice.
    if (isKilled) return;
    if (auto* d = get_anim()) {
        d->killedPose(true);
        d->turnCountVisible(false);
        d->affected(data::StrikerTypes::KILLED);
    }
    if (!awaitingColumn_) LiveData::unoccupyEnemyPos(get_currTileX());
    Oper::dis(events::EntityEvt::ENEMY_KILLED, core::makeList({Value(this)}));
    Oper::evtOnceTimed(this, Callback::method(this, &Enemy::doKilledSfx), SHORT_MS);
    ActiveEntity::kill();
    // Must follow ActiveEntity::kill, which sets the isKilled flag read here.
    updateTargetableStatus();
}

void Enemy::instaKillAndRemove(bool announce) {
    // The base call marks the enemy killed before it destroys it, so onDestroy does not free the
    // column a second time. Afterwards the life is normally over, hence the test of live() before
    // the flags are touched.
    if (isKilled || !live()) return;
    if (!awaitingColumn_) LiveData::unoccupyEnemyPos(get_currTileX());
    if (announce) Oper::dis(events::EntityEvt::ENEMY_KILLED, core::makeList({Value(this)}));
    ActiveEntity::instaKillAndRemove(announce);
    if (live()) updateTargetableStatus();
}

// Called once per turn for a dead enemy: the first turn hides the hit point bar, the second
// announces the removal and destroys the enemy. Callers must return or test live() afterwards.
void Enemy::killedDecreaseTurn() {
    ++removalState;
    if (removalState == 1) {
        if (auto* d = get_anim()) d->hpDisplayVisible(false);
    } else if (removalState >= 2) {
        Oper::dis(events::EntityEvt::ENEMY_REMOVED, core::makeList({Value(this)}));
        Destroy();
    }
}

void Enemy::doKilledSfx() {
    audio::SFXPlayer::play(Value(get_isBoss() ? "enemykilled_boss" : "enemykilled_male"), audio::SFXPlayer::TYPE_COMMON);
}

void Enemy::debug_hurt(int amount) { altarHp(amount, true); }

void Enemy::altarHp(int amount, bool isDamage) {
    ActiveEntity::altarHp(amount, isDamage);
    // After the base call, which works out the new hpFraction.
    if (auto* d = get_anim()) d->hpSetAsFraction(hpFraction);
}

void Enemy::bossLightningDamage() {
    if (auto* d = get_anim()) d->affected(1);
    ActiveEntity::bossLightningDamage();
}

// --- 4. Walk-in and turn counter -------------------------------------------------------------

void Enemy::walkInBegin() {
    auto* d = get_anim();
    if (!d) return;
    d->hpDisplayVisible(false);
    d->turnCountVisible(false);
    // Before its first step the enemy stands the offset above the start line. A resumed walk uses
    // the formula of walkingInDecrTurn instead, so it stands where its last step ended.
    d->setY(VU::enemies_walkin_start_y - VU::enemies_walkin_start_offset);
    if (walkInItr > 0) {
        d->setY(VU::enemies_walkin_start_y + walkInItr * get_walkY());
        resetAnimState();
    }
}

// One step of the walk-in. It may run after moveInDelay, by which time the enemy can be gone or
// placed, so both are tested again.
void Enemy::walkingInDecrTurn() {
    if (!live() || placed) return;
    const int walkY = get_walkY();
    ++walkInItr;
    // Also keeps the division below from having a divisor of 0.
    if (walkY <= 0) {
        // No distance to walk: the enemy stands in its place at once.
        if (auto* d = get_anim()) d->setY(ENEMY_ROW_Y);
        place();
        return;
    }
    if (auto* d = get_anim()) {
        d->loop(genSelfId("/walk/"));
        Oper::evtTween(this, d, "y", VU::enemies_walkin_start_y + walkInItr * walkY,
                       get_isBoss() ? BOSS_WALK_MS : WALK_MS, std::nullopt,
                       Callback::method(this, &Enemy::resetAnimState));
    }
    // With 20 pixels per turn the enemy is placed at step 3, since 60 / 20 = 3. That happens when
    // the last glide starts, not when it ends, so it can be targeted while still moving into
    // place.
    if (walkInItr >= core::Num::toInt(static_cast<double>(ROW_SPAN) / walkY)) place();
}

// The first rule that applies wins: the record's own value, the one kind with a fixed pace of 1,
// the boss pace, the level's pace for the first wave, then the general pace.
int Enemy::get_walkY() const {
    if (setWalkYPerTurn != 0) return setWalkYPerTurn;
    if (kind == LICH_BOSS) return 1;
    if (get_isBoss()) return util::iss::ISSUtil::isAnyExpLv() ? VU::exp_boss_walkin_yperturn : VU::boss_walkin_yperturn;
    if (LiveData::current_enemy_wave <= 1) return data::LevelsData::getCurrLvEntranceYPerTurn();
    return util::iss::ClassForIsShadowLv::isShadowLv() ? VU::explv_walkin_yperturn : VU::enemies_walkin_yperturn;
}

void Enemy::globalTurnProc() {
    if (LiveData::isDoingLineAct() || !live()) return;
    // A waiting enemy spends its turn looking for a column; even when it finds one, its counter
    // and statuses are left until the next turn.
    if (awaitingColumn_) {
        if (!isKilled) takeWaitingColumn();
        return;
    }
    // Harm comes before the counter and healing after it. Each step can end this life, so live()
    // is tested before the next one.
    perTurnAffectors();
    if (!live()) return;
    decreaseTurn(1);
    if (!live()) return;
    latePerTurnAffectors();
}

// The amount applies to turnCount alone. An enemy still walking in takes one step, and a caster's
// countdowns to appearing or hiding drop by 1, even when called with 3.
void Enemy::decreaseTurn(std::optional<int> amount) {
    if (!live() || awaitingColumn_) return;
    const int n = amount.value_or(1);
    auto walkStep = [this] {
        if (moveInDelay != 0) Oper::evtOnceTimed(this, Callback::method(this, &Enemy::walkingInDecrTurn), moveInDelay);
        else walkingInDecrTurn();
    };
    if (get_isCaster()) {
        if (isKilled) {
            if (placed) killedDecreaseTurn();
            else walkStep();
            return;
        }
        if (!placed) {
            // The test is for exactly 1, so the entrance starts once. It may have to wait for
            // other activities, and turns passing meanwhile take the counter below 0 without
            // starting a second entrance.
            const int before = caster_appearInTurns--;
            if (before == 1) preCasterEnter();
            return;
        }
        // The countdown runs ahead of the nightmare and transfix checks, so those do not delay the
        // hiding. On the turn it reaches 0 the caster leaves and turnCount is not touched.
        if (caster_hideInTurns >= 0) {
            --caster_hideInTurns;
            if (caster_hideInTurns == 0) {
                caster_hideInTurns = -1;
                casterVanish();
                return;
            }
        }
    } else {
        if (!placed) {
            walkStep();
            return;
        }
        if (isKilled) {
            killedDecreaseTurn();
            return;
        }
    }
    if (isNightmared) return;
    // Rolled anew at each call: with transfixedPPTP 30, a roll of 30 or less holds the counter for
    // this turn and a higher one lets it run.
    if (transfixedPPTP > 0 && transfixedPPTP >= Oper::randPercent()) return;
    auto* d = get_anim();
    turnCount -= n;
    if (turnCount <= 0) {
        // Set before the action, because the action may change the counter itself, as a caster's
        // charge does. The badge stays hidden until the action or charge shows it again.
        turnCount = get_resetTurnCount();
        if (d) d->turnCountVisible(false);
        procAction();
        // `d` was fetched before the action; if that ended the life, the display must not be used
        // any more.
        if (!live()) return;
    }
    if (d) d->turnCountModified();
}

void Enemy::increaseTurn(std::optional<int> amount) {
    const int n = amount.value_or(1);
    // A charged caster stops at 20 and the others at 99: 18 + 5 gives 20 for the one and 23 for
    // the other.
    turnCount = std::min(turnCount + n, get_isCaster() && isCharged ? MAX_CAST : MAX_COUNT);
    // The time until hiding grows by the same amount, so the two countdowns of a caster stay in
    // step. Values of 0 and -1 are left alone, as raising -1 would start a countdown.
    if (caster_hideInTurns > 0) caster_hideInTurns += n;
    if (auto* d = get_anim()) d->turnCountModified();
}

// For a caster this is more than a read: each call draws the turns until its next appearance,
// which readies the return before the caster hides. The value returned is caster_hideInTurns, so
// that must be set first where the new count matters.
int Enemy::get_resetTurnCount() {
    if (!get_isCaster()) return origTurnCount;
    caster_appearInTurns = Oper::randRange(caster_reappearLow, caster_reappearHigh);
    return caster_hideInTurns;
}

// --- 5. Actions and target choice ---------------------------------------------------------------

void Enemy::waitForActivities(int w, bool onlyFinished, const Callback& then) {
    // Runs `then` once the shared count falls back to `w`, the count before this enemy added
    // itself. While A acts, B queues with 1 and C with 2, making the count 3. A ends, the count is
    // 2 and C starts; C ends, the count is 1 and B starts. They run one at a time, the newest
    // first.
    stopWaiting();
    waitHandler_ = Callback::raw(
        2,
        [this, w, onlyFinished, then](const core::List& a) {
            if (onlyFinished) {
                // The event's data is the second argument. Anything but a leading `true` leaves
                // the wait in place.
                const core::ListPtr args = a.size() > 1 ? a[1].asList() : nullptr;
                if (!args || args->empty() || args->front() != Value(true)) return Value();
            }
            if (LiveData::flowactivity_count != w) return Value();
            // Listening stops before `then` runs, so the events that follow cannot start it twice
            // and `then` is free to begin a new wait.
            stopWaiting();
            then();
            return Value();
        },
        this);
    Oper::evtAlways(this, GameFlowEvt::ACTIVITY_FLOW_ENDED, waitHandler_);
}

void Enemy::stopWaiting() {
    if (!waitHandler_) return;
    Oper::evtRemove(this, GameFlowEvt::ACTIVITY_FLOW_ENDED, waitHandler_);
    waitHandler_ = Callback();
}

// Every action raises flowactivity_count and openActivities_ here, and proccedActionStriker lowers
// both; onDestroy does so for a life that ends in between. acting_ refuses a second action until
// then. The target argument is not used: the target is chosen when the action really starts.
void Enemy::procAction(ntrfaces::ITargetable*) {
    if (isKilled || acting_) return;
    if (get_isCaster() && !isCharged) {
        procCharge();
        return;
    }
    Oper::dis(events::UICmdEvt::DISALLOW_UNDO);
    // `w` is the count before this action joined, so 0 means that nothing else is running and
    // there is no need to wait.
    const int w = LiveData::flowactivity_count++;
    ++openActivities_;
    acting_ = true;
    if (w == 0) preDoProcAction();
    else waitForActivities(w, false, Callback::method(this, &Enemy::preDoProcAction));
}

void Enemy::preDoProcAction() {
    if (isKilled) {
        // Its turn came after its death: the activity ends at once.
        proccedActionStriker(true);
        return;
    }
    if (delayedStart(kind)) Oper::evtOnceTimed(this, Callback::method(this, &Enemy::doProcAction), SHORT_MS);
    else doProcAction();
}

void Enemy::doProcAction() {
    // Tested again because the enemy may have died during the short delay. The action must still
    // be closed, or the count would stay raised and hold up the others.
    if (isKilled) {
        proccedActionStriker(true);
        return;
    }
    chooseRndActionTarget();
    ntrfaces::ITargetable* target = get_currActionTarget();
    if (!target) {
        Oper::tr("{WARNING} skipped proc action because of invalid target");
        // Closing with false puts the end CLOSE_DELAY_MS later, the same path as a miss.
        proccedActionStriker(false);
        return;
    }
    faceTarget(target);
    auto* d = get_anim();
    if (d) d->play(genSelfId("/proc/"), false, Callback::method(this, &Enemy::resetAnimState));
    // The target may move after the first turn of the head, so the facing is checked again shortly
    // afterwards.
    Oper::evtOnceTimed(this, Callback::method(this, &Enemy::reCheckCorrectFacing), SHORT_MS);
    audio::SFXPlayer::play(Value(this));
    const int type = get_actionType();
    if (type != data::ActionTypes::TARGETS_ENEMY && type != data::ActionTypes::TARGETS_UNIT &&
        type != data::ActionTypes::TARGETS_PROTECTEE && type != data::ActionTypes::TARGETS_TILE)
        throw std::logic_error("NOT DONE YET");
    // The striker leaves at the moment of the animation's proc frame, or at once when there is no
    // display.
    const int at = d ? d->getProcAnimFrameMs(get_animProcFrame()) : 0;
    Oper::evtOnceTimed(this, Callback::method(this, &Enemy::procActionStriker), at);
}

void Enemy::setActionTarget(ntrfaces::ITargetable* target) {
    currActionTarget_ = Value(dynamic_cast<core::Object*>(target));
}

ntrfaces::ITargetable* Enemy::get_currActionTarget() const {
    return dynamic_cast<ntrfaces::ITargetable*>(currActionTarget_.asObject());
}

// Looks for another member first and accepts this enemy itself only when no other can be targeted.
// Null means that nothing in the collection is targetable.
ntrfaces::ITargetable* Enemy::randomOf(const std::string& collection) {
    Q::IKvQueriable* pick = Q::getObject(collection, Q::_AND({Q::_NEQ("id", getId()), targetable()}));
    if (!pick) pick = Q::getObject(collection, targetable());
    return targetableOf(pick);
}

ntrfaces::ITargetable* Enemy::chooseAllyTarget() {
    const Q::Condition notSelf = Q::_NEQ("id", getId());
    ntrfaces::ITargetable* pick = nullptr;
    if (kind == EVIL_WIZARD) {
        // Prefers allies of other kinds, then those of its own kind, and falls back on itself.
        pick = targetableOf(best(ENEMIES, {notSelf, Q::_NEQ("kind", EVIL_WIZARD), targetable()}, "-turnCount"));
        if (!pick) pick = targetableOf(best(ENEMIES, {notSelf, targetable()}, "-turnCount"));
        return pick ? pick : this;
    }
    if (kind == BANDIT_ORACLE || kind == BANDIT_PROPHET) {
        // The guard must be 0, so allies that already have a heal over time, or a damage
        // reduction, are passed over. Non-casters are tried first, then everyone under the same
        // guard.
        const char* guard = kind == BANDIT_ORACLE ? "hotPPTP" : "minusDmgTakenP";
        pick = targetableOf(
            best(ENEMIES, {Q::_EQ("isCaster", false), notSelf, Q::_EQ(guard, 0), targetable()}, "hpFraction"));
        if (!pick) pick = targetableOf(best(ENEMIES, {notSelf, Q::_EQ(guard, 0), targetable()}, "hpFraction"));
    } else {
        pick = targetableOf(best(ENEMIES, {notSelf, targetable()}, "hpFraction"));
    }
    if (!pick) return this;
    // An ally better off than the healer leaves the heal to the healer.
    auto* ally = dynamic_cast<ActiveEntity*>(pick);
    // With this enemy at 0.5 and the chosen ally at 0.8, the target becomes this enemy; at equal
    // fractions the ally keeps it.
    if (ally && ally->hpFraction > hpFraction) return this;
    return pick;
}

ntrfaces::ITargetable* Enemy::chooseSpeckTarget() {
    const Q::Condition notSelf = Q::_NEQ("id", getId());
    const std::vector<Q::Condition> eligible{notSelf, Q::_EQ("inStorage", false), Q::_EQ("isPetrified", false),
                                            targetable()};
    if (kind != UNDEAD_RAVEN) {
        std::vector<Unit*> l;
        for (const auto& ref : Q::getObjects(UNITS, Q::_AND(eligible), "-kind"))
            if (auto* u = ref.as<Unit>()) l.push_back(u);
        if (!l.empty()) {
            const int n = static_cast<int>(l.size()) - 1;
            // Narrows the sorted list for two kinds, one dropping from the front and the other
            // from the back. With 10 units n is 9 and r starts at 9 - 3 = 6, so 6 are dropped and
            // 4 remain; with 2 units r is 0 and both stay. For other kinds the loop changes
            // nothing and the draw is over the whole list.
            for (int r = n - static_cast<int>(std::ceil(n / 3.0)); r > 0 && l.size() > 1; --r) {
                if (kind == CORRUPTED_WIZARD) l.erase(l.begin());
                else if (kind == CORRUPTED_NECROMANCER) l.pop_back();
            }
            auto draw = [&l] {
                return l[static_cast<std::size_t>(core::Num::toInt(l.size() * core::Random::game().next()))];
            };
            Unit* pick = draw();
            // This kind draws again while the pick's merge value is above 3, at most three times.
            // The fourth draw stands whatever its value, so the loop ends even when all values are
            // high.
            for (int again = 0; kind == CORRUPTED_WIZARD && again < 3 && pick->get_thisMergeValue() > 3; ++again)
                pick = draw();
            return pick;
        }
    }
    // Reached by the raven, which does not draw at random, and by others that found no eligible
    // unit. The conditions are loosened step by step: petrified units are allowed next, then any
    // targetable unit, even one in storage.
    ntrfaces::ITargetable* pick = targetableOf(best(UNITS, eligible, "-kind"));
    if (!pick)
        pick = targetableOf(best(UNITS, {notSelf, Q::_EQ("inStorage", false), targetable()}, "-kind"));
    return pick ? pick : randomOf(UNITS);
}

void Enemy::chooseRndActionTarget() {
    ntrfaces::ITargetable* pick = nullptr;
    switch (get_actionType()) {
        case data::ActionTypes::TARGETS_TILE: {
            const std::optional<platform::Point> tile = mstrmnds::MstMndMapper::getRndFreeTile();
            // Without a free tile the target ends up null, and doProcAction closes the action
            // without a strike.
            if (!tile) break;
            const int x = core::Num::toInt(tile->x);
            const int y = core::Num::toInt(tile->y);
            // Held by the action (and then by its striker) until the strike.
            if (get_actionStrikerType() == data::StrikerTypes::ESP_FROGS)
                currActionTarget_ = Value(std::make_shared<ProtecteeMakingTileTarget>(x, y));
            else
                currActionTarget_ = Value(std::make_shared<ObstacleMakingTileTarget>(x, y));
            return;
        }
        case data::ActionTypes::TARGETS_SELF: pick = this; break;
        case data::ActionTypes::TARGETS_ENEMY: pick = chooseAllyTarget(); break;
        case data::ActionTypes::TARGETS_UNIT: pick = chooseSpeckTarget(); break;
        default: pick = randomOf(PROTECTEES); break;
    }
    setActionTarget(pick);
}

void Enemy::procActionStriker() {
    if (kind == GOBLIN_MAGE) {
        handleExcepProcActStrk_GOBLINMAGE();
        return;
    }
    doActStrk(get_currActionTarget(), Callback::method(this, &Enemy::proccedActionStriker));
}

void Enemy::handleExcepProcActStrk_GOBLINMAGE() {
    // The targets are collected before the first striker is made, so the strikes cannot change the
    // list being walked. The caster of the strike is among them when it is targetable itself.
    std::vector<ntrfaces::ITargetable*> all;
    for (const auto& ref : Q::getObjects(ENEMIES, targetable(), "currTileX"))
        if (auto* t = dynamic_cast<ntrfaces::ITargetable*>(ref.object())) all.push_back(t);
    if (all.empty()) {
        proccedActionStriker(false);
        return;
    }
    // One action sends several strikers but must end once, so the last one alone carries the
    // closing callback.
    for (std::size_t i = 0; i < all.size(); ++i)
        doActStrk(all[i], i + 1 == all.size() ? Callback::method(this, &Enemy::proccedActionStriker) : Callback());
}

void Enemy::doActStrk(ntrfaces::ITargetable* target, const Callback& done) {
    if (!target) {
        // The target went before the striker could leave: the action ends as a miss.
        if (done) done(false);
        return;
    }
    // The blindness counts double for the floating eye: blindedAmount 20 against an evasion of 10
    // adds 50 for it and 30 for the other kinds.
    const int inaccuracy = blindedAmount * (kind == FLOATING_EYE ? 2 : 1) + target->get_evasion();
    objpools::entities::PLStriker::Create(core::makeRecord({{"target", Value(dynamic_cast<core::Object*>(target))},
                                                            {"procX", get_animProcX()},
                                                            {"procY", get_animProcY()},
                                                            {"onDone", done ? Value(done) : Value()},
                                                            {"amntMultiplier", amntEffectedMulti},
                                                            {"kind", get_actionStrikerKind()},
                                                            {"addedInacc", inaccuracy},
                                                            {"issuer", Value(this)}}));
}

// The single exit of an action. With false it calls itself again later with true, and only that
// second call closes anything.
void Enemy::proccedActionStriker(bool finished) {
    if (!finished) {
        Oper::evtOnceTimed(this, Callback::method(this, &Enemy::proccedActionStriker), CLOSE_DELAY_MS,
                           core::makeList({Value(true)}));
        return;
    }
    // A closing call that comes twice, or after onDestroy has settled the count, must not lower
    // the count again.
    if (!acting_) return;
    acting_ = false;
    auto* d = get_anim();
    if (d) d->faceRight();
    isCharged = false;
    Oper::tr("flowactivity_count before", LiveData::flowactivity_count);
    --LiveData::flowactivity_count;
    --openActivities_;
    Oper::tr("flowactivity_count after", LiveData::flowactivity_count);
    currActionTarget_ = Value();
    if (d && !isKilled) {
        d->turnCountNormal();
        d->turnCountVisible(true);
    }
    if (get_isCaster() && !isKilled) casterBeginVanishCountdown();
    // Last on purpose: the event can start the next waiting enemy at once, so this one's count,
    // target and countdown have to be settled before it.
    endedActivity();
}

void Enemy::queuedFlowEnded(bool flag, int count) {
    if (!flag || count == -1 || count != LiveData::flowactivity_count) return;
    stopWaiting();
    preDoProcAction();
}

void Enemy::faceTarget(ntrfaces::ITargetable* target) {
    // The hydra boss keeps its facing. For the rest, a target at the same x leaves the facing as
    // it is.
    if (!target || kind == HYDRA_BOSS) return;
    auto* d = get_anim();
    if (!d) return;
    const int tx = target->get_futurePixelX();
    const int mine = get_currPixelX();
    if (tx < mine) d->faceLeft();
    else if (tx > mine) d->faceRight();
}

void Enemy::reCheckCorrectFacing() {
    if (ntrfaces::ITargetable* t = get_currActionTarget()) faceTarget(t);
}

void Enemy::correctFacing(std::optional<int>) {
    if (auto* d = get_anim()) d->faceRight();
}

// The offset is stored for an enemy facing left and is mirrored when it faces right: 12 becomes
// -12. A kind with a different reach on that side gives altAnimProcX, which replaces it when
// facing right.
int Enemy::get_animProcX() const {
    const bool right = get_facingRight();
    const int alt = kindInt(kind, "altAnimProcX", 0);
    if (alt != 0 && right) return -alt;
    const int x = kindInt(kind, "animProcX", 0);
    return right ? -x : x;
}

int Enemy::get_animProcY() const { return kindInt(kind, "animProcY", 0); }

double Enemy::get_animProcFrame() const {
    const Value v = EnemiesData::grab(kind, "animProcFrame");
    return v.isNull() ? 0 : v.asFloat();
}

int Enemy::get_actionType() const { return wholeOf(data::EnemyActionsData::grab(kind, "type", 0)); }

int Enemy::get_actionStrikerKind() const { return wholeOf(data::EnemyActionsData::grab(kind, "striker", 0)); }

// Two look-ups in a row: the enemy's kind gives its striker's kind, and that one gives the type.
int Enemy::get_actionStrikerType() const {
    return wholeOf(data::StrikersData::grab(get_actionStrikerKind(), "type", 0));
}

// --- 6. Casters -------------------------------------------------------------------------------------

void Enemy::hideBadgeAndBar() {
    if (auto* d = get_anim()) {
        d->hpDisplayVisible(false);
        d->turnCountVisible(false);
    }
}

void Enemy::showCast(bool charged) {
    auto* d = get_anim();
    if (!d) return;
    d->loop(genSelfId(charged ? "/chargeloop/" : "/idle/"));
    if (charged) d->turnCountCharging();
    d->turnCountModified();
    d->turnCountVisible(true);
    d->hpDisplayVisible(true);
}

void Enemy::casterInit() {
    placed = false;
    if (platform::DisplayObject* d = display()) d->setVisible(false);
    // A charge or a running countdown in the record means that the caster was on stage when saved,
    // so it is put back without the entrance's sound and animation. Otherwise it stays hidden
    // until caster_appearInTurns runs out.
    if (isCharged || caster_hideInTurns >= 0) casterColdStart();
}

void Enemy::casterColdStart() {
    if (platform::DisplayObject* d = display()) d->setVisible(true);
    showCast(isCharged);
    placed = true;
    updateTargetableStatus();
}

// An entrance counts as an activity, so actions that come later wait for it. It leaves acting_
// alone and does its own counting, which casterEnter or casterEntered brings down again.
void Enemy::preCasterEnter() {
    const int w = LiveData::flowactivity_count++;
    ++openActivities_;
    Oper::tr("caster entrance, flowactivity_count", w, LiveData::flowactivity_count);
    if (w == 0) casterEnter();
    else waitForActivities(w, true, Callback::method(this, &Enemy::casterEnter));
}

void Enemy::enterQueuedFlowEnded(bool flag, int count) {
    if (!flag || count == -1 || count != LiveData::flowactivity_count) return;
    stopWaiting();
    casterEnter();
}

void Enemy::casterEnter() {
    if (isKilled || placed) {
        // Killed or made to enter meanwhile: the entrance has nothing left to do.
        --LiveData::flowactivity_count;
        --openActivities_;
        endedActivity();
        return;
    }
    audio::SFXPlayer::play(Value("caster_in"), audio::SFXPlayer::TYPE_COMMON);
    hideBadgeAndBar();
    if (platform::DisplayObject* d = display()) d->setVisible(true);
    if (auto* d = get_anim()) d->play(genSelfId("/in/"), false, Callback::method(this, &Enemy::casterEntered));
    else casterEntered();
}

// Entering makes a caster charged, so it goes on to cast after caster_turnsToCast turns without a
// separate charge.
void Enemy::forceCasterEntranceEntered() {
    turnCount = caster_turnsToCast;
    isCharged = true;
    showCast(true);
    placed = true;
    updateTargetableStatus();
}

void Enemy::casterEntered() {
    forceCasterEntranceEntered();
    --LiveData::flowactivity_count;
    --openActivities_;
    Oper::tr("caster entered, flowactivity_count", LiveData::flowactivity_count);
    endedActivity();
}

// Brings a hidden caster in at once, outside the activity count. An entrance already queued finds
// `placed` set when its turn comes and just closes its own activity.
void Enemy::forceCasterEntrance() {
    if (!get_isCaster() || placed || isKilled) return;
    audio::SFXPlayer::play(Value("caster_in"), audio::SFXPlayer::TYPE_COMMON);
    hideBadgeAndBar();
    if (platform::DisplayObject* d = display()) d->setVisible(true);
    placed = true;  // present from now on: a later turn's entrance finds it so
    if (auto* d = get_anim())
        d->play(genSelfId("/in/"), false, Callback::method(this, &Enemy::forceCasterEntranceEntered));
    else forceCasterEntranceEntered();
}

void Enemy::casterBeginVanishCountdown(bool doubled) {
    const int h = caster_turnsToHide;
    if (doubled) {
        // After a stun the stay is doubled, 3 turns becoming 6. A caster that would normally leave
        // at once gets 1 turn, so a stunned one does not vanish on the spot.
        caster_hideInTurns = h == 0 ? 1 : 2 * h;
    } else if (h == 0) {
        caster_hideInTurns = -1;
        casterVanish();
        return;
    } else {
        caster_hideInTurns = h;
    }
    // Reads caster_hideInTurns back through get_resetTurnCount, so the badge now shows the turns
    // until the caster hides.
    turnCount = get_resetTurnCount();
    if (auto* d = get_anim()) {
        d->turnCountNormal();
        d->turnCountModified();
        d->turnCountVisible(true);
    }
}

void Enemy::casterVanish() {
    audio::SFXPlayer::play(Value("caster_out"), audio::SFXPlayer::TYPE_COMMON);
    // Set before the animation starts, so the caster can no longer be targeted while it fades out.
    placed = false;
    updateTargetableStatus();
    hideBadgeAndBar();
    if (auto* d = get_anim()) d->play(genSelfId("/out/"), false, Callback::method(this, &Enemy::casterVanished));
    else casterVanished();
}

void Enemy::casterVanished() {
    if (placed) return;  // forced to enter again meanwhile
    if (platform::DisplayObject* d = display()) d->setVisible(false);
}

// Unlike an action, a charge does not wait for its turn: it joins the count so that others wait
// for it, but begins at once.
void Enemy::procCharge() {
    ++LiveData::flowactivity_count;
    ++openActivities_;
    acting_ = true;
    Oper::tr("caster charge, flowactivity_count", LiveData::flowactivity_count);
    Oper::evtOnceTimed(this, Callback::method(this, &Enemy::midProcCharge), MID_CHARGE_MS);
    if (auto* d = get_anim()) d->play(genSelfId("/charge/"), false, Callback::method(this, &Enemy::proccedCharge));
    else proccedCharge();
}

void Enemy::midProcCharge() {
    // Replaces the value decreaseTurn set just before the charge began; it is held back until the
    // middle of the animation so the badge changes along with the picture.
    turnCount = chargeTurns;
    if (auto* d = get_anim()) {
        d->turnCountCharging();
        d->turnCountModified();
        d->turnCountVisible(true);
    }
    objpools::display::PLStatusAnim::Create(
        core::makeRecord({{"statusType", StatusTypes::CHARGING}, {"x", get_currPixelX()}, {"y", get_currPixelY()}}));
}

void Enemy::proccedCharge() {
    // Keeps the count from being lowered twice if the animation's end arrives after the charge was
    // settled.
    if (!acting_) return;
    acting_ = false;
    isCharged = true;
    if (auto* d = get_anim()) d->loop(genSelfId("/chargeloop/"));
    --LiveData::flowactivity_count;
    --openActivities_;
    Oper::tr("caster charged, flowactivity_count", LiveData::flowactivity_count);
    endedActivity();
}

// Works once per caster, and the flag is saved with the record so a rebuilt one is not quartered
// again. Waits shrink to a quarter rounded up, 5 becoming 2 and 1 staying 1, while the time on
// stage doubles, with the cast limited to 20.
void Enemy::casterForceQuickerEntry() {
    if (!get_isCaster() || hasBeenForcedIntoQuickerEntry) return;
    hasBeenForcedIntoQuickerEntry = true;
    auto quarter = [](int v) { return static_cast<int>(std::ceil(v * 0.25)); };
    caster_showUpLow = quarter(caster_showUpLow);
    caster_showUpHigh = quarter(caster_showUpHigh);
    caster_reappearLow = quarter(caster_reappearLow);
    caster_reappearHigh = quarter(caster_reappearHigh);
    caster_turnsToCast = std::min(2 * caster_turnsToCast, MAX_CAST);
    caster_turnsToHide = 2 * caster_turnsToHide;
    const int r = Oper::randRange(caster_reappearLow, caster_reappearHigh);
    // The pending entrance can come sooner but never later: with 9 turns left and a draw of 3 it
    // becomes 3, and with 2 left it stays 2.
    caster_appearInTurns = std::min({caster_appearInTurns, r, 10});
}

void Enemy::boundCasterTurnsToCast() { caster_turnsToCast = std::min(caster_turnsToCast, MAX_CAST); }

// --- 7. Effects -----------------------------------------------------------------------------------------

void Enemy::affect_chicken(AStriker* striker) {
    if (get_isBoss()) spawnNoEffect();
    else ActiveEntity::affect_chicken(striker);
}

void Enemy::affect_discard(AStriker* striker) {
    if (get_isBoss()) spawnNoEffect();
    else ActiveEntity::affect_discard(striker);
}

void Enemy::effect_nightmare(AStriker* striker) {
    ActiveEntity::effect_nightmare(striker);
    Oper::evtOnceTimed(this, Callback::method(this, &Enemy::fluff_NIGHTMARE), SHORT_MS);
}

void Enemy::unaffect_NIGHTMARE() {
    ActiveEntity::unaffect_NIGHTMARE();
    if (auto* d = get_anim()) {
        d->setPermaColour(NO_TINT);
        if (motionType == 1) d->loop(genSelfId());
    }
}

void Enemy::fluff_NIGHTMARE() {
    auto* d = get_anim();
    if (!d) return;
    d->setPermaColour(NIGHTMARE_TINT);
    // Kinds with motionType 0 already stand still in resetAnimState, so just the looping ones are
    // halted, and unaffect_NIGHTMARE starts just those again.
    if (motionType == 1) d->pause(genSelfId());
}

void Enemy::affect_turnCount(AStriker* striker, int amount, bool show) {
    if (isKilled) return;
    // With a striker the change is drawn from its range and `amount` is ignored. A draw of -2
    // takes 2 turns off, which may set off the action at once; 0 changes nothing but is still
    // announced.
    const int change = striker ? Oper::randRange(striker->get_addedEffectMin(), striker->get_addedEffectMax()) : amount;
    if (change < 0) decreaseTurn(-change);
    else if (change > 0) increaseTurn(change);
    // Stored before the base call, so the notice can show the value really drawn and not the
    // default amount.
    if (striker) striker->addedEffectSetValue = change;
    ActiveEntity::affect_turnCount(striker, amount, show);
}

void Enemy::affect_haste(AStriker* striker) {
    if (isKilled) return;
    // Leaves 1 turn: from 5 it takes off 4. A count already at 1 drops to 0, so the enemy acts at
    // once. The evil wizard's own counter is untouched, though the notice still appears.
    if (kind != EVIL_WIZARD) decreaseTurn(turnCount < 2 ? 1 : turnCount - 1);
    ActiveEntity::affect_haste(striker);
}

void Enemy::effect_stun(AStriker* striker) {
    // Stun breaks a charge, so it does nothing, not even a notice, to an enemy without one.
    // isCharged is cleared first; the caster then falls back to its idle pose with a doubled stay.
    if (!get_isCaster() || !isCharged || isKilled) return;
    isCharged = false;
    resetAnimState();
    casterBeginVanishCountdown(true);
    ActiveEntity::effect_stun(striker);
}

// --- 8. Display, names and properties ----------------------------------------------------------------------

display::core::EnemyDisplay* Enemy::get_anim() const { return dynamic_cast<display::core::EnemyDisplay*>(display()); }

bool Enemy::get_facingRight() const {
    auto* d = get_anim();
    return d ? d->get_facingRight() : true;
}

void Enemy::resetAnimState() {
    auto* d = get_anim();
    if (!d) return;
    // Kinds with motionType 0 rest on a still picture and those with 1 loop their idle animation.
    // Any other value in the data throws, so a new motion type has to be added here first.
    if (motionType == 0) d->pause(genSelfId(), 1);
    else if (motionType == 1) d->loop(genSelfId());
    else throw std::logic_error("not done yet");
}

// Builds the path of an animation: abbreviation "abc" with "/walk/" gives "e/enemies/abc/walk/".
// An empty suffix takes the default animation.
std::string Enemy::genSelfId(const std::string& suffix) const {
    return "e/enemies/" + abbr + (suffix.empty() ? std::string(VU::enemies_anim_def) : suffix);
}

bool Enemy::get_isBoss() const { return EnemiesData::grab(kind, "isBoss", false).asBool(); }

std::string Enemy::get_displayName() const { return EnemiesData::grab(kind, "displayName", "").toString(); }

int Enemy::get_kindCol() const { return kindInt(kind, "kindCol", 0); }

// Lets a kind borrow another kind's abbreviation, as 24, 25 and 31 do from kind 3. A value set on
// the enemy itself goes first, and an empty result makes get_sfxAbbr use the enemy's own.
std::string Enemy::get_altAbbr() const {
    if (!altAbbr.empty()) return altAbbr;
    int other = 0;
    switch (kind) {
        case 23: other = 2; break;
        case 24:
        case 25:
        case 31: other = 3; break;
        case 26:
        case 29: other = 13; break;
        case 27: other = 11; break;
        case 28: other = 7; break;
        case 30: other = 1; break;
        case 32: other = 10; break;
        case 54: other = 50; break;
        default: return "";
    }
    return EnemiesData::abbr(other);
}

std::string Enemy::get_sfxAbbr() const {
    const std::string alt = get_altAbbr();
    return alt.empty() ? abbr : alt;
}

std::string Enemy::get_infOvrAbbr() const { return get_sfxAbbr(); }

std::string Enemy::get_creationEvt() const { return events::EntityEvt::LOWGRNDOCCUPIER_CREATED; }

std::string Enemy::get_destroyingEvt() const { return events::EntityEvt::LOWGRNDOCCUPIER_DESTROYING; }

std::vector<std::string> Enemy::getCollectionTypes() const { return {ENEMIES}; }

// Column 0 is at 50 and column 3 at 56 * 3 + 50 = 218.
int Enemy::calcPixelX(int column) const { return COLUMN_WIDTH * column + COLUMN_X; }

int Enemy::calcPixelY(int) const { return ENEMY_ROW_Y; }

int Enemy::get_currTileX() const { return awaitingColumn_ ? -1 : initTileX; }

int Enemy::get_currTileY() const { return initTileY; }

// A boss standing at column 2 is set at 162 and reports 138. Facing, pop-ups and whatever else
// asks for its x use the shifted value.
int Enemy::get_currPixelX() const { return ActiveEntity::get_currPixelX() - (get_isBoss() ? BOSS_SHIFT : 0); }

namespace {

// Built on first use and shared by all enemies. The target queries find members by these names, so
// renaming one here without its queries, such as isQueryTargetable or turnCount, breaks the choice
// of targets.
const core::PropertyTable<Enemy>& enemyProperties() {
    static const core::PropertyTable<Enemy> table = [] {
        core::PropertyTable<Enemy> t;
        auto integer = [&t](const char* name, int Enemy::*member) {
            t.add(name, [member](const Enemy& e) { return Value(e.*member); },
                  [member](Enemy& e, const Value& v) { e.*member = v.asInt(); });
        };
        auto flag = [&t](const char* name, bool Enemy::*member) {
            t.add(name, [member](const Enemy& e) { return Value(e.*member); },
                  [member](Enemy& e, const Value& v) { e.*member = v.asBool(); });
        };
        flag("isQueryTargetable", &Enemy::isQueryTargetable);
        flag("isQueryTargetableByHiddenSeers", &Enemy::isQueryTargetableByHiddenSeers);
        flag("displayedNormally", &Enemy::displayedNormally);
        flag("isCharged", &Enemy::isCharged);
        flag("transformedFromCaster", &Enemy::transformedFromCaster);
        flag("hasBeenForcedIntoQuickerEntry", &Enemy::hasBeenForcedIntoQuickerEntry);
        integer("turnCount", &Enemy::turnCount);
        integer("origTurnCount", &Enemy::origTurnCount);
        integer("removalState", &Enemy::removalState);
        integer("walkInItr", &Enemy::walkInItr);
        integer("forcedInaccuracy", &Enemy::forcedInaccuracy);
        integer("chargeTurns", &Enemy::chargeTurns);
        integer("moveInDelay", &Enemy::moveInDelay);
        integer("caster_showUpLow", &Enemy::caster_showUpLow);
        integer("caster_showUpHigh", &Enemy::caster_showUpHigh);
        integer("caster_reappearLow", &Enemy::caster_reappearLow);
        integer("caster_reappearHigh", &Enemy::caster_reappearHigh);
        integer("caster_turnsToCast", &Enemy::caster_turnsToCast);
        integer("caster_turnsToHide", &Enemy::caster_turnsToHide);
        integer("caster_appearInTurns", &Enemy::caster_appearInTurns);
        integer("caster_hideInTurns", &Enemy::caster_hideInTurns);
        integer("randomChoiceIndex", &Enemy::randomChoiceIndex);
        integer("setWalkYPerTurn", &Enemy::setWalkYPerTurn);
        // From here on the entries have a getter alone, since their values are worked out from the
        // kind or the display and have no member to write to.
        t.add("actionTargetableByHiddenSeers", [](const Enemy& e) { return Value(e.get_actionTargetableByHiddenSeers()); });
        t.add("isBoss", [](const Enemy& e) { return Value(e.get_isBoss()); });
        t.add("chargesUp", [](const Enemy& e) { return Value(e.get_chargesUp()); });
        t.add("isChicken", [](const Enemy& e) { return Value(e.get_isChicken()); });
        t.add("waveIndependant", [](const Enemy& e) { return Value(e.get_waveIndependant()); });
        t.add("displayName", [](const Enemy& e) { return Value(e.get_displayName()); });
        t.add("kindCol", [](const Enemy& e) { return Value(e.get_kindCol()); });
        t.add("altAbbr", [](const Enemy& e) { return Value(e.get_altAbbr()); });
        t.add("animProcX", [](const Enemy& e) { return Value(e.get_animProcX()); });
        t.add("animProcY", [](const Enemy& e) { return Value(e.get_animProcY()); });
        t.add("animProcFrame", [](const Enemy& e) { return Value(e.get_animProcFrame()); });
        t.add("actionType", [](const Enemy& e) { return Value(e.get_actionType()); });
        t.add("actionStrikerKind", [](const Enemy& e) { return Value(e.get_actionStrikerKind()); });
        t.add("actionStrikerType", [](const Enemy& e) { return Value(e.get_actionStrikerType()); });
        t.add("facingRight", [](const Enemy& e) { return Value(e.get_facingRight()); });
        t.add("walkY", [](const Enemy& e) { return Value(e.get_walkY()); });
        t.add("anim", [](const Enemy& e) { return Value(static_cast<core::Object*>(e.get_anim())); });
        return t;
    }();
    return table;
}

}  // namespace

std::optional<Value> Enemy::getProperty(std::string_view name) const {
    if (auto v = enemyProperties().get(*this, name)) return v;
    return ActiveEntity::getProperty(name);
}

bool Enemy::setProperty(std::string_view name, const Value& value) {
    // The base is tried only when this table did not take the value, so a name present in both
    // belongs to Enemy.
    return enemyProperties().set(*this, name, value) || ActiveEntity::setProperty(name, value);
}

}  // namespace gridvale::entities
