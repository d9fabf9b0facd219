// Sections:
//   1. Life
//   2. Position
//   3. Hit points and death
//   4. Statuses and display states
//   5. Saved record
//   6. Movement
//   7. Names and properties

#include "gridvale/entities/Protectee.h"

#include <algorithm>

#include "Oper.h"
#include "core/Num.h"
#include "core/Random.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/ProtecteesData.h"
#include "gridvale/data/StatusTypes.h"
#include "gridvale/display/core/ProtecteeDisplay.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/mstrmnds/MstMndMapper.h"
#include "gridvale/mstrmnds/MstMndUnitPlacer.h"
#include "gridvale/objpools/entities/PLProtectee.h"
#include "gridvale/util/GameStateUtil.h"

namespace gridvale::entities {

namespace {

using core::Callback;
using core::Value;
using consts::VUNDERTHEHOOD;
using data::LiveData;
using data::ProtecteesData;
using data::StatusTypes;
using mstrmnds::MstMndMapper;

constexpr int ADDED_PIXEL_X = VUNDERTHEHOOD::units_initadded_x;
constexpr int ADDED_PIXEL_Y = VUNDERTHEHOOD::units_initadded_y;
constexpr int DEBUG_DELAY_MS = 500;
constexpr int FROZEN_TINT_DELAY_MS = 100;
constexpr int FROZEN_TINT = 0x80C4FF;
constexpr int NO_TINT = 0xFFFFFF;
// A factor on the duration of a move, so a forced step takes 70 percent of the usual time.
constexpr double SCARE_SPEED = 0.7;

// The end operation of each protectee status, by status id.
using EndOp = void (Protectee::*)();
// Used when a saved status is put back, since its end callback is not part of the record. A status
// added to StatusTypes::affects_prots needs a case here, because restoreStatuses binds the answer
// as that callback.
EndOp endOperation(int status) {
    switch (status) {
        case StatusTypes::TAR: return &Protectee::unaffect_TAR;
        case StatusTypes::FROZEN: return &Protectee::unaffect_FROZEN;
        case StatusTypes::INVISIBLE: return &Protectee::unaffect_INVISIBLE;
        case StatusTypes::CELERITY: return &Protectee::unaffect_CELERITY;
        case StatusTypes::HOT: return &Protectee::unaffect_HOT;
        case StatusTypes::PROTECT: return &Protectee::unaffect_PROTECT;
        case StatusTypes::POISONED: return &Protectee::unaffect_POISONED;
        case StatusTypes::FURY: return &Protectee::unaffect_FURY;
        default: return nullptr;
    }
}

bool isFemale(int kind) { return kind == ProtecteesData::PRINCESS || kind == ProtecteesData::QUEEN; }

// A free tile with the most free side neighbours (drawn among the best);
// nothing when the board is full.
std::optional<platform::Point> roomiestFreeTile() {
    std::vector<platform::Point> best;
    // Starts below zero so that a free tile without a single free neighbour still qualifies.
    int most = -1;
    for (int y = 0; y < MstMndMapper::SIZE; ++y) {
        for (int x = 0; x < MstMndMapper::SIZE; ++x) {
            if (MstMndMapper::tileColour(x, y) != MstMndMapper::FREE) continue;
            // The neighbours come as a flat list of x and y values, so half its size is the number
            // of tiles.
            const int free = static_cast<int>(MstMndMapper::getAdjacentFreeTiles(x, y).size() / 2);
            // A higher count empties the list and an equal one adds to it. With counts 1, 3, 3, 2
            // in scan order, the list ends holding the two tiles with 3, and one of them is drawn.
            if (free > most) {
                most = free;
                best.clear();
            }
            if (free == most) best.emplace_back(x, y);
        }
    }
    if (best.empty()) return std::nullopt;
    return best[static_cast<std::size_t>(Oper::randRange(0, static_cast<double>(best.size()) - 1))];
}

}  // namespace

Protectee::Protectee() = default;

Protectee::~Protectee() = default;

// --- 1. Life -----------------------------------------------------------------------

std::string Protectee::get_creationEvt() const { return events::EntityEvt::LOWGRNDOCCUPIER_CREATED; }

std::string Protectee::get_destroyingEvt() const { return events::EntityEvt::LOWGRNDOCCUPIER_DESTROYING; }

std::vector<std::string> Protectee::getCollectionTypes() const {
    return {consts::QCollectionsGame::PROTECTEE, consts::QCollectionsGame::BOARD_MEMBER};
}

// Sets up one life in a fixed order: own fields, hit points, tile, the base's part, then statuses
// and placing. The record passed in is written to along the way, with the added pixels and, when
// one is chosen here, the tile.
bool Protectee::onCreate(const core::RecordPtr& args) {
    destroying = false;
    movementStatus = 1;
    kind = Oper::getVar(args, "kind", 0).asInt();
    abbr = ProtecteesData::abbr(kind);
    args->set("initAddedPixelX", ADDED_PIXEL_X);
    args->set("initAddedPixelY", ADDED_PIXEL_Y);
    // -1 stands for no tile. The mvTo pair is the target of the current or last move, the
    // resetMvTo pair a move to be repeated. Both must be cleared, as the object may come from an
    // earlier life.
    mvToTileX = mvToTileY = resetMvToTileX = resetMvToTileY = -1;
    initAddedPixelX = ADDED_PIXEL_X;
    initAddedPixelY = ADDED_PIXEL_Y;
    const Value hp = Oper::getVar(args, "hp");
    const Value hpOrig = Oper::getVar(args, "hpOrig");
    // Both values must be given to restore hit points. With only one of them the protectee starts
    // at full strength like a new one.
    if (!hp.isNull() && !hpOrig.isNull()) {
        set_hpOrig(hpOrig.asInt());
        set_hp(hp.asInt());
    } else {
        int base = 0;
        // The modes are asked in this order, so the tutorial's value wins over endless and
        // assault. Outside the three modes the kind's baseHp counts.
        if (LiveData::tutorial_mode) {
            base = VUNDERTHEHOOD::tuts_protshp;
        } else if (LiveData::endless_mode) {
            base = VUNDERTHEHOOD::em_protshp;
        } else if (LiveData::assault_mode) {
            base = VUNDERTHEHOOD::am_protshp;
        } else {
            base = ProtecteesData::grab(kind, "baseHp", 0).asInt();
        }
        set_hpOrig(base);
        set_hp(base);
    }
    // Refused before the base's onCreate, so nothing has been announced and no collection joined
    // when false is returned.
    if (!chooseTile(args)) return false;
    const Value clone = Oper::getVar(args, "isClone", false);
    if (clone.asBool()) {
        // A clone gets a random colour of its own below 0xFFFFFF; a draw of 0.5 gives 8388607. The
        // colour doubles as the mark of a clone, and 0 means none.
        definedKindCol = core::Num::floor(core::Random::game().next() * 16777215);
    } else {
        definedKindCol = Oper::getVar(args, "definedKindCol", 0).asInt();
    }
    ActiveEntity::onCreate(args);
    // What follows would set statuses and a turn listener on an object that has already been torn
    // down.
    if (!live()) return true;  // a listener of the announcement ended this life
    if (!Oper::getVar(args, "debugHit").isNull())
        Oper::evtOnceTimed(this, Callback::method(this, &Protectee::altarHp), DEBUG_DELAY_MS,
                           core::makeList({Oper::getVar(args, "debugHit"), Value(true)}));
    if (!Oper::getVar(args, "debugPlague").isNull())
        Oper::evtOnceTimed(this, Callback::bound(this, [this] { effect_plague(nullptr); }), DEBUG_DELAY_MS);
    // cloneData writes this flag as soon as one status is running, so a record without it skips
    // the search for status keys.
    if (Oper::getVar(args, "statusEffected") == Value(true)) restoreStatuses(args);
    displayedNormally = true;
    place();
    return true;
}

// Settles the tile before the base's set-up. A given tile is kept unless another protectee stands
// on it, and a missing tileY counts as 0. Otherwise a random free tile is tried, then the roomiest
// one, and with a full board the creation is refused.
bool Protectee::chooseTile(const core::RecordPtr& args) {
    const Value givenX = Oper::getVar(args, "tileX");
    if (!givenX.isNull()) {
        const int x = givenX.asInt();
        const int y = Oper::getVar(args, "tileY", 0).asInt();
        // Never two protectees on one tile.
        if (!MstMndMapper::tileOccupiedByProtectee(x, y)) return true;
        Oper::tr("{WARNING} a protectee already stands on", x, y, "; another tile is chosen");
    }
    std::optional<platform::Point> tile = MstMndMapper::getRndFreeTile(true);
    if (!tile) tile = roomiestFreeTile();
    if (!tile) {
        Oper::tr("{WARNING} no free tile for a protectee of kind", kind);
        return false;
    }
    // The choice is passed on only through the record; this class keeps no starting tile of its
    // own.
    args->set("tileX", core::Num::toInt(tile->x));
    args->set("tileY", core::Num::toInt(tile->y));
    return true;
}

// The reverse of the status loop in cloneData: "st_" plus the abbreviation holds the turns left,
// "sto_" plus the abbreviation the effect's own record. A status without its "st_" key was not
// running and is skipped.
void Protectee::restoreStatuses(const core::RecordPtr& args) {
    for (int status : StatusTypes::affects_prots) {
        const std::string a = StatusTypes::abbr(status);
        if (!args->has("st_" + a)) continue;
        const EndOp end = endOperation(status);
        registerStatusEffect(status, Oper::getVar(args, "st_" + a, 0).asInt(), Callback::method(this, end));
        // No status is named in this call, so keep it directly after the registration it belongs
        // to.
        setClonedEffect(Oper::getVar(args, "sto_" + a).asRecord());
        // The tint is not saved, so it is put back here, at once and without the delay of a fresh
        // freeze.
        if (status == StatusTypes::FROZEN) fluff_FROZEN();
    }
}

void Protectee::onDestroy() {
    // Set first, so that a move callback arriving during the teardown returns early in
    // finishedMovementActivity.
    destroying = true;
    // A tween left running would go on moving the object after it has returned to the pool.
    cancelMoves();
    killListeners();
    ActiveEntity::onDestroy();
}

void Protectee::returnToPool() { objpools::entities::PLProtectee::dispose(this); }

void Protectee::setupDisplay() {
    setAnimatedDisplay(std::make_shared<display::core::ProtecteeDisplay>(this, get_initPixelX(), get_initPixelY()));
    showIdle();
}

// The turn listener is registered last, after both announcements have gone out, so no global turn
// reaches the protectee before it has been announced as placed.
void Protectee::place() {
    correctFacing();
    Oper::dis(events::UICmdEvt::PLACED_PROTECTEE, core::makeList({Value(this)}));
    Oper::dis(events::EntityEvt::PROTECTEE_ACTIVE, core::makeList({Value(this)}));
    setupListeners();
}

void Protectee::setupListeners() {
    Oper::evtAlways(this, events::GameFlowEvt::GLOBAL_TURN_PROC, Callback::method(this, &Protectee::globalTurnProc));
}

// Must name the same event and method as setupListeners, or the protectee would go on taking turns
// after its life.
void Protectee::killListeners() {
    Oper::evtRemove(this, events::GameFlowEvt::GLOBAL_TURN_PROC, Callback::method(this, &Protectee::globalTurnProc));
}

// --- 2. Position -------------------------------------------------------------------

int Protectee::get_currPixelX() const { return calcPixelX(mvToTileX != -1 ? mvToTileX : get_currTileX()); }

// With a move target set, this is the target's pixel and not the point the walk has reached.
int Protectee::get_currPixelY() const { return calcPixelY(mvToTileY != -1 ? mvToTileY : get_currTileY()); }

int Protectee::get_futurePixelX() const { return calcPixelX(get_futureTileX()); }

// False while the tile it is heading for differs from the one it is on.
bool Protectee::get_isPositionedCorrectly() const {
    return get_futureTileX() == get_currTileX() && get_futureTileY() == get_currTileY();
}

bool Protectee::get_facingRight() const {
    const auto* d = get_anim();
    return d && d->get_facingRight();
}

void Protectee::correctFacing(int column) {
    auto* d = get_anim();
    if (!d) return;
    // -1 asks for the current column. Columns up to 2 face right and those from 3 on face left,
    // towards the middle of the board.
    const int c = column == -1 ? get_currTileX() : column;
    if (c > 2) {
        d->faceLeft();
    } else {
        d->faceRight();
    }
}

// Puts the protectee on a tile at once and remembers where it was heading, so that its next
// movement repeats that step. Heading for (2,3) and set to (1,3), it stands on (1,3) with (2,3) as
// the reset target, and doMovementActivity then sends it to (2,3) without a roll.
void Protectee::setAtPosition(int column, int row) {
    cancelMoves();
    showIdle();
    // Read before mvToTileX and mvToTileY are overwritten below, since the old target is what has
    // to be remembered.
    const int fx = get_futureTileX();
    const int fy = get_futureTileY();
    setStagePos(calcPixelX(fx), calcPixelY(fy));
    resetMvToTileX = fx;
    resetMvToTileY = fy;
    mvToTileX = column;
    mvToTileY = row;
    // The fourth value marks a jump; the event for a normal walk is sent without it.
    Oper::dis(events::UICmdEvt::MOVED_PROTECTEE, core::makeList({Value(this), Value(column), Value(row), Value(true)}));
    setStagePos(calcPixelX(column), calcPixelY(row));
    movementStatus = 2;
    correctFacing();
}

void Protectee::cancelMoves() {
    Oper::evtTweenCancel(this, this, "stageX");
    Oper::evtTweenCancel(this, this, "stageY");
}

void Protectee::showIdle() {
    if (auto* d = get_anim()) d->pause(genSelfId(VUNDERTHEHOOD::protectees_anim_idle), 1);
}

// --- 3. Hit points and death ---------------------------------------------------------

void Protectee::altarHp(int amount, bool isDamage) {
    // The base applies the amount first, so the bar below shows the new fraction.
    ActiveEntity::altarHp(amount, isDamage);
    if (auto* d = get_anim()) d->hpSetAsFraction(hpFraction);
}

// Sets the value outright and redraws the bar, without going through altarHp.
void Protectee::setHp(int hp) {
    set_hp(hp);
    if (auto* d = get_anim()) d->hpSetAsFraction(hpFraction);
}

bool Protectee::struck(AStriker* striker) {
    if (LiveData::tutorial_mode) Oper::dis(events::GameFlowEvt::TUT_PROT_STRUCK);
    return procStrike(striker);
}

// The death runs in steps chained by callbacks: the death animation, a fade-out in killedAnim_1,
// and the grave in killedAnim_2. The entity is not destroyed here, so it stays on its tile as a
// grave.
void Protectee::kill() {
    if (isKilled) return;
    util::GameStateUtil::clearFullCurrState();
    if (auto* d = get_anim()) {
        d->killedPose();
        d->play(genSelfId(VUNDERTHEHOOD::protectees_anim_death), false,
                Callback::method(this, &Protectee::killedAnim_1));
    }
    playCommon("protdeath_");
    // Set before the base's kill, so whatever runs from there already reads that a protectee is
    // lost.
    LiveData::all_protectees_alive = false;
    ActiveEntity::kill();
}

void Protectee::killedAnim_1() {
    if (auto* d = get_anim()) d->toAlpha(0, 500, "linear", Callback::method(this, &Protectee::killedAnim_2));
}

// Swaps the picture while it is fully faded out, so the change is not seen. The grave fades in
// while it drops from 32 pixels above its place: with y0 at 200 it starts at 168 and bounces down
// to 200.
void Protectee::killedAnim_2() {
    auto* d = get_anim();
    if (!d) return;
    d->pause(genSelfId(VUNDERTHEHOOD::protectees_anim_dead), 1);
    d->hpDisplayVisible(false);
    d->toAlpha(1, 300, "linear");
    const int y0 = core::Num::toInt(d->y());
    d->setY(y0 - 32);
    d->toY(y0, 500, "easeOutBounce");
    audio::SFXPlayer::play("gravein", audio::SFXPlayer::TYPE_COMMON);
}

void Protectee::playCommon(const std::string& prefix) const {
    audio::SFXPlayer::play(prefix + (isFemale(kind) ? "female" : "male"), audio::SFXPlayer::TYPE_COMMON);
}

// --- 4. Statuses and display states ----------------------------------------------------

void Protectee::effect_invisible(AStriker* striker) {
    ActiveEntity::effect_invisible(striker);
    // Without a striker, or once killed, the look stays as it is; only the base's part has run.
    if (isKilled || !striker) return;
    if (auto* d = get_anim()) d->setAsInvisible();
}

void Protectee::unaffect_INVISIBLE() {
    ActiveEntity::unaffect_INVISIBLE();
    if (auto* d = get_anim()) d->setAsVisible();
}

void Protectee::effect_freeze(AStriker* striker) {
    ActiveEntity::effect_freeze(striker);
    if (isKilled || !striker) return;
    // Only the tint waits these 100 ms; the base's effect has already been applied above.
    Oper::evtOnceTimed(this, Callback::method(this, &Protectee::fluff_FROZEN), FROZEN_TINT_DELAY_MS);
}

void Protectee::fluff_FROZEN() {
    if (auto* d = get_anim()) d->setPermaColour(FROZEN_TINT);
}

void Protectee::unaffect_FROZEN() {
    ActiveEntity::unaffect_FROZEN();
    if (auto* d = get_anim()) d->setPermaColour(NO_TINT);
}

// Moves the display to the cover layer without ending the life. The destroying event is sent by
// hand, so the display layers let go of it while announcedDestruction stays false and the real end
// can still be announced. The flag keeps a second call from sending the events again.
void Protectee::displayOverCover(double alpha) {
    if (!displayedNormally) return;
    const std::optional<std::string> paramount = getParamountCollection();
    Oper::dis(get_destroyingEvt(), core::makeList({Value(this), paramount ? Value(*paramount) : Value()}));
    Oper::dis(events::FleetingObjEvt::OVRCOVER_ENTITY_CREATED, core::makeList({Value(this), Value("")}));
    if (platform::DisplayObject* d = display()) d->setAlpha(alpha);
    displayedNormally = false;
}

void Protectee::displayNormally() {
    if (displayedNormally) return;
    // The reverse order of displayOverCover: the cover layer releases the display first, then the
    // creation event brings it back to its normal layer.
    Oper::dis(events::FleetingObjEvt::OVRCOVER_ENTITY_DESTROYING, core::makeList({Value(this), Value("")}));
    const std::optional<std::string> paramount = getParamountCollection();
    Oper::dis(get_creationEvt(), core::makeList({Value(this), paramount ? Value(*paramount) : Value()}));
    if (platform::DisplayObject* d = display()) d->setAlpha(1);
    displayedNormally = true;
}

// --- 5. Saved record -----------------------------------------------------------------

core::RecordPtr Protectee::cloneData() const {
    // The future tile is saved, so a protectee caught in the middle of a walk is rebuilt at its
    // destination. Writing hp and hpOrig together is what makes onCreate restore them.
    core::RecordPtr record = core::makeRecord({{"hp", mHp},
                                               {"hpOrig", mHpOrig},
                                               {"id", getId()},
                                               {"tileX", get_futureTileX()},
                                               {"tileY", get_futureTileY()},
                                               {"kind", kind}});
    // A clone stays a clone of its own colour.
    if (definedKindCol != 0) record->set("definedKindCol", definedKindCol);
    for (int status : StatusTypes::affects_prots) {
        const int turns = statusEffectLength(status);
        // A status that is not running leaves no keys. One with 2 turns left sets statusEffected,
        // writes 2 under its "st_" key and its effect record under "sto_".
        if (turns <= 0) continue;
        const std::string a = StatusTypes::abbr(status);
        record->set("statusEffected", true);
        record->set("st_" + a, turns);
        record->set("sto_" + a, getEffectRecord(status));
    }
    return record;
}

// --- 6. Movement -----------------------------------------------------------------------

void Protectee::globalTurnProc() {
    if (LiveData::isDoingLineAct()) return;
    // Runs before the move, so the frozen flag and the tar and celerity amounts read there are
    // those left after this step.
    perTurnAffectors();
    doMovementActivity();
    latePerTurnAffectors();
}

// Makes the protectee step away during placing: a roll of 0 stands in for the random one, and the
// tile under the speck being placed is avoided.
void Protectee::forceMovement() {
    int avoidColumn = -1;
    int avoidRow = -1;
    // Without a speck being placed there is no tile to avoid.
    if (VisualEntity* placing = mstrmnds::MstMndUnitPlacer::currPlacing.get()) {
        avoidColumn = placing->get_currTileX();
        avoidRow = placing->get_currTileY();
    }
    doMovementActivity(0, avoidColumn, avoidRow, SCARE_SPEED);
}

// Celerity raises the chance and tar lowers it. The sum is capped at the top but not at the
// bottom, and below 0 even a forced roll of 0 does not move the protectee.
int Protectee::get_movementProbability() const {
    return std::min(VUNDERTHEHOOD::protectee_mv_prob_max,
                    VUNDERTHEHOOD::protectee_mv_prob_default + celerityAmount - tarAmount);
}

std::vector<int> Protectee::get_freeSurroundingTiles() const {
    // Answers x and y in turn, so two values make one tile. The search starts from the future
    // tile, not from the point a running walk has reached.
    return MstMndMapper::getAdjacentFreeTiles(get_futureTileX(), get_futureTileY(), get_kindCol());
}

// One turn's movement: finish the old walk, roll, pick a tile, check it, then start the tweens.
// movementStatus ends as 2 when a walk starts, as 3 when frozen or blocked with no neighbour able
// to make room, and as 1 in the other cases.
void Protectee::doMovementActivity(std::optional<int> givenRoll, int avoidColumn, int avoidRow, double speed) {
    if (isFrozen) {
        movementStatus = 3;
        return;
    }
    movementStatus = 1;
    if (isKilled) return;
    const int c = get_currTileX();
    const int r = get_currTileY();
    if (mvToTileX != -1 && (mvToTileX != c || mvToTileY != r)) {
        // The last move has not finished: finish it first.
        cancelMoves();
        showIdle();
        setStagePos(calcPixelX(mvToTileX), calcPixelY(mvToTileY));
    }
    int roll = givenRoll ? *givenRoll : Oper::randPercent();
    // A remembered step or the tutorial's order always passes the roll, and both come before the
    // order to stay still. That order is used up by one turn.
    if (LiveData::tutorial_forceProtecteeToMove || resetMvToTileX >= 0) {
        roll = 0;
    } else if (LiveData::tutorial_forceProtecteeToStatic) {
        LiveData::tutorial_forceProtecteeToStatic = false;
        return;
    }
    // Moves on a roll up to and including the probability.
    if (roll > get_movementProbability()) return;
    const std::vector<int> free = get_freeSurroundingTiles();
    if (free.empty()) {
        blocked();
        return;
    }
    // With free as 1, 2, 3, 2 there are two tiles; drawing i = 1 reads entries 2 and 3 and gives
    // (3,2).
    const int n = static_cast<int>(free.size() / 2);
    const int i = Oper::randRange(0, n - 1);
    int tx = free[static_cast<std::size_t>(2 * i)];
    int ty = free[static_cast<std::size_t>(2 * i + 1)];
    // A remembered target replaces the drawn tile. It need not be among the free ones, which is
    // why it is checked further down.
    if (resetMvToTileX != -1) tx = resetMvToTileX;
    if (resetMvToTileY != -1) ty = resetMvToTileY;
    if (avoidColumn != -1 && avoidRow != -1 && tx == avoidColumn && ty == avoidRow) {
        if (n >= 2) {
            // With at least two free tiles one of them is not the avoided one, so drawing again
            // comes to an end.
            while (tx == avoidColumn && ty == avoidRow) {
                const int j = Oper::randRange(0, n - 1);
                tx = free[static_cast<std::size_t>(2 * j)];
                ty = free[static_cast<std::size_t>(2 * j + 1)];
            }
        } else if (VisualEntity* placing = mstrmnds::MstMndUnitPlacer::currPlacing.get()) {
            // The one way out holds the speck being placed: the two swap places.
            placing->moveToTile(get_currTileX(), get_currTileY());
            Oper::dis(events::UICmdEvt::PLACING_UNIT_REFRESH);
        }
    }
    // Comes after the other choices and overrides them: the column stays and the row shifts by the
    // given amount, once.
    if (LiveData::tutorial_forceProtecteeMoveY != 0) {
        tx = get_currTileX();
        ty = get_currTileY() + LiveData::tutorial_forceProtecteeMoveY;
        LiveData::tutorial_forceProtecteeMoveY = 0;
    }
    mvToTileX = tx;
    mvToTileY = ty;
    // A replayed or forced target is not picked from the free tiles: it may
    // hold a speck by now, or another protectee (the one that took the tile
    // after the undone turn, or a grave); two never share a tile.
    if ((tx == c && ty == r) || MstMndMapper::tileContainsUnit(tx, ty) ||
        MstMndMapper::getProtecteeAtTile(tx, ty, this)) {
        movementStatus = 1;
        // Clears the remembered step too, so a target that has been taken is not tried again on
        // the next turn.
        mvToTileX = mvToTileY = resetMvToTileX = resetMvToTileY = -1;
        return;
    }
    // A smaller speed factor means a shorter walk: a base duration of 400 ms would become 280 at
    // 0.7.
    const int ms = core::Num::toInt(speed * VUNDERTHEHOOD::protectee_mvanim_ms);
    // Only an axis that changes gets a tween, because the end callback hangs on the tween. If both
    // run, finishedMovementActivity is called twice, which only repeats the facing and the idle
    // pose.
    if (tx != c) moveAxis("stageX", calcPixelX(tx), ms);
    if (ty != r) moveAxis("stageY", calcPixelY(ty), ms);
    if (auto* d = get_anim()) {
        // Right or up faces right, left or down faces left. From (2,2), steps to (3,2) and (2,1)
        // face right, steps to (1,2) and (2,3) face left.
        if (tx >= c && ty <= r) {
            d->faceRight();
        } else {
            d->faceLeft();
        }
        d->loop(genSelfId(VUNDERTHEHOOD::protectees_anim_walk), false);
    }
    Oper::dis(events::UICmdEvt::MOVED_PROTECTEE, core::makeList({Value(this), Value(tx), Value(ty)}));
    movementStatus = 2;
    // The remembered step has been used. mvToTileX and mvToTileY stay set, as the position getters
    // read them during the walk.
    resetMvToTileX = resetMvToTileY = -1;
}

void Protectee::moveAxis(const char* property, double to, int ms) {
    // The tween reaches the position by property name, so "stageX" and "stageY" must match the
    // entries of the property table below, whose setters call setStagePos.
    Oper::evtTween(this, this, property, to, ms, std::string(VUNDERTHEHOOD::protectee_mvanim_trns),
                   Callback::method(this, &Protectee::finishedMovementActivity));
}

// Reached when no neighbouring tile is free. If a surrounded fellow protectee still has room,
// nothing happens and the status stays 1; otherwise this one fumes and gains fury.
void Protectee::blocked() {
    if (data::LevelsData::currLvHasMultipleProts() &&
        MstMndMapper::surroundedProtecteesHaveFreeTiles(get_futureTileX(), get_futureTileY(), this))
        return;  // a neighbour can still make room: wait for it
    movementStatus = 3;
    if (LiveData::endless_mode || LiveData::assault_mode) {
        // In these two modes each blocked turn costs one hit point. That can be the last one,
        // hence the check before the fume animation and the fury.
        altarHp(1, true);
        if (isKilled) return;
    }
    if (auto* d = get_anim()) d->play(genSelfId(VUNDERTHEHOOD::protectees_anim_fume));
    playCommon("protfume_");
    effect_fury();
}

void Protectee::finishedMovementActivity() {
    // A walk can end after the kill or during the teardown; the idle pose would then replace the
    // death animation.
    if (isKilled || destroying) return;
    correctFacing();
    showIdle();
}

// --- 7. Names and properties -----------------------------------------------------------

display::core::ProtecteeDisplay* Protectee::get_anim() const { return dynamic_cast<display::core::ProtecteeDisplay*>(display()); }

int Protectee::get_kindCol() const {
    // A clone answers its own colour, and get_freeSurroundingTiles passes that on to the tile
    // search.
    return definedKindCol != 0 ? definedKindCol : ProtecteesData::grab(kind, "kindCol", 0).asInt();
}

// Leaves a clone's own colour out, so the name is shown in the colour of the kind.
int Protectee::get_kindColForNameDisplay() const { return ProtecteesData::grab(kind, "kindCol", 0).asInt(); }

std::string Protectee::get_displayName() const {
    const Value name = ProtecteesData::grab(kind, "displayName", "");
    // A nonzero own colour marks the clone here; a display name that is not text counts as empty.
    return (name.isText() ? name.asText() : std::string()) + (definedKindCol != 0 ? " DOPPELGANGER" : "");
}

std::string Protectee::genSelfId(const std::string& suffix) const {
    return VUNDERTHEHOOD::protectees_anim_pre + abbr + suffix;
}

namespace {

// Built once on first use and shared by every protectee. Entries given a single function can be
// read but have no setter here, such as the future tile, which is worked out and not stored.
const core::PropertyTable<Protectee>& protecteeProperties() {
    static const core::PropertyTable<Protectee> table = [] {
        core::PropertyTable<Protectee> t;
        // Registers an int field with both a getter and a setter through its member pointer.
        auto integer = [&t](const char* name, int Protectee::*member) {
            t.add(name, [member](const Protectee& e) { return Value(e.*member); },
                  [member](Protectee& e, const Value& v) { e.*member = v.asInt(); });
        };
        t.add("isQueryTargetable", [](const Protectee& p) { return Value(p.isQueryTargetable); },
              [](Protectee& p, const Value& v) { p.isQueryTargetable = v.asBool(); });
        t.add("displayedNormally", [](const Protectee& p) { return Value(p.displayedNormally); });
        integer("mvToTileX", &Protectee::mvToTileX);
        integer("mvToTileY", &Protectee::mvToTileY);
        integer("movementStatus", &Protectee::movementStatus);
        integer("resetMvToTileX", &Protectee::resetMvToTileX);
        integer("resetMvToTileY", &Protectee::resetMvToTileY);
        integer("definedKindCol", &Protectee::definedKindCol);
        t.add("futureTileX", [](const Protectee& p) { return Value(p.get_futureTileX()); });
        t.add("futureTileY", [](const Protectee& p) { return Value(p.get_futureTileY()); });
        t.add("kindCol", [](const Protectee& p) { return Value(p.get_kindCol()); });
        t.add("kindColForNameDisplay", [](const Protectee& p) { return Value(p.get_kindColForNameDisplay()); });
        t.add("displayName", [](const Protectee& p) { return Value(p.get_displayName()); });
        t.add("facingRight", [](const Protectee& p) { return Value(p.get_facingRight()); });
        t.add("movementProbability", [](const Protectee& p) { return Value(p.get_movementProbability()); });
        t.add("freeSurroundingTiles", [](const Protectee& p) {
            core::List tiles;
            for (int v : p.get_freeSurroundingTiles()) tiles.emplace_back(v);
            return Value(std::move(tiles));
        });
        t.add("anim", [](const Protectee& p) { return Value(static_cast<core::Object*>(p.get_anim())); });
        // The model position, which the move tweens drive.
        t.add("stageX", [](const Protectee& p) { return Value(p.stageX()); },
              [](Protectee& p, const Value& v) { p.setStagePos(v.asFloat(), p.stageY()); });
        // Each axis setter passes the other axis on unchanged, so the two move tweens can run side
        // by side.
        t.add("stageY", [](const Protectee& p) { return Value(p.stageY()); },
              [](Protectee& p, const Value& v) { p.setStagePos(p.stageX(), v.asFloat()); });
        return t;
    }();
    return table;
}

}  // namespace

std::optional<Value> Protectee::getProperty(std::string_view name) const {
    // A name found in the protectee's table wins over the same name further up; the rest goes to
    // ActiveEntity.
    if (auto v = protecteeProperties().get(*this, name)) return v;
    return ActiveEntity::getProperty(name);
}

bool Protectee::setProperty(std::string_view name, const Value& value) {
    return protecteeProperties().set(*this, name, value) || ActiveEntity::setProperty(name, value);
}

}  // namespace gridvale::entities
