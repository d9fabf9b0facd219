/*
 * Gives an empty tile the behaviour of a strikable target and lets its values be reached by name.
 * The tile and the added pixel offsets are the stored state; pixel positions are computed from
 * them at each request, so a changed tile moves the pop-up and the dust as well. The helpers at
 * the end serve strikes that need a free tile: the tile is tested at the moment of the strike, and
 * a taken one shows a miss.
 */
#include "gridvale/entities/TileTarget.h"

#include "Oper.h"
#include "gridvale/data/StatusTypes.h"
#include "gridvale/data/VisualEffectTypes.h"
#include "gridvale/display/actives/VisualEffect.h"
#include "gridvale/entities/ObstacleMakingTileTarget.h"
#include "gridvale/entities/ProtecteeMakingTileTarget.h"
#include "gridvale/mstrmnds/MstMndMapper.h"
#include "gridvale/objpools/display/PLStatusAnim.h"

namespace gridvale::entities {

namespace {

using core::Value;

constexpr int EFFECT_FPS = 16;

// The table is built once, on the first call, and shared by all targets. The stored accessors
// capture the member pointer by value, since the helper lambdas and their parameters are gone once
// the table is returned.
const core::PropertyTable<TileTarget>& tileTargetProperties() {
    static const core::PropertyTable<TileTarget> table = [] {
        core::PropertyTable<TileTarget> t;
        auto whole = [&t](const char* name, int TileTarget::*member) {
            t.add(name, [member](const TileTarget& o) { return Value(o.*member); },
                  [member](TileTarget& o, const Value& v) { o.*member = v.asInt(); });
        };
        auto text = [&t](const char* name, std::string TileTarget::*member) {
            t.add(name, [member](const TileTarget& o) { return Value(o.*member); },
                  [member](TileTarget& o, const Value& v) { o.*member = v.toString(); });
        };
        text("grabId", &TileTarget::grabId);
        text("id", &TileTarget::id);
        whole("initAddedPixelX", &TileTarget::initAddedPixelX);
        whole("initAddedPixelY", &TileTarget::initAddedPixelY);
        whole("tileX", &TileTarget::tileX);
        whole("tileY", &TileTarget::tileY);
        t.add("isQueryTargetable", [](const TileTarget& o) { return Value(o.isQueryTargetable); },
              [](TileTarget& o, const Value& v) { o.isQueryTargetable = v.asBool(); });
        t.add("hpFraction", [](const TileTarget& o) { return Value(o.hpFraction); },
              [](TileTarget& o, const Value& v) { o.hpFraction = v.asFloat(); });
        // Registers a getter alone, because these values are computed or constant and have no
        // field to write to.
        auto ro = [&t](const char* name, auto get) {
            t.add(name, [get](const TileTarget& o) { return Value((o.*get)()); });
        };
        ro("currTileX", &TileTarget::get_currTileX);
        ro("currTileY", &TileTarget::get_currTileY);
        // Follows later writes: after "tileX" is set to 3 with the default offset of 4, this reads
        // 4 + 52 * 3 + 26 = 186.
        ro("currPixelX", &TileTarget::get_currPixelX);
        ro("currPixelY", &TileTarget::get_currPixelY);
        ro("futurePixelX", &TileTarget::get_futurePixelX);
        ro("actionTargetable", &TileTarget::get_actionTargetable);
        ro("evasion", &TileTarget::get_evasion);
        ro("addedCritChanceP", &TileTarget::get_addedCritChanceP);
        ro("hp", &TileTarget::get_hp);
        ro("hpOrig", &TileTarget::get_hpOrig);
        ro("deflectHeals", &TileTarget::get_deflectHeals);
        ro("isCaster", &TileTarget::get_isCaster);
        return t;
    }();
    return table;
}

}  // namespace

// The copy to grabId has to wait for the body: grabId is declared before id and so is initialised
// first, when id does not exist yet.
TileTarget::TileTarget(int tileX, int tileY) : id(Oper::generateUniqueId()), tileX(tileX), tileY(tileY) {
    grabId = id;
}

// Names are compared whole and case-sensitively, so a new subclass needs its own branch here
// before it can be made by name. Callers must handle the null result.
std::shared_ptr<TileTarget> TileTarget::createByName(std::string_view className, int tileX, int tileY) {
    if (className == "gridvale.entities.TileTarget") return std::make_shared<TileTarget>(tileX, tileY);
    if (className == "gridvale.entities.ProtecteeMakingTileTarget")
        return std::make_shared<ProtecteeMakingTileTarget>(tileX, tileY);
    if (className == "gridvale.entities.ObstacleMakingTileTarget")
        return std::make_shared<ObstacleMakingTileTarget>(tileX, tileY);
    return nullptr;
}

// No accuracy roll is made and the striker is never read, so a null one is accepted.
bool TileTarget::struck(AStriker*) {
    Oper::tr("TILE TARGET STRUCK!");
    return true;
}

void TileTarget::instaKillAndRemove(bool) { Oper::tr(">>]] instaKillAndRemove"); }

// The tile may have been filled between aiming and striking, hence the second look. A failed check
// has a visible effect, so call this once per strike.
bool TileTarget::tileStillFree() {
    if (mstrmnds::MstMndMapper::unitTileFree(tileX, tileY)) return true;
    Oper::tr("Tile target struck a tile taken meanwhile:", tileX, tileY);
    popUp(data::StatusTypes::MISS);
    return false;
}

void TileTarget::popUp(int status) {
    objpools::display::PLStatusAnim::Create(
        core::makeRecord({{"statusType", status}, {"x", get_currPixelX()}, {"y", get_currPixelY()}}));
}

void TileTarget::dust() {
    display::actives::VisualEffect::create(data::VisualEffectTypes::WHITEDUST, get_currPixelX(), get_currPixelY(), EFFECT_FPS,
                                 0xFFFFFF);
}

// The table is asked before the base class, so a name known to both is answered from here.
std::optional<Value> TileTarget::getProperty(std::string_view name) const {
    if (auto v = tileTargetProperties().get(*this, name)) return v;
    return core::Object::getProperty(name);
}

// The base class is tried only when the table reports that it did not take the value.
bool TileTarget::setProperty(std::string_view name, const Value& value) {
    return tileTargetProperties().set(*this, name, value) || core::Object::setProperty(name, value);
}

}  // namespace gridvale::entities
