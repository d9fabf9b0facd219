#pragma once
// The display of a speck: an animated entity display at the speck's stage
// position that also knows its home position (where bumps and merges start),
// the bump toward a tile and back, the merge animations, the lineage tint,
// the anti speck's confirmer and the moves-left badge.
//
// The merge animations are tweens of the display on the main juggler, so
// they run and complete on the display list in memory with no renderer;
// their completion callbacks are the caller's (normally a speck's Destroy),
// and die with the speck's life like every callback.

#include "core/Callback.h"
#include "core/Object.h"
#include "gridvale/display/AnimatedEntityDisplay.h"

namespace gridvale::entities {
class Unit;
}

namespace gridvale::display {

class UnitDisplay : public AnimatedEntityDisplay {
public:
    static constexpr int BUMP_STEP = 6;   // stage units toward the bumped tile
    static constexpr int BUMP_MS = 150;

    // `depth` is kept for the frame drawing to come (8 for every speck).
    UnitDisplay(entities::Unit* unit, double x, double y, int depth = 8);

    // Where it rests: the bump and merge animations start from here.
    void registerHomePosition();
    double homeX() const { return homeX_; }
    double homeY() const { return homeY_; }

    // Back home, then over 300 ms ("easeOut") to the centre speck's current
    // tile centre, fading out; `onDone` when the move along x ends.
    void mergeAnim(entities::Unit* centre, const ::core::Callback& onDone);
    // Over 300 ms ("easeOut") down to scale 0.1, calling `onDone`, fading out.
    void mergedAnim(const ::core::Callback& onDone);
    // Invisible at once, fading in over 300 ms from 100 ms on.
    void animInFromMerged();
    // Unless a bump runs: a nudge toward the tile (one step in the sign of
    // the difference to the speck's tile on each axis).
    void bumpAnimToward(int column, int row);
    void bumpAnimBack();
    bool doingBumpAnim = false;

    void forceCol(int colour);
    int forcedCol() const { return forcedCol_; }
    void setConfirmerVisiblity(bool visible) { confirmerVisible_ = visible; }
    bool confirmerVisible() const { return confirmerVisible_; }
    // The badge shows the speck's moves (an action unit's).
    void movesLeftChanged();
    int badgeMovesLeft() const { return badgeMovesLeft_; }
    int badgeMovesTotal() const { return badgeMovesTotal_; }
    int depth() const { return depth_; }

    std::optional<::core::Value> getProperty(std::string_view name) const override;

private:
    void cancelMoves();

    ::core::WeakRef<entities::Unit> unit_;
    double homeX_ = 0;
    double homeY_ = 0;
    int depth_ = 8;
    int forcedCol_ = 0xFFFFFF;
    bool confirmerVisible_ = false;
    int badgeMovesLeft_ = 0;
    int badgeMovesTotal_ = 0;
};

}  // namespace gridvale::display
