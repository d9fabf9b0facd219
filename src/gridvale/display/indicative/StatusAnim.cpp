/*
 * Pops up a status word, holds it and lets it rise away, as a chain in which the end of each step
 * starts the next. Create sets the state and starts the fade-in, scheduleOut times the hold, and
 * animOut ends in Destroy. The type and the entrance flag stay readable by name through
 * getProperty while the pop-up is in use.
 */
#include "gridvale/display/indicative/StatusAnim.h"

#include <stdexcept>

#include "Oper.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/StatusTypes.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/objpools/display/PLStatusAnim.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "platform/textures/ConcreteTexture.h"

namespace gridvale::display::indicative {

using ::core::Callback;
using ::core::Value;

namespace {
// The image needs a texture when it is constructed, which may be before the atlas exists. A null
// frame and a logic_error both end in the clear picture; other exceptions pass through.
std::shared_ptr<platform::Texture> blankFrame() {
    try {
        if (auto t = util::kvas::KvasUtil::kvaUI(consts::VUNDERTHEHOOD::nmdasset_statusblank)) return t;
    } catch (const std::logic_error&) {
        // The asset cache is not set up yet.
    }
    // No atlas yet: a clear picture of a status frame's size.
    return platform::Texture::fromColor(82, 32, 0x00000000);
}

// Values that are neither bool nor number count as false, so the string "true" does not turn the
// stronger entrance on.
bool truthy(const Value& v) {
    if (v.isBool()) return v.asBool();
    if (v.isNumber()) return v.asFloat() != 0;
    return false;
}
}  // namespace

StatusAnim::StatusAnim() : KvImage(blankFrame()) {}

bool StatusAnim::Create(const ::core::RecordPtr& args) {
    live_ = true;
    statusType_ = Oper::getVar(args, "statusType", 0).asInt();
    fx1_ = truthy(Oper::getVar(args, "fx1", false));
    // The type and flag are set before this call because the sound player receives the pop-up
    // itself and can ask it for them.
    audio::SFXPlayer::play(Value(static_cast<::core::Object*>(this)), statusType_);
    setTexture(util::kvas::KvasUtil::kvaUI("statuses/" + data::StatusTypes::abbr(statusType_)));
    setX(Oper::getVar(args, "x", 0).asFloat());
    setY(Oper::getVar(args, "y", 0).asFloat() - 19);
    setRotation(0);
    Oper::dis(events::FleetingObjEvt::OVRALLGAME_ENTITY_CREATED,
              ::core::makeList({Value(static_cast<::core::Object*>(this))}));
    setAlpha(0);
    // Only the alpha tween carries the callback; the fx1 scale tween has the same length, so both
    // are done when the hold starts.
    toAlpha(1, IN_MS, "easeInOut", Callback::method(this, &StatusAnim::scheduleOut));
    if (fx1_) {
        setScale(2);
        toScale(1, 1, IN_MS, "easeOut");
    } else {
        // Undoes whatever scale an earlier use of this pooled object left behind.
        setScale(1);
    }
    return true;
}

void StatusAnim::scheduleOut() {
    Oper::evtOnceTimed(this, Callback::method(this, &StatusAnim::animOut), fx1_ ? FX1_HOLD_MS : HOLD_MS);
}

void StatusAnim::animOut() {
    // For y = 100 the word was placed at 81 and leaves at 61. The rise is 20 ms longer than the
    // fade, so the word is invisible when Destroy runs.
    toY(y() - hide_y, OUT_MS, "easeIn", Callback::method(this, &StatusAnim::Destroy));
    toAlpha(0, OUT_FADE_MS, "easeIn");
}

void StatusAnim::Destroy() {
    if (!live_) return;
    live_ = false;
    // Keeps the pop-up alive while the layer lets go of it, until the pool call has returned.
    auto keep = weak_from_this().lock();
    Oper::dis(events::FleetingObjEvt::OVRALLGAME_ENTITY_DESTROYING,
              ::core::makeList({Value(static_cast<::core::Object*>(this))}));
    KvImage::Destroy();
    objpools::display::PLStatusAnim::dispose(this);
}

// Names not known here go on to the base image, so its own properties stay reachable.
std::optional<Value> StatusAnim::getProperty(std::string_view name) const {
    if (name == "statusType") return Value(statusType_);
    if (name == "fx1") return Value(fx1_);
    return KvImage::getProperty(name);
}

}  // namespace gridvale::display::indicative
