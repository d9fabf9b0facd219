// Sections:
//   1. Creation
//   2. Hit values
//   3. Display and flight
//   4. Arrival and end
//   5. Volleys
//   6. Special strikes
//   7. Moose charge and ground strike
//   8. Issuer, target and properties

#include "gridvale/entities/AStriker.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "GridVale.h"
#include "Oper.h"
#include "Q.h"
#include "core/Num.h"
#include "core/Random.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/SFXTypes.h"
#include "gridvale/data/StrikerTypes.h"
#include "gridvale/data/StrikersAnimTrailTypes.h"
#include "gridvale/data/StrikersData.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/data/VisualEffectTypes.h"
#include "gridvale/display/actives/VisualEffect.h"
#include "gridvale/display/core/StrikerDisplay.h"
#include "gridvale/entities/Enemy.h"
#include "gridvale/entities/ObstacleMakingTileTarget.h"
#include "gridvale/entities/Protectee.h"
#include "gridvale/entities/ProtecteeMakingTileTarget.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/mstrmnds/MstMndMapper.h"
#include "gridvale/ntrfaces/IStrikerIssuer.h"
#include "gridvale/ntrfaces/ITargetable.h"
#include "gridvale/objpools/display/PLStrikerTrail.h"
#include "gridvale/objpools/entities/PLStriker.h"
#include "gridvale/util/GameUtil.h"
#include "gridvale/util/iss/ClassForIsShadowLv.h"
#include "kv/ol/vor/query/math/KvQuMath.h"

namespace gridvale::entities {

namespace {

using core::Callback;
using core::Value;
using data::LiveData;
using data::StrikerTypes;
using data::StrikersData;
using objpools::entities::PLStriker;

constexpr const char* ENEMIES = consts::QCollectionsGame::ENEMY;
constexpr const char* PROTECTEES = consts::QCollectionsGame::PROTECTEE;
constexpr int EFFECT_FPS = 24;
constexpr int NO_TINT = 0xFFFFFF;
constexpr int HYDRA_HEADS = StrikersData::E_BOSS_HYDRA;
constexpr int FROG_BLUE = StrikersData::E_FROG_BLUE;
// How long before its shot a volley child makes the issuer turn toward the child's target, in
// milliseconds; used by `fireVolley`.
constexpr int FACE_FIRST_LEAD_MS = 400;

// A value that cannot be read as a whole number counts as 0, so for callers an absent table field
// and a 0 look the same. Where the difference matters they test the row for null themselves.
int wholeOf(const Value& v) { return data::LevelsData::wholeThroughText(v).value_or(0); }

core::Object* objectOf(ntrfaces::ITargetable* t) { return dynamic_cast<core::Object*>(t); }

ntrfaces::ITargetable* targetableOf(Q::IKvQueriable* q) { return dynamic_cast<ntrfaces::ITargetable*>(q); }

// An empty value stands for no target, a target that is not a core object, or one without the
// property.
Value grabIdOf(ntrfaces::ITargetable* t) {
    core::Object* o = objectOf(t);
    return o ? o->getProperty("grabId").value_or(Value()) : Value();
}

Q::PropertyCondition targetable() { return Q::_EQ("isQueryTargetable", true); }

Q::PropertyCondition otherThan(ntrfaces::ITargetable* t) { return Q::_NEQ("id", t ? Value(t->getId()) : Value()); }

// A timed call that creates a striker from the record when it fires. It
// holds the record alone, so it outlives the striker that scheduled it.
const Callback& createFromRecord() {
    static const Callback fn = Callback::fn([](core::RecordPtr record) { PLStriker::Create(record); });
    return fn;
}

void playHitSound(AStriker* s) { audio::SFXPlayer::play(Value(static_cast<core::Object*>(s)), data::SFXTypes::STRIKER_STRUCK); }

void effectAt(int kind, ntrfaces::ITargetable* t) {
    if (t) display::actives::VisualEffect::create(kind, t->get_currPixelX(), t->get_currPixelY(), EFFECT_FPS, NO_TINT);
}

}  // namespace

AStriker::AStriker() = default;

AStriker::~AStriker() { endLife(); }

const core::ListPtr& AStriker::empty_array() {
    static const core::ListPtr list = core::makeList({});
    return list;
}

// --- 1. Creation -----------------------------------------------------------------

bool AStriker::onCreate(const core::RecordPtr& args) {
    // Strikers are pooled, so flags left by the former flight are reset before anything below can
    // read them. The order of the next steps matters: `kind` selects the table row, the row gives
    // the type, and the critical roll and start position need the issuer and the target.
    destroying = false;
    launched_ = false;
    listensToFrames_ = false;
    addedEffectSetValue = consts::VUNDERTHEHOOD::undefined_int;
    kind = wholeOf(Oper::getVar(args, "kind", 0));
    abbr = StrikersData::abbr(kind);
    // Copied into a field instead of being read from the row each time, because `decideCritical`
    // may replace it with DAMAGER_CRIT, and the later choices by type must see that.
    type = wholeField("type");
    set_issuer(dynamic_cast<ntrfaces::IStrikerIssuer*>(Oper::getVar(args, "issuer").asObject()));
    set_target(dynamic_cast<ntrfaces::ITargetable*>(Oper::getVar(args, "target").asObject()));
    // Runs before the movement status and the critical roll, so both are taken from the target
    // that is really flown at.
    reaimAtDeadEnemy(args);
    auto* protectee = dynamic_cast<Protectee*>(get_target());
    // Captured at creation: accuracy and critical chance use the protectee's movement at launch,
    // even if it changes during the flight. Targets that are not protectees count as 0.
    targMovementStatus = protectee ? protectee->movementStatus : 0;
    decideCritical();
    if (!isCrit && type == StrikerTypes::ESP_WRL)
        LiveData::forceNextUnitToBe = data::UnitsData::rndObstruction(LiveData::current_stage);
    startPosition(args);
    const Value done = Oper::getVar(args, "onDone");
    onDone = done.asFunction() ? *done.asFunction() : Callback();
    amntMultiplier = Oper::getVar(args, "amntMultiplier", 1).asFloat();
    addedInaccuracyP = wholeOf(Oper::getVar(args, "addedInacc", 0));
    const int trailKind = get_trails();
    trailsSpawnAtOnce = wholeOf(data::StrikersAnimTrailTypes::grab(trailKind, "spawnAtOnce", 0));
    doExitAnim = !row("exitAnimMs").isNull();
    // One record serves every trail piece of this striker; `spawnTrail` writes the current
    // position into it before each batch. A null record means the kind leaves no trail.
    trailsObj = trailsSpawnAtOnce > 0
                    ? core::makeRecord({{"animDuration", data::StrikersAnimTrailTypes::grab(trailKind, "animDur", 0)},
                                        {"x", 0},
                                        {"y", 0},
                                        {"strikerKind", kind}})
                    : nullptr;
    animRotAmnt = 0;
    originalPlague = Oper::getVar(args, "originalPlague", false).asBool();
    originalRCK = Oper::getVar(args, "originalRCK", false).asBool();
    originalCMP = Oper::getVar(args, "originalCMP", false).asBool();
    originalFBI = Oper::getVar(args, "originalFBI", false).asBool();
    originalMNT = Oper::getVar(args, "originalMNT", false).asBool();
    isDeflection = Oper::getVar(args, "isDeflection", false).asBool();
    if (!Entity::onCreate(args)) return false;

    if (!get_issuer() || !get_target()) {
        // Nothing to fly at (a follow-up whose enemy went before it fired) or
        // no one to fire it: it goes straight back to its pool instead of
        // waiting in the sky for the end of the level. Its pool's Create
        // answers no striker.
        Oper::tr("{WARNING} a striker without an issuer or a target is not launched", kind);
        Destroy();
        return true;
    }
    // From here on `onDestroy` reports a completion that is still pending. The rejected striker
    // above ends with the flag false, so its callback is dropped without a call.
    launched_ = true;
    const bool isMulti = args && args->has("isMulti") && !args->get("isMulti").isNull();
    // Children of a HYDRA_HEADS volley are created without the creation sound; the first striker
    // of that volley still plays it.
    if (!(kind == HYDRA_HEADS && args->get("isMulti") == Value(true)))
        audio::SFXPlayer::play(Value(static_cast<core::Object*>(this)), data::SFXTypes::STRIKER_CREATED);
    start();
    // Starting can already end the striker, for instance when `moveToTarget` finds no target, and
    // an ended striker must not open a volley.
    if (destroying) return true;
    // Children carry `isMulti`, which keeps them from firing volleys of their own. The first
    // striker has already started its own flight, so a `multiFires` of 3 means that one plus up to
    // three children.
    if (wholeField("multiFires") > 0 && !isMulti) fireVolley(args);
    return true;
}

// Replaces an enemy target whose `hpFraction` is 0. The first query also avoids enemies marked
// with this volley's id (`tempData`, compared with `sortProperty`); the second drops that wish.
// With no other enemy to be had, the dead target stays. A target without the property is not taken
// for dead.
void AStriker::reaimAtDeadEnemy(const core::RecordPtr& args) {
    ntrfaces::ITargetable* t = get_target();
    core::Object* o = objectOf(t);
    if (!o || !dynamic_cast<Enemy*>(o)) return;
    const Value fraction = o->getProperty("hpFraction").value_or(Value());
    if (fraction.isNull() || fraction.asFloat() != 0) return;
    const Value grabId = grabIdOf(t);
    const Value tempData = Oper::getVar(args, "tempData");
    Q::IKvQueriable* pick = Q::getObject(
        ENEMIES, Q::_AND({targetable(), Q::_NEQ("grabId", grabId), Q::_NEQ("sortProperty", tempData)}));
    if (!pick) pick = Q::getObject(ENEMIES, Q::_AND({targetable(), Q::_NEQ("grabId", grabId)}));
    ntrfaces::ITargetable* other = targetableOf(pick);
    if (!other) return;
    set_target(other);
    if (ntrfaces::IStrikerIssuer* issuer = get_issuer()) issuer->faceTarget(other);
}

// Decides once, at creation, whether this striker is critical. A row without a positive
// `critChance` never is, even if it has conditional chances, because those only replace the base
// chance.
void AStriker::decideCritical() {
    isCrit = false;
    canBeCrit = false;
    if (LiveData::tutorial_mode) return;
    int chance = wholeField("critChance");
    canBeCrit = chance > 0;
    if (!canBeCrit) return;
    // Only plain damage may be critical: a critical striker's type is overwritten with
    // DAMAGER_CRIT below, which would wipe out any other type's behaviour.
    if (type != StrikerTypes::DAMAGER)
        throw std::logic_error("StrikersData with critChance > 0 must be StrikerTypes of DAMAGER");
    const ntrfaces::ITargetable* target = get_target();
    auto* targetObject = dynamic_cast<const core::Object*>(target);
    const Value fraction = targetObject ? targetObject->getProperty("hpFraction").value_or(Value()) : Value();
    // The conditions are tried in order and the first that holds replaces the base chance, with no
    // adding up: target at full health, then a target that began above 3 hp and now has 3 or
    // fewer, then a caster.
    if (!row("critChanceIf_1").isNull() && fraction.isNumber() && fraction.asFloat() == 1) {
        chance = wholeField("critChanceIf_1");
    } else if (!row("critChanceIf_2").isNull() && target && target->get_hpOrig() > 3 && target->get_hp() <= 3) {
        chance = wholeField("critChanceIf_2");
    } else if (!row("critChanceIf_3").isNull() && target && target->get_isCaster()) {
        chance = wholeField("critChanceIf_3");
    }
    const int roll = Oper::randRange(0, 100);
    const auto& movementCrit = consts::VUNDERTHEHOOD::protectee_movementAddedCrit_vals;
    // A movement status outside the table adds nothing instead of reading past its end.
    const int movementBonus = targMovementStatus >= 0 && targMovementStatus < static_cast<int>(movementCrit.size())
                                  ? movementCrit[static_cast<std::size_t>(targMovementStatus)]
                                  : 0;
    // The target's own bonus and the movement bonus are added to the chosen chance. With 10 + 5 +
    // 0, a roll of 15 or less is critical.
    const int total = chance + (target ? target->get_addedCritChanceP() : 0) + movementBonus;
    isCrit = roll <= total;
    if (isCrit) type = StrikerTypes::DAMAGER_CRIT;
}

void AStriker::startPosition(const core::RecordPtr& args) {
    // A forced start is used as it stands, without the issuer's position or any offset; follow-up
    // strikes rely on this to begin at an enemy. A missing `forceInitY` counts as 0.
    const Value forcedX = Oper::getVar(args, "forceInitX");
    if (!forcedX.isNull()) {
        initX = core::Num::toInt(forcedX.asFloat());
        initY = core::Num::toInt(Oper::getVar(args, "forceInitY", 0).asFloat());
        return;
    }
    const ntrfaces::IStrikerIssuer* issuer = get_issuer();
    const double x = issuer ? issuer->get_currPixelX() : 0;
    const double y = issuer ? issuer->get_currPixelY() : 0;
    // Issuer position, `proc` point and volley offset are added up: 100 + 12 - 4 starts at 108.
    initX = core::Num::toInt(x + (Oper::getVar(args, "procX", 0).asFloat() + Oper::getVar(args, "offsetX", 0).asFloat()));
    initY = core::Num::toInt(y + (Oper::getVar(args, "procY", 0).asFloat() + Oper::getVar(args, "offsetY", 0).asFloat()));
}

// Three types run their own animation; every other type, critical damage included, flies to its
// target and ends up in `onMovedToTarget`.
void AStriker::start() {
    switch (type) {
        case StrikerTypes::ESP_GROUNDSTRIKE: animESPGroundStrike(); break;
        case StrikerTypes::ESP_GROUNDSTRIKE_PT2: animESPGroundStrike(true); break;
        case StrikerTypes::ESP_MNT: animESPMoose(); break;
        default: moveToTarget(); break;
    }
}

// --- 2. Hit values ------------------------------------------------------------------------

Value AStriker::row(std::string_view field) const { return StrikersData::grab(kind, field); }

int AStriker::wholeField(std::string_view field) const { return wholeOf(row(field)); }

// Unlike `wholeField`, this tells an absent field from a stored 0, so the caller can choose the
// default.
double AStriker::numberField(std::string_view field, double absent) const {
    const Value v = row(field);
    return v.isNull() ? absent : v.asFloat();
}

std::string AStriker::textField(std::string_view field) const {
    const Value v = row(field);
    return v.isText() ? v.asText() : std::string();
}

// Gives a fraction. Movement matters only for an enemy striking a protectee: status 3 raises the
// accuracy to 100 and status 2 takes `movedAcc`. The added inaccuracy is subtracted afterwards in
// every case, so 85 with 10 added gives 0.75, and status 3 with 10 added gives 0.9. The result is
// not clamped.
double AStriker::get_accuracyAsFract() const {
    if (LiveData::tutorial_mode) return 1;
    int acc = wholeField("acc");
    if (dynamic_cast<Enemy*>(get_issuer()) && dynamic_cast<Protectee*>(get_target())) {
        if (targMovementStatus == 3) acc = 100;
        else if (targMovementStatus == 2) acc = wholeField("movedAcc");
    }
    return (acc - addedInaccuracyP) * 0.01;
}

// Two types ignore the row and the multiplier and give 1, or 2 when critical. For the rest the
// product is rounded to the nearest whole number and kept at 1 or more: 3 x 1.5 = 4.5 gives 5, and
// 1 x 0.2 still gives 1.
int AStriker::get_amnt() const {
    if (type == StrikerTypes::ESP_MNT || type == StrikerTypes::ESP_CMP) return isCrit ? 2 : 1;
    const int v = core::Num::toInt(row(isCrit ? "critAmnt" : "baseAmnt").asFloat());
    const int amount = core::Num::toInt(amntMultiplier * v + 0.5);
    return amount < 1 ? 1 : amount;
}

int AStriker::get_statusType() const { return StrikerTypes::grab(type, "status", 0).asInt(); }

std::string AStriker::get_addedEffect() const { return textField("addedEffect"); }

bool AStriker::get_addedEffectInstant() const { return row("addedEffectInstant").asBool(); }
int AStriker::get_addedEffectAcc() const { return wholeField("addedEffectAcc"); }
int AStriker::get_addedEffectMin() const { return wholeField("addedEffectMin"); }
int AStriker::get_addedEffectMax() const { return wholeField("addedEffectMax"); }
int AStriker::get_addedEffectPPTP() const { return wholeField("addedEffectPPTP"); }
int AStriker::get_addedEffectLastsFor() const { return wholeField("addedEffectLastsFor"); }
bool AStriker::get_addedEffectCanOnlyHitLowTiers() const { return row("addedEffectCanOnlyHitLowTiers").asBool(); }
int AStriker::get_animFps() const { return wholeField("animFps"); }
int AStriker::get_trails() const { return wholeField("trails"); }
double AStriker::get_movementSpeedMultiplier() const { return numberField("mvSpeedMultiplier", 0); }
double AStriker::get_movementSpeedMultiplierX() const { return numberField("mvSpeedMultiplierX", 0); }
double AStriker::get_movementSpeedMultiplierY() const { return numberField("mvSpeedMultiplierY", 0); }
std::string AStriker::get_movementTransition() const { return textField("mvTransition"); }
std::string AStriker::get_movementTransitionX() const { return textField("mvTransitionX"); }

// For two kinds the vertical easing depends on direction: a target with a smaller y than the
// issuer takes the alternative transition. If either one is gone, the normal field is used.
std::string AStriker::get_movementTransitionY() const {
    if (kind == StrikersData::ALC || kind == StrikersData::SCI) {
        const ntrfaces::ITargetable* t = get_target();
        const ntrfaces::IStrikerIssuer* i = get_issuer();
        if (t && i && t->get_currPixelY() < i->get_currPixelY()) return textField("mvTransitionYAlt");
    }
    return textField("mvTransitionY");
}

// --- 3. Display and flight ------------------------------------------------------------------

platform::DisplayObject* AStriker::getDisplayObject() { return get_anim(); }

// Builds the display on first use and gives null once the striker is being destroyed, so callers
// must test the result. `get_x` and `get_y` never build one; they answer 0 without a display.
display::core::StrikerDisplay* AStriker::get_anim() {
    if (!display_ && !destroying) setupDisplay();
    return display_.get();
}

double AStriker::get_x() const { return display_ ? display_->x() : 0; }
double AStriker::get_y() const { return display_ ? display_->y() : 0; }

double AStriker::set_x(double v) {
    if (display_) display_->setX(v);
    return v;
}

double AStriker::set_y(double v) {
    if (display_) display_->setY(v);
    return v;
}

void AStriker::preSetupDisplay() {
    if (!destroying) setupDisplay();
}

// Builds the display, turns or spins it, starts its growth and finally moves it for the types that
// begin near their target. An existing display is destroyed first. Without a target it stays where
// it was made.
void AStriker::setupDisplay() {
    if (display_) destroyDisplay();
    display_ = display::core::StrikerDisplay::make(this);
    display::core::StrikerDisplay& d = *display_;
    ntrfaces::ITargetable* t = get_target();
    // Pointing at the target and spinning exclude each other: the spin timer is only set up for
    // rows without `rotateToTarget`.
    if (row("rotateToTarget").asBool()) {
        if (t) {
            const double degrees = util::GameUtil::angleBetween(core::Num::toInt(d.x()), core::Num::toInt(d.y()),
                                                                t->get_currPixelX(), t->get_currPixelY(), -90);
            d.setRotation(degrees * M_PI / 180);
        }
    } else if (const int every = wholeField("animRotEveryMs"); every > 0) {
        const ntrfaces::IStrikerIssuer* issuer = get_issuer();
        // The spin direction follows the issuer's facing, and a missing issuer counts as facing
        // right. A nonzero amount also tells `onDestroy` that there is a spin timer to remove.
        animRotAmnt = numberField("animRotAmnt", 1) * (!issuer || issuer->get_facingRight() ? 1 : -1);
        Oper::evtAlwaysTimed(this, Callback::method(this, &AStriker::displayRotAsMove), every);
    }
    if (const int growMs = wholeField("growMs"); growMs != 0) {
        d.setScaleX(0.1);
        d.setScaleY(0.1);
        const std::string easing = textField("growTransition");
        d.toScale(1, 1, growMs, easing.empty() ? "linear" : easing);
    }
    if (!t) return;
    const double tx = t->get_currPixelX();
    const double ty = t->get_currPixelY();
    auto at = [&d](double x, double y, bool paused) {
        if (paused) d.doPause();
        d.setX(x);
        d.setY(y);
    };
    // These types do not start at the issuer. `moveToTarget` measures from the display's position,
    // so ESP_BNT travels 80 units however far away the issuer stands. A paused display holds its
    // animation until `endAfterArrival` plays it.
    switch (type) {
        case StrikerTypes::ESP_BNT: at(tx, ty - 80, true); break;
        case StrikerTypes::ESP_WRL: at(tx, ty - 80, false); break;
        case StrikerTypes::ESP_GROUNDSTRIKE_PT2: at(tx, ty + 8, false); break;
        case StrikerTypes::ESP_PLD: at(tx, ty - 96, true); break;
        case StrikerTypes::ESP_CHICKEN: at(tx, ty - 420, true); break;
        case StrikerTypes::ESP_MNT: at(416, ty, false); break;
        case StrikerTypes::ESP_RCK: at(tx, ty, true); break;
        case StrikerTypes::ESP_FBI: at(tx, ty, false); break;
        case StrikerTypes::ESP_CMP: {
            // Two independent draws put the strike 8 units off the target on both axes, at one of
            // four equally likely corners.
            const double dx = core::Random::game().next() < 0.5 ? 8 : -8;
            const double dy = core::Random::game().next() < 0.5 ? 8 : -8;
            at(tx + dx, ty + dy, false);
            break;
        }
        default: break;
    }
}

void AStriker::destroyDisplay() {
    if (!display_) return;
    // Moved out of the member before the call, so anything that `Destroy` leads to already finds
    // no display here, while the local pointer keeps the object alive to the end.
    std::shared_ptr<display::core::StrikerDisplay> d = std::move(display_);
    d->Destroy();
}

// Starts the flight from wherever the display is now, which also lets a deflected striker fly on
// from the point of deflection.
void AStriker::moveToTarget() {
    ntrfaces::ITargetable* t = get_target();
    display::core::StrikerDisplay* d = get_anim();
    if (!d) return;
    if (!t) {
        // Nothing left to fly at: the striker ends as a miss.
        reportDone(false);
        Destroy();
        return;
    }
    const double tx = t->get_currPixelX();
    const double ty = t->get_currPixelY();
    const double dist = util::GameUtil::distBetween(d->x(), d->y(), tx, ty);
    const Callback arrive = Callback::method(this, &AStriker::onMovedToTarget);
    const std::string transitionX = get_movementTransitionX();
    if (!transitionX.empty()) {
        // With a separate x transition, both axes get their own duration, but each is worked out
        // from the full distance and not from that axis's share.
        const int msX = core::Num::toInt(dist * get_movementSpeedMultiplierX() + 0.5);
        const int msY = core::Num::toInt(dist * get_movementSpeedMultiplierY() + 0.5);
        d->toPositionComplex(tx, ty, msX, msY, transitionX, get_movementTransitionY(), arrive);
    } else {
        // The multiplier is milliseconds per unit of distance: 200 units at 2.5 take 500 ms, and a
        // deflected striker needs half of that, 250 ms.
        const int ms = core::Num::toInt(dist * get_movementSpeedMultiplier() * (isDeflection ? 0.5 : 1) + 0.5);
        d->toPosition(tx, ty, ms, get_movementTransition(), arrive);
    }
    if (trailsSpawnAtOnce != 0) {
        const int every = wholeOf(data::StrikersAnimTrailTypes::grab(get_trails(), "everyMs", 0));
        Oper::evtAlwaysTimed(this, Callback::method(this, &AStriker::spawnTrail), every);
    }
}

void AStriker::spawnTrail() {
    if (destroying || !display_ || !trailsObj) return;
    const int low = consts::VUNDERTHEHOOD::striker_trail_deviation_min;
    // The deviation is drawn once per tick, so all pieces created in the loop below share one
    // position.
    trailsObj->set("x", display_->x() + Oper::randRange(low, 6));
    trailsObj->set("y", display_->y() + Oper::randRange(low, 6));
    for (int i = 0; i < trailsSpawnAtOnce; ++i) objpools::display::PLStrikerTrail::Create(trailsObj);
}

void AStriker::displayRotAsMove() {
    // The step is added in radians, the unit `setupDisplay` converts to for its own rotation.
    if (display_) display_->setRotation(display_->rotation() + animRotAmnt);
}

// --- 4. Arrival and end --------------------------------------------------------------------

void AStriker::reportDone(bool value) {
    // The callback is taken out before it is called, so it runs at most once even if it ends this
    // striker and `onDestroy` reports again.
    const Callback done = std::exchange(onDone, Callback());
    if (done) done(value);
}

void AStriker::onMovedToTarget() {
    if (destroying) return;
    ntrfaces::ITargetable* t = get_target();
    if (!t) {
        // The target went (freed, or back in its pool) during the flight.
        Oper::evtRemoveTimed(this, Callback::method(this, &AStriker::spawnTrail));
        reportDone(false);
        Destroy();
        return;
    }
    // A cure that meets a deflecting target is sent on once; `isDeflection` stops a second bounce.
    // The striker keeps its display and its pending completion and comes back to this method when
    // the second flight ends.
    if (t->get_deflectHeals() && !isDeflection && type == StrikerTypes::SP_CURE) {
        isDeflection = true;
        effectAt(data::VisualEffectTypes::DEFLECT_BUBBLE, t);
        audio::SFXPlayer::play(Value("deflection"), audio::SFXPlayer::TYPE_COMMON);
        Q::IKvQueriable* candidate = Q::getObject(ENEMIES, Q::_AND({Q::_NEQ("id", t->getId()), targetable()}));
        const double threshold = LiveData::current_level == 220 ? 0.34 : 0.5;
        const double r = core::Random::game().next();
        // Another enemy is taken if there is one and the draw is below the threshold, otherwise a
        // protectee. A draw of 0.4 picks the enemy under the usual 0.5, but a protectee under
        // 0.34. If neither exists, `moveToTarget` ends the striker.
        Q::IKvQueriable* next = candidate && r < threshold ? candidate : Q::getObject(PROTECTEES);
        set_target(targetableOf(next));
        moveToTarget();
        return;
    }
    Oper::evtRemoveTimed(this, Callback::method(this, &AStriker::spawnTrail));
    // The follow-ups are made before the hit below, while the struck enemy is still there to
    // supply its position and to be excluded from the choice.
    if (originalPlague) alt_ESP_PLG();
    if (originalRCK) alt_ESP_RCK();
    if (originalCMP) alt_ESP_CMP();
    if (originalFBI) alt_ESP_FBI();
    if (destroying) return;
    // Read again because creating follow-ups may have changed what is still alive.
    t = get_target();
    if (kind == StrikersData::ALC) effectAt(data::VisualEffectTypes::CHEMICALS_RED, t);
    // For an enemy target the hit itself waits until the animation has finished, in `alt_ESP_PLD`;
    // only the sound belongs to the arrival. Other types play the sound only if `struck` returns
    // true.
    if (type == StrikerTypes::ESP_PLD && targetEnemy()) {
        playHitSound(this);
    } else if (t && t->struck(this)) {
        playHitSound(this);
    }
    if (destroying) return;
    endAfterArrival();
}

// Chooses how a landed striker leaves. ESP_PLD and ESP_FBI hold back the completion until their
// animation ends, whereas the others report at once and let the rest play out. Without a display,
// each path goes straight to its last step.
void AStriker::endAfterArrival() {
    display::core::StrikerDisplay* d = display_.get();
    const Callback destroy = Callback::method(this, &AStriker::Destroy);
    switch (type) {
        case StrikerTypes::ESP_PLD:
            GridVale::flashStage(0xF1FAFF, 0, 3, 30);
            if (d) d->doPlay(true, Callback::method(this, &AStriker::alt_ESP_PLD));
            else alt_ESP_PLD();
            return;
        case StrikerTypes::ESP_FBI:
            if (d) d->doPlay(true, Callback::method(this, &AStriker::alt_ESP_FBI_finished));
            else alt_ESP_FBI_finished();
            return;
        case StrikerTypes::ESP_BNT:
        case StrikerTypes::ESP_CHICKEN:
        case StrikerTypes::ESP_RCK:
            reportDone(false);
            if (d) d->doPlay(true, destroy);
            else Destroy();
            return;
        default:
            reportDone(false);
            if (doExitAnim && d) exitAnim();
            else Destroy();
            return;
    }
}

void AStriker::exitAnim() {
    display::core::StrikerDisplay* d = display_.get();
    if (!d) {
        Destroy();
        return;
    }
    const int ms = wholeField("exitAnimMs");
    const std::string easing = textField("exitAnimTrns");
    const double scale = numberField("exitAnimScale", 0.01);
    d->toScale(scale, scale, ms, easing);
    // Scale and alpha run for the same time, but only the alpha tween carries `Destroy`, so the
    // end is triggered once.
    d->toAlpha(numberField("exitAnimAlpha", 0), ms, easing, Callback::method(this, &AStriker::Destroy));
}

void AStriker::onDestroy() {
    // Set before anything else: from here `get_anim` builds no new display, and the callbacks that
    // test this flag return early.
    destroying = true;
    Oper::evtRemoveTimed(this, Callback::method(this, &AStriker::spawnTrail));
    if (display_) {
        // These are the properties the flight, growth and exit tweens use. Left running, their
        // completion callbacks could reach a striker that is already back in the pool.
        for (const char* property : {"x", "y", "scale", "alpha"}) display_->toCancel(property);
        if (listensToFrames_)
            display_->removeEventListener("enterFrame", Callback::method(this, &AStriker::animESPMooseCheck));
    }
    listensToFrames_ = false;
    if (animRotAmnt != 0) Oper::evtRemoveTimed(this, Callback::method(this, &AStriker::displayRotAsMove));
    // Whatever ended this striker, its issuer hears of the end once: a
    // launched striker never leaves its issuer's turn open.
    if (launched_) reportDone(false);
    trailsObj = nullptr;
    set_issuer(nullptr);
    set_target(nullptr);
    onDone = Callback();
    Entity::onDestroy();
    destroyDisplay();
}

void AStriker::returnToPool() { PLStriker::dispose(this); }

// --- 5. Volleys ---------------------------------------------------------------------------------

void AStriker::scheduleStrikerCreation(AStriker* striker, const core::RecordPtr& record, int ms) {
    Oper::evtOnceTimed(striker, createFromRecord(), ms, core::makeList({Value(record)}));
}

void AStriker::fireVolley(const core::RecordPtr& args) {
    // The issuer's completion is taken away from this striker, so its own arrival reports nothing;
    // the last child made carries it instead.
    const Callback issuerDone = std::exchange(onDone, Callback());
    const int count = wholeField("multiFires");
    const core::ListPtr delays = row("multiFireDelays").asList();
    const core::ListPtr weaknesses = row("multiWeaknessMs").asList();
    const core::ListPtr inaccs = row("multiAddedInaccPs").asList();
    const bool faceFirst = row("multiAutoFaceTargs").asBool();
    const core::ListPtr offXsRow = row("multiFireOffsetXs").asList();
    const core::ListPtr offYsRow = row("multiFireOffsetYs").asList();
    const core::ListPtr& offXs = offXsRow ? offXsRow : empty_array();
    const core::ListPtr& offYs = offYsRow ? offYsRow : empty_array();
    // Marks the enemies already chosen in this volley, through their `sortProperty`. Children get
    // it as `tempData`, so a child that has to aim again first looks for an enemy without the
    // mark.
    const Value volleyId = Value(Oper::generateUniqueId(5));
    ntrfaces::ITargetable* first = get_target();
    const Value firstGrabId = grabIdOf(first);
    // A missing or too short list gives an empty value, so a row may list fewer entries than
    // `multiFires`.
    auto entry = [](const core::ListPtr& list, int i) {
        return list && i < static_cast<int>(list->size()) ? list->at(static_cast<std::size_t>(i)) : Value();
    };

    std::vector<Value> pairs;
    if (row("multiTargMINorSHR").asBool()) {
        std::vector<Value> others;
        for (const auto& ref : Q::getObjects(ENEMIES, Q::_AND({targetable(), Q::_NEQ("grabId", firstGrabId)})))
            others.push_back(ref.value());
        const Value t(objectOf(first));
        auto r = [] { return core::Random::game().next(); };
        // With one other enemy, the first target and that one are hit; with two, both others in
        // random order; with three, two of them, each pair about a third of the time (0.33, then
        // 0.67 x 0.5 = 0.335 twice). With none, or more than three, the first target is hit twice.
        switch (others.size()) {
            case 1: pairs = {t, others[0]}; break;
            case 2: pairs = r() < 0.5 ? std::vector{others[0], others[1]} : std::vector{others[1], others[0]}; break;
            case 3:
                if (r() < 0.33) pairs = {others[0], others[1]};
                else if (r() < 0.5) pairs = {others[0], others[2]};
                else pairs = {others[1], others[2]};
                break;
            default: pairs = {t, t}; break;
        }
    }
    const bool randomEnemies = row("multiTargRandoms").asBool() ||
                               (row("multiTargRandomsIfExpLv").asBool() && util::iss::ClassForIsShadowLv::isShadowLv());

    // First the children's records and targets; a child that finds no
    // target is left out, and the issuer's completion goes with the last
    // child that is made.
    struct Child {
        core::RecordPtr record;
        Value delay;
    };
    std::vector<Child> children;
    for (int i = 0; i < count; ++i) {
        Value target = args->get("target");
        // Only two targets exist in this mode, so children from index 2 on get none and are left
        // out below.
        if (!pairs.empty() || row("multiTargMINorSHR").asBool()) {
            target = i < static_cast<int>(pairs.size()) ? pairs[static_cast<std::size_t>(i)] : Value();
        } else if (randomEnemies) {
            // Looks for a living enemy other than the first target that this volley has not yet
            // taken, then for one it has, and falls back on the first target. With two other
            // enemies and three children, the first two children take one each and the third
            // repeats one of them.
            Q::IKvQueriable* pick = Q::getObject(ENEMIES, Q::_AND({targetable(), Q::_NEQ("grabId", firstGrabId),
                                                                   Q::_NEQ("sortProperty", volleyId),
                                                                   Q::_EQ("isKilled", false)}));
            if (!pick)
                pick = Q::getObject(ENEMIES,
                                    Q::_AND({targetable(), Q::_NEQ("grabId", firstGrabId), Q::_EQ("isKilled", false)}));
            if (pick) {
                pick->set_sortProperty(volleyId);
                target = Value(dynamic_cast<core::Object*>(pick));
            } else {
                target = Value(objectOf(first));
            }
        } else if (row("multiTargRandomVIPs").asBool()) {
            // The wishes are dropped one by one: a living protectee other than the first target,
            // any living one, then any that can be targeted.
            Q::IKvQueriable* pick = Q::getObject(
                PROTECTEES, Q::_AND({Q::_NEQ("grabId", firstGrabId), targetable(), Q::_EQ("isKilled", false)}));
            if (!pick) pick = Q::getObject(PROTECTEES, Q::_AND({targetable(), Q::_EQ("isKilled", false)}));
            if (!pick) pick = Q::getObject(PROTECTEES, targetable());
            target = pick ? Value(dynamic_cast<core::Object*>(pick)) : Value();
        } else if (row("multiTargRandomTiles").asBool()) {
            target = Value();
            // A tile under the first target is rejected and drawn again. After five such draws, or
            // as soon as no free tile is left, this child has no target and is skipped.
            for (int attempt = 0; attempt < 5; ++attempt) {
                const std::optional<platform::Point> tile = mstrmnds::MstMndMapper::getRndFreeTile();
                if (!tile) break;
                const int col = static_cast<int>(tile->x);
                const int rowNo = static_cast<int>(tile->y);
                if (first && util::GameUtil::calcUnitPixelX(col) == first->get_currPixelX() &&
                    util::GameUtil::calcUnitPixelY(rowNo) == first->get_currPixelY())
                    continue;
                // Tile targets are made here and owned through the value in the child's record,
                // which keeps them alive until the delayed child takes them over.
                if (kind == FROG_BLUE) target = Value(std::make_shared<ProtecteeMakingTileTarget>(col, rowNo));
                else target = Value(std::make_shared<ObstacleMakingTileTarget>(col, rowNo));
                break;
            }
        }
        if (!target.asObject()) {
            Oper::tr("{WARNING} a volley child found no target", kind, i);
            continue;
        }
        const Value weakness = entry(weaknesses, i);
        const Value inacc = entry(inaccs, i);
        auto record = core::makeRecord({{"target", target},
                                        {"tempData", volleyId},
                                        {"isMulti", true},
                                        {"procX", args->get("procX")},
                                        {"procY", args->get("procY")},
                                        {"onDone", Value()},
                                        {"kind", args->get("kind")},
                                        {"issuer", args->get("issuer")},
                                        {"amntMultiplier", weaknesses ? weakness : Value(1)},
                                        {"addedInacc", inaccs ? inacc : Value(0)},
                                        {"offsetX", 0},
                                        {"offsetY", 0}});
        // The x list decides whether offsets apply at all; a y entry missing beside it counts as
        // 0.
        if (!offXs->empty()) {
            record->set("offsetX", wholeOf(entry(offXs, i)));
            record->set("offsetY", wholeOf(entry(offYs, i)));
        }
        children.push_back({record, entry(delays, i)});
    }
    if (children.empty()) {
        // Without this the issuer would never hear of the end, since the callback was taken from
        // this striker above.
        onDone = issuerDone;  // no child to carry it: this striker reports
        return;
    }
    // The last child in index order carries the completion, whatever its delay. It is set before
    // any child is created, because a delay of 0 creates one inside the loop.
    if (issuerDone) children.back().record->set("onDone", Value(issuerDone));
    for (const Child& child : children) {
        const core::RecordPtr& record = child.record;
        if (faceFirst) {
            // For a delay of 1000 ms the issuer turns at 600 ms.
            const int lead = core::Num::toInt((child.delay.isNull() ? 0.0 : child.delay.asFloat()) - FACE_FIRST_LEAD_MS);
            Oper::evtOnceTimed(this, Callback::fn([](core::RecordPtr r) {
                                   auto* issuer = dynamic_cast<ntrfaces::IStrikerIssuer*>(r->get("issuer").asObject());
                                   auto* t = dynamic_cast<ntrfaces::ITargetable*>(r->get("target").asObject());
                                   if (!issuer || !t) return;
                                   issuer->faceTarget(t);
                                   // Turning can move the point the shot leaves from. The child is
                                   // created from this same record later, so its start position
                                   // uses the new value.
                                   r->set("procX", issuer->get_animProcX());
                               }),
                               lead, core::makeList({Value(record)}));
        }
        // An absent delay still goes through a timer, of 0 ms, while an explicit 0 creates the
        // child within this call.
        if (!delays || delays->empty() || child.delay.isNull()) {
            scheduleStrikerCreation(this, record, 0);
        } else if (child.delay.asFloat() == 0) {
            PLStriker::Create(record);
        } else {
            scheduleStrikerCreation(this, record, core::Num::toInt(child.delay.asFloat()));
        }
    }
}

// --- 6. Special strikes -------------------------------------------------------------------------

Enemy* AStriker::targetEnemy() const { return dynamic_cast<Enemy*>(get_target()); }

// Builds the record for a secondary strike of the same kind from the same issuer. The named mark
// is set to false so that the new striker spawns no follow-ups in turn, and the completion stays
// with the first striker. The inaccuracy is handed on; the amount multiplier is not, so it returns
// to 1.
core::RecordPtr AStriker::followUp(ntrfaces::ITargetable* target, int x, int y, const char* mark) const {
    return core::makeRecord({{"target", Value(objectOf(target))},
                             {"onDone", Value()},
                             {"kind", kind},
                             {"addedInacc", addedInaccuracyP},
                             {"forceInitX", x},
                             {"forceInitY", y},
                             {mark, false},
                             {"issuer", Value(dynamic_cast<core::Object*>(get_issuer()))}});
}

void AStriker::scheduleFollowUp(const core::RecordPtr& record, int ms) {
    Oper::evtOnceTimed(this, createFromRecord(), ms, core::makeList({Value(record)}));
}

namespace {

// Gives one targetable enemy whose `initTileX` is this column, or null. Columns off the board need
// no check, since they match nobody.
Enemy* pickInColumn(int column) {
    return dynamic_cast<Enemy*>(Q::getObject(ENEMIES, Q::_AND({targetable(), Q::_EQ("initTileX", column)})));
}

// Copies the query result into plain pointers that own nothing, so the list is meant for use
// within the calling method and not for keeping.
std::vector<Enemy*> enemiesWhere(const Q::Condition& condition, const std::string& sortOn = "") {
    std::vector<Enemy*> out;
    for (const auto& ref : Q::getObjects(ENEMIES, condition, sortOn))
        if (auto* e = ref.as<Enemy>()) out.push_back(e);
    return out;
}

}  // namespace

void AStriker::alt_ESP_PLG() {
    Enemy* e = targetEnemy();
    if (!e) return;
    const int c = e->get_currTileX();
    const int x = e->get_currPixelX();
    const int y = e->get_currPixelY();
    // Both neighbours are chosen before either follow-up exists, so creating the first cannot
    // change the second choice. The follow-ups start at the struck enemy and are created at once,
    // so they fly outward from it.
    Enemy* left = pickInColumn(c - 1);
    Enemy* right = pickInColumn(c + 1);
    if (left) PLStriker::Create(followUp(left, x, y, "originalPlague"));
    if (right) PLStriker::Create(followUp(right, x, y, "originalPlague"));
}

void AStriker::alt_ESP_RCK() {
    Enemy* e = targetEnemy();
    if (!e) return;
    for (Enemy* d : enemiesWhere(Q::_AND({targetable(), otherThan(e)}))) {
        const double distance =
            kv::ol::vor::query::math::KvQuMath::distEuclidian(d->get_middleX(), d->get_middleY(), e->get_middleX(),
                                                              e->get_middleY());
        scheduleFollowUp(followUp(d, d->get_currPixelX(), d->get_currPixelY(), "originalRCK"),
                         core::Num::toInt(1.75 * distance));
    }
}

void AStriker::alt_ESP_CMP() {
    Enemy* e = targetEnemy();
    if (!e) return;
    const double r = core::Random::game().next();
    // Draws the number of extra strikes: 5 in 14 percent of cases, 4 in 20, 3 in 33 and 2 in 33.
    int count = r >= 0.86 ? 5 : r >= 0.66 ? 4 : r >= 0.33 ? 3 : 2;
    int step = 1;
    // Each other enemy gets one strike before anyone gets a second. With a count of 4 and two
    // others, those are scheduled at 120 and 240 ms, and the loop below adds random picks at 360
    // and 480 ms.
    for (Enemy* d : enemiesWhere(Q::_AND({targetable(), otherThan(e)}))) {
        if (count <= 0) return;
        scheduleFollowUp(followUp(d, d->get_currPixelX(), d->get_currPixelY(), "originalCMP"), step * 120);
        ++step;
        --count;
    }
    while (count > 0) {
        // Counted down before the pick is tested, so the loop also ends when no enemy can be
        // targeted.
        --count;
        auto* pick = dynamic_cast<Enemy*>(Q::getObject(ENEMIES, targetable()));
        if (!pick) continue;
        scheduleFollowUp(followUp(pick, pick->get_currPixelX(), pick->get_currPixelY(), "originalCMP"), step * 120);
        ++step;
    }
}

void AStriker::alt_ESP_FBI() {
    Enemy* e = targetEnemy();
    if (!e) return;
    int k = 1;
    // One strike for each other enemy that matches, 200 ms apart: 200, 400, 600 and so on. This
    // query uses its own property instead of the usual `isQueryTargetable`.
    for (Enemy* d : enemiesWhere(Q::_AND({Q::_EQ("isQueryTargetableByHiddenSeers", true), otherThan(e)})))
        scheduleFollowUp(followUp(d, d->get_currPixelX(), d->get_currPixelY(), "originalFBI"), 200 * k++);
}

void AStriker::alt_ESP_FBI_finished() {
    reportDone(false);
    Destroy();
}

// Runs when the animation has ended and deals the hit that `onMovedToTarget` held back, to the
// target and to one enemy in each neighbouring column.
void AStriker::alt_ESP_PLD() {
    if (Enemy* e = targetEnemy()) {
        e->struck(this);
        const int c = e->get_currTileX();
        Enemy* left = pickInColumn(c - 1);
        Enemy* right = pickInColumn(c + 1);
        // A hit may end this striker, so the flag is tested again before each neighbour.
        if (left && !destroying) left->struck(this);
        if (right && !destroying) right->struck(this);
    }
    reportDone(false);
    Destroy();
}

// --- 7. Moose charge and ground strike -------------------------------------------------------------

void AStriker::animESPMoose() {
    display::core::StrikerDisplay* d = get_anim();
    if (!d) return;
    // Drawn at double size, running from x 416, where `setupDisplay` put it, to -32 in 2200 ms.
    // Hits come from the frame check on the way and not from an arrival.
    d->setScaleX(2);
    d->setScaleY(2);
    d->toPosition(-32, d->y(), 2200, "easeInLess", Callback::method(this, &AStriker::onAnimESPMooseDone));
    d->doLoop();
    // Cleared for each charge, because a pooled striker may have set them in an earlier one.
    animESPMoose_checked_1 = animESPMoose_checked_3 = animESPMoose_checked_2 = animESPMoose_checked_4 = false;
    d->addEventListener("enterFrame", Callback::method(this, &AStriker::animESPMooseCheck));
    // Remembers the registration so that `onDestroy` removes the listener if the charge is cut
    // short.
    listensToFrames_ = true;
    if (originalMNT) alt_ESP_MNT();
}

// Tests the columns from right to left as x falls: 230 for column 3, 176 for 2, 120 for 1 and 66
// for 0. The flags let each fire once, and one long frame may pass several: from 240 to 170 it
// checks columns 3 and 2. The flag numbers do not follow this order.
void AStriker::animESPMooseCheck() {
    if (!display_ || destroying) return;
    const double x = display_->x();
    if (!animESPMoose_checked_1 && x <= 230) {
        animESPMoose_checked_1 = true;
        animESPMoose_enemyStrikeCheck(3);
    }
    if (!animESPMoose_checked_3 && x <= 176) {
        animESPMoose_checked_3 = true;
        animESPMoose_enemyStrikeCheck(2);
    }
    if (!animESPMoose_checked_2 && x <= 120) {
        animESPMoose_checked_2 = true;
        animESPMoose_enemyStrikeCheck(1);
    }
    if (!animESPMoose_checked_4 && x <= 66) {
        animESPMoose_checked_4 = true;
        animESPMoose_enemyStrikeCheck(0);
    }
}

// Hits only the striker's own target, when the charge reaches its column; other enemies on the way
// are left alone.
void AStriker::animESPMoose_enemyStrikeCheck(int column) {
    Enemy* pick = pickInColumn(column);
    if (!pick || pick != targetEnemy()) return;
    pick->struck(this);
    playHitSound(this);
    display::actives::VisualEffect::create(data::VisualEffectTypes::WHITEDUST, pick->get_currPixelX(), pick->get_currPixelY(),
                                 EFFECT_FPS, NO_TINT);
}

void AStriker::onAnimESPMooseDone() {
    if (display_ && listensToFrames_)
        display_->removeEventListener("enterFrame", Callback::method(this, &AStriker::animESPMooseCheck));
    listensToFrames_ = false;
    reportDone(false);
    Destroy();
}

void AStriker::alt_ESP_MNT() {
    // One draw sets the spacing of all three follow-up charges: with 300 they start after 300, 600
    // and 900 ms.
    const int step = Oper::randRange(280, 420);
    Enemy* t = targetEnemy();
    if (!t) return;
    const std::vector<Enemy*> l = enemiesWhere(Q::_AND({targetable(), otherThan(t)}), "initTileX");
    std::vector<Enemy*> targets;
    auto r = [] { return core::Random::game().next(); };
    switch (l.size()) {
        // With a single other enemy, the three charges are split by its health: below 2 hp it gets
        // one and the first target two, otherwise the reverse.
        case 1: targets = l[0]->get_hp() < 2 ? std::vector{t, t, l[0]} : std::vector{t, l[0], l[0]}; break;
        case 2: targets = r() < 0.5 ? std::vector{t, l[0], l[1]} : std::vector{t, l[1], l[0]}; break;
        case 3:
            // With three others, each gets one charge and the first target none; the draws give
            // the three orders about equal chances (0.33, 0.335, 0.335). None or more than three
            // others sends all charges at the first target.
            if (r() < 0.33) targets = {l[0], l[1], l[2]};
            else if (r() < 0.5) targets = {l[1], l[2], l[0]};
            else targets = {l[2], l[0], l[1]};
            break;
        default: targets = {t, t, t}; break;
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        Enemy* e = targets[i];
        scheduleFollowUp(followUp(e, e->get_currPixelX(), e->get_currPixelY(), "originalMNT"),
                         static_cast<int>(i + 1) * step);
    }
}

// Runs both halves of the ground strike. The first half only plays and then hands over to a second
// striker; the second half hits after 250 ms, while its animation goes on and destroys the striker
// at its end.
void AStriker::animESPGroundStrike(bool act) {
    display::core::StrikerDisplay* d = get_anim();
    if (!act) {
        if (d) d->doPlay(true, Callback::method(this, &AStriker::animESPGroundStrikeDone));
        else animESPGroundStrikeDone();
        return;
    }
    Oper::evtOnceTimed(this, Callback::method(this, &AStriker::animESPGroundStrikeAct), 250);
    if (d) d->doPlay(true, Callback::method(this, &AStriker::Destroy));
}

void AStriker::animESPGroundStrikeAct() {
    if (destroying) return;
    if (ntrfaces::ITargetable* t = get_target()) t->struck(this);
    // The completion goes out with the hit, before the animation ends, so the report that
    // `onDestroy` tries later finds nothing to call.
    reportDone(true);
}

// Passes through twice: the first call waits 100 ms and calls back with `spawn` true, and the
// second creates the striker for the second half.
void AStriker::animESPGroundStrikeDone(bool spawn) {
    if (destroying) return;
    if (!spawn) {
        Oper::evtOnceTimed(this, Callback::method(this, &AStriker::animESPGroundStrikeDone), 100,
                           core::makeList({Value(true)}));
        return;
    }
    // Moved to the new striker before `Destroy`, which would otherwise report the completion
    // before the hit has happened.
    const Callback done = std::exchange(onDone, Callback());
    PLStriker::Create(core::makeRecord({{"target", Value(objectOf(get_target()))},
                                        {"onDone", done ? Value(done) : Value()},
                                        {"kind", StrikersData::GROUNDSTRIKE_PT2},
                                        {"issuer", Value(dynamic_cast<core::Object*>(get_issuer()))}}));
    Destroy();
}

// --- 8. Issuer, target and properties ------------------------------------------------------------------

std::shared_ptr<AStriker> AStriker::detachedCopy() const {
    // Copies the values that describe the hit, for use apart from the flying striker. The display,
    // trail, completion and launch flag are not copied, so the copy has no flight to finish and
    // nothing to report.
    auto copy = std::make_shared<AStriker>();
    copy->kind = kind;
    copy->abbr = abbr;
    copy->type = type;
    copy->isCrit = isCrit;
    copy->canBeCrit = canBeCrit;
    copy->addedEffectSetValue = addedEffectSetValue;
    copy->addedInaccuracyP = addedInaccuracyP;
    copy->amntMultiplier = amntMultiplier;
    copy->targMovementStatus = targMovementStatus;
    copy->originalPlague = originalPlague;
    copy->originalRCK = originalRCK;
    copy->originalCMP = originalCMP;
    copy->originalFBI = originalFBI;
    copy->originalMNT = originalMNT;
    copy->isDeflection = isDeflection;
    copy->initX = initX;
    copy->initY = initY;
    copy->set_issuer(get_issuer());
    copy->set_target(get_target());
    return copy;
}

ntrfaces::ITargetable* AStriker::get_target() const {
    if (!targetRaw_) return nullptr;
    if (targetLife_.valid() || !dynamic_cast<core::Object*>(targetRaw_)) return targetRaw_;
    return nullptr;
}

void AStriker::set_target(ntrfaces::ITargetable* target) {
    // The pointer, the life check and the hold describe one target and must change together; the
    // getter consults the first two.
    targetRaw_ = target;
    targetLife_ = dynamic_cast<core::Object*>(target);
    // Strong only for an object that shared ownership keeps (a tile target);
    // pooled entities are held weakly.
    targetHold_ = Value(dynamic_cast<core::Object*>(target));
}

ntrfaces::IStrikerIssuer* AStriker::get_issuer() const {
    if (!issuerRaw_) return nullptr;
    if (issuerLife_.valid() || !dynamic_cast<core::Object*>(issuerRaw_)) return issuerRaw_;
    return nullptr;
}

void AStriker::set_issuer(ntrfaces::IStrikerIssuer* issuer) {
    issuerRaw_ = issuer;
    // The issuer is only watched, never kept alive, so a striker in flight does not prolong its
    // issuer's life.
    issuerLife_ = dynamic_cast<core::Object*>(issuer);
}

std::string AStriker::get_creationEvt() const { return events::EntityEvt::SKYOCCUPIER_CREATED; }

std::string AStriker::get_destroyingEvt() const { return events::EntityEvt::SKYOCCUPIER_DESTROYING; }

std::vector<std::string> AStriker::getCollectionTypes() const { return {consts::QCollectionsGame::HURTFUL}; }

// Makes the fields readable by name. Amount and accuracy are worked out at each read, so they
// follow the current type, issuer and target. Names not listed here go to the base class.
std::optional<Value> AStriker::getProperty(std::string_view name) const {
    if (name == "kind") return Value(kind);
    if (name == "abbr") return Value(abbr);
    if (name == "type") return Value(type);
    if (name == "isCrit") return Value(isCrit);
    if (name == "destroying") return Value(destroying);
    if (name == "addedEffectSetValue") return Value(addedEffectSetValue);
    if (name == "accuracyAsFract") return Value(get_accuracyAsFract());
    if (name == "amnt") return Value(get_amnt());
    if (name == "addedEffect") return Value(get_addedEffect());
    if (name == "isDeflection") return Value(isDeflection);
    if (name == "initX") return Value(initX);
    if (name == "initY") return Value(initY);
    if (name == "x") return Value(get_x());
    if (name == "y") return Value(get_y());
    return Entity::getProperty(name);
}

}  // namespace gridvale::entities
