/*
 * Shows a pair of move counts as one atlas frame. Create and later changes both go through update,
 * which keeps the frame's name beside the texture so that frameName can report it.
 */
#include "gridvale/display/indicative/MovesLeftIndicator.h"

#include "Oper.h"
#include "gridvale/objpools/display/PLMovesLeftIndicator.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "platform/scene/DisplayObjectContainer.h"

namespace gridvale::display::indicative {

using util::kvas::KvasUtil;

MovesLeftIndicator::MovesLeftIndicator() : Image(KvasUtil::kvaUI("indicator_mvsleft/1")) {
    frame_ = "indicator_mvsleft/1";
    setTouchable(false);
}

// A total of 3 with 2 left gives "indicator_mvsleft/3_2", while a total of 1 drops the total from
// the name: "indicator_mvsleft/1" or "indicator_mvsleft/0".
std::string MovesLeftIndicator::frameFor(int total, int left) {
    if (total == 1) return "indicator_mvsleft/" + std::to_string(left);
    return "indicator_mvsleft/" + std::to_string(total) + "_" + std::to_string(left);
}

bool MovesLeftIndicator::Create(const ::core::RecordPtr& args) {
    update(Oper::getVar(args, "movesTotal", 0).asInt(), Oper::getVar(args, "movesLeft", 0).asInt());
    return true;
}

void MovesLeftIndicator::update(int total, int left) {
    frame_ = frameFor(total, left);
    setTexture(KvasUtil::kvaUI(frame_));
}

void MovesLeftIndicator::Destroy() {
    if (!life_.begin(*this)) return;
    // The parent may hold the last reference, so this one keeps the object alive from removeChild
    // until the pool has it.
    auto keep = weak_from_this().lock();
    if (platform::DisplayObjectContainer* p = parent()) p->removeChild(this);
    objpools::display::PLMovesLeftIndicator::dispose(this);
}

}  // namespace gridvale::display::indicative
