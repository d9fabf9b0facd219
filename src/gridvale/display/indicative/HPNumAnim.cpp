/*
 * Shows one floating amount per use, driven by a chain of tweens and one timer. Create fills in
 * text, colour and position and calls animIn, whose timer leads to animOut, whose rise ends in
 * Destroy. The live_ flag spans one use, from Create to Destroy, and timer_ is nonzero only while
 * the exit is still pending.
 */
#include "gridvale/display/indicative/HPNumAnim.h"

#include "Oper.h"
#include "core/Num.h"
#include "gridvale/data/StrikerTypes.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/objpools/display/PLHPNumAnim.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "kv/ol/vor/kelvar/util/KvUtil.h"
#include "platform/app/Timers.h"
#include "platform/scene/Image.h"
#include "platform/text/TextField.h"

namespace gridvale::display::indicative {

using ::core::Callback;
using ::core::Value;
using util::kvas::KvasUtil;

HPNumAnim::HPNumAnim() {
    setName(Oper::generateUniqueId(5));
    hitNum_ = kv::ol::vor::kelvar::util::KvUtil::generateTextField(70, 25, "", "04b11", 16);
    addChild(hitNum_);
    hitNum_->setX(-35);
    criticalTxt_ = std::make_shared<platform::Image>(KvasUtil::kvaUI("statuses/CRITICAL"));
    addChild(criticalTxt_);
    criticalTxt_->pivotCentre();
    criticalTxt_->setY(-3);
}

int HPNumAnim::colourOf(const ::core::RecordPtr& args) {
    // An explicit "col" wins over the hit kind. It goes through text, so a number or a numeric
    // string both work, and text that does not parse gives 0.
    if (args && args->has("col")) return ::core::Num::parseInt(Oper::getVar(args, "col", 0).toString()).value_or(0);
    const int kind = Oper::getVar(args, "strikerType", 0).asInt();
    return data::StrikerTypes::grab(kind, "hitNumCol", 0).asInt();
}

bool HPNumAnim::Create(const ::core::RecordPtr& args) {
    live_ = true;
    Oper::dis(events::FleetingObjEvt::OVRALLGAME_ENTITY_CREATED,
              ::core::makeList({Value(static_cast<::core::Object*>(this))}));
    hitNum_->format().color = static_cast<std::uint32_t>(colourOf(args));
    hitNum_->setFormat(hitNum_->format());
    const bool critical = Oper::getVar(args, "strikerType", 0).asInt() == data::StrikerTypes::DAMAGER_CRIT;
    criticalTxt_->setTexture(KvasUtil::kvaUI("statuses/CRITICAL"));
    criticalTxt_->setVisible(critical);
    if (!args || !args->has("y")) Oper::tr("HPNumAnim: a number without a y");
    setX(Oper::getVar(args, "x", 0).asFloat());
    // For y = 100 with "notEnemy" and a critical hit this gives 100 - 24 + 4 = 80; animIn then
    // starts the number at 100 and lifts it back to 80.
    setY(Oper::getVar(args, "y", 0).asFloat() + (Oper::getVar(args, "notEnemy", false).asBool() ? -24 : 0) +
         (critical ? 4 : -6));
    setAlpha(0);
    hitNum_->setText(Oper::getVar(args, "dmg", Value("")).toString());
    animIn();
    return true;
}

void HPNumAnim::animIn() {
    const double y0 = y();
    // in_y is negative, so subtracting it moves the start down the screen.
    setY(y0 - in_y);
    toAlpha(1, 200, "linear");
    toY(y0, 700, "easeOutElastic");
    timer_ = platform::Timers::setTimeout(Callback::method(this, &HPNumAnim::animOut), OUT_AFTER_MS);
}

void HPNumAnim::animOut() {
    timer_ = 0;
    // Destroy hangs on the rise, the longer of the two tweens, so the fade has ended before the
    // object goes back to the pool.
    toY(y() - 20, 700, "easeIn", Callback::method(this, &HPNumAnim::Destroy));
    toAlpha(0, 680, "easeIn");
}

void HPNumAnim::Destroy() {
    if (!live_) return;
    live_ = false;
    // Holds a reference to the end of the method, as the listeners or the pool may let go of
    // theirs while members are still in use.
    auto keep = weak_from_this().lock();
    // After an early Destroy a timer left running would call animOut on a pooled or reused number.
    if (timer_) platform::Timers::clear(timer_);
    timer_ = 0;
    Oper::dis(events::FleetingObjEvt::OVRALLGAME_ENTITY_DESTROYING,
              ::core::makeList({Value(static_cast<::core::Object*>(this))}));
    Oper::evtRmvAllFromClass(this);
    objpools::display::PLHPNumAnim::dispose(this);
}

}  // namespace gridvale::display::indicative
