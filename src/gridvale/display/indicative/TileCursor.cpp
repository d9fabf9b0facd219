/*
 * Turns hub events into the position, texture and visibility of one frame image. The constructor
 * registers the lasting handlers, while the move listener is added by `show` and removed by
 * `hide`. Handlers whose names end in Event unpack the first list argument and pass it to the
 * plain method. What is followed (`showOver_`, held weakly) and whether the frame is visible are
 * separate states: the soft and hard handlers change the second alone and then announce it through
 * `broadcast`, which `show` and `hide` do not call.
 */
#include "gridvale/display/indicative/TileCursor.h"

#include "Oper.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/util/kvas/KvasUtil.h"

namespace gridvale::display::indicative {

using ::core::Callback;
using consts::VUNDERTHEHOOD;
using data::LiveData;
using entities::Unit;
using entities::VisualEntity;
using events::UICmdEvt;
using util::kvas::KvasUtil;

namespace {

constexpr const char* kNormal = "misc/cursor";
constexpr const char* kAlt = "misc/cursor_alt";

// Gives null for a missing event, a payload that is not a list, and a null or empty list, so
// callers need a single null test.
template <class T>
T* firstArgAs(platform::Event* event) {
    if (!event || !event->data().isList()) return nullptr;
    const ::core::ListPtr& list = event->data().asList();
    return list && !list->empty() ? list->front().as<T>() : nullptr;
}

}  // namespace

TileCursor::TileCursor() : platform::Image(KvasUtil::kvaUI(kNormal)) {
    setPivotX(4);
    setPivotY(4);
    setVisible(false);
    // Must agree with the texture given to the base class above, because `showNormal` and
    // `showAlt` return early on this flag.
    showingNormal_ = true;
    using events::GameFlowEvt;
    Oper::evtAlways(this, UICmdEvt::PLACING_UNIT, Callback::method(this, &TileCursor::showEvent));
    Oper::evtAlways(this, UICmdEvt::PLACED_UNIT, Callback::method(this, &TileCursor::hideEvent));
    Oper::evtAlways(this, UICmdEvt::PLACING_UNIT_SWAPPED, Callback::method(this, &TileCursor::swapEvent));
    Oper::evtAlways(this, UICmdEvt::COVER_OVRGAME_SHOW, Callback::method(this, &TileCursor::softHide));
    Oper::evtAlways(this, UICmdEvt::COVER_OVRGAME_HIDDEN, Callback::method(this, &TileCursor::softUnhide));
    Oper::evtAlways(this, UICmdEvt::DISALLOW_PLACEMENT, Callback::method(this, &TileCursor::hardHide));
    Oper::evtAlways(this, UICmdEvt::REALLOWED_PLACEMENT, Callback::method(this, &TileCursor::hardUnhide));
    Oper::evtAlways(this, GameFlowEvt::LEVEL_CLEARPREVIOUS, Callback::method(this, &TileCursor::hardHide));
    Oper::evtAlways(this, GameFlowEvt::LEVEL_BEGIN, Callback::method(this, &TileCursor::lvBeginHardUnhide));
    Oper::evtAlways(this, UICmdEvt::CURSOR_HARDHIDE, Callback::method(this, &TileCursor::hardHide));
    Oper::evtAlways(this, UICmdEvt::CURSOR_HARDUNHIDE, Callback::method(this, &TileCursor::hardUnhide));
    Oper::evtAlways(this, UICmdEvt::CURSOR_FORCESHOW, Callback::method(this, &TileCursor::showEvent));
}

void TileCursor::show(Unit* unit) {
    if (destroyed_) return;
    showOver_ = unit;
    // Placed and textured before it becomes visible, so the frame does not appear on the tile it
    // last marked.
    syncWithShowOver();
    setVisible(true);
    Oper::evtAlways(this, events::EntityEvt::VISENT_MOVED, Callback::method(this, &TileCursor::onVisEntMovedEvent));
}

void TileCursor::showEvent(platform::Event* event) {
    if (Unit* unit = firstArgAs<Unit>(event)) show(unit);
}

// Ignored unless the frame is visible and the ids match, so the placement of some other unit
// leaves it alone.
void TileCursor::hide(Unit* unit) {
    Unit* followed = showOver_.get();
    if (!unit || !visible() || !followed || followed->getId() != unit->getId()) return;
    Oper::evtRemove(this, events::EntityEvt::VISENT_MOVED, Callback::method(this, &TileCursor::onVisEntMovedEvent));
    showOver_.reset();
    setVisible(false);
}

void TileCursor::hideEvent(platform::Event* event) {
    if (Unit* unit = firstArgAs<Unit>(event)) hide(unit);
}

// Changes the followed unit only; texture and position catch up at that unit's next move event.
void TileCursor::swap(Unit* unit) { showOver_ = unit; }

void TileCursor::swapEvent(platform::Event* event) {
    if (Unit* unit = firstArgAs<Unit>(event)) swap(unit);
}

void TileCursor::onVisEntMoved(VisualEntity* entity) {
    Unit* followed = showOver_.get();
    // Moves of other entities arrive here too, hence the id test.
    if (entity && followed && entity->getId() == followed->getId()) syncWithShowOver();
}

void TileCursor::onVisEntMovedEvent(platform::Event* event) {
    if (VisualEntity* entity = firstArgAs<VisualEntity>(event)) onVisEntMoved(entity);
}

void TileCursor::syncWithShowOver() {
    Unit* followed = showOver_.get();
    if (!followed) return;
    if (followed->get_isAntispeck()) showAlt();
    else showNormal();
    setX(followed->get_currPixelX() - VUNDERTHEHOOD::tilesize_h);
    setY(followed->get_currPixelY() - VUNDERTHEHOOD::tilesize_h);
}

void TileCursor::showNormal(bool force) {
    if (!force && showingNormal_) return;
    setTexture(KvasUtil::kvaUI(kNormal));
    showingNormal_ = true;
}

void TileCursor::showAlt() {
    if (!showingNormal_) return;
    setTexture(KvasUtil::kvaUI(kAlt));
    showingNormal_ = false;
}

void TileCursor::softHide() {
    // With the flag set, the remembered value stays as it was and `softUnhide` leaves the
    // visibility untouched.
    if (!LiveData::tutorial_alt_tc) lastVis_ = visible();
    setVisible(false);
    broadcast();
}

void TileCursor::softUnhide() {
    if (!LiveData::tutorial_alt_tc) setVisible(lastVis_);
    broadcast();
}

void TileCursor::hardHide() {
    // Makes a later soft unhide keep the frame hidden: visible, soft hide (stores true), hard hide
    // (stores false), soft unhide gives hidden.
    lastVis_ = false;
    setVisible(false);
    broadcast();
}

void TileCursor::hardUnhide() {
    setVisible(true);
    broadcast();
}

void TileCursor::lvBeginHardUnhide() {
    showNormal(true);
    // A tutorial level gets the fresh texture but neither the visibility change nor the broadcast.
    if (LiveData::tutorial_mode) return;
    setVisible(true);
    broadcast();
}

void TileCursor::broadcast() {
    // Each names the speck's look in its one argument: 1 drawn fully, 2
    // hidden, 0 half hidden.
    if (visible()) Oper::dis(UICmdEvt::CURRPLACING_SHOW, ::core::makeList({1}));
    else if (LiveData::forced_fullyhide_currplace) Oper::dis(UICmdEvt::CURRPLACING_FULLYHIDE, ::core::makeList({2}));
    else Oper::dis(UICmdEvt::CURRPLACING_SEMIHIDE, ::core::makeList({0}));
}

void TileCursor::Destroy() {
    if (destroyed_) return;
    // Set first, so that a late `show` cannot register the move listener again.
    destroyed_ = true;
    showOver_.reset();
    Oper::evtRemoveAllFromCallerImmediately(this);
    dispose();
}

}  // namespace gridvale::display::indicative
