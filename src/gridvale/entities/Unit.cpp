#include "gridvale/entities/Unit.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Oper.h"
#include "core/Log.h"
#include "core/Num.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/conductors/BuffUnitConductor.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StatusTypes.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/data/UnitActionsData.h"
#include "gridvale/data/UnitTypes.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/data/VisualEffectTypes.h"
#include "gridvale/display/UnitDisplay.h"
#include "gridvale/display/actives/VisualEffect.h"
#include "gridvale/events/DisplayUpdateEvt.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/ext/GameCenterConductor.h"
#include "gridvale/mstrmnds/MstMndMapper.h"
#include "gridvale/objpools/entities/PLUnit.h"
#include "gridvale/util/DestructionManager.h"
#include "gridvale/util/GameStateUtil.h"
#include "gridvale/util/UnitUtil.h"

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

bool isStorage(int x, int y) { return x == STORAGE_X && y == STORAGE_Y; }

core::ListPtr self(Unit* u) { return core::makeList({Value(u)}); }

core::ListPtr copyOf(const core::ListPtr& list) { return list ? std::make_shared<core::List>(*list) : nullptr; }

std::string text(int n) { return core::Num::toString(n); }

void playCommon(const char* name) { SFXPlayer::play(Value(name), SFXPlayer::TYPE_COMMON); }

// The achievement for having made a unit of this kind, if any.
const char* achievementOf(int kind) {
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
    static const core::PropertyTable<Unit> table = [] {
        core::PropertyTable<Unit> t;
        auto flag = [&t](const char* name, bool Unit::*member) {
            t.add(name, [member](const Unit& u) { return Value(u.*member); },
                  [member](Unit& u, const Value& v) { u.*member = v.asBool(); });
        };
        auto whole = [&t](const char* name, int Unit::*member) {
            t.add(name, [member](const Unit& u) { return Value(u.*member); },
                  [member](Unit& u, const Value& v) { u.*member = v.asInt(); });
        };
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
        t.add("isBumping", [](const Unit& u) { return Value(u.get_isBumping()); },
              [](Unit& u, const Value& v) { u.isBumping = v.asBool(); });
        t.add("alpha", [](const Unit& u) { return Value(u.get_alpha()); },
              [](Unit& u, const Value& v) { u.set_alpha(v.asFloat()); });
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

Unit::Unit() : connectedTo(con_to_nothing()) {}

Unit::~Unit() = default;

const std::shared_ptr<Unit::Connections>& Unit::con_to_nothing() {
    static const std::shared_ptr<Connections> nothing = std::make_shared<Connections>();
    return nothing;
}

std::optional<Value> Unit::getProperty(std::string_view name) const {
    if (auto v = unitProperties().get(*this, name)) return v;
    return VisualEntity::getProperty(name);
}

bool Unit::setProperty(std::string_view name, const Value& value) {
    return unitProperties().set(*this, name, value) || VisualEntity::setProperty(name, value);
}

std::string Unit::get_creationEvt() const { return evt::EntityEvt::LOWGRNDOCCUPIER_CREATED; }

std::string Unit::get_destroyingEvt() const { return evt::EntityEvt::LOWGRNDOCCUPIER_DESTROYING; }

std::vector<std::string> Unit::getCollectionTypes() const {
    return {consts::QCollectionsGame::UNIT, consts::QCollectionsGame::BOARD_MEMBER};
}

// --- 2. Life -----------------------------------------------------------------------

bool Unit::onCreate(const core::RecordPtr& args) {
    // Everything that can refuse comes first, so a refusal leaves nothing behind.
    const int newKind = Oper::getVar(args, "kind", 0).asInt();
    if (!UnitsData::unitsDataShim().has(newKind)) {
        core::Log::error("Unit.Create refused: no speck kind " + text(newKind));
        return false;
    }
    const bool clone = Oper::getVar(args, "cln", false).asBool();
    const int newType = UnitsData::unitsDataShim().grabInt(newKind, "type", 0);
    std::optional<platform::Point> freeTile;
    if (Oper::getVar(args, "tileX").isNull()) {
        freeTile = mstrmnds::MstMndMapper::getRndFreeTile();
        if (!freeTile) {
            Oper::tr("Unit.Create refused: no free tile");
            return false;
        }
    }
    std::optional<platform::Point> antiTile;
    if (!clone && newType == UnitTypes::ANTISPECK) {
        antiTile = mstrmnds::MstMndMapper::getRndAntiUnitTile();
        if (!antiTile) {
            Oper::tr("No Units on board(!!!)");
            return false;
        }
    }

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
    args->set("initAddedPixelX", 4);
    args->set("initAddedPixelY", 106);
    if (freeTile) {
        args->set("tileX", core::Num::toInt(freeTile->x));
        args->set("tileY", core::Num::toInt(freeTile->y));
    }
    lastTileX = Oper::getVar(args, "tileX", 0).asInt();
    lastTileY = Oper::getVar(args, "tileY", 0).asInt();
    if (antiTile) {
        args->set("tileX", core::Num::toInt(antiTile->x));
        args->set("tileY", core::Num::toInt(antiTile->y));
        playCommon("created_anti");
    }
    lineActGroup = get_isLiner() ? LiveData::lineact_group : 0;

    VisualEntity::onCreate(args);
    if (!live()) return true;

    const bool placed = Oper::getVar(args, "autoInit", true).asBool();
    if (placed) {
        place(true);
    } else {
        placing();
    }
    if (!live()) return true;
    if (Oper::getVar(args, "mergeCheck", false).asBool() && !mergeCheck() &&
        Oper::getVar(args, "mergeCreated", false).asBool()) {
        if (display::UnitDisplay* d = anim()) d->animInFromMerged();
    }
    if (placed && buffType > 0 && !clone && !inStorage && !mpAlt) {
        conductors::BuffUnitConductor::procUnitBuff(this);
        isSpentBuff = true;
        util::DestructionManager::queue(this);
    }
    if (UnitsData::isObstacle(kind)) {
        ++LiveData::obstacles_active;
        countedObstacle_ = true;
    } else {
        propegateSpecifics(args);
    }
    if (!clone && !LiveData::tutorial_mode && !LiveData::puzzle_mode) applyAchs();
    const Value petrified = Oper::getVar(args, "petrifiedFor");
    if ((petrified.isNumber() || petrified.isBool()) && petrified.asFloat() > 0)
        doPetrify(petrified.asInt() > 0 ? petrified.asInt() : 1, false);
    return true;
}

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
    occupyingX = -1;
    occupyingY = -2;
    antiSpeckConfd = false;
    movesTotal = movesLeft = 0;
    mgiData_hits.reset();
    sciData_hits.reset();
    mgiData_hitItr = sciData_hitItr = 0;
    countedActive_ = false;
    countedObstacle_ = false;
}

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
            if (const core::ListPtr given = Oper::getVar(args, key).asList()) {
                hits = copyOf(given);
                itr = Oper::getVar(args, mgi ? "mgiData_hitItr" : "sciData_hitItr", 0).asInt();
                break;
            }
            // Kind 80 hits twice in its first four actions, kind 83 three times.
            itr = 0;
            hits = core::makeList({!mgi, !mgi, !mgi, !mgi});
            const int first = Oper::randRange(0, 3);
            (*hits)[static_cast<std::size_t>(first)] = mgi;
            if (mgi) {
                int second = Oper::randRange(0, 3);
                while (second == first) second = Oper::randRange(0, 3);
                (*hits)[static_cast<std::size_t>(second)] = true;
            }
            break;
        }
        default: break;
    }
}

void Unit::decommision() {
    if (decommissioned) return;
    isQueryTargetable = false;
    decommissioned = true;
    if (countedObstacle_) {
        --LiveData::obstacles_active;
        countedObstacle_ = false;
    }
    if (countedActive_) {
        LiveData::rmvAsActive(kind);
        countedActive_ = false;
    }
    Oper::dis(evt::UICmdEvt::UNPLACED_UNIT, self(this));
    if (type == UnitTypes::ANTISPECK && !isPlacing && !LiveData::total_game_interaction_disabled) {
        playCommon("anti_destr");
        display::actives::VisualEffect::create(data::VisualEffectTypes::ANTI, get_currPixelX(), get_currPixelY(), 18,
                                               NO_TINT);
    }
    occupyingX = -1;
    occupyingY = -2;
    severConnections();
}

void Unit::onDestroy() {
    destroying = true;
    Oper::evtRmvAllFromClass(this);
    if (display::UnitDisplay* d = anim()) {
        d->setPermaColour(NO_TINT);
        d->stop();
    }
    decommision();
    connectedTo = con_to_nothing();
    setCurrActionTarget(nullptr);
    mgiData_hits.reset();
    sciData_hits.reset();
    mgiData_hitItr = sciData_hitItr = 0;
    VisualEntity::onDestroy();
}

void Unit::returnToPool() { objpools::entities::PLUnit::dispose(this); }

void Unit::midRemoval(int tileX, int tileY, int obstacleKind) {
    Destroy();
    // From here on this object may already serve another life: only locals.
    const bool given = obstacleKind != 0;
    if (!given) obstacleKind = UnitsData::rndObstruction(LiveData::current_stage);
    Unit* obstacle = objpools::entities::PLUnit::Create(
        core::makeRecord({{"tileX", tileX}, {"tileY", tileY}, {"kind", obstacleKind}}));
    if (obstacle) LiveData::obstaclesCreatedThisTurn.emplace_back(obstacle);
    if (given) {
        playCommon("toobst_spell");
        return;
    }
    playCommon("toobst");
    Oper::evtOnceTimedSimple(core::Callback::fn([]() { Oper::dis(evt::GameFlowEvt::UNITACTIONING_ENDED); }), 300);
}

// --- 3. Kind record and category -------------------------------------------------

bool Unit::get_isSpeck() const { return type == UnitTypes::SPECK; }
bool Unit::get_isMegaspeck() const { return type == UnitTypes::MEGASPECK; }
bool Unit::get_isObstacle() const { return type == UnitTypes::OBSTACLE; }
bool Unit::get_isBuff() const { return type == UnitTypes::BUFF; }
bool Unit::get_isAntispeck() const { return type == UnitTypes::ANTISPECK; }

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

int Unit::get_thisMergeValue() const {
    try {
        return UnitsData::getMergeValue(kind);
    } catch (const std::runtime_error&) {
        return 0;
    }
}

int Unit::get_animProcX() const {
    double x = UnitsData::unitsDataShim().grabFloat(kind, "animProcX", 0);
    if (get_facingRight()) x = -x;
    return core::Num::toInt(x);
}

// --- 4. Geometry and movement ----------------------------------------------------

int Unit::get_currPixelX() const {
    return occupyingX >= 0 ? calcPixelX(occupyingX) : VisualEntity::get_currPixelX();
}

int Unit::get_currPixelY() const {
    return occupyingY >= 0 ? calcPixelY(occupyingY) : VisualEntity::get_currPixelY();
}

void Unit::moveToTile(int column, int row) {
    // An action tile never goes into the storage slot.
    if (get_isLiner() && isStorage(column, row)) return;
    const int cx = get_currTileX();
    const int cy = get_currTileY();
    Oper::tr("DEBUG => currTileX: " + text(cx) + ", currTileY: " + text(cy));
    Oper::tr("DEBUG => _loc3: " + text(column) + ", _loc4: " + text(row));
    // A unit in the storage slot always moves.
    if (!isStorage(cx, cy) && cx == column && cy == row) return;
    lastTileX = cx;
    lastTileY = cy;
    VisualEntity::moveToTile(column, row);
    correctFacing(column);
    if (occupyingX == -1) {
        Oper::dis(evt::UICmdEvt::PLACING_UNIT_MOVED, self(this));
        Unit* stored = LiveData::stored_unit.get();
        if (inStorage && stored && stored != this) stored->swapPlacability(this);
    }
    if (type == UnitTypes::ANTISPECK && antiSpeckConfd) {
        if (display::UnitDisplay* d = anim()) d->setConfirmerVisiblity(false);
        antiSpeckConfd = false;
    }
}

// --- 5. Display states and animation ids -----------------------------------------

void Unit::setupDisplay() {
    auto d = std::make_shared<display::UnitDisplay>(this, get_initPixelX(), get_initPixelY(), 8);
    setDisplay(d);
    if (type == UnitTypes::ANTISPECK || type == UnitTypes::MEGASPECK || get_isLiner()) {
        d->loop(genSelfId());
    } else {
        d->pause(genSelfId());
    }
    if (type == UnitTypes::SPECK) applySpeckModCol();
}

display::UnitDisplay* Unit::anim() const { return dynamic_cast<display::UnitDisplay*>(display()); }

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

std::string Unit::getFirstFrameId() const {
    std::string id = isActionUnit ? genSelfId("/proc/01") : genSelfId();
    if (get_isLiner()) id += "01";
    return id;
}

double Unit::get_alpha() const { return display() ? display()->alpha() : 1.0; }

double Unit::set_alpha(double alpha) {
    if (platform::DisplayObject* d = display()) d->setAlpha(alpha);
    return alpha;
}

bool Unit::get_isBumping() const {
    const display::UnitDisplay* d = anim();
    return d && d->doingBumpAnim;
}

void Unit::beginBumping(int column, int row) {
    isBumping = true;
    if (display::UnitDisplay* d = anim()) d->bumpAnimToward(column, row);
}

void Unit::ceaseBumping() {
    isBumping = false;
    if (display::UnitDisplay* d = anim()) d->bumpAnimBack();
}

void Unit::displayOverCover(double alpha) {
    if (!displayedNormally) return;
    const Value paramount = getParamountCollection() ? Value(*getParamountCollection()) : Value();
    Oper::dis(get_destroyingEvt(), core::makeList({Value(this), paramount}));
    Oper::dis(evt::FleetingObjEvt::OVRCOVER_ENTITY_CREATED, core::makeList({Value(this), Value("")}));
    set_alpha(alpha);
    displayedNormally = false;
}

void Unit::displayNormally() {
    if (displayedNormally) return;
    Oper::dis(evt::FleetingObjEvt::OVRCOVER_ENTITY_DESTROYING, core::makeList({Value(this), Value("")}));
    const Value paramount = getParamountCollection() ? Value(*getParamountCollection()) : Value();
    Oper::dis(get_creationEvt(), core::makeList({Value(this), paramount}));
    set_alpha(1);
    displayedNormally = true;
}

void Unit::applySpeckModCol() {
    if (type != UnitTypes::SPECK) return;
    const int colour = getSpeckColMod();
    if (colour == 0 || colour == NO_TINT) return;
    if (display::UnitDisplay* d = anim()) d->forceCol(colour);
}

int Unit::getSpeckColMod() const {
    if (type != UnitTypes::SPECK) return NO_TINT;
    const int* slot = LiveData::colmodField("colmod_" + text(lineage));
    return slot && *slot != 0 ? *slot : NO_TINT;
}

// --- 6. Placement and the storage slot -------------------------------------------

bool Unit::place(bool silent, bool byPlayer, bool storageSound) {
    if (byPlayer) storageSound = true;
    const int tileX = get_currTileX();
    const int tileY = get_currTileY();
    const bool storage = isStorage(tileX, tileY);
    const bool anti = type == UnitTypes::ANTISPECK;

    // A new anti speck is put down only when released there a second time.
    if (anti && !antiSpeckConfd && !storage) {
        Oper::dis(evt::UICmdEvt::DISALLOW_UNDO);
        if (display::UnitDisplay* d = anim()) d->setConfirmerVisiblity(true);
        antiSpeckConfd = true;
        playCommon("anti_conf");
        return false;
    }

    isPlacing = false;
    if (LiveData::in_active_play) ++LiveData::total_turns_taken;
    occupyingX = tileX;
    occupyingY = tileY;
    isQueryTargetable = isActionUnit && tileX >= 0;
    correctFacing();
    if (byPlayer) util::GameStateUtil::captureCurrentState();

    if (storage) {
        inStorage = true;
        severConnections();
        LiveData::stored_unit = this;
        if (storageSound) playCommon("storage_placed");
        if (anti) {
            if (antiSpeckConfd) {
                if (display::UnitDisplay* d = anim()) d->setConfirmerVisiblity(false);
                antiSpeckConfd = false;
            }
            if (display::UnitDisplay* d = anim()) d->pause(genSelfId(), 3);
        } else if (type == UnitTypes::MEGASPECK) {
            if (display::UnitDisplay* d = anim()) d->pause(genSelfId(), 0);
        }
        Oper::dis(evt::UICmdEvt::DISALLOW_UNDO);
    } else {
        if (display::UnitDisplay* d = anim()) d->registerHomePosition();
        inStorage = false;
        if (buffType == 0) {
            std::vector<Unit*> joined = util::UnitUtil::getUnitsConnectedTo(this);
            connectedTo = std::make_shared<Connections>(joined.begin(), joined.end());
            if (!countedActive_) {
                LiveData::addAsActive(kind);
                countedActive_ = true;
            }
            Oper::dis(evt::UICmdEvt::MAP_PLACED_UNIT, self(this));
            Oper::dis(evt::EntityEvt::UNIT_ACTIVE, self(this));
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

void Unit::swapPlacability(Unit* other) {
    if (other) other->place(true, false, true);
    connectedTo = con_to_nothing();
    isPlacing = true;
    occupyingX = -1;
    occupyingY = -2;
    Oper::dis(evt::UICmdEvt::PLACING_UNIT_SWAPPED, self(this));
    if (type == UnitTypes::ANTISPECK || type == UnitTypes::MEGASPECK) {
        if (display::UnitDisplay* d = anim()) d->loop(genSelfId());
    }
    Oper::dis(evt::EntityEvt::VISENT_MOVED, self(this));
    Oper::evtOnceTimed(this, core::Callback::method(this, &Unit::swapPlacableDepth), 100);
}

void Unit::swapPlacableDepth() {
    if (destroying) return;
    if (get_currPixelY() == 80) Oper::dis(evt::DisplayUpdateEvt::REQ_LOWGRND_FORCETOPMOST, self(this));
}

// --- 7. Joins with neighbours ------------------------------------------------------

void Unit::connectTo(Unit* unit) {
    if (!unit) return;
    if (connectedToNothing()) connectedTo = std::make_shared<Connections>();
    for (const UnitRef& c : *connectedTo)
        if (c.get() == unit) return;
    connectedTo->emplace_back(unit);
}

void Unit::addConnected(int searchIndex, std::vector<Unit*>& list) {
    if (conSearchIndex >= searchIndex) return;
    conSearchIndex = searchIndex;
    const Connections joined = *connectedTo;  // the search may reach back here
    for (const UnitRef& ref : joined) {
        Unit* c = ref.get();
        if (!c || std::find(list.begin(), list.end(), c) != list.end()) continue;
        list.push_back(c);
        if (c->conSearchIndex < searchIndex) c->addConnected(searchIndex, list);
    }
}

void Unit::removeConnected(Unit* unit) {
    auto it = std::find_if(connectedTo->begin(), connectedTo->end(), [unit](const UnitRef& c) { return c.get() == unit; });
    if (it == connectedTo->end()) throw std::logic_error("hmm");
    connectedTo->erase(it);
}

void Unit::severConnections() {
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

bool Unit::mergeCheck() { return false; }

// --- 8. Clone records --------------------------------------------------------------

core::RecordPtr Unit::cloneData(bool withId) const {
    auto record = core::makeRecord({{"movesLeft", movesLeft},
                                    {"movesTotal", movesTotal},
                                    {"cln", true},
                                    {"tileX", occupyingX},
                                    {"tileY", occupyingY},
                                    {"kind", kind}});
    if (withId) record->set("id", getId());
    if (sciData_hits) {
        record->set("sciData_hits", copyOf(sciData_hits));
        record->set("sciData_hitItr", sciData_hitItr);
    } else if (mgiData_hits) {
        record->set("mgiData_hits", copyOf(mgiData_hits));
        record->set("mgiData_hitItr", mgiData_hitItr);
    }
    const int petrified = statusEffectLength(data::StatusTypes::PETRIFIED);
    if (petrified >= 1) record->set("petrifiedFor", petrified);
    return record;
}

core::RecordPtr Unit::readCloneRecord(const Value& stored) {
    auto refuse = [](const std::string& why) -> core::RecordPtr {
        Oper::tr("Stored speck refused: " + why);
        return nullptr;
    };
    const core::RecordPtr& in = stored.asRecord();
    if (!in) return refuse("not a record");
    auto whole = [&in](const char* key, std::optional<int>* out) {
        const Value v = in->get(key);
        if (!v.isNumber() || v.asFloat() != std::floor(v.asFloat()) || std::abs(v.asFloat()) > 1e6) return false;
        *out = v.asInt();
        return true;
    };
    std::optional<int> kind, x, y;
    if (!whole("kind", &kind) || !UnitsData::unitsDataShim().has(*kind)) return refuse("unknown kind");
    if (!whole("tileX", &x) || !whole("tileY", &y)) return refuse("no tile");
    const bool board = *x >= 0 && *x < 6 && *y >= 0 && *y < 6;
    if (!board && !isStorage(*x, *y) && !(*x == -1 && *y == -2)) return refuse("tile off the board");

    core::RecordPtr out = core::makeRecord({{"kind", *kind}, {"tileX", *x}, {"tileY", *y}, {"cln", true}});
    std::optional<int> total, left;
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
        const std::string itrKey = std::string(key, std::string(key).find('_')) + "_hitItr";
        std::optional<int> itr = 0;
        if (!in->get(itrKey).isNull() && (!whole(itrKey.c_str(), &itr) || *itr < 0)) return refuse("bad " + itrKey);
        out->set(key, copyOf(hits));
        out->set(itrKey, *itr);
    }
    const Value petrified = in->get("petrifiedFor");
    if (!petrified.isNull()) {
        std::optional<int> turns;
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

// --- 9. Actions, facing, buffs and petrification -----------------------------------

void Unit::correctFacing(std::optional<int> column) {
    if (type == UnitTypes::MEGASPECK || type == UnitTypes::OBSTACLE || type == UnitTypes::ANTISPECK) return;
    display::AnimatedEntityDisplay* d = get_animDisplay();
    if (!d) return;
    const int col = column && *column != -1 ? *column : get_currTileX();
    if (col <= 2) {
        d->faceRight();
    } else {
        d->faceLeft();
    }
}

void Unit::faceTarget(ntrfaces::ITargetable* target) {
    display::AnimatedEntityDisplay* d = get_animDisplay();
    if (!target || !d) return;
    const int own = get_currPixelX();
    const int theirs = target->get_currPixelX();
    if (own > theirs) d->faceLeft();
    if (own < theirs) d->faceRight();
}

bool Unit::get_facingRight() const {
    const display::AnimatedEntityDisplay* d = get_animDisplay();
    return !d || d->get_facingRight();
}

void Unit::procAction(ntrfaces::ITargetable* target) {
    Oper::dis(evt::UICmdEvt::DISALLOW_UNDO);
    setCurrActionTarget(target);
    if (target) faceTarget(target);
    Oper::dis(evt::GameFlowEvt::UNITACTIONING_ENDED);
}

void Unit::ifBuffDoProc() {
    if (inStorage || buffType == 0 || mpAlt) return;
    conductors::BuffUnitConductor::procUnitBuff(this);
    isSpentBuff = true;
    util::DestructionManager::queue(this);
}

void Unit::doPetrify(int turns, bool announce) {
    registerStatusEffect(data::StatusTypes::PETRIFIED, turns, core::Callback::method(this, &Unit::cease_petrify));
    isPetrified = true;
    if (!announce) {
        if (display::AnimatedEntityDisplay* d = get_animDisplay()) d->setPermaColour(PETRIFIED_TINT);
        return;
    }
    Oper::evtOnceTimed(this, core::Callback::bound(this, [this]() {
                           if (display::AnimatedEntityDisplay* d = get_animDisplay()) d->setPermaColour(PETRIFIED_TINT);
                       }),
                       100);
}

void Unit::cease_petrify() {
    if (display::AnimatedEntityDisplay* d = get_animDisplay()) d->setPermaColour(NO_TINT);
    isPetrified = false;
}

void Unit::applyAchs() {
    if (LiveData::tutorial_mode || LiveData::puzzle_mode) return;
    if (const char* id = achievementOf(kind)) ext::GameCenterConductor::earnAchievement(id, 800);
    const auto& lv5 = UnitsData::lv5s;
    if (std::find(lv5.begin(), lv5.end(), kind) != lv5.end()) {
        data::StoredData::increaseNum_createdUnit(abbr);
    } else if (type == UnitTypes::MEGASPECK) {
        data::StoredData::increaseNum_usedMegaspecks();
    } else if (type == UnitTypes::ANTISPECK) {
        data::StoredData::increaseNum_usedVoids();
    }
}

void Unit::setCurrActionTarget(ntrfaces::ITargetable* target) {
    currActionTarget_ = target;
    auto* object = dynamic_cast<core::Object*>(target);
    targetIsObject_ = object != nullptr;
    currActionTargetLife_ = core::WeakRef<core::Object>(object);
}

ntrfaces::ITargetable* Unit::currActionTarget() const {
    // A target that is an object of the game counts only in the life it was chosen in.
    if (targetIsObject_ && !currActionTargetLife_) return nullptr;
    return currActionTarget_;
}

// --- 10. Strike target ---------------------------------------------------------------

bool Unit::struck(AStriker*) { return false; }

void Unit::instaKillAndRemove(bool) { Oper::tr("Not supported"); }

}  // namespace gridvale::entities
