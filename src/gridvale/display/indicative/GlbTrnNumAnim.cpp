/*
 * Pops up an amount as a number picture, flies it to its counter and adds it there. Create starts
 * a chain in which each tween's callback starts the next step: anim_1 grows it, anim_2 flies it,
 * anim_4 shrinks it, and finalize credits it and hands it back to the pool. Until it lands it sits
 * in LiveData.activeGlbTrnNumAnims, which scoreInFlight sums. The play mode (endless, shadow level
 * or ordinary) chooses the picture, the target and the counter.
 */
#include "gridvale/display/indicative/GlbTrnNumAnim.h"

#include <algorithm>

#include "GridVale.h"
#include "Oper.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/objpools/display/PLGlbTrnNumAnim.h"
#include "gridvale/util/iss/ClassForIsShadowLv.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "gridvale/uui/midgame/UIGamePalletDisplay.h"
#include "platform/textures/ConcreteTexture.h"

namespace gridvale::display::indicative {

using ::core::Callback;
using data::LiveData;
using util::iss::ClassForIsShadowLv;

namespace {

// A frame of "ui/", or a clear texel when the atlas lacks it (the image
// cannot be made without a texture; a missing frame draws nothing).
std::shared_ptr<platform::Texture> frameOr(const std::string& name) {
    if (auto t = util::kvas::KvasUtil::kvaUI(name)) return t;
    return std::shared_ptr<platform::Texture>(platform::Texture::fromColor(1, 1, 0));
}

bool exaggerated() { return LiveData::tutorial_exaddurated_glbtrnnumanim; }

// Takes off the first entry that is this very object. A null list or an object not on it changes
// nothing, so land and Destroy can both call it for the same number.
void removeFrom(const ::core::ListPtr& list, const ::core::Object* object) {
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(),
                           [object](const ::core::Value& v) { return v.asObject() == object; });
    if (it != list->end()) list->erase(it);
}

}  // namespace

// intens_trns_ and intens_times_ are read with the same index, 0 to 4, from intensityOf, so both
// need five entries.
GlbTrnNumAnim::GlbTrnNumAnim()
    : KvImage(frameOr("nums/pluses/1")),
      intens_trns_{"easeOutElasticP1", "easeOutElasticP2", "easeOutElasticP3", "easeOutElasticP4", "easeOutElasticP4"},
      intens_times_{500, 600, 750, 900, 1300} {
    pivotCentre();
}

// Amount 10 gives nums/empluses/10 in endless mode, nums/exppluses/10 on a shadow level and
// nums/pluses/10 otherwise; endless mode is tested first.
std::string GlbTrnNumAnim::frameOf(int amnt) {
    const char* prefix = LiveData::endless_mode ? "em" : ClassForIsShadowLv::isShadowLv() ? "exp" : "";
    return std::string("nums/") + prefix + "pluses/" + std::to_string(amnt);
}

bool GlbTrnNumAnim::Create(const ::core::RecordPtr& args) {
    // An object reused from the pool still has the flag raised by its last Destroy, and finalize
    // would then do nothing.
    isDestroying_ = false;
    if (!LiveData::activeGlbTrnNumAnims) LiveData::activeGlbTrnNumAnims = ::core::makeList();
    LiveData::activeGlbTrnNumAnims->push_back(::core::Value(this));
    Oper::dis(events::FleetingObjEvt::OVRALLGAME_ENTITY_CREATED, ::core::makeList({::core::Value(this)}));
    setX(Oper::getVar(args, "x", 0).asFloat());
    setY(Oper::getVar(args, "y", 0).asFloat() + in_y);
    setScaleX(0.05);
    setScaleY(0.05);
    setAlpha(0.9);
    const int amnt = Oper::getVar(args, "amnt", 0).asInt();
    setTexture(util::kvas::KvasUtil::kvaUI(frameOf(amnt)));
    amnt_ = amnt;
    anim_1();
    return true;
}

// Amount 7 in ordinary play gives 1, so anim_1 grows it over 600 ms with easeOutElasticP2. Endless
// mode matches exact amounts, and a value such as 50 falls to 4, the longest at 1300 ms.
int GlbTrnNumAnim::intensityOf(int amnt) {
    if (exaggerated() || ClassForIsShadowLv::isShadowLv()) return 4;
    if (LiveData::endless_mode) {
        switch (amnt) {
            case 10: return 0;
            case 100: return 1;
            case 500: return 2;
            case 2000: return 3;
            default: return 4;
        }
    }
    if (amnt <= 5) return 0;
    if (amnt <= 8) return 1;
    if (amnt <= 11) return 2;
    if (amnt <= 14) return 3;
    return 4;
}

void GlbTrnNumAnim::anim_1() {
    const auto i = static_cast<std::size_t>(intensityOf(amnt_));
    toScale(1, 1, intens_times_[i], intens_trns_[i], Callback::method(this, &GlbTrnNumAnim::anim_2));
}

int GlbTrnNumAnim::get_targ_x() const {
    if (LiveData::endless_mode) return 136;
    if (ClassForIsShadowLv::isShadowLv()) return 200;
    // The middle of the bubble the atoms fill: the first one not full, the
    // last one once the bank is full.
    const int bubble = std::min(LiveData::get_turns_available(), consts::VUNDERTHEHOOD::fullturns_max - 1);
    return uui::midgame::UIGamePalletDisplay::bubbleCentreX(bubble);
}

int GlbTrnNumAnim::get_targ_y() {
    if (GridVale::specificVersion == 21 || GridVale::specificVersion == 22)
        return ClassForIsShadowLv::isShadowLv() ? 482 : 485;
    return 460;
}

void GlbTrnNumAnim::anim_2() {
    const int ms = exaggerated() ? exaggerated_ms : ClassForIsShadowLv::isShadowLv() ? exp_fly_speed : fly_speed;
    // Both axes take the same time and easing, so the path is a straight line, and only x carries
    // the callback, so the shrink is started once.
    toX(get_targ_x(), ms, "easeInOut", Callback::method(this, &GlbTrnNumAnim::anim_4));
    toY(get_targ_y(), ms, "easeInOut");
}

void GlbTrnNumAnim::anim_4() {
    const int ms = exaggerated() ? exaggerated_ms : ClassForIsShadowLv::isShadowLv() ? exp_fly_speed_end : fly_speed;
    toScale(0.05, 0.05, ms, "easeOut", Callback::method(this, &GlbTrnNumAnim::finalize));
}

void GlbTrnNumAnim::land(bool withSound) {
    // Off the list of numbers in flight first: a record taken as it lands
    // (a change of the line acts or the atoms stores the level) counts it
    // once, in the gauge.
    removeFrom(LiveData::activeGlbTrnNumAnims, this);
    if (ClassForIsShadowLv::isShadowLv()) {
        LiveData::set_currLineActsNum(LiveData::get_currLineActsNum() + amnt_);
        if (withSound) audio::SFXPlayer::play(::core::Value("pluslineact"), audio::SFXPlayer::TYPE_COMMON);
    } else if (LiveData::endless_mode) {
        LiveData::addToHighscore(amnt_);
    } else {
        LiveData::set_turnatoms(LiveData::get_turnatoms() + amnt_);
    }
}

void GlbTrnNumAnim::finalize() {
    if (isDestroying_) return;
    // Outside active play the number goes away without being counted.
    if (LiveData::in_active_play) land(true);
    Destroy();
}

// Ends a number early with its amount credited at once, whatever in_active_play says and without
// the sound. Destroy then cancels the tweens and raises the flag, so finalize does not credit it
// again.
void GlbTrnNumAnim::finalizeThenDestroy() {
    if (isDestroying_) return;
    land(false);
    Destroy();
}

void GlbTrnNumAnim::Destroy() {
    if (isDestroying_) {
        // A repeated call only makes sure the object is off the list; it neither announces the end
        // nor reaches the pool twice.
        removeFrom(LiveData::activeGlbTrnNumAnims, this);
        return;
    }
    isDestroying_ = true;
    // A tween left running could call the next step on an object already back in the pool.
    toCancel("scaleX");
    toCancel("scaleY");
    toCancel("x");
    toCancel("y");
    removeFrom(LiveData::activeGlbTrnNumAnims, this);
    Oper::dis(events::FleetingObjEvt::OVRALLGAME_ENTITY_DESTROYING, ::core::makeList({::core::Value(this)}));
    objpools::display::PLGlbTrnNumAnim::dispose(this);
}

int GlbTrnNumAnim::scoreInFlight() {
    int sum = 0;
    if (!LiveData::activeGlbTrnNumAnims) return 0;
    // Entries of another type are skipped.
    for (const ::core::Value& v : *LiveData::activeGlbTrnNumAnims)
        if (auto* number = v.as<GlbTrnNumAnim>()) sum += number->get_toScore();
    return sum;
}

std::optional<::core::Value> GlbTrnNumAnim::getProperty(std::string_view name) const {
    if (name == "toScore") return ::core::Value(get_toScore());
    if (name == "targ_x") return ::core::Value(get_targ_x());
    if (name == "targ_y") return ::core::Value(get_targ_y());
    if (name == "amnt") return ::core::Value(amnt_);
    if (name == "isDestroying") return ::core::Value(isDestroying_);
    return KvImage::getProperty(name);
}

}  // namespace gridvale::display::indicative
