/*
 * Maps a pair of dot counts to an atlas frame and swaps the image's texture when the share of hit
 * points changes.
 */
#include "gridvale/display/indicative/HPDots.h"

#include "core/Num.h"
#include "gridvale/util/kvas/KvasUtil.h"

namespace gridvale::display::indicative {

using util::kvas::KvasUtil;

// The parameters build the first frame name because the members are not yet set while the base is
// constructed.
HPDots::HPDots(int currHp, int origHp)
    : Image(KvasUtil::kvaUI(pre + std::to_string(origHp) + "/" + std::to_string(currHp))),
      currHp_(currHp),
      origHp_(origHp) {
    setPivotX(25);
}

std::string HPDots::frameName() const { return pre + std::to_string(origHp_) + "/" + std::to_string(currHp_); }

void HPDots::retexture() { setTexture(KvasUtil::kvaUI(frameName())); }

void HPDots::setY(double y) { Image::setY(y - 7); }

void HPDots::setAsFraction(double fraction) {
    // With 5 dots and a fraction of 0.5 the loss rounds from 2.5 to 3, leaving 2.
    const int lost = ::core::Num::round(origHp_ * (1 - fraction));
    currHp_ = origHp_ - lost;
    retexture();
}

void HPDots::Destroy() { dispose(); }

}  // namespace gridvale::display::indicative
