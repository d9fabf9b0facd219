/*
 * Turns touches into tile moves of the unit in `currPlacing` and decides when that unit is placed.
 * PLACING_UNIT fills the hand and adds the three touch listeners; each touch then passes the
 * `ignored` gate, `updUnitTouchedTile` chooses the target in `touchPt_`, and the handler moves the
 * unit there. The begin phase records the tile that the end phase compares with, so the phases
 * depend on arriving in order. `placedUnit` empties the hand before it calls `place` and fills it
 * again when the unit refuses and still exists.
 */
#include "gridvale/mstrmnds/MstMndUnitPlacer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "GridVale.h"
#include "Oper.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/DisplayUpdateEvt.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/Payload.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/mstrmnds/MstMndMapper.h"
#include "gridvale/util/GameUtil.h"

namespace gridvale::mstrmnds {

namespace {

using data::LiveData;
using evt = events::UICmdEvt;

using VU = consts::VUNDERTHEHOOD;
constexpr int kStorageColumn = VU::unitboard_storage_x;
constexpr int kStorageRow = VU::unitboard_storage_y;

}  // namespace

MstMndUnitPlacer::MstMndUnitPlacer() {
    if (instance_) throw std::runtime_error("Singleton");
    instance_ = this;
    using core::Callback;
    // `addListeners` and `rmvListeners` must pass the same callback objects, so they are built
    // once here, before any event can put a unit in hand.
    touchBegun_ = Callback::method(this, &MstMndUnitPlacer::onBegunEvent);
    touchMoved_ = Callback::method(this, &MstMndUnitPlacer::onMovedEvent);
    touchEnded_ = Callback::method(this, &MstMndUnitPlacer::onEndedEvent);
    Oper::evtAlways(this, evt::PLACING_UNIT_MOVED, Callback::method(this, &MstMndUnitPlacer::onPlacingUnitMovedEvent));
    Oper::evtAlways(this, evt::PLACING_UNIT, Callback::method(this, &MstMndUnitPlacer::onPlacingUnitEvent));
    Oper::evtAlways(this, evt::PLACING_UNIT_SWAPPED, Callback::method(this, &MstMndUnitPlacer::onPlacingUnitSwappedEvent));
    for (const char* type : {evt::CURRPLACING_SEMIHIDE, evt::CURRPLACING_SHOW, evt::CURRPLACING_FULLYHIDE})
        Oper::evtAlways(this, type, Callback::method(this, &MstMndUnitPlacer::currPlacingSetVisEvent));
    Oper::evtAlways(this, events::GameFlowEvt::LEVEL_CLEARPREVIOUS, Callback::method(this, &MstMndUnitPlacer::cleanUp));
    Oper::evtAlways(this, evt::PLACING_UNIT_REFRESH, Callback::method(this, &MstMndUnitPlacer::onPlacingUnitRefresh));
}

MstMndUnitPlacer::~MstMndUnitPlacer() {
    endLife();
    Oper::evtRmvAllFromClass(this);
    if (instance_ == this) instance_ = nullptr;
}

// --- Tiles of a touch ----------------------------------------------------------

int MstMndUnitPlacer::touchPtToTilePt(const platform::Touch& touch, bool isX) {
    const double at = isX ? touch.globalX() - (GridVale::xOffset + VU::units_initadded_x)
                          : touch.globalY() - (GridVale::yOffset + VU::units_initadded_y);
    // Rounding down keeps touches just outside the board outside: 10 units above its top edge
    // gives -10 / 52, which floors to row -1, while a plain cast would give row 0.
    return static_cast<int>(std::floor(at / VU::tilesize));
}

bool MstMndUnitPlacer::pzMdDenied(const platform::Touch& touch) {
    return LiveData::puzzle_mode && touch.globalY() < GridVale::yOffset + VU::units_initadded_y;
}

// Chooses the target tile and updates the unit's `inStorage` mark, without moving the unit. A
// touch outside the accepted area leaves both as they were; a refused tile keeps the old target,
// though the mark is already cleared by then.
void MstMndUnitPlacer::updUnitTouchedTile(const platform::Touch& touch) {
    entities::Unit* unit = currPlacing.get();
    if (!unit) return;
    if (touch.globalY() > GridVale::yOffset + VU::unitplacer_maxy) return;
    if (touch.globalY() < GridVale::yOffset + VU::unitplacer_miny && touch.globalX() < VU::unitplacer_maxymaxx) return;
    const platform::Point old = touchPt_;
    int column = touchPtToTilePt(touch, true);
    int row = touchPtToTilePt(touch, false);
    if (column == kStorageColumn) {
        if (row == kStorageRow) {
            // The slot becomes the target even when it is taken; `onEnded` tests for a stored unit
            // before placing.
            unit->inStorage = true;
            touchPt_ = platform::Point(kStorageColumn, kStorageRow);
            return;
        }
        unit->inStorage = false;
    } else {
        unit->inStorage = false;
        column = std::clamp(column, 0, VU::unitboard_tiles);
    }
    // Rows above the slot become -1, which the map never reports as free, so an ordinary unit
    // keeps its old target there.
    row = std::clamp(row, kStorageRow, VU::unitboard_tiles);
    const bool free = MstMndMapper::unitTileFree(column, row);
    const bool accepted = unit->isAntiUnit ? !free && !MstMndMapper::tileOccupiedByProtectee(column, row) : free;
    touchPt_ = accepted ? platform::Point(column, row) : old;
}

// --- The three phases ----------------------------------------------------------

bool MstMndUnitPlacer::ignored(const platform::Touch& touch) const {
    return !currPlacing || LiveData::total_game_interaction_disabled || !LiveData::placement_interaction_enabled ||
           util::GameUtil::touchIsDeniedByTutorial(touch);
}

void MstMndUnitPlacer::onBegun(const platform::Touch& touch) {
    if (ignored(touch)) return;
    updUnitTouchedTile(touch);
    // The start tile is the chosen target, not the raw tile under the finger. After a refused
    // touch it is therefore the previous target.
    beginTileX_ = currTileX_ = static_cast<int>(touchPt_.x);
    beginTileY_ = currTileY_ = static_cast<int>(touchPt_.y);
    entities::Unit* unit = currPlacing.get();
    if (!unit || (unit->inStorage && touch.globalY() > 200)) return;
    unit->moveToTile(currTileX_, currTileY_);
}

void MstMndUnitPlacer::onMoved(const platform::Touch& touch) {
    if (ignored(touch) || pzMdDenied(touch)) return;
    updUnitTouchedTile(touch);
    const int x = static_cast<int>(touchPt_.x), y = static_cast<int>(touchPt_.y);
    // Moves within one tile stop here, so the unit is moved once per change of target.
    if (x == currTileX_ && y == currTileY_) return;
    currTileX_ = x;
    currTileY_ = y;
    if (entities::Unit* unit = currPlacing.get()) unit->moveToTile(currTileX_, currTileY_);
}

void MstMndUnitPlacer::onEnded(const platform::Touch& touch) {
    if (ignored(touch) || pzMdDenied(touch)) return;
    // Applies the final finger position first, so the checks below see the tile the touch really
    // ended on.
    onMoved(touch);
    const int column = touchPtToTilePt(touch, true);
    const int row = touchPtToTilePt(touch, false);
    LiveData::last_touched_x = column;
    LiveData::last_touched_y = row;
    entities::Unit* unit = currPlacing.get();
    if (!unit) return;
    // A drag moves the unit without placing it: begun on (2, 3) and lifted on (3, 3), the unit
    // waits on (3, 3) for a tap. Dragging back to (2, 3) before lifting passes this check.
    if (beginTileX_ != currTileX_ || beginTileY_ != currTileY_) return;
    // The raw tile is compared, so lifting on a refused or clamped position does not place the
    // unit.
    if (column != unit->get_currTileX() || row != unit->get_currTileY()) return;
    if (currTileY_ == kStorageRow && LiveData::stored_unit) return;
    placedUnit();
}

void MstMndUnitPlacer::placedUnit() {
    entities::Unit* unit = currPlacing.get();
    if (unit) {
        // Recorded before `place` is called, so a refused placement leaves these values set too.
        lastPlacedId = unit->getId();
        lastPlacedX = unit->get_currTileX();
        lastPlacedY = unit->get_currTileY();
    }
    // The hand is emptied before `place` runs, so a unit put in hand during that call is not
    // cleared afterwards.
    rmvListeners();
    currPlacing.reset();
    if (!unit) return;
    // `place` may end the unit's life; the weak reference keeps a dead unit from going back in
    // hand.
    core::WeakRef<entities::Unit> held(unit);
    if (!unit->place(false, true) && held) {
        // A new anti speck waits for its confirming tap.
        currPlacing = held.get();
        addListeners();
    }
}

// --- Listeners and requests ------------------------------------------------------

void MstMndUnitPlacer::addListeners() {
    Oper::evtAlways(this, evt::INPUT_TOUCH_BEGUN, touchBegun_);
    Oper::evtAlways(this, evt::INPUT_TOUCH_MOVED, touchMoved_);
    Oper::evtAlways(this, evt::INPUT_TOUCH_ENDED, touchEnded_);
}

void MstMndUnitPlacer::rmvListeners() {
    Oper::evtRemove(this, evt::INPUT_TOUCH_BEGUN, touchBegun_);
    Oper::evtRemove(this, evt::INPUT_TOUCH_MOVED, touchMoved_);
    Oper::evtRemove(this, evt::INPUT_TOUCH_ENDED, touchEnded_);
}

void MstMndUnitPlacer::onBegunEvent(core::Object*, const core::ListPtr& payload) {
    if (const platform::Touch* t = events::Payload::objectAt<platform::Touch>(payload)) onBegun(*t);
}
void MstMndUnitPlacer::onMovedEvent(core::Object*, const core::ListPtr& payload) {
    if (const platform::Touch* t = events::Payload::objectAt<platform::Touch>(payload)) onMoved(*t);
}
void MstMndUnitPlacer::onEndedEvent(core::Object*, const core::ListPtr& payload) {
    if (const platform::Touch* t = events::Payload::objectAt<platform::Touch>(payload)) onEnded(*t);
}

void MstMndUnitPlacer::onPlacingUnitEvent(core::Object*, const core::ListPtr& payload) {
    entities::Unit* unit = events::Payload::objectAt<entities::Unit>(payload);
    if (!unit) return;
    currPlacing = unit;
    // Starts the target at the unit's own tile, so a refused first touch leaves it there.
    touchPt_ = platform::Point(unit->get_currTileX(), unit->get_currTileY());
    addListeners();
}

// Exchanges the unit in hand without adding listeners or changing `touchPt_`; it relies on an
// earlier PLACING_UNIT for the listeners.
void MstMndUnitPlacer::onPlacingUnitSwappedEvent(core::Object*, const core::ListPtr& payload) {
    entities::Unit* unit = events::Payload::objectAt<entities::Unit>(payload);
    if (!unit) return;
    currPlacing = unit;
    LiveData::placing_antiunit = unit->isAntiUnit;
}

void MstMndUnitPlacer::onPlacingUnitMovedEvent() { Oper::dis(events::DisplayUpdateEvt::REQ_ZSORT_LOWGRND); }

// Brings the target back to the unit's current tile; otherwise a refused touch would fall back to
// an outdated one.
void MstMndUnitPlacer::onPlacingUnitRefresh() {
    if (entities::Unit* unit = currPlacing.get())
        touchPt_ = platform::Point(unit->get_currTileX(), unit->get_currTileY());
}

void MstMndUnitPlacer::currPlacingSetVisEvent(core::Object*, const core::ListPtr& payload) {
    // The look is the event's one argument; without it nothing changes.
    const core::List* args = events::Payload::args(payload);
    if (args && !args->empty()) currPlacingSetVis(events::Payload::intAt(payload, 0));
}

void MstMndUnitPlacer::currPlacingSetVis(int mode) {
    entities::Unit* unit = currPlacing.get();
    if (!unit) return;
    // Any mode other than 0 or 1 hides the unit. Only its alpha changes, so it still follows
    // touches.
    unit->set_alpha(mode == 0 ? 0.4 : mode == 1 ? 1.0 : 0.0);
}

void MstMndUnitPlacer::cleanUp() {
    rmvListeners();
    currPlacing.reset();
}

}  // namespace gridvale::mstrmnds
