#pragma once
// One strip of the line grid: a container holding the picture
// "ui/exp/linegrid/line" (78 x 13, drawn at scale 4) whose left end is the
// strip's origin. Its direction (0 up, 1 right, 2 down, 3 left) fixes, once,
// the pivot, rotation and horizontal flip that turn the picture away from
// the casting tile along its row or column; placed at the casting tile's
// top-left corner, a strip of n tiles covers the n tiles beside it.
//
// A strip is hidden (invisible, no tween) or shown (visible, its alpha
// pulsing 1 -> 0.7 -> 1, one cycle every 800 ms). Showing a shown strip
// leaves its pulse alone; hiding cancels the pulse.

#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "kv/ol/vor/kelvar/display/Kvimg.h"

namespace gridvale::display::indicative {

class LineGridLine : public kv::ol::vor::kelvar::display::KvDisplayObjContainer {
public:
    static constexpr int PULSE_MS = 400;

    explicit LineGridLine(int dir);

    void show();
    void hide();
    void pulse();
    // The picture's horizontal scale becomes n / 6 * 4: the strip is 52 * n long.
    void scaleInner(int n);
    // Takes the atlas's current frame again.
    void refreshTextures();

    int dir() const { return dir_; }
    kv::ol::vor::kelvar::display::Kvimg& inner() const { return *inner_; }

private:
    int dir_;
    std::shared_ptr<kv::ol::vor::kelvar::display::Kvimg> inner_;
};

}  // namespace gridvale::display::indicative
