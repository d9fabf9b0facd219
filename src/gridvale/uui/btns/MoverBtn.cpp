/*
 * Keeps a picture of the remaining uses in step with a button's skin, side and press state.
 * Construction and reskinMover both go through placeCount for the position and showCount for the
 * texture, while the touch handlers shift only the y. The level kind is asked for anew on each
 * call, so nothing about it is stored here.
 */
#include "gridvale/uui/btns/MoverBtn.h"

#include <algorithm>

#include "core/Num.h"
#include "gridvale/util/iss/ClassForIsShadowLv.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "platform/scene/Image.h"
#include "platform/textures/Texture.h"

namespace gridvale::uui::btns {

using util::iss::ClassForIsShadowLv;

namespace {
std::string sideOr(const std::string& side) { return side.empty() ? "l" : side; }
constexpr int kMostShown = 5;
constexpr int kMostShownShadow = 6;  // the last picture there is
}  // namespace

MoverBtn::MoverBtn(int x, int y, int usesLeft, const std::string& name, const std::string& side,
                   core::Callback onTouch, core::ListPtr onTouchArgs, bool centrePivot, core::Callback onDown,
                   core::Callback onUp)
    : KvBtnUIRendered(x, y, name + "_" + sideOr(side), std::move(onTouch), std::move(onTouchArgs), std::move(onDown),
                      std::move(onUp), false, centrePivot) {
    count = std::make_shared<platform::Image>(nullptr);
    addChild(count);
    showCount(usesLeft);
    placeCount(sideOr(side));
}

std::shared_ptr<platform::Texture> MoverBtn::turnTex(int usesLeft) const {
    // Caps the top only: 9 uses give picture 5, or 6 in a shadow level, while 0 stays 0.
    const int shown = std::min(usesLeft, ClassForIsShadowLv::isShadowLv() ? kMostShownShadow : kMostShown);
    return util::kvas::KvasUtil::kvaUI("nums/kroturns/" + core::Num::toString(shown));
}

double MoverBtn::added_x(const std::string& side) const {
    return ClassForIsShadowLv::isShadowLv() && side == "l" ? 1.0 : 0.0;
}

double MoverBtn::count_y() const { return ClassForIsShadowLv::isShadowLv() ? mCount_y_shadow : mCount_y; }

double MoverBtn::countFarPos() const { return contentsWidth() - 28; }

void MoverBtn::placeCount(const std::string& side) {
    const double x = side == "r" ? 8 : core::Num::round(countFarPos());
    count->setX(x + added_x(side));
    count->setY(count_y());
}

void MoverBtn::showCount(int usesLeft) {
    auto texture = turnTex(usesLeft);
    count->setTexture(texture);
    // With no texture there is nothing to measure, so the picture keeps its former size.
    if (texture) count->readjustSize();
}

void MoverBtn::reskinMover(int usesLeft, const std::string& name, const std::string& side_) {
    const std::string side = sideOr(side_);
    // The new skin goes on before placeCount, because countFarPos reads the contents width. A
    // width of 100 puts the count at 72, or at 73 on the left side in a shadow level.
    reskin(name + "_" + side, false, "all");
    placeCount(side);
    showCount(usesLeft == 0 && ClassForIsShadowLv::isShadowLv() ? kMostShownShadow : usesLeft);
}

void MoverBtn::onTouchBegun() {
    KvBtnUIRendered::onTouchBegun();
    // Sets an absolute y rather than adding to the current one, so repeated begins cannot make the
    // count drift. The live check comes after the base handler, which may have ended the button.
    if (live()) count->setY(count_y() + 2);
}

void MoverBtn::onTouchEnded() {
    KvBtnUIRendered::onTouchEnded();
    if (live()) count->setY(count_y());
}

}  // namespace gridvale::uui::btns
