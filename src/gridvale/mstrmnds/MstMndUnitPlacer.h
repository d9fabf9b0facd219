#pragma once
// The placer of the speck in the player's hand: one for the run, made by the
// game root after the occupancy map (a second one is refused with
// "Singleton"). While a speck is being placed (`currPlacing`, set by
// PLACING_UNIT) it follows the stage's three touch phases: each touch point
// maps to a tile (52 stage units a tile, the board's corner at the root's
// offset plus (4, 106)); the speck moves to that tile when it is acceptable
// (free for an ordinary speck; a speck's tile that is no protectee's for an
// anti speck; the storage slot (5, -1) above the right column); and it is
// placed when the finger is lifted on its own tile while it still stands
// where the touch's beginning put it. So a tap on a free tile moves the
// speck there and places it at once.
//
// Every phase is ignored while the game's interaction is off, the placement
// gate is closed, the tutorial denies the touch, or no speck is in hand;
// in a puzzle level moves and ends above the board are ignored. Each
// accepted end writes the raw tile under the finger to
// `LiveData.last_touched_x/_y` (the next speck lands near it). A refused
// `place` (a new anti speck waits for its confirming second tap) keeps the
// speck in hand. The level's clear drops the speck and the touch listeners.

#include <string>

#include "core/Callback.h"
#include "core/Object.h"
#include "gridvale/entities/Unit.h"
#include "platform/events/Event.h"
#include "platform/geometry/Point.h"
#include "platform/input/Touch.h"

namespace gridvale::mstrmnds {

class MstMndUnitPlacer : public core::Object {
public:
    MstMndUnitPlacer();
    ~MstMndUnitPlacer() override;
    static MstMndUnitPlacer* instance() { return instance_; }

    // The speck being placed; null when there is none (or it went back to its pool).
    static inline core::WeakRef<entities::Unit> currPlacing;
    // The speck the player placed last: its id and the tile it went to.
    static inline std::string lastPlacedId;
    static inline int lastPlacedX = 0;
    static inline int lastPlacedY = 0;

    // The raw (unclamped) column (isX) or row of a touch.
    static int touchPtToTilePt(const platform::Touch& touch, bool isX);
    // A puzzle level refuses moves and ends above the board.
    static bool pzMdDenied(const platform::Touch& touch);

    void onBegun(const platform::Touch& touch);
    void onMoved(const platform::Touch& touch);
    void onEnded(const platform::Touch& touch);
    void placedUnit();
    void addListeners();
    void rmvListeners();
    void cleanUp();
    // 0: semi-hidden (0.4), 1: shown, 2: fully hidden.
    void currPlacingSetVis(int mode);
    // The cursor's three look events, each with its mode as its argument.
    void currPlacingSetVisEvent(core::Object* event, const core::ListPtr& payload);
    // The target tile of the current touch (x = column, y = row).
    const platform::Point& touchPt() const { return touchPt_; }

private:
    void onBegunEvent(core::Object* event, const core::ListPtr& payload);
    void onMovedEvent(core::Object* event, const core::ListPtr& payload);
    void onEndedEvent(core::Object* event, const core::ListPtr& payload);
    void onPlacingUnitEvent(core::Object* event, const core::ListPtr& payload);
    void onPlacingUnitSwappedEvent(core::Object* event, const core::ListPtr& payload);
    void onPlacingUnitMovedEvent();
    void onPlacingUnitRefresh();
    bool ignored(const platform::Touch& touch) const;
    void updUnitTouchedTile(const platform::Touch& touch);

    static inline MstMndUnitPlacer* instance_ = nullptr;
    // The three touch listeners, made once: every speck in hand adds them
    // and its placement removes them.
    core::Callback touchBegun_, touchMoved_, touchEnded_;
    platform::Point touchPt_{0, 0};
    int beginTileX_ = 0, beginTileY_ = 0, currTileX_ = 0, currTileY_ = 0;
};

}  // namespace gridvale::mstrmnds
