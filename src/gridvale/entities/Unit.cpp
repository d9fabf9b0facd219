/*
 * A unit is one piece of the board game: it is created from a record, held or placed on a tile or
 * in the storage slot, joined to neighbours, merged into a higher kind, sent to strike a target,
 * and at last replaced or destroyed. Unit objects are pooled, so one object serves several lives;
 * onCreate resets the fields of the last life, and delayed work has to check that the life or
 * action it was started for still runs. Other parts of the game learn of changes through events
 * sent with Oper::dis and through counters and fields shared in LiveData. An action goes from
 * procAction over a timer to procActionStriker and back through proccedActionStriker, with one
 * ActionRun carried along to report its end.
 */
#include "gridvale/entities/Unit.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <utility>

#include "Oper.h"
#include "Q.h"
#include "core/Log.h"
#include "core/Num.h"
#include "core/Random.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/conductors/BuffUnitConductor.h"
#include "gridvale/data/ActionTypes.h"
#include "gridvale/entities/AStriker.h"
#include "gridvale/entities/Enemy.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StatusTypes.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/data/UnitActionsData.h"
#include "gridvale/data/UnitTypes.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/data/VisualEffectTypes.h"
#include "gridvale/display/core/UnitDisplay.h"
#include "gridvale/display/actives/VisualEffect.h"
#include "gridvale/events/DisplayUpdateEvt.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/ext/GameCenterConductor.h"
#include "gridvale/mstrmnds/MstMndMapper.h"
#include "gridvale/objpools/display/PLStatusAnim.h"
#include "gridvale/objpools/entities/PLStriker.h"
#include "gridvale/objpools/entities/PLUnit.h"
#include "gridvale/util/DestructionManager.h"
#include "gridvale/util/GameStateUtil.h"
#include "gridvale/util/UnitUtil.h"
#include "kv/ol/vor/kelvar/util/KvMath.h"
#include "platform/app/Timers.h"

namespace gridvale::entities {

namespace {

using audio::SFXPlayer;
using consts::VUNDERTHEHOOD;
using core::Value;
using data::LiveData;
using data::UnitTypes;
using data::UnitsData;
namespace evt = events;

constexpr int STORAGE_X = VUNDERTHEHOOD::unitboard_storage_x;
constexpr int STORAGE_Y = VUNDERTHEHOOD::unitboard_storage_y;
// The wait between a hit and an added effect that is not instant; struck uses it for the delayed
// call.
constexpr int ADDED_EFFECT_DELAY_MS = 550;

bool isStorage(int x, int y) { return x == STORAGE_X && y == STORAGE_Y; }

// Events about a unit carry their arguments as a list, here with the unit as its single item.
core::ListPtr self(Unit* u) { return core::makeList({Value(u)}); }

// The copy is made so that two holders never share one list of hit flags; a null list stays null
// rather than becoming an empty one.
core::ListPtr copyOf(const core::ListPtr& list) { return list ? std::make_shared<core::List>(*list) : nullptr; }

std::string text(int n) { return core::Num::toString(n); }

void playCommon(const char* name) { SFXPlayer::play(Value(name), SFXPlayer::TYPE_COMMON); }

// The achievement for having made a unit of this kind, if any.
const char* achievementOf(int kind) {
    // Kinds without a case give null, which applyAchs takes as nothing to award.
    switch (kind) {
        case 70: return "firstget_wrl";
        case 71: return "firstget_msk";
        case 72: return "firstget_asn";
        case 73: return "firstget_alc";
        case 74: return "firstget_war";
        case 75: return "firstget_wdr";
        case 80: return "firstget_mgi";
        case 81: return "firstget_snp";
        case 82: return "firstget_bnt";
        case 83: return "firstget_sci";
        case 84: return "firstget_pld";
        case 85: return "firstget_plg";
        default: return nullptr;
    }
}

// --- 1. Properties by name --------------------------------------------------------

const core::PropertyTable<Unit>& unitProperties() {
    // Built once, on first use, and shared by every unit: the entries hold pointers to members and
    // not to a unit, so the same table works for whichever unit is passed in.
    static const core::PropertyTable<Unit> table = [] {
        core::PropertyTable<Unit> t;
        // The three helpers take a pointer to member and make the getter and setter from it, so a
        // plain field needs one line. Fields of another type, or with a side effect, are added by
        // hand further down.
        auto flag = [&t](const char* name, bool Unit::*member) {
            t.add(name, [member](const Unit& u) { return Value(u.*member); },
                  [member](Unit& u, const Value& v) { u.*member = v.asBool(); });
        };
        auto whole = [&t](const char* name, int Unit::*member) {
            t.add(name, [member](const Unit& u) { return Value(u.*member); },
                  [member](Unit& u, const Value& v) { u.*member = v.asInt(); });
        };
        // Lists are copied both when read and when written, so a caller that changes its list
        // afterwards does not change the unit's hit flags.
        auto list = [&t](const char* name, core::ListPtr Unit::*member) {
            t.add(name, [member](const Unit& u) { return Value(copyOf(u.*member)); },
                  [member](Unit& u, const Value& v) { u.*member = copyOf(v.asList()); });
        };
        flag("isQueryTargetable", &Unit::isQueryTargetable);
        flag("isActionUnit", &Unit::isActionUnit);
        flag("decommissioned", &Unit::decommissioned);
        flag("inStorage", &Unit::inStorage);
        flag("mpAlt", &Unit::mpAlt);
        flag("displayedNormally", &Unit::displayedNormally);
        flag("merging", &Unit::merging);
        flag("isMergeCentre", &Unit::isMergeCentre);
        flag("isPetrified", &Unit::isPetrified);
        flag("isAntiUnit", &Unit::isAntiUnit);
        flag("isPlacing", &Unit::isPlacing);
        flag("antiSpeckConfd", &Unit::antiSpeckConfd);
        flag("isSpentBuff", &Unit::isSpentBuff);
        whole("type", &Unit::type);
        whole("lineage", &Unit::lineage);
        whole("occupyingX", &Unit::occupyingX);
        whole("occupyingY", &Unit::occupyingY);
        whole("conSearchIndex", &Unit::conSearchIndex);
        whole("buffType", &Unit::buffType);
        whole("megaspeckMergingKind", &Unit::megaspeckMergingKind);
        whole("movesTotal", &Unit::movesTotal);
        whole("movesLeft", &Unit::movesLeft);
        whole("lastTileX", &Unit::lastTileX);
        whole("lastTileY", &Unit::lastTileY);
        whole("mgiData_hitItr", &Unit::mgiData_hitItr);
        whole("sciData_hitItr", &Unit::sciData_hitItr);
        whole("lineActGroup", &Unit::lineActGroup);
        list("mgiData_hits", &Unit::mgiData_hits);
        list("sciData_hits", &Unit::sciData_hits);
        t.add("hpFraction", [](const Unit& u) { return Value(u.hpFraction); },
              [](Unit& u, const Value& v) { u.hpFraction = v.asFloat(); });
        // Reading asks the display whether a bump animation is running, while writing sets the
        // unit's own flag.
        t.add("isBumping", [](const Unit& u) { return Value(u.get_isBumping()); },
              [](Unit& u, const Value& v) { u.isBumping = v.asBool(); });
        // Goes through the display object: with no display it reads as 1.0 and a write has no
        // effect.
        t.add("alpha", [](const Unit& u) { return Value(u.get_alpha()); },
              [](Unit& u, const Value& v) { u.set_alpha(v.asFloat()); });
        // These values are worked out from the kind, the type or the display, so they are
        // registered with a getter and no setter.
        auto ro = [&t](const char* name, auto get) {
            t.add(name, [get](const Unit& u) { return Value((u.*get)()); });
        };
        ro("isSpeck", &Unit::get_isSpeck);
        ro("isMegaspeck", &Unit::get_isMegaspeck);
        ro("isObstacle", &Unit::get_isObstacle);
        ro("isBuff", &Unit::get_isBuff);
        ro("isAntispeck", &Unit::get_isAntispeck);
        ro("isLiner", &Unit::get_isLiner);
        ro("upgradesTo", &Unit::get_upgradesTo);
        ro("kindCol", &Unit::get_kindCol);
        ro("displayName", &Unit::get_displayName);
        ro("displayScale", &Unit::get_displayScale);
        ro("animProcX", &Unit::get_animProcX);
        ro("animProcY", &Unit::get_animProcY);
        ro("animProcFrame", &Unit::get_animProcFrame);
        ro("actionType", &Unit::get_actionType);
        ro("actionStrikerKind", &Unit::get_actionStrikerKind);
        ro("canSeeHiddenCasters", &Unit::get_canSeeHiddenCasters);
        ro("thisMergeValue", &Unit::get_thisMergeValue);
        ro("mergeDenied", &Unit::get_mergeDenied);
        ro("facingRight", &Unit::get_facingRight);
        ro("actionTargetable", &Unit::get_actionTargetable);
        return t;
    }();
    return table;
}

}  // namespace

// The list pointer starts at the shared empty list and is never left null by the code here, so the
// join methods read it without a null test.
Unit::Unit() : connectedTo(con_to_nothing()) {}

Unit::~Unit() = default;

// One empty list stands for having no joins and is shared by all units. It must stay empty:
// whoever wants to add a join has to give the unit a list of its own first, as connectTo does, or
// the join would show up on every unjoined unit.
const std::shared_ptr<Unit::Connections>& Unit::con_to_nothing() {
    static const std::shared_ptr<Connections> nothing = std::make_shared<Connections>();
    return nothing;
}

// The unit's own table is asked first, so a name found there hides the same name in the base
// class.
std::optional<Value> Unit::getProperty(std::string_view name) const {
    if (auto v = unitProperties().get(*this, name)) return v;
    return VisualEntity::getProperty(name);
}

bool Unit::setProperty(std::string_view name, const Value& value) {
    return unitProperties().set(*this, name, value) || VisualEntity::setProperty(name, value);
}

// displayNormally sends this event too, when a unit comes back from over the cover, so a listener
// may get it more than once in one life.
std::string Unit::get_creationEvt() const { return evt::EntityEvt::LOWGRNDOCCUPIER_CREATED; }

std::string Unit::get_destroyingEvt() const { return evt::EntityEvt::LOWGRNDOCCUPIER_DESTROYING; }

std::vector<std::string> Unit::getCollectionTypes() const {
    return {consts::QCollectionsGame::UNIT, consts::QCollectionsGame::BOARD_MEMBER};
}

// One action of a unit, from `procAction` to its single UNITACTIONING_ENDED.
// Every way out (done, used up, no target, no striker, the unit destroyed,
// an error in a step) goes through `end`, which sends the event once.
struct Unit::ActionRun {
    // Several holders may call end on the same run, such as a timer, the unit and its removal;
    // this flag turns the later calls into no-ops.
    bool ended = false;
    bool finishing = false;  // the strike is done and the move being used
    void end() {
        if (ended) return;
        ended = true;
        Oper::dis(evt::GameFlowEvt::UNITACTIONING_ENDED);
    }
};

// --- 2. Life -----------------------------------------------------------------------

bool Unit::onCreate(const core::RecordPtr& args) {
    // Everything that can refuse comes first, so a refusal leaves nothing behind.
    const int newKind = Oper::getVar(args, "kind", 0).asInt();
    // The kind is the key for every lookup below, so an unknown one is refused before anything is
    // read or changed.
    if (!UnitsData::unitsDataShim().has(newKind)) {
        core::Log::error("Unit.Create refused: no speck kind " + text(newKind));
        return false;
    }
    // Set by cloneRecord and readCloneRecord. A clone keeps the tile it is given and does not use
    // up its buff or earn achievements again.
    const bool clone = Oper::getVar(args, "cln", false).asBool();
    const int newType = UnitsData::unitsDataShim().grabInt(newKind, "type", 0);
    std::optional<platform::Point> freeTile;
    // Just tileX is tested: when it is missing, both coordinates come from a random free tile,
    // whatever tileY holds.
    if (Oper::getVar(args, "tileX").isNull()) {
        freeTile = mstrmnds::MstMndMapper::getRndFreeTile();
        if (!freeTile) {
            Oper::tr("Unit.Create refused: no free tile");
            return false;
        }
    }
    std::optional<platform::Point> antiTile;
    // A new anti speck is not created on the tile asked for but on one picked for it, and with no
    // such tile the creation is refused. A clone skips this, so it returns to its recorded tile.
    if (!clone && newType == UnitTypes::ANTISPECK) {
        antiTile = mstrmnds::MstMndMapper::getRndAntiUnitTile();
        if (!antiTile) {
            Oper::tr("No Units on board(!!!)");
            return false;
        }
    }

    // Has to come after the refusals and before the fields are filled, since it also zeroes
    // movesTotal and movesLeft, which are set a few lines further down.
    resetLife();
    kind = newKind;
    abbr = UnitsData::abbr(kind);
    type = newType;
    buffType = UnitsData::unitsDataShim().grabInt(kind, "buffType", 0);
    lineage = UnitsData::unitsDataShim().grabInt(kind, "lineage", 0);
    isAntiUnit = UnitsData::unitsDataShim().grabBool(kind, "antiUnit", false);
    isActionUnit = type == UnitTypes::ACTION;
    if (isAntiUnit) LiveData::placing_antiunit = true;
    if (isActionUnit) {
        // Both numbers are needed to take over a unit that has already acted. If one is missing,
        // both fall back to the kind's own moves: a record with movesLeft 2 and no movesTotal
        // starts as a fresh unit.
        const Value total = Oper::getVar(args, "movesTotal");
        const Value left = Oper::getVar(args, "movesLeft");
        if (!total.isNull() && !left.isNull()) {
            movesTotal = total.asInt();
            movesLeft = left.asInt();
        } else {
            movesTotal = movesLeft = UnitsData::unitsDataShim().grabInt(kind, "moves", 0);
        }
        LiveData::highest_createdunit_value = std::max(LiveData::highest_createdunit_value, get_thisMergeValue());
    }
    args->set("initAddedPixelX", VUNDERTHEHOOD::units_initadded_x);
    args->set("initAddedPixelY", VUNDERTHEHOOD::units_initadded_y);
    if (freeTile) {
        args->set("tileX", core::Num::toInt(freeTile->x));
        args->set("tileY", core::Num::toInt(freeTile->y));
    }
    // Read before the anti tile replaces the arguments, so the last tile remembers the place asked
    // for. With tile (2,3) in the record and (4,1) picked, the anti speck is created at (4,1) and
    // its last tile is (2,3).
    lastTileX = Oper::getVar(args, "tileX", 0).asInt();
    lastTileY = Oper::getVar(args, "tileY", 0).asInt();
    if (antiTile) {
        args->set("tileX", core::Num::toInt(antiTile->x));
        args->set("tileY", core::Num::toInt(antiTile->y));
        playCommon("created_anti");
    }
    // get_isLiner looks at the kind, which is set by now; units that are not liners get group 0.
    lineActGroup = get_isLiner() ? LiveData::lineact_group : 0;

    VisualEntity::onCreate(args);
    // What runs during the base creation may already have ended this life. The rest would then
    // work on a dead unit, so it is skipped, though the creation itself still counts as done.
    if (!live()) return true;

    // With autoInit the unit is put down silently on its tile; without it the unit starts in hand,
    // waiting for a later place.
    const bool placed = Oper::getVar(args, "autoInit", true).asBool();
    if (placed) {
        place(true);
    } else {
        placing();
    }
    if (!live()) return true;
    // The order of the tests matters: mergeCheck runs first, and when it merges, this unit is
    // already on its way out and gets no entry animation. A merge result is created with
    // mergeCheck set, so one merge can set off the next: three units become one, and if that one
    // touches two of its own kind they merge again.
    if (Oper::getVar(args, "mergeCheck", false).asBool() && !mergeCheck() &&
        Oper::getVar(args, "mergeCreated", false).asBool()) {
        if (display::core::UnitDisplay* d = anim()) d->animInFromMerged();
    }
    // A buff created straight onto the board takes effect at once, by the same steps as
    // ifBuffDoProc. One in the storage slot keeps its effect for later, and a clone does not
    // repeat it.
    if (placed && buffType > 0 && !clone && !inStorage && !mpAlt) {
        conductors::BuffUnitConductor::procUnitBuff(this);
        isSpentBuff = true;
        util::DestructionManager::queue(this);
    }
    // The flag remembers that this life raised the obstacle counter, so that decommision lowers it
    // exactly once.
    if (UnitsData::isObstacle(kind)) {
        ++LiveData::obstacles_active;
        countedObstacle_ = true;
    } else {
        propegateSpecifics(args);
    }
    if (!clone && !LiveData::tutorial_mode && !LiveData::puzzle_mode) applyAchs();
    // Accepts a number or a flag. A value above 0 whose asInt is not above 0 still gives one turn.
    // The petrification is applied unannounced, so the tint shows at once with no status pop-up.
    const Value petrified = Oper::getVar(args, "petrifiedFor");
    if ((petrified.isNumber() || petrified.isBool()) && petrified.asFloat() > 0)
        doPetrify(petrified.asInt() > 0 ? petrified.asInt() : 1, false);
    return true;
}

// The object comes from a pool with the values of its last life still in it. A field that belongs
// to one life has to be reset here, or set afterwards in onCreate, or it leaks into the next one.
void Unit::resetLife() {
    destroying = false;
    isQueryTargetable = false;
    decommissioned = false;
    isPetrified = false;
    isPlacing = false;
    isSpentBuff = false;
    isBumping = false;
    setCurrActionTarget(nullptr);
    inStorage = false;
    connectedTo = con_to_nothing();
    conSearchIndex = 0;
    megaspeckMergingKind = -1;
    mpAlt = false;
    displayedNormally = true;
    merging = false;
    isMergeCentre = false;
    // The pair (-1,-2) means the unit holds no tile. moveToTile tests for the -1 to tell a unit in
    // hand, the pixel getters fall back to the base class on it, and readCloneRecord accepts the
    // pair.
    occupyingX = -1;
    occupyingY = -2;
    antiSpeckConfd = false;
    movesTotal = movesLeft = 0;
    mgiData_hits.reset();
    sciData_hits.reset();
    mgiData_hitItr = sciData_hitItr = 0;
    // Cleared without touching the LiveData counters: onDestroy goes through decommision, which
    // has already given back what the last life counted.
    countedActive_ = false;
    countedObstacle_ = false;
}

// Extra setup by kind. It runs for clones as well, so the spawn calls for the mega and anti kinds
// are made for a restored unit too.
void Unit::propegateSpecifics(const core::RecordPtr& args) {
    switch (kind) {
        case UnitsData::SK_MEGA: util::UnitUtil::spawnedMegaspeck(); break;
        case UnitsData::SK_ANTI: util::UnitUtil::spawnedAntispeck(); break;
        case UnitsData::MGI:
        case UnitsData::SCI: {
            const bool mgi = kind == UnitsData::MGI;
            core::ListPtr& hits = mgi ? mgiData_hits : sciData_hits;
            int& itr = mgi ? mgiData_hitItr : sciData_hitItr;
            const char* key = mgi ? "mgiData_hits" : "sciData_hits";
            // Flags from the record are kept, with the position in them, so a clone repeats the
            // hits and misses already drawn instead of rolling new ones.
            if (const core::ListPtr given = Oper::getVar(args, key).asList()) {
                hits = copyOf(given);
                itr = Oper::getVar(args, mgi ? "mgiData_hitItr" : "sciData_hitItr", 0).asInt();
                break;
            }
            // Kind 80 hits twice in its first four actions, kind 83 three times.
            itr = 0;
            // The list starts with the commoner outcome and the draws turn single entries over.
            // For MGI it starts all false, and draws 1 and 3 give false, true, false, true; for
            // SCI it starts all true, and draw 2 gives true, true, false, true.
            hits = core::makeList({!mgi, !mgi, !mgi, !mgi});
            const int first = Oper::randRange(0, 3);
            (*hits)[static_cast<std::size_t>(first)] = mgi;
            if (mgi) {
                // Drawn again until it differs from the first; the same index twice would leave
                // MGI with one hit instead of two.
                int second = Oper::randRange(0, 3);
                while (second == first) second = Oper::randRange(0, 3);
                (*hits)[static_cast<std::size_t>(second)] = true;
            }
            break;
        }
        default: break;
    }
}

// Takes the unit out of play without destroying it: it stops being a target, gives back its
// counts, leaves its tile and drops its joins. Merges, transmutation, used up moves and onDestroy
// all come through here, so a second call in the same life returns at once.
void Unit::decommision() {
    if (decommissioned) return;
    isQueryTargetable = false;
    decommissioned = true;
    if (countedObstacle_) {
        --LiveData::obstacles_active;
        countedObstacle_ = false;
    }
    // Lowered only if place raised it, so a unit that was never put on the board does not upset
    // the count of active units.
    if (countedActive_) {
        LiveData::rmvAsActive(kind);
        countedActive_ = false;
    }
    Oper::dis(evt::UICmdEvt::UNPLACED_UNIT, self(this));
    // The sound and effect belong to an anti speck that had been put down; one still in hand, or
    // cleared away while interaction is disabled, goes quietly.
    if (type == UnitTypes::ANTISPECK && !isPlacing && !LiveData::total_game_interaction_disabled) {
        playCommon("anti_destr");
        // The pixel position is read while the unit still has its tile; once occupyingX and
        // occupyingY are cleared below, the getters answer from the base class instead.
        display::actives::VisualEffect::create(data::VisualEffectTypes::ANTI, get_currPixelX(), get_currPixelY(), 18,
                                               NO_TINT);
    }
    occupyingX = -1;
    occupyingY = -2;
    severConnections();
}

void Unit::onDestroy() {
    // Set first, so that calls which check the flag, such as swapPlacableDepth, leave a dying unit
    // alone.
    destroying = true;
    endAction();  // a unit destroyed mid-action still ends it, once
    // Drops the timed calls registered with this unit as their caller, so they cannot fire into
    // the object's next life. That includes the removal after the last move, which would have
    // ended the action; hence the action is ended before this line.
    Oper::evtRmvAllFromClass(this);
    if (display::core::UnitDisplay* d = anim()) {
        d->setPermaColour(NO_TINT);
        d->stop();
    }
    decommision();
    // Needed even after decommision, which does nothing when the unit had already been taken out
    // of play earlier.
    connectedTo = con_to_nothing();
    setCurrActionTarget(nullptr);
    mgiData_hits.reset();
    sciData_hits.reset();
    mgiData_hitItr = sciData_hitItr = 0;
    VisualEntity::onDestroy();
}

void Unit::returnToPool() { objpools::entities::PLUnit::dispose(this); }

// An obstacleKind of 0 asks for a random obstacle of the current stage and also for a new run, so
// that UNITACTIONING_ENDED goes out once the obstacle stands. With a kind given, as doTransmute
// does, no such event is sent.
void Unit::midRemoval(int tileX, int tileY, int obstacleKind) {
    replaceByObstacle(tileX, tileY, obstacleKind, obstacleKind == 0 ? std::make_shared<ActionRun>() : nullptr);
}

void Unit::replaceByObstacle(int tileX, int tileY, int obstacleKind, std::shared_ptr<ActionRun> run) {
    // The old unit goes before the obstacle is created on the same tile. The tile comes in as
    // plain numbers because the unit's own fields can no longer be trusted after this call.
    Destroy();
    // From here on this object may already serve another life: only locals.
    const bool given = obstacleKind != 0;
    if (!given) obstacleKind = UnitsData::rndObstruction(LiveData::current_stage);
    Unit* obstacle = objpools::entities::PLUnit::Create(
        core::makeRecord({{"tileX", tileX}, {"tileY", tileY}, {"kind", obstacleKind}}));
    // Create gives null when the creation is refused, and then there is nothing to note for this
    // turn.
    if (obstacle) LiveData::obstaclesCreatedThisTurn.emplace_back(obstacle);
    playCommon(given ? "toobst_spell" : "toobst");
    // The end of the action follows 300 ms after the obstacle appears. The simple form of the
    // timer is used because the unit that acted is already gone and cannot be its caller.
    if (run) Oper::evtOnceTimedSimple(core::Callback::fn([run]() { run->end(); }), 300);
}

// --- 3. Kind record and category -------------------------------------------------

bool Unit::get_isSpeck() const { return type == UnitTypes::SPECK; }
bool Unit::get_isMegaspeck() const { return type == UnitTypes::MEGASPECK; }
bool Unit::get_isObstacle() const { return type == UnitTypes::OBSTACLE; }
bool Unit::get_isBuff() const { return type == UnitTypes::BUFF; }
bool Unit::get_isAntispeck() const { return type == UnitTypes::ANTISPECK; }

// Being a liner is not a type of its own: it follows from what the kind upgrades to.
bool Unit::get_isLiner() const {
    const int ups = get_upgradesTo();
    return ups == UnitsData::BF_LINEACT || ups == UnitsData::BF_LINEHEAL;
}

int Unit::get_upgradesTo() const { return UnitsData::unitsDataShim().grabInt(kind, "upsTo", 0); }
int Unit::get_kindCol() const { return UnitsData::unitsDataShim().grabInt(kind, "kindCol", 0); }
std::string Unit::get_displayName() const { return UnitsData::unitsDataShim().grabText(kind, "displayName"); }
double Unit::get_displayScale() const { return UnitsData::displayScale(kind); }
int Unit::get_animProcY() const { return UnitsData::unitsDataShim().grabInt(kind, "animProcY", 0); }
double Unit::get_animProcFrame() const { return UnitsData::unitsDataShim().grabFloat(kind, "animProcFrame", 0); }
int Unit::get_actionType() const { return data::UnitActionsData::grab(kind, "type").asInt(); }
int Unit::get_actionStrikerKind() const { return data::UnitActionsData::grab(kind, "striker").asInt(); }
bool Unit::get_canSeeHiddenCasters() const { return kind == UnitsData::FBI; }

// getMergeValue throws for a kind that has no value. Counting it as 0 lets onCreate compare it
// with the highest value so far and makes doTransmute treat it as a low tier.
int Unit::get_thisMergeValue() const {
    try {
        return UnitsData::getMergeValue(kind);
    } catch (const std::runtime_error&) {
        return 0;
    }
}

// The table holds the offset for a unit facing left, so it is mirrored for one facing right: 12
// becomes -12. A unit with no display counts as facing right.
int Unit::get_animProcX() const {
    double x = UnitsData::unitsDataShim().grabFloat(kind, "animProcX", 0);
    if (get_facingRight()) x = -x;
    return core::Num::toInt(x);
}

// --- 4. Geometry and movement ----------------------------------------------------

int Unit::get_currPixelX() const {
    // While the unit holds a tile the position is worked out from that tile, whatever the display
    // is doing; without one the base class answers.
    return occupyingX >= 0 ? calcPixelX(occupyingX) : VisualEntity::get_currPixelX();
}

int Unit::get_currPixelY() const {
    return occupyingY >= 0 ? calcPixelY(occupyingY) : VisualEntity::get_currPixelY();
}

void Unit::moveToTile(int column, int row) {
    // An action tile never goes into the storage slot.
    if (get_isLiner() && isStorage(column, row)) return;
    // The current tile is taken before the base class moves the unit, since lastTileX and
    // lastTileY have to name the tile it came from.
    const int cx = get_currTileX();
    const int cy = get_currTileY();
    if (!Oper::noTrace) {
        Oper::tr("DEBUG => currTileX: " + text(cx) + ", currTileY: " + text(cy));
        Oper::tr("DEBUG => _loc3: " + text(column) + ", _loc4: " + text(row));
    }
    // A unit in the storage slot always moves.
    if (!isStorage(cx, cy) && cx == column && cy == row) return;
    lastTileX = cx;
    lastTileY = cy;
    VisualEntity::moveToTile(column, row);
    // The target column is passed on so that the facing follows the destination, whatever
    // get_currTileX answers at this moment.
    correctFacing(column);
    // No occupied tile means the unit is still in hand, so this move is part of choosing its place
    // and not a move of a placed unit.
    if (occupyingX == -1) {
        Oper::dis(evt::UICmdEvt::PLACING_UNIT_MOVED, self(this));
        Unit* stored = LiveData::stored_unit.get();
        // The unit in hand is marked as stored while the slot belongs to another unit. The two
        // change roles: this one is placed, and the one in the slot becomes the piece in hand.
        if (inStorage && stored && stored != this) stored->swapPlacability(this);
    }
    // Moving on withdraws the first release of an anti speck, so at the new tile it again takes
    // two releases to put it down.
    if (type == UnitTypes::ANTISPECK && antiSpeckConfd) {
        if (display::core::UnitDisplay* d = anim()) d->setConfirmerVisiblity(false);
        antiSpeckConfd = false;
    }
}

// --- 5. Display states and animation ids -----------------------------------------

void Unit::setupDisplay() {
    // The animation ids are built from type, kind, abbr and buffType, so those have to be set
    // before the display is made.
    auto d = std::make_shared<display::core::UnitDisplay>(this, get_initPixelX(), get_initPixelY(), 8);
    setAnimatedDisplay(d);
    if (type == UnitTypes::ANTISPECK || type == UnitTypes::MEGASPECK || get_isLiner()) {
        d->loop(genSelfId());
    } else {
        d->pause(genSelfId());
    }
    if (type == UnitTypes::SPECK) applySpeckModCol();
}

display::core::UnitDisplay* Unit::anim() const {
    // A unit's animated display is only ever the one its setupDisplay makes.
    display::core::AnimatedEntityDisplay* d = get_animDisplay();
    // A wrong display type is caught in builds with assertions; without them the cast is taken on
    // faith, so setupDisplay has to go on making a UnitDisplay.
    assert(!d || dynamic_cast<display::core::UnitDisplay*>(d));
    return static_cast<display::core::UnitDisplay*>(d);
}

// The order of the tests matters. Anti specks, megaspecks and liners share one animation per group
// and ignore both abbr and suffix, so they are sorted out first. An action unit with abbr "abc",
// no buff and no suffix gets the units prefix followed by "abc/proc/".
std::string Unit::genSelfId(const std::string& suffix) const {
    if (type == UnitTypes::ANTISPECK) return VUNDERTHEHOOD::antispeck_anim_pre;
    if (type == UnitTypes::MEGASPECK) return VUNDERTHEHOOD::megaspeck_anim_pre;
    if (get_isLiner()) return VUNDERTHEHOOD::actiontile_anim_pre;
    const std::string tail = isActionUnit && suffix.empty() ? "/proc/" : suffix;
    if (type == UnitTypes::OBSTACLE) return VUNDERTHEHOOD::obstacles_anim_pre + abbr + tail;
    if (type == UnitTypes::SPECK) return VUNDERTHEHOOD::specks_anim_pre + abbr + tail;
    if (buffType > 0) return VUNDERTHEHOOD::buffs_anim_pre + abbr + tail;
    return VUNDERTHEHOOD::units_anim_pre + abbr + tail;
}

// genSelfId names a whole animation, and this adds the number of its first frame: inside the
// suffix for action units, and at the end for liners, whose id ignores a suffix.
std::string Unit::getFirstFrameId() const {
    std::string id = isActionUnit ? genSelfId("/proc/01") : genSelfId();
    if (get_isLiner()) id += "01";
    return id;
}

double Unit::get_alpha() const { return display() ? display()->alpha() : 1.0; }

// Returns the value asked for even when there is no display to apply it to.
double Unit::set_alpha(double alpha) {
    if (platform::DisplayObject* d = display()) d->setAlpha(alpha);
    return alpha;
}

// Asks the display rather than the unit's flag, so it turns false when the animation ends by
// itself.
bool Unit::get_isBumping() const {
    const display::core::UnitDisplay* d = anim();
    return d && d->doingBumpAnim;
}

void Unit::beginBumping(int column, int row) {
    isBumping = true;
    if (display::core::UnitDisplay* d = anim()) d->beginBumping(column, row);
}

void Unit::ceaseBumping() {
    isBumping = false;
    if (display::core::UnitDisplay* d = anim()) d->ceaseBumping();
}

// Moves the picture from its normal layer to the one over the cover by announcing it as destroyed
// in the first and created in the second. The unit itself lives on, so listeners must not take the
// destroying event as the end of its life.
void Unit::displayOverCover(double alpha) {
    if (!displayedNormally) return;
    const Value paramount = getParamountCollection() ? Value(*getParamountCollection()) : Value();
    Oper::dis(get_destroyingEvt(), core::makeList({Value(this), paramount}));
    Oper::dis(evt::FleetingObjEvt::OVRCOVER_ENTITY_CREATED, core::makeList({Value(this), Value("")}));
    set_alpha(alpha);
    displayedNormally = false;
}

// Undoes displayOverCover in the reverse order. The displayedNormally flag makes a repeated call
// of either method harmless, so a layer does not get the same unit twice.
void Unit::displayNormally() {
    if (displayedNormally) return;
    Oper::dis(evt::FleetingObjEvt::OVRCOVER_ENTITY_DESTROYING, core::makeList({Value(this), Value("")}));
    const Value paramount = getParamountCollection() ? Value(*getParamountCollection()) : Value();
    Oper::dis(get_creationEvt(), core::makeList({Value(this), paramount}));
    set_alpha(1);
    displayedNormally = true;
}

// Both 0 and NO_TINT mean that the speck keeps its own colours.
void Unit::applySpeckModCol() {
    if (type != UnitTypes::SPECK) return;
    const int colour = getSpeckColMod();
    if (colour == 0 || colour == NO_TINT) return;
    if (display::core::UnitDisplay* d = anim()) d->forceCol(colour);
}

// The colour is looked up by a name made from the lineage, so lineage 3 reads the field colmod_3.
// A field that does not exist, or holds 0, gives NO_TINT.
int Unit::getSpeckColMod() const {
    if (type != UnitTypes::SPECK) return NO_TINT;
    const int* slot = LiveData::colmodField("colmod_" + text(lineage));
    return slot && *slot != 0 ? *slot : NO_TINT;
}

// --- 6. Placement and the storage slot -------------------------------------------

bool Unit::place(bool silent, bool byPlayer, bool storageSound) {
    // A placement by the player is heard in the storage slot even if the caller did not ask for
    // the sound.
    if (byPlayer) storageSound = true;
    const int tileX = get_currTileX();
    const int tileY = get_currTileY();
    const bool storage = isStorage(tileX, tileY);
    const bool anti = type == UnitTypes::ANTISPECK;

    // A new anti speck is put down only when released there a second time.
    if (anti && !antiSpeckConfd && !storage) {
        // The first release just arms the confirmation. It returns false before the tile, the turn
        // counter or the joins are touched, so the caller must not take the unit as placed.
        Oper::dis(evt::UICmdEvt::DISALLOW_UNDO);
        if (display::core::UnitDisplay* d = anim()) d->setConfirmerVisiblity(true);
        antiSpeckConfd = true;
        playCommon("anti_conf");
        return false;
    }

    isPlacing = false;
    // Counted after the confirmation step, so the two releases of an anti speck make one turn.
    if (LiveData::in_active_play) ++LiveData::total_turns_taken;
    occupyingX = tileX;
    occupyingY = tileY;
    // Among units, those of the action type can be found by target queries; the others stay out of
    // them even when placed.
    isQueryTargetable = isActionUnit && tileX >= 0;
    correctFacing();
    // Taken once the new tile is set but before the joins change and listeners hear of the
    // placement.
    if (byPlayer) util::GameStateUtil::captureCurrentState();

    if (storage) {
        inStorage = true;
        // A unit in the slot must not be counted into groups on the board, so its old neighbours
        // drop it here.
        severConnections();
        LiveData::stored_unit = this;
        if (storageSound) playCommon("storage_placed");
        if (anti) {
            if (antiSpeckConfd) {
                if (display::core::UnitDisplay* d = anim()) d->setConfirmerVisiblity(false);
                antiSpeckConfd = false;
            }
            // Anti specks and megaspecks loop on the board but stand still on one frame in the
            // slot; swapPlacability starts the loop again.
            if (display::core::UnitDisplay* d = anim()) d->pause(genSelfId(), 3);
        } else if (type == UnitTypes::MEGASPECK) {
            if (display::core::UnitDisplay* d = anim()) d->pause(genSelfId(), 0);
        }
        Oper::dis(evt::UICmdEvt::DISALLOW_UNDO);
    } else {
        if (display::core::UnitDisplay* d = anim()) d->registerHomePosition();
        inStorage = false;
        // Buffs take no part in joins or in the count of active units, and no placement event for
        // the map is sent for them.
        if (buffType == 0) {
            std::vector<Unit*> joined = util::UnitUtil::getUnitsConnectedTo(this);
            // A new list is made instead of filling the old one, which may be the empty list
            // shared by all units.
            connectedTo = std::make_shared<Connections>(joined.begin(), joined.end());
            // The count is kept while a unit goes to the storage slot and back, so putting it down
            // again must not add it a second time.
            if (!countedActive_) {
                LiveData::addAsActive(kind);
                countedActive_ = true;
            }
            Oper::dis(evt::UICmdEvt::MAP_PLACED_UNIT, self(this));
            Oper::dis(evt::EntityEvt::UNIT_ACTIVE, self(this));
            // Listeners to the two events may have ended this life. The placement itself took
            // place, hence true.
            if (!live()) return true;
        }
        if (!LiveData::tutorial_mode) {
            if (type == UnitTypes::MEGASPECK && !LiveData::puzzle_mode)
                ext::GameCenterConductor::earnAchievement("firstocc_usems");
            if (anti) ext::GameCenterConductor::earnAchievement("firstocc_usevoid");
        }
    }
    if (anti) {
        antiSpeckConfd = false;
        Oper::dis(evt::UICmdEvt::DISALLOW_UNDO);
    }
    // Silent placements, such as those from onCreate and swapPlacability, skip the general event
    // and sound but have done all the work above.
    if (silent) return true;
    Oper::dis(evt::UICmdEvt::PLACED_UNIT, self(this));
    playCommon("placed");
    return true;
}

void Unit::placing() {
    isPlacing = true;
    Oper::dis(evt::UICmdEvt::PLACING_UNIT, self(this));
    correctFacing();
}

// Called on the unit leaving the storage slot. The other unit is placed first, at the tile it
// stands on, which makes it the stored unit if that tile is the slot; then this one becomes the
// piece in hand.
void Unit::swapPlacability(Unit* other) {
    if (other) other->place(true, false, true);
    connectedTo = con_to_nothing();
    isPlacing = true;
    // Gives up the tile, so that moveToTile treats the next moves as choosing a place.
    occupyingX = -1;
    occupyingY = -2;
    Oper::dis(evt::UICmdEvt::PLACING_UNIT_SWAPPED, self(this));
    if (type == UnitTypes::ANTISPECK || type == UnitTypes::MEGASPECK) {
        if (display::core::UnitDisplay* d = anim()) d->loop(genSelfId());
    }
    Oper::dis(evt::EntityEvt::VISENT_MOVED, self(this));
    // The depth is put right a little later, and by then the unit may be on its way out, which the
    // called method checks.
    Oper::evtOnceTimed(this, core::Callback::method(this, &Unit::swapPlacableDepth), 100);
}

void Unit::swapPlacableDepth() {
    if (destroying) return;
    if (get_currPixelY() == 80) Oper::dis(evt::DisplayUpdateEvt::REQ_LOWGRND_FORCETOPMOST, self(this));
}

// --- 7. Joins with neighbours ------------------------------------------------------

void Unit::connectTo(Unit* unit) {
    if (!unit) return;
    // The shared empty list must not be written to, so the first join gives the unit a list of its
    // own.
    if (connectedToNothing()) connectedTo = std::make_shared<Connections>();
    for (const UnitRef& c : *connectedTo)
        if (c.get() == unit) return;
    // The join is one-way: the other unit's list is left as it is, and a mutual join needs a call
    // on both.
    connectedTo->emplace_back(unit);
}

// Gathers a whole group by walking from neighbour to neighbour. The search index marks visited
// units, so a search has to use a higher number than the ones before it: in search 7 a unit marked
// 6 is visited and set to 7, and a second arrival returns at once. Without the mark, two units
// joined to each other would call back and forth forever.
void Unit::addConnected(int searchIndex, std::vector<Unit*>& list) {
    if (conSearchIndex >= searchIndex) return;
    conSearchIndex = searchIndex;
    const Connections joined = *connectedTo;  // the search may reach back here
    for (const UnitRef& ref : joined) {
        Unit* c = ref.get();
        // A neighbour whose life has ended reads as null and is passed over. The start unit is not
        // added up front; it enters the list when a neighbour joined back to it is visited.
        if (!c || std::find(list.begin(), list.end(), c) != list.end()) continue;
        list.push_back(c);
        if (c->conSearchIndex < searchIndex) c->addConnected(searchIndex, list);
    }
}

// Removing a unit that is not joined is an error and throws, so callers look first, as
// severConnections does. The shared empty list is not at risk, as nothing can be found in it to
// erase.
void Unit::removeConnected(Unit* unit) {
    auto it = std::find_if(connectedTo->begin(), connectedTo->end(), [unit](const UnitRef& c) { return c.get() == unit; });
    if (it == connectedTo->end()) throw std::logic_error("hmm");
    connectedTo->erase(it);
}

void Unit::severConnections() {
    // Walks over a copy and asks each neighbour whether it lists this unit, because joins can be
    // one-way and removeConnected throws on a missing one.
    const Connections joined = *connectedTo;
    for (const UnitRef& ref : joined) {
        Unit* c = ref.get();
        if (!c) continue;
        const bool listsThis = std::any_of(c->connectedTo->begin(), c->connectedTo->end(),
                                           [this](const UnitRef& r) { return r.get() == this; });
        if (listsThis) c->removeConnected(this);
    }
    connectedTo = con_to_nothing();
}

// --- 8. Merges ---------------------------------------------------------------------

bool Unit::mergeCheck() {
    // Stored units stay out of merges, and a unit already merging must not start a second one,
    // which would count its members twice.
    if (inStorage || merging) return false;
    std::vector<Unit*> group;
    util::UnitUtil::getAllConnected(this, group);
    // A megaspeck needs one partner, other units two: a group of 2 merges around a megaspeck,
    // while ordinary units need a group of 3.
    if (type == UnitTypes::MEGASPECK && group.size() > 1) {
        mpAlt = true;
        // Until now the field held the kind being merged; from here on it holds the kind to
        // create, which merged reads. Running this twice would skip a level.
        megaspeckMergingKind = UnitsData::upgradesTo(megaspeckMergingKind);
        mergeUnits(group);
        return true;
    }
    if (group.size() > 2) {
        mergeUnits(group);
        return true;
    }
    return false;
}

// Run on the centre of the group. The other members are sent into it and their values summed, then
// merged replaces the centre by the upgraded unit.
void Unit::mergeUnits(const std::vector<Unit*>& group) {
    const bool tracing = !Oper::noTrace;  // the trace lines are made only when shown
    if (tracing) {
        std::string ids;
        for (const Unit* u : group) ids += (ids.empty() ? "" : ", ") + u->getId();
        Oper::tr("--- [Unit.mergeUnits] ---");
        Oper::tr("Center unit: " + getId() + " is starting merge process with units: " + ids);
    }
    merging = true;
    isMergeCentre = true;
    // The sum starts from the latest merge value, so merges that follow one another add up.
    // Starting at 0, three units worth 3 each give 3 + 3 from the members and 3 from the centre, 9
    // in all; if the result then merges before the value is reset, its sum starts at 9.
    int sum = LiveData::get_latestMergeValue();
    LiveData::latestMergedUnitsCount = static_cast<int>(group.size());
    int lastKind = -1;
    int highestKind = -1;
    for (Unit* u : group) {
        if (u == this) continue;
        if (tracing) Oper::tr("Telling unit " + u->getId() + " to merge into " + getId());
        // Read before the member merges, because a member without a display is destroyed at once
        // and its object may then belong to another life.
        const int memberKind = u->kind;
        u->merge(this);
        sum += UnitsData::getMergeValue(memberKind);
        lastKind = memberKind;
        highestKind = std::max(highestKind, memberKind);
    }
    // A centre of the SK_MEGA kind is counted with the value of the last member, as it stands in
    // for a unit of the group.
    const int own = kind == UnitsData::SK_MEGA ? lastKind : kind;
    LiveData::set_latestMergeValue(sum + UnitsData::getMergeValue(own));
    // The level noted is that of the unit which the highest member kind turns into; the centre's
    // own kind is not compared.
    LiveData::latestMergeHighestUnitLv = UnitsData::getLvOf(UnitsData::upgradesTo(highestKind));
    if (tracing) {
        Oper::tr("Merge values calculated. latestMergeValue: " + text(LiveData::get_latestMergeValue()) +
                 " | latestMergeHighestUnitLv: " + text(LiveData::latestMergeHighestUnitLv));
        Oper::tr("Now calling .merged() on center unit " + getId());
    }
    // Comes last, since the centre may be destroyed inside this call.
    merged();
}

void Unit::merge(Unit* centre) {
    merging = true;
    if (display::core::UnitDisplay* d = anim()) {
        // The unit is destroyed when the animation ends, but it leaves the board right away, so
        // its tile and joins are free before the picture is gone.
        d->mergeAnim(centre, core::Callback::method(this, &Unit::Destroy));
        decommision();
    } else {
        // Nothing to animate: the member leaves at once.
        decommision();
        Destroy();
    }
}

void Unit::merged() {
    const bool tracing = !Oper::noTrace;  // the trace lines are made only when shown
    // Kept in locals because decommision clears the occupied tile, and the new unit has to appear
    // on it.
    const int tileX = occupyingX;
    const int tileY = occupyingY;
    if (tracing) {
        Oper::tr("--- [Unit.merged] ---");
        Oper::tr("Center unit " + getId() + " is now finishing its merge.");
        Oper::tr("This unit (" + getId() + ") will be destroyed. Its tile (" + text(tileX) + "," + text(tileY) +
                 ") will be used for the new unit.");
    }
    display::core::UnitDisplay* d = anim();
    // With a display the old centre lives on until its animation is over, while the new unit is
    // already being created on the tile.
    if (d) d->mergedAnim(core::Callback::method(this, &Unit::Destroy));
    decommision();
    // For a megaspeck, mergeCheck has already stored the kind to create; other units look up their
    // upgrade.
    const int newKind = type == UnitTypes::MEGASPECK ? megaspeckMergingKind : get_upgradesTo();
    if (tracing)
        Oper::tr("Creating new upgraded unit with Kind: " + text(newKind) + " at Tile: " + text(tileX) + "," +
                 text(tileY));
    if (!d) Destroy();
    // From here on this object may serve another life: only locals.
    objpools::entities::PLUnit::Create(core::makeRecord({{"kind", newKind},
                                                         {"tileX", tileX},
                                                         {"tileY", tileY},
                                                         {"autoInit", true},
                                                         {"mergeCheck", true},
                                                         {"mergeCreated", true}}));
}

// --- 9. Line casts -----------------------------------------------------------------

namespace {

// fmod leaves exactly 0 for 0, 90, 180 and 270, and a remainder for a slanted direction: 45 stays
// 45.
bool rightAngle(double degrees) { return std::fmod(degrees, 90.0) == 0; }

// The direction from the tile to the other, 0 below, 90 left, 180 above, 270 right.
double castAngle(int x, int y, int toX, int toY) {
    using kv::ol::vor::kelvar::util::KvMath;
    return KvMath::fixAngle(KvMath::angleBetween(x, y, toX, toY) - 180);
}

}  // namespace

// Works out in which directions a line merge around this unit shoots, from where the megaspecks
// and liners of the group lie. The members must still hold their tiles, as decommision sets them
// to (-1,-2), which would give false angles.
void Unit::determineLineCast(const std::vector<Unit*>& group) {
    int up = 0;
    int right = 0;
    int down = 0;
    int left = 0;
    const int tileX = get_currTileX();
    const int tileY = get_currTileY();
    for (const Unit* u : group) {
        if (u == this || !(u->type == UnitTypes::MEGASPECK || u->get_isLiner())) continue;
        double angle = castAngle(tileX, tileY, u->occupyingX, u->occupyingY);
        if (!rightAngle(angle)) {
            // Off the row and column: it counts through the one unit it is joined to.
            if (u->connectedTo->size() != 1)
                throw std::logic_error("\n\nWas expecting to always only have 1 neighbour in this scenario\n\n");
            const Unit* joined = u->connectedTo->front().get();
            if (!joined) throw std::logic_error("but like.. how?");
            angle = castAngle(tileX, tileY, joined->occupyingX, joined->occupyingY);
            if (!rightAngle(angle)) throw std::logic_error("but like.. how?");
        }
        // The angle tells where the neighbour lies, and the counter raised is the one for the
        // opposite side: by castAngle a neighbour below gives 0 and counts as up.
        if (angle == 0) ++up;
        if (angle == 90) ++right;
        if (angle == 180) ++down;
        if (angle == 270) ++left;
    }
    if (up > 0 && right > 0 && down > 0 && left > 0) {
        // With neighbours on all four sides no direction is left, and the event below goes out
        // with four zeros.
        up = right = down = left = 0;
    } else if (right > 0 && left > 0) {
        if (up > 0) {
            // Two opposite sides plus one across make a T, and the line follows the stem. With
            // left 1, right 1 and up 1, up becomes 2 and the rest 0.
            up = right + left;
            right = down = left = 0;
        } else if (down > 0) {
            down = right + left;
            up = right = left = 0;
        } else {
            // Two opposite sides alone cast across themselves: right 1 and left 2 give up 2 and
            // down 2. A single side or a corner, such as up and right, matches none of these cases
            // and stays as counted.
            up = down = std::max(right, left);
            right = left = 0;
        }
    } else if (right > 0) {
        if (up > 0 && down > 0) {
            right = up + down;
            up = down = left = 0;
        }
    } else if (up > 0 && down > 0) {
        if (left > 0) {
            left = up + down;
            up = down = right = 0;
        } else {
            left = right = std::max(up, down);
            up = down = 0;
        }
    }
    // The counts have served to choose the directions; from here on it matters only whether they
    // are above 0, and such a direction gets the full length.
    auto reach = [](int n) { return n > 0 ? LINE_LENGTH : 0; };
    LiveData::linecast_last_up = reach(up);
    LiveData::linecast_last_right = reach(right);
    LiveData::linecast_last_down = reach(down);
    LiveData::linecast_last_left = reach(left);
    LiveData::linecast_last_pos_x = tileX;
    LiveData::linecast_last_pos_y = tileY;
    // The event carries no arguments, so the six LiveData fields above have to be written before
    // it is sent.
    Oper::dis(evt::UICmdEvt::LINE_CASTED);
}

// --- 10. Clone records --------------------------------------------------------------

void Unit::cloneStateInto(CloneState& state) const {
    state.movesLeft = movesLeft;
    state.movesTotal = movesTotal;
    state.tileX = occupyingX;
    state.tileY = occupyingY;
    state.kind = kind;
    state.id = getId();
    // propegateSpecifics fills the list for the unit's own kind, so normally one of the two is set
    // at most; should both be, the sciData list is the one recorded.
    const core::ListPtr& hits = sciData_hits ? sciData_hits : mgiData_hits;
    state.sciHits = sciData_hits != nullptr;
    state.hitItr = sciData_hits ? sciData_hitItr : mgiData_hitItr;
    // Copied, so the state keeps its flags apart from the unit, which plays on.
    state.hits = copyOf(hits);
    state.petrifiedFor = statusEffectLength(data::StatusTypes::PETRIFIED);
}

core::RecordPtr Unit::cloneRecord(const CloneState& state, bool withId) {
    // Made in place, with room for every field a clone can carry.
    auto record = std::make_shared<core::Record>();
    // Ten is the full count: two for moves, the clone mark, two for the tile, the kind, the id,
    // the hit flags with their position, and the petrified turns.
    record->reserve(10);
    record->set("movesLeft", state.movesLeft);
    record->set("movesTotal", state.movesTotal);
    // This mark tells onCreate that the unit is being restored and is not new.
    record->set("cln", true);
    record->set("tileX", state.tileX);
    record->set("tileY", state.tileY);
    record->set("kind", state.kind);
    if (withId) record->set("id", state.id);
    if (state.hits) {
        record->set(state.sciHits ? "sciData_hits" : "mgiData_hits", copyOf(state.hits));
        record->set(state.sciHits ? "sciData_hitItr" : "mgiData_hitItr", state.hitItr);
    }
    // Left out when no turn remains; onCreate takes a missing value as not petrified.
    if (state.petrifiedFor >= 1) record->set("petrifiedFor", state.petrifiedFor);
    return record;
}

core::RecordPtr Unit::cloneData(bool withId) const {
    CloneState state;
    cloneStateInto(state);
    return cloneRecord(state, withId);
}

// Reads a record from storage without relying on it: the fields are checked one by one and copied
// into a new record, so unknown fields are dropped. The first bad field refuses the whole record
// with a trace line and a null result.
core::RecordPtr Unit::readCloneRecord(const Value& stored) {
    auto refuse = [](const std::string& why) -> core::RecordPtr {
        Oper::tr("Stored speck refused: " + why);
        return nullptr;
    };
    const core::RecordPtr& in = stored.asRecord();
    if (!in) return refuse("not a record");
    // Takes whole numbers up to a million either way: 2.0 passes, 2.5 does not, and neither do NaN
    // or infinity. The size is tested before asInt, so the conversion stays within the range of an
    // int.
    auto whole = [&in](const char* key, std::optional<int>* out) {
        const Value v = in->get(key);
        if (!v.isNumber() || v.asFloat() != std::floor(v.asFloat()) || std::abs(v.asFloat()) > 1e6) return false;
        *out = v.asInt();
        return true;
    };
    std::optional<int> kind, x, y;
    if (!whole("kind", &kind) || !UnitsData::unitsDataShim().has(*kind)) return refuse("unknown kind");
    if (!whole("tileX", &x) || !whole("tileY", &y)) return refuse("no tile");
    constexpr int side = VUNDERTHEHOOD::unitboard_tiles_pls1;
    const bool board = *x >= 0 && *x < side && *y >= 0 && *y < side;
    // Three places are valid: a board tile from 0 up to side - 1, the storage slot, and (-1,-2),
    // which cloneStateInto records for a unit holding no tile.
    if (!board && !isStorage(*x, *y) && !(*x == -1 && *y == -2)) return refuse("tile off the board");

    core::RecordPtr out = core::makeRecord({{"kind", *kind}, {"tileX", *x}, {"tileY", *y}, {"cln", true}});
    std::optional<int> total, left;
    // If one of the two is there, both must be valid. With neither, the record goes on without
    // moves and onCreate uses the kind's own number.
    const bool hasMoves = !in->get("movesTotal").isNull() || !in->get("movesLeft").isNull();
    if (hasMoves) {
        if (!whole("movesTotal", &total) || !whole("movesLeft", &left) || *left < 0 || *total < 0)
            return refuse("bad moves");
        out->set("movesTotal", *total);
        out->set("movesLeft", *left);
    }
    for (const char* key : {"mgiData_hits", "sciData_hits"}) {
        const Value v = in->get(key);
        if (v.isNull()) continue;
        const core::ListPtr& hits = v.asList();
        if (!hits || hits->size() != 4 ||
            !std::all_of(hits->begin(), hits->end(), [](const Value& h) { return h.isBool(); }))
            return refuse(std::string(key) + " is not four flags");
        // The name up to the underscore is kept, so mgiData_hits leads to mgiData_hitItr.
        const std::string itrKey = std::string(key, std::string(key).find('_')) + "_hitItr";
        std::optional<int> itr = 0;
        // A missing position counts as 0. One past the fourth flag is accepted, because
        // procActionStriker treats it as a miss and does not read beyond the list.
        if (!in->get(itrKey).isNull() && (!whole(itrKey.c_str(), &itr) || *itr < 0)) return refuse("bad " + itrKey);
        out->set(key, copyOf(hits));
        out->set(itrKey, *itr);
    }
    const Value petrified = in->get("petrifiedFor");
    if (!petrified.isNull()) {
        std::optional<int> turns;
        // A flag is accepted as well and becomes 1 or 0 turns; a 0 is passed on, and onCreate
        // ignores it.
        if (petrified.isBool()) {
            turns = petrified.asBool() ? 1 : 0;
        } else if (!whole("petrifiedFor", &turns) || *turns < 0) {
            return refuse("bad petrifiedFor");
        }
        out->set("petrifiedFor", *turns);
    }
    const Value id = in->get("id");
    if (!id.isNull()) {
        if (!id.isText()) return refuse("bad id");
        out->set("id", id);
    }
    return out;
}

// --- 11. Actions, facing, buffs and petrification -----------------------------------

void Unit::correctFacing(std::optional<int> column) {
    if (type == UnitTypes::MEGASPECK || type == UnitTypes::OBSTACLE || type == UnitTypes::ANTISPECK) return;
    display::core::AnimatedEntityDisplay* d = get_animDisplay();
    if (!d) return;
    // Without a column, or with -1, the unit faces by the tile it stands on. Columns up to 2 look
    // right and those from 3 on look left.
    const int col = column && *column != -1 ? *column : get_currTileX();
    if (col <= 2) {
        d->faceRight();
    } else {
        d->faceLeft();
    }
}

void Unit::faceTarget(ntrfaces::ITargetable* target) {
    display::core::AnimatedEntityDisplay* d = get_animDisplay();
    if (!target || !d) return;
    // Both sides are compared in pixels, and with equal positions the unit keeps the way it was
    // facing.
    const int own = get_currPixelX();
    const int theirs = target->get_currPixelX();
    if (own > theirs) d->faceLeft();
    if (own < theirs) d->faceRight();
}

bool Unit::get_facingRight() const {
    const display::core::AnimatedEntityDisplay* d = get_animDisplay();
    return !d || d->get_facingRight();
}

namespace {

// A target as a value: strong for a target some holder shares (a tile
// target), weak for a pooled entity, so a freed target reads as null.
Value targetValue(ntrfaces::ITargetable* target) { return Value(dynamic_cast<core::Object*>(target)); }

}  // namespace

// Steps of an action run inside this, so an error in one still ends the action. Otherwise whoever
// waits for UNITACTIONING_ENDED would wait forever.
void Unit::actionStep(const std::shared_ptr<ActionRun>& run, const std::function<void()>& step) {
    try {
        step();
    } catch (...) {
        // The action ends before the error goes on (tests and debug builds
        // see it; the game skips the unit).
        if (action_ == run) action_.reset();
        // The unit lets go of the run before the event is sent, so an action started by a listener
        // is not cleared afterwards. It is cleared just when it is still this run, since the step
        // may have begun another.
        run->end();
        throw;
    }
}

void Unit::endAction() {
    // The field is emptied before end sends the event, so a listener may call procAction on this
    // same unit without its new run being lost. With no action running nothing happens.
    if (auto run = std::exchange(action_, nullptr)) run->end();
}

void Unit::procAction(ntrfaces::ITargetable* target) {
    endAction();  // a unit runs one action at a time
    auto run = std::make_shared<ActionRun>();
    action_ = run;
    actionStep(run, [&] {
        Oper::dis(evt::UICmdEvt::DISALLOW_UNDO);
        if (!target) {
            // Without a target from the caller, the choice widens step by step: a target nobody
            // has chosen yet, then one that can be targeted at all, then one that is merely
            // placed, even if dead.
            target = getRandomUntargetedTarget();
            if (!target) target = getRandomTarget();
            if (!target) {
                Oper::tr("no alive targets, trying for dead one..");
                target = getRandomTarget(true);
            }
            if (!target) {
                Oper::tr("NOPE - Could not attack, no targets");
                // With nothing to strike the action ends here and no move is used.
                endAction();
                return;
            }
        }
        setCurrActionTarget(target);
        if (auto* enemy = dynamic_cast<Enemy*>(target)) enemy->onRandomlyChosenAsTarget();
        faceTarget(target);
        SFXPlayer::play(Value(this));
        display::core::UnitDisplay* d = anim();
        if (d) d->play(genSelfId());
        const int actionType = get_actionType();
        // Other action types have no path here and throw; actionStep then ends the action, though
        // the animation has already started.
        if (actionType != data::ActionTypes::TARGETS_ENEMY && actionType != data::ActionTypes::TARGETS_SELF &&
            actionType != data::ActionTypes::TARGETS_PROTECTEE)
            throw std::logic_error("NOT DONE YET");
        const bool self = actionType == data::ActionTypes::TARGETS_SELF;
        // The strike is launched when the animation reaches its striking frame; without a display
        // it is launched with no delay.
        const int ms = d ? d->getProcAnimFrameMs(get_animProcFrame()) : 0;
        // The timer can outlast the unit, so it holds the unit weakly. It also compares the run,
        // because the same unit may have started another action meanwhile; in both cases the old
        // run is simply ended, which does nothing if that has already happened.
        const core::WeakRef<Unit> me(this);
        const Value aim = targetValue(target);
        // Not tied to the unit as a caller; it checks the unit's life itself.
        Oper::evtOnceTimedSimple(core::Callback::fn([me, run, aim, self]() {
                                     Unit* unit = me.get();
                                     if (!unit || unit->action_ != run) {
                                         run->end();
                                         return;
                                     }
                                     unit->actionStep(run, [&] {
                                         // A pooled target freed during the wait arrives here as
                                         // null.
                                         unit->procActionStriker(aim.as<ntrfaces::ITargetable>(), self);
                                     });
                                 }),
                                 ms);
    });
}

void Unit::procActionStriker(ntrfaces::ITargetable* target, bool selfTarget) {
    // Reads the flag of this action and moves on to the next. With the flags false, true, false,
    // true and the position at 1, it gives true and leaves 2. After the fourth flag, or with no
    // list, the answer is false.
    auto hitFlag = [](const core::ListPtr& hits, int& itr) {
        const std::size_t at = static_cast<std::size_t>(itr++);
        return hits && itr > 0 && at < hits->size() && (*hits)[at].asBool();
    };
    int addedInacc = 0;
    // The flag decides the shot ahead of time by shifting the inaccuracy, down by 100 for a hit
    // and up by 100 for a miss. Other kinds pass 0.
    if (kind == UnitsData::MGI) addedInacc = hitFlag(mgiData_hits, mgiData_hitItr) ? -100 : 100;
    if (kind == UnitsData::SCI) addedInacc = hitFlag(sciData_hits, sciData_hitItr) ? -100 : 100;
    const std::shared_ptr<ActionRun> run = action_;
    // A report counts only while the action that launched this striker is running, so one that
    // comes late cannot use up a move of the next action.
    const core::Callback onDone = core::Callback::bound(this, [this, run](bool done) {
        if (run && action_ == run) proccedActionStriker(done);
    });
    AStriker* striker = objpools::entities::PLStriker::Create(
        core::makeRecord({{"target", selfTarget ? Value(this) : targetValue(target)},
                          {"procX", get_animProcX()},
                          {"procY", get_animProcY()},
                          {"onDone", Value(onDone)},
                          {"kind", get_actionStrikerKind()},
                          {"addedInacc", addedInacc},
                          {"issuer", Value(this)},
                          {"originalCMP", kind == UnitsData::CMP},
                          {"originalFBI", kind == UnitsData::FBI},
                          {"originalMNT", kind == UnitsData::MNT},
                          {"originalRCK", kind == UnitsData::RCK},
                          {"originalPlague", kind == UnitsData::PLG}}));
    // The second test skips this when the action has already been ended during the launch.
    if (!striker && action_) {
        // Nothing was launched: the action ends with no move used.
        Oper::tr("{WARNING} no striker launched for", getId());
        endAction();
    }
}

void Unit::proccedActionStriker(bool done) {
    const std::shared_ptr<ActionRun> run = action_;
    if (!run) {
        Oper::tr("{WARNING} a strike finished with no action of", getId(), "running");
        return;
    }
    // A strike reported as not done gets 500 ms more and is then treated as done, unless the
    // action has ended or changed in that time.
    if (!done) {
        Oper::evtOnceTimed(this, core::Callback::bound(this, [this, run]() {
                               if (action_ == run) proccedActionStriker(true);
                           }),
                           500);
        return;
    }
    if (run->finishing) return;  // a strike reported twice finishes once
    run->finishing = true;
    actionStep(run, [&] {
        // The unit turned towards its target in procAction and now goes back to the facing of its
        // column.
        correctFacing();
        --movesLeft;
        // With movesLeft at 1, this strike brings it to 0 and the unit becomes an obstacle. Once
        // the level is over it stays on the board, and the action ends in the ordinary way.
        if (movesLeft <= 0 && !LiveData::level_over) {
            decommision();
            display::actives::VisualEffect::create(data::VisualEffectTypes::DUST, get_currPixelX(), get_currPixelY(), 16,
                                         NO_TINT);
            // Asked through get_currTileX because decommision has just cleared the occupied tile.
            const int x = get_currTileX();
            const int y = get_currTileY();
            // The action stays this unit's until the removal takes it over.
            Oper::evtOnceTimed(this, core::Callback::bound(this, [this, run, x, y]() {
                                   // The run is taken from the unit without ending it. Otherwise
                                   // the Destroy inside replaceByObstacle would end it straight
                                   // away, before the obstacle stands. If the unit is destroyed
                                   // during these 50 ms, onDestroy ends the run instead.
                                   action_.reset();
                                   replaceByObstacle(x, y, 0, run);
                               }),
                               50);
            return;
        }
        if (display::core::UnitDisplay* d = anim()) d->movesLeftChanged();
        endAction();
    });
}

ntrfaces::ITargetable* Unit::getRandomUntargetedTarget(bool allowDead) const { return pickTarget(allowDead, true); }

ntrfaces::ITargetable* Unit::getRandomTarget(bool allowDead) const { return pickTarget(allowDead, false); }

// MNT and MSK first try a choice of their own: MNT orders the enemies by hp, and MSK takes charged
// ones ordered by kind. If that finds nothing they fall back to the general query at the end.
ntrfaces::ITargetable* Unit::pickTarget(bool allowDead, bool untargetedOnly) const {
    const std::string enemies = consts::QCollectionsGame::ENEMY;
    auto where = [untargetedOnly](std::vector<Q::Condition> all) {
        // An enemy with a randomChoiceIndex of 0 counts as not yet chosen.
        if (untargetedOnly) all.push_back(Q::_EQ("randomChoiceIndex", 0));
        return Q::_AND(std::move(all));
    };
    if (kind == UnitsData::MNT || kind == UnitsData::MSK) {
        std::vector<Q::Condition> all{Q::_EQ("isQueryTargetable", true)};
        if (kind == UnitsData::MSK) all.push_back(Q::_EQ("isCharged", true));
        auto* first = dynamic_cast<Enemy*>(
            Q::getObject(enemies, where(std::move(all)), false, 0, kind == UnitsData::MNT ? "-hp" : "-kind"));
        if (first) return first;
    } else if (kind == UnitsData::FBI) {
        // FBI uses its own targeting flag and returns straight away, so allowDead makes no
        // difference for it and a null here is final.
        return dynamic_cast<ntrfaces::ITargetable*>(
            Q::getObject(enemies, where({Q::_EQ("isQueryTargetableByHiddenSeers", true)})));
    }
    return dynamic_cast<ntrfaces::ITargetable*>(Q::getObject(
        enemies, where({allowDead ? Q::_EQ("placed", true) : Q::_EQ("isQueryTargetable", true)})));
}

void Unit::ifBuffDoProc() {
    // mergeCheck sets mpAlt on a megaspeck that merges in place of another unit, and such a unit
    // must not act as a buff as well.
    if (inStorage || buffType == 0 || mpAlt) return;
    conductors::BuffUnitConductor::procUnitBuff(this);
    isSpentBuff = true;
    util::DestructionManager::queue(this);
}

void Unit::doPetrify(int turns, bool announce) {
    // The status counts the turns and calls cease_petrify when it runs out, which takes back both
    // the flag and the tint set here.
    registerStatusEffect(data::StatusTypes::PETRIFIED, turns, core::Callback::method(this, &Unit::cease_petrify));
    isPetrified = true;
    if (!announce) {
        if (display::core::AnimatedEntityDisplay* d = get_animDisplay()) d->setPermaColour(PETRIFIED_TINT);
        return;
    }
    popUp(data::StatusTypes::PETRIFIED, true);
    // The tint comes slightly after the pop-up. The call is bound to the unit, so it does not
    // colour a later life of the same object.
    Oper::evtOnceTimed(this, core::Callback::bound(this, [this]() {
                           if (display::core::AnimatedEntityDisplay* d = get_animDisplay()) d->setPermaColour(PETRIFIED_TINT);
                       }),
                       100);
}

void Unit::cease_petrify() {
    if (display::core::AnimatedEntityDisplay* d = get_animDisplay()) d->setPermaColour(NO_TINT);
    isPetrified = false;
}

void Unit::applyAchs() {
    if (LiveData::tutorial_mode || LiveData::puzzle_mode) return;
    if (const char* id = achievementOf(kind)) ext::GameCenterConductor::earnAchievement(id, 800);
    const auto& lv5 = UnitsData::lv5s;
    // At most one of the three counters goes up per unit, with the list of level 5 kinds tested
    // first.
    if (std::find(lv5.begin(), lv5.end(), kind) != lv5.end()) {
        data::StoredData::increaseNum_createdUnit(abbr);
    } else if (type == UnitTypes::MEGASPECK) {
        data::StoredData::increaseNum_usedMegaspecks();
    } else if (type == UnitTypes::ANTISPECK) {
        data::StoredData::increaseNum_usedVoids();
    }
}

// Keeps the plain pointer and, if the target is a game object, a weak reference to its present
// life. Null clears both.
void Unit::setCurrActionTarget(ntrfaces::ITargetable* target) {
    currActionTarget_ = target;
    auto* object = dynamic_cast<core::Object*>(target);
    targetIsObject_ = object != nullptr;
    currActionTargetLife_ = core::WeakRef<core::Object>(object);
}

ntrfaces::ITargetable* Unit::currActionTarget() const {
    // A target that is an object of the game counts only in the life it was chosen in.
    if (targetIsObject_ && !currActionTargetLife_) return nullptr;
    // A target that is no core::Object has no life to check and is returned as it was set, so it
    // has to stay alive until the target is changed or cleared.
    return currActionTarget_;
}

// --- 12. Strike target ---------------------------------------------------------------

namespace {

using EffectOp = void (Unit::*)(AStriker*);

// The added effects a striker can put on a unit, by operation name.
EffectOp unitEffect(std::string_view name) {
    if (name == "effect_petrify") return &Unit::effect_petrify;
    if (name == "affect_transmute") return &Unit::affect_transmute;
    return nullptr;
}

}  // namespace

void Unit::popUp(int status, bool fx1) {
    core::RecordPtr args = core::makeRecord({{"statusType", status}, {"x", get_currPixelX()}, {"y", get_currPixelY()}});
    if (fx1) args->set("fx1", true);
    objpools::display::PLStatusAnim::Create(args);
}

bool Unit::struck(AStriker* striker) {
    if (!striker) return false;
    // The roll is compared with the accuracy as a fraction: at 0.8 a roll of 0.85 misses and one
    // of 0.75 hits. A merging unit is missed without a roll, since it is already leaving the
    // board.
    if (merging || striker->get_accuracyAsFract() < core::Random::game().next()) {
        popUp(data::StatusTypes::MISS);
        return false;
    }
    if (display::core::AnimatedEntityDisplay* d = get_animDisplay()) d->affected(striker->type);
    const std::string effect = striker->get_addedEffect();
    if (effect.empty()) throw std::logic_error("All current strikers targetting units have added effects");
    // A roll from 1 to 100 decides on the effect: at 30, rolls 1 to 30 bring it and 31 to 100 do
    // not. The unit counts as struck either way, hence true.
    if (Oper::randRange(1, 100) > striker->get_addedEffectAcc()) return true;
    const EffectOp op = unitEffect(effect);
    if (!op) {
        Oper::tr("{WARNING} no added effect named", effect, "on a unit");
        return true;
    }
    if (striker->get_addedEffectInstant()) {
        (this->*op)(striker);
    } else {
        // The striker goes back to its pool at impact: the later call keeps a
        // copy of this strike, and reaches only this life of the unit.
        const std::shared_ptr<AStriker> copy = striker->detachedCopy();
        Oper::evtOnceTimed(this, core::Callback::bound(this, [this, op, copy]() { (this->*op)(copy.get()); }),
                           ADDED_EFFECT_DELAY_MS);
    }
    return true;
}

void Unit::effect_petrify(AStriker* striker) {
    // The effect may come after a delay, and the unit can have left play by then while still being
    // alive, so this is checked again here.
    if (decommissioned || !striker) return;
    doPetrify(striker->get_addedEffectLastsFor(), true);
}

void Unit::affect_transmute(AStriker* striker) {
    if (decommissioned || !striker) return;
    doTransmute(striker->get_addedEffectCanOnlyHitLowTiers());
}

void Unit::doTransmute(bool onlyLowTiers) {
    // A merge value of 3 is still low and is transmuted; a higher one shows as a miss when the
    // striker is limited to low tiers.
    if (onlyLowTiers && get_thisMergeValue() > 3) {
        popUp(data::StatusTypes::MISS);
        return;
    }
    popUp(data::StatusTypes::TRANSMUTED, true);
    // The flag passed on is true for about three rolls in four.
    const int obstacleKind =
        UnitsData::expObstruction(LiveData::current_stage, core::Random::game().next() < 0.75);
    // The unit leaves play at once, 50 ms before the obstacle takes its place, so nothing can
    // merge with it or target it in between. The calls below therefore ask for the current
    // position and tile, not the occupied ones.
    decommision();
    display::actives::VisualEffect::create(data::VisualEffectTypes::DUST, get_currPixelX(), get_currPixelY(), 16, NO_TINT);
    // A plain timer, bound to this life: a unit gone meanwhile is left alone.
    platform::Timers::setTimeout(core::Callback::bound(this, [this, obstacleKind]() {
                                     midRemoval(get_currTileX(), get_currTileY(), obstacleKind);
                                 }),
                                 50);
}

// Changes nothing: a unit is not removed by this call, and the request is just traced.
void Unit::instaKillAndRemove(bool) { Oper::tr("Not supported"); }

}  // namespace gridvale::entities
