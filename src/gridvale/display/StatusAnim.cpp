/*
 * Runs one pooled pop-up through a life that may be repeated. Create overwrites the status,
 * position and entrance left by the previous life, announces the object and schedules Destroy,
 * which takes the same path whether the timer or another caller starts it. The live_ flag marks
 * the span between the two.
 */
#include "gridvale/display/StatusAnim.h"

#include "Oper.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/data/StatusTypes.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/objpools/display/PLStatusAnim.h"

namespace gridvale::display {

bool StatusAnim::Create(const ::core::RecordPtr& args) {
    live_ = true;
    statusType_ = Oper::getVar(args, "statusType", 0).asInt();
    x_ = Oper::getVar(args, "x", 0).asFloat();
    // A y of 100 is kept as 81; without a y the result is -19.
    y_ = Oper::getVar(args, "y", 0).asFloat() - 19;
    fx1_ = Oper::getVar(args, "fx1", false).asBool();
    // The status's sound, in the group "statuses".
    audio::SFXPlayer::play(::core::Value("statuses_" + data::StatusTypes::abbr(statusType_)));
    Oper::dis(events::FleetingObjEvt::OVRALLGAME_ENTITY_CREATED, ::core::makeList({::core::Value(this)}));
    Oper::evtOnceTimed(this, ::core::Callback::method(this, &StatusAnim::Destroy), fx1_ ? FX1_MS : PLAIN_MS);
    return true;
}

void StatusAnim::Destroy() {
    // The flag is cleared before the event goes out, so a listener that calls Destroy again
    // returns here and the object is not pooled twice.
    if (!live_) return;
    live_ = false;
    Oper::dis(events::FleetingObjEvt::OVRALLGAME_ENTITY_DESTROYING, ::core::makeList({::core::Value(this)}));
    // Must precede dispose: a timer left from this life would cut the next one short.
    Oper::evtRmvAllFromClass(this);
    objpools::display::PLStatusAnim::dispose(this);
}

std::optional<::core::Value> StatusAnim::getProperty(std::string_view name) const {
    if (name == "id") return ::core::Value(hubKey_.of(""));
    if (name == "statusType") return ::core::Value(statusType_);
    if (name == "x") return ::core::Value(x_);
    if (name == "y") return ::core::Value(y_);
    if (name == "fx1") return ::core::Value(fx1_);
    return ::core::Object::getProperty(name);
}

}  // namespace gridvale::display
