/*
 * Keeps a board entity's tile geometry, stage position, display and timed status effects in step
 * from creation to destruction. onCreate fills the position and an empty effect registry before
 * the base set-up runs, because code reached from there may already ask for the display or
 * register an effect. The stage position is the source for tile queries, and the display is only
 * written from it. Each global turn counts the effects down, and their end callbacks may change
 * the registry or end the entity, so the loop checks its state again after each one.
 */
#include "gridvale/entities/VisualEntity.h"

#include "Oper.h"
#include "core/Num.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/display/core/AnimatedEntityDisplay.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/events/GameFlowEvt.h"
#include "kv/ol/vor/kelvar/ntrfaces/IKvDisplayObj.h"
#include "platform/scene/DisplayObjectContainer.h"

namespace gridvale::entities {

namespace {

using core::Value;
using VU = consts::VUNDERTHEHOOD;

const core::PropertyTable<VisualEntity>& visualProperties() {
    static const core::PropertyTable<VisualEntity> table = [] {
        core::PropertyTable<VisualEntity> t;
        // The stored lambdas capture the member pointer by value; only this helper holds the
        // reference to t, which is gone once the table is returned.
        auto field = [&t](const char* name, int VisualEntity::*member) {
            t.add(name, [member](const VisualEntity& e) { return Value(e.*member); },
                  [member](VisualEntity& e, const Value& v) { e.*member = v.asInt(); });
        };
        field("kind", &VisualEntity::kind);
        field("initTileX", &VisualEntity::initTileX);
        field("initTileY", &VisualEntity::initTileY);
        field("initAddedPixelX", &VisualEntity::initAddedPixelX);
        field("initAddedPixelY", &VisualEntity::initAddedPixelY);
        field("motionType", &VisualEntity::motionType);
        t.add("destroying", [](const VisualEntity& e) { return Value(e.destroying); },
              [](VisualEntity& e, const Value& v) { e.destroying = v.asBool(); });
        t.add("abbr", [](const VisualEntity& e) { return Value(e.abbr); },
              [](VisualEntity& e, const Value& v) { e.abbr = v.isText() ? v.asText() : v.toString(); });
        // Entries added this way have a getter and no setter. The call through a member pointer
        // still dispatches virtually, so a subclass override of get_currTileX is what a reader
        // gets.
        auto ro = [&t](const char* name, int (VisualEntity::*get)() const) {
            t.add(name, [get](const VisualEntity& e) { return Value((e.*get)()); });
        };
        ro("initPixelX", &VisualEntity::get_initPixelX);
        ro("initPixelY", &VisualEntity::get_initPixelY);
        ro("currTileX", &VisualEntity::get_currTileX);
        ro("currTileY", &VisualEntity::get_currTileY);
        ro("currPixelX", &VisualEntity::get_currPixelX);
        ro("currPixelY", &VisualEntity::get_currPixelY);
        ro("futurePixelX", &VisualEntity::get_futurePixelX);
        ro("middleX", &VisualEntity::get_middleX);
        ro("middleY", &VisualEntity::get_middleY);
        t.add("sfxAbbr", [](const VisualEntity& e) { return Value(e.get_sfxAbbr()); });
        t.add("infOvrAbbr", [](const VisualEntity& e) { return Value(e.get_infOvrAbbr()); });
        t.add("animDisplay", [](const VisualEntity& e) { return Value(static_cast<core::Object*>(e.get_animDisplay())); });
        return t;
    }();
    return table;
}

// (position - offset - 26) / 52 in real arithmetic, truncated toward zero.
int tileOf(double position, int addedOffset) {
    return core::Num::toInt((position - addedOffset - VU::tilesize_h) / VU::tilesize);
}

}  // namespace

VisualEntity::VisualEntity() = default;

VisualEntity::~VisualEntity() = default;

// --- Life ------------------------------------------------------------------------

bool VisualEntity::onCreate(const core::RecordPtr& args) {
    // onDestroy leaves this true, and a reused entity would otherwise never build a display again.
    destroying = false;
    initTileX = Oper::getVar(args, "tileX", 0).asInt();
    initTileY = Oper::getVar(args, "tileY", 0).asInt();
    initAddedPixelX = Oper::getVar(args, "initAddedPixelX", 0).asInt();
    initAddedPixelY = Oper::getVar(args, "initAddedPixelY", 0).asInt();
    motionType = Oper::getVar(args, "motionType", 0).asInt();
    statuses_.emplace();
    // Needs the tile and offsets read above: tile 3 with an added offset of 10 gives 10 + 3 * 52 +
    // 26 = 192. A display built during the base set-up is placed from these values.
    stageX_ = get_initPixelX();
    stageY_ = get_initPixelY();
    Entity::onCreate(args);
    if (!live()) return true;  // a listener of the announcement ended this life
    // The display may already have been built through getDisplayObject during the base set-up, and
    // preSetupDisplay does not check for one itself.
    if (!display_) preSetupDisplay();
    // Every Destroy takes the listener off before the life ends (and a life
    // that ended inside its announcement never added it), and the hub applies
    // a removal queued with an addition before the addition: nothing of an
    // earlier life can be registered here, so the addition alone suffices.
    Oper::evtAlways(this, events::GameFlowEvt::GLOBAL_TURN_PROC,
                    core::Callback::method(this, &VisualEntity::onGlobalTurn));
    return true;
}

// The flag goes up first so that nothing can build a display from here on. The registry goes
// before the base teardown, so effects registered from there are ignored, while an existing
// display stays reachable until the last step.
void VisualEntity::onDestroy() {
    destroying = true;
    Oper::evtRemove(this, events::GameFlowEvt::GLOBAL_TURN_PROC,
                    core::Callback::method(this, &VisualEntity::onGlobalTurn));
    statuses_.reset();
    Entity::onDestroy();
    destroyDisplay();
}

// --- Display ---------------------------------------------------------------------

platform::DisplayObject* VisualEntity::getDisplayObject() {
    // The result can still be null afterwards, since the base setupDisplay builds nothing.
    if (!display_ && !destroying && live()) setupDisplay();
    return display_.get();
}

void VisualEntity::preSetupDisplay() {
    if (!destroying) setupDisplay();
}

void VisualEntity::setupDisplay() {}

void VisualEntity::setDisplay(std::shared_ptr<platform::DisplayObject> display) {
    // The raw pointer has to be taken before the move below empties the shared pointer; a null
    // display simply gives null here.
    display::core::AnimatedEntityDisplay* animated = dynamic_cast<display::core::AnimatedEntityDisplay*>(display.get());
    placeDisplay(std::move(display), animated);
}

void VisualEntity::setAnimatedDisplay(std::shared_ptr<display::core::AnimatedEntityDisplay> display) {
    display::core::AnimatedEntityDisplay* animated = display.get();
    placeDisplay(std::move(display), animated);
}

// Both setters end here so that the owning pointer and its typed, non-owning view change together.
// A null display clears both.
void VisualEntity::placeDisplay(std::shared_ptr<platform::DisplayObject> display,
                                display::core::AnimatedEntityDisplay* animated) {
    display_ = std::move(display);
    animDisplay_ = animated;
    if (!display_) return;
    display_->setX(stageX_);
    display_->setY(stageY_);
}

void VisualEntity::destroyDisplay() {
    // Ownership moves to a local first: a nested call finds no display and returns early, and the
    // object stays alive until this function ends even if its parent drops the last other
    // reference.
    std::shared_ptr<platform::DisplayObject> d = std::move(display_);
    display_.reset();
    // An animated entity display is an in-house one: no search for its Destroy.
    kv::ol::vor::kelvar::ntrfaces::IKvDisplayObj* own = animDisplay_;
    animDisplay_ = nullptr;
    if (!d) return;
    if (!own) own = dynamic_cast<kv::ol::vor::kelvar::ntrfaces::IKvDisplayObj*>(d.get());
    // A display lifted over another layer goes with its entity, never stays behind.
    if (platform::DisplayObjectContainer* parent = d->parent()) parent->removeChild(d.get());
    if (own) {
        own->Destroy();
    } else {
        d->dispose();
    }
}

// --- Geometry --------------------------------------------------------------------

int VisualEntity::calcPixelX(int column) const { return initAddedPixelX + column * VU::tilesize + VU::tilesize_h; }

// With an added offset of 0, row 2 gives 2 * 52 + 26 = 130.
int VisualEntity::calcPixelY(int row) const { return initAddedPixelY + row * VU::tilesize + VU::tilesize_h; }

// With offset 0, position 182 gives (182 - 26) / 52 = 3, while 181 gives 2.98 and so tile 2.
// Truncation toward zero makes everything strictly between -26 and 78 tile 0.
int VisualEntity::get_currTileX() const { return tileOf(stageX_, initAddedPixelX); }

int VisualEntity::get_currTileY() const { return tileOf(stageY_, initAddedPixelY); }

// Snaps to a tile centre: with offset 0, position 200 is on tile 3 and yields 182.
int VisualEntity::get_currPixelX() const { return calcPixelX(get_currTileX()); }

int VisualEntity::get_currPixelY() const { return calcPixelY(get_currTileY()); }

int VisualEntity::get_futurePixelX() const { return get_currPixelX(); }

// Announces nothing, unlike moveToTile. Without a display the position is kept and applied when
// one is set.
void VisualEntity::setStagePos(double x, double y) {
    stageX_ = x;
    stageY_ = y;
    if (display_) {
        display_->setX(x);
        display_->setY(y);
    }
}

void VisualEntity::moveToTile(int column, int row) {
    // The position changes before the dispatch, so listeners already read the new tile. The
    // creation tile stays as it was.
    setStagePos(calcPixelX(column), calcPixelY(row));
    Oper::dis(events::EntityEvt::VISENT_MOVED, core::makeList({Value(this)}));
}

// --- Status effects --------------------------------------------------------------

void VisualEntity::registerStatusEffect(int status, int turns, const core::Callback& onEnd) {
    // An ignored registration never runs onEnd.
    if (status < 0 || !statuses_) return;
    if (auto* d = get_animDisplay()) d->addStatusEffect(status);
    const auto at = static_cast<std::size_t>(status);
    // Grows only as far as needed: status 5 in a registry of size 2 makes it 6 long, with slots 2
    // to 4 empty.
    if (at >= statuses_->size()) statuses_->resize(at + 1);
    (*statuses_)[at] = StatusEntry{turns, onEnd};
}

int VisualEntity::statusEffectLength(int status) const {
    if (status < 0 || !statuses_ || static_cast<std::size_t>(status) >= statuses_->size()) return 0;
    const auto& entry = (*statuses_)[static_cast<std::size_t>(status)];
    // An active effect registered with 0 turns also reports 0, then -1 after the next counted
    // turn.
    return entry ? entry->turns : 0;
}

void VisualEntity::negateStatusEffect(int status) {
    if (status < 0 || !statuses_ || static_cast<std::size_t>(status) >= statuses_->size()) return;
    // endStatus dereferences the slot unchecked, so its callers must make sure it is filled.
    if (!(*statuses_)[static_cast<std::size_t>(status)]) return;
    endStatus(static_cast<std::size_t>(status));
}

core::Callback VisualEntity::negateStatusEffectFn() {
    return core::Callback::method(this, &VisualEntity::negateStatusEffect);
}

void VisualEntity::endStatus(std::size_t status) {
    if (auto* d = get_animDisplay()) d->rmvStatusEffect(static_cast<int>(status));
    // Copied because the reset destroys the entry. The slot is emptied before the callback runs,
    // so the callback may register the same status again without losing it, or destroy the entity,
    // as no member is touched afterwards.
    const core::Callback onEnd = (*statuses_)[status]->onEnd;
    (*statuses_)[status].reset();
    onEnd();
}

void VisualEntity::onGlobalTurn() {
    if (data::LiveData::isDoingLineAct()) return;
    // live() alone would not notice an entity that was destroyed and reused within a callback; the
    // generation tells the two lives apart.
    const std::uint32_t life = generation();
    // The length is read again at every step: an effect a callback adds
    // further up is counted down in this same pass.
    for (std::size_t i = 0; statuses_ && i < statuses_->size(); ++i) {
        // This reference must not be used after endStatus, whose callback may resize or drop the
        // registry.
        std::optional<StatusEntry>& entry = (*statuses_)[i];
        if (!entry) continue;
        // Ends when the count reaches exactly 0: one registered with no turns never does.
        if (--entry->turns != 0) continue;
        // An effect registered for 2 turns goes to 1 on the first pass and ends here on the
        // second. If its callback registers the same or a lower status, that one waits for the
        // next turn.
        endStatus(i);
        if (!live() || generation() != life) return;  // a callback ended this life
    }
}

std::optional<std::vector<std::optional<int>>> VisualEntity::activeStatusEffects() const {
    if (!statuses_) return std::nullopt;
    std::vector<std::optional<int>> out;
    out.reserve(statuses_->size());
    // Positions are status ids: status 0 with 3 turns and status 2 with 1 give 3, empty, 1.
    for (const auto& entry : *statuses_) out.push_back(entry ? std::optional<int>(entry->turns) : std::nullopt);
    return out;
}

// --- Properties ------------------------------------------------------------------

std::optional<Value> VisualEntity::getProperty(std::string_view name) const {
    // This class's table is asked first, so its names take precedence over the same names in
    // Entity.
    if (auto v = visualProperties().get(*this, name)) return v;
    return Entity::getProperty(name);
}

bool VisualEntity::setProperty(std::string_view name, const Value& value) {
    return visualProperties().set(*this, name, value) || Entity::setProperty(name, value);
}

}  // namespace gridvale::entities
