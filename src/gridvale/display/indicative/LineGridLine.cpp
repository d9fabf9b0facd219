/*
 * Lays one stretched picture along a row or column and makes it pulse while shown. The constructor
 * settles the orientation on the container, so scaleInner can change the length on the inner
 * picture alone without disturbing the flip. Visibility is the state that show and hide test, and
 * pulse keeps itself going through its own end callback.
 */
#include "gridvale/display/indicative/LineGridLine.h"

#include "core/Num.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "kv/ol/vor/kelvar/util/ClassForDeg2rad.h"

namespace gridvale::display::indicative {

using util::kvas::KvasUtil;

namespace {
constexpr const char* kFrame = "exp/linegrid/line";
constexpr double kTile = consts::VUNDERTHEHOOD::tilesize;
constexpr double kScale = 4;
}  // namespace

LineGridLine::LineGridLine(int dir) : dir_(dir) {
    setPivotX(0);
    setPivotY(0);
    inner_ = std::make_shared<kv::ol::vor::kelvar::display::Kvimg>(KvasUtil::kvaUI(kFrame), 0, 0, false, kScale);
    addChild(inner_);
    const double quarter = kv::ol::vor::kelvar::util::ClassForDeg2rad::deg2rad(90);
    switch (dir) {
        // The quarter turn sends the picture's height across the column, and the pivot of one tile
        // brings it back over the casting tile's column. The flip then makes the length run up
        // instead of down.
        case 0:
            setRotation(quarter);
            setPivotY(kTile);
            setScaleX(-1);
            break;
        // The negative pivot pushes the strip one tile on, so it starts past the casting tile.
        case 1: setPivotX(-kTile); break;
        case 2:
            setRotation(quarter);
            setPivotY(kTile);
            setPivotX(-kTile);
            break;
        case 3: setScaleX(-1); break;
        default: break;
    }
    setVisible(false);
}

void LineGridLine::show() {
    if (visible()) return;
    setVisible(true);
    // hide can stop the pulse midway, and pulse picks its direction by testing for exactly 1, so
    // each showing starts from full alpha.
    setAlpha(1);
    pulse();
}

void LineGridLine::hide() {
    if (!visible()) return;
    toCancel("alpha");
    setVisible(false);
}

void LineGridLine::pulse() {
    const double target = alpha() == 1 ? 0.7 : 1;
    toAlpha(target, PULSE_MS, "easeInOut", ::core::Callback::method(this, &LineGridLine::pulse));
}

void LineGridLine::scaleInner(int n) {
    // For n = 3 the scale is 3 / 6 * 4 = 2, and the 78 wide picture becomes 156, three tiles of
    // 52.
    inner_->setScaleX(::core::Num::div(n, consts::VUNDERTHEHOOD::unitboard_tiles_pls1) * kScale);
}

void LineGridLine::refreshTextures() { inner_->setTexture(KvasUtil::kvaUI(kFrame)); }

}  // namespace gridvale::display::indicative
