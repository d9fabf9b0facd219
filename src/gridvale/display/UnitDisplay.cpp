/*
 * Moves a speck's display around a stored home position. Bumps and merges are offsets or tweens
 * from that home, and the doingBumpAnim flag blocks a second bump until bumpAnimBack clears it.
 * The speck is held weakly, so each use checks that it still exists.
 */
#include "gridvale/display/UnitDisplay.h"

#include "Oper.h"
#include "core/Num.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/entities/Unit.h"

namespace gridvale::display {

namespace {

using consts::VUNDERTHEHOOD;

int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

UnitDisplay::UnitDisplay(entities::Unit* unit, double x, double y, int depth)
    : AnimatedEntityDisplay(x, y), unit_(unit), homeX_(x), homeY_(y), depth_(depth) {}

// Takes the current position as home, so call it when the display is at rest; during a bump it
// would store the shifted position.
void UnitDisplay::registerHomePosition() {
    homeX_ = x();
    homeY_ = y();
    movesLeftChanged();
}

// Cancels only the moves along x and y; fades and scaling run on.
void UnitDisplay::cancelMoves() {
    toCancel("x");
    toCancel("y");
}

void UnitDisplay::mergeAnim(entities::Unit* centre, const ::core::Callback& onDone) {
    // Ends a running bump first, so that its tween does not compete with the merge for x and y.
    bumpAnimBack();
    const int ms = VUNDERTHEHOOD::units_merge_animlen;
    const std::string curve = VUNDERTHEHOOD::units_merge_animtrns;
    // Without a centre speck the display fades out at home.
    const double cx = centre ? centre->get_currPixelX() : homeX_;
    const double cy = centre ? centre->get_currPixelY() : homeY_;
    // Only the x tween carries onDone, so the callback is not run once per tween.
    toX(cx, ms, curve, onDone);
    toY(cy, ms, curve);
    toAlpha(0, ms, curve);
}

void UnitDisplay::mergedAnim(const ::core::Callback& onDone) {
    const int ms = VUNDERTHEHOOD::units_merge_animlen;
    const std::string curve = VUNDERTHEHOOD::units_merge_animtrns;
    toScale(0.1, 0.1, ms, curve, onDone);
    toAlpha(0, ms, curve);
}

void UnitDisplay::animInFromMerged() {
    setAlpha(0);
    Oper::evtOnceTimed(this, ::core::Callback::bound(this, [this]() {
                           toAlpha(1, VUNDERTHEHOOD::units_animinfrmerge_animlen,
                                   VUNDERTHEHOOD::units_animinfrmerge_animtrns);
                       }),
                       100);
}

void UnitDisplay::bumpAnimToward(int column, int row) {
    if (doingBumpAnim) return;
    doingBumpAnim = true;
    entities::Unit* unit = unit_.get();
    // From column 2 toward column 5 the sign is 1, a shift of 6 units; an equal column gives 0. A
    // speck that is gone gives no shift.
    const int dx = unit ? sign(column - unit->occupyingX) : 0;
    const int dy = unit ? sign(row - unit->occupyingY) : 0;
    toPos(homeX_ + dx * BUMP_STEP, homeY_ + dy * BUMP_STEP, BUMP_MS, "easeOut");
}

void UnitDisplay::bumpAnimBack() {
    cancelMoves();
    setX(homeX_);
    setY(homeY_);
    doingBumpAnim = false;
}

int UnitDisplay::getProcAnimFrameMs(double frames) const {
    // 1000 / 8 is 125 ms a frame, so 3 frames last 375 ms.
    constexpr int fps = 8;
    const int perFrame = 1000 / fps;
    return core::Num::round(frames * perFrame);
}

void UnitDisplay::forceCol(int colour) { forcedCol_ = colour; }

void UnitDisplay::movesLeftChanged() {
    entities::Unit* unit = unit_.get();
    // For other specks the badge keeps its earlier numbers, 0 at the start.
    if (!unit || !unit->isActionUnit) return;
    badgeMovesLeft_ = unit->movesLeft;
    badgeMovesTotal_ = unit->movesTotal;
}

std::optional<::core::Value> UnitDisplay::getProperty(std::string_view name) const {
    if (name == "doingBumpAnim") return ::core::Value(doingBumpAnim);
    return AnimatedEntityDisplay::getProperty(name);
}

}  // namespace gridvale::display
