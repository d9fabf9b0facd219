/*
 * Runs a won item's picture through a chain of timed stages and keeps it in a shared list of
 * active awards meanwhile. Create resets the picture and schedules anim_1; after that each stage
 * starts the next from a tween's end or a timer, until the shrink calls Destroy. Since the objects
 * are reused, Destroy has to cut every pending link of that chain before the pool gets the award
 * back.
 */
#include "gridvale/display/indicative/MidGameLootAward.h"

#include <algorithm>

#include "GridVale.h"
#include "Oper.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StockItems.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/objpools/display/PLMidGameLootAward.h"
#include "gridvale/util/iss/ClassForIsShadowLv.h"
#include "gridvale/util/kvas/KvasUtil.h"

namespace gridvale::display::indicative {

using ::core::Callback;
using data::LiveData;

MidGameLootAward::MidGameLootAward() : Kvimg(util::kvas::KvasUtil::kvaUI("stock/awards/0"), 0, 0, true, 1) {
    setTouchable(false);
}

int MidGameLootAward::get_stockBtnExtraX() { return GridVale::specificVersion == 22 ? 17 : 0; }

int MidGameLootAward::get_menuAreaExtraY() {
    return GridVale::specificVersion == 21 || GridVale::specificVersion == 22 ? 24 : 0;
}

// Kind 2 on stage 4 with text gives "stock/awardswt/2_4"; an action point on a shadow level
// without text gives "stock/awards/3_exp".
std::string MidGameLootAward::frameOf(int kind, bool withText) {
    std::string suffix;
    if (kind == 2) suffix = "_" + std::to_string(LiveData::current_stage);
    else if (kind == data::StockItems::ACTION_POINT && util::iss::ClassForIsShadowLv::isShadowLv()) suffix = "_exp";
    return std::string("stock/awards") + (withText ? "wt" : "") + "/" + std::to_string(kind) + suffix;
}

bool MidGameLootAward::Create(const ::core::RecordPtr& args) {
    live_ = true;
    // The list is made on first need, so Destroy also has to cope with there being none.
    if (!LiveData::activeMidGameLootAwards) LiveData::activeMidGameLootAwards = ::core::makeList();
    LiveData::activeMidGameLootAwards->push_back(::core::Value(this));
    Oper::dis(events::FleetingObjEvt::OVRALLGAME_ENTITY_CREATED, ::core::makeList({::core::Value(this)}));
    setX(Oper::getVar(args, "x", 0).asFloat());
    setY(Oper::getVar(args, "y", 0).asFloat() + 6);
    setScaleX(0.05);
    setScaleY(0.05);
    // Stays hidden through the start delay, or a tiny picture would show before the pop-in.
    setVisible(false);
    flyOutX_ = Oper::getVar(args, "flyOutX", 0).asInt();
    const bool withText = Oper::getVar(args, "withText", false).asBool();
    setTexture(util::kvas::KvasUtil::kvaUI(frameOf(Oper::getVar(args, "kind", 0).asInt(), withText)));
    audio::SFXPlayer::play(::core::Value("stockitem_awarded"), audio::SFXPlayer::TYPE_COMMON);
    // The whole run takes 200 + 750 + 1000 + 700 + 500 = 3150 ms with text and 2650 ms without.
    waitTime_ = withText ? 1000 : 500;
    Oper::evtOnceTimed(this, Callback::method(this, &MidGameLootAward::anim_1), START_MS);
    return true;
}

void MidGameLootAward::anim_1() {
    setVisible(true);
    // The pop-in outlasts the drift by 50 ms, so the sideways tween on x is over before the wait
    // begins and cannot compete with the flight.
    toScale(1, 1, POP_MS, "easeOutElastic", Callback::method(this, &MidGameLootAward::anim_2));
    if (flyOutX_ != 0) toX(x() + flyOutX_, DRIFT_MS, "easeOut");
}

void MidGameLootAward::anim_2() {
    Oper::evtOnceTimed(this, Callback::method(this, &MidGameLootAward::anim_3), waitTime_);
}

void MidGameLootAward::anim_3() {
    // Both axes take the same time, so one callback is enough to start the shrink. In layout 22
    // the target becomes (286 + 17, 448 + 24) = (303, 472).
    toX(TARGET_X + get_stockBtnExtraX(), FLY_MS, "easeInOut", Callback::method(this, &MidGameLootAward::anim_4));
    toY(TARGET_Y + get_menuAreaExtraY(), FLY_MS, "easeInOut");
}

void MidGameLootAward::anim_4() {
    toScale(0.05, 0.05, SHRINK_MS, "easeOut", Callback::method(this, &MidGameLootAward::Destroy));
}

void MidGameLootAward::Destroy() {
    if (!live_) return;
    live_ = false;
    // Leaving the list or the layer may drop the last other reference, and the calls below still
    // need the object.
    auto keep = weak_from_this().lock();
    // Cancelled tweens cannot call the next stage on an award that is back in the pool.
    toCancel("scaleX");
    toCancel("scaleY");
    toCancel("x");
    toCancel("y");
    Oper::evtRmvAllFromClass(this);
    if (const ::core::ListPtr& list = LiveData::activeMidGameLootAwards) {
        auto it = std::find_if(list->begin(), list->end(),
                               [this](const ::core::Value& v) { return v.asObject() == this; });
        // The award may already be gone from the list, and erasing end() is undefined behaviour.
        if (it != list->end()) list->erase(it);
    }
    Oper::dis(events::FleetingObjEvt::OVRALLGAME_ENTITY_DESTROYING, ::core::makeList({::core::Value(this)}));
    Kvimg::Destroy();
    objpools::display::PLMidGameLootAward::dispose(this);
}

}  // namespace gridvale::display::indicative
