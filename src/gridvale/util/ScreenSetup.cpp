/*
 * Keeps one viewport rectangle up to date: init builds the single instance, whose constructor
 * calculates at once, and each later recalculate reads the native stage's size afresh.
 */
#include "gridvale/util/ScreenSetup.h"

#include <algorithm>

#include "gridvale/util/DataStore.h"
#include "platform/scene/Stage.h"

namespace gridvale::util {

void ScreenSetup::init(platform::Stage* stage, const std::vector<int>& assetScales) {
    if (!instance_) instance_ = std::make_unique<ScreenSetup>(stage, assetScales);
}

ScreenSetup::ScreenSetup(platform::Stage* stage, std::vector<int> assetScales)
    : stage_(stage), assetScales_(std::move(assetScales)) {
    recalculate();
}

void ScreenSetup::recalculate() {
    if (!firstDone_) {
        stretched_ = DataStore::find("andr_sqr", true).asBool();
        firstDone_ = true;
    }
    double w = stage_ ? stage_->stageWidth() : total_w;
    double h = stage_ ? stage_->stageHeight() : total_h;
    if (stretched_ || w <= 0 || h <= 0) {
        viewPort_ = platform::Rectangle(0, 0, w, h);
        return;
    }
    // The smaller ratio wins so neither side overflows: 640 x 1136 gives min(2, 2.37) = 2, a 640 x
    // 960 viewport with 88 above and below.
    double scale = std::min(w / total_w, h / total_h);
    double vw = total_w * scale, vh = total_h * scale;
    viewPort_ = platform::Rectangle((w - vw) / 2, (h - vh) / 2, vw, vh);
}

}  // namespace gridvale::util
