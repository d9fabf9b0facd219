/*
 * Ties a protectee to its display through a weak reference. The constructor copies the animation
 * ids and the share of hit points, so the getters keep answering after the protectee has gone;
 * only a tap goes back to the protectee itself.
 */
#include "gridvale/display/ProtecteeDisplay.h"

#include "Oper.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/entities/Protectee.h"
#include "gridvale/events/UICmdEvt.h"

namespace gridvale::display {

ProtecteeDisplay::ProtecteeDisplay(entities::Protectee* protectee, double x, double y)
    : AnimatedEntityDisplay(x, y), protectee_(protectee) {
    using consts::VUNDERTHEHOOD;
    // Idle must stay first, as callers of animIds() rely on this order. Without a protectee the
    // bare state names are stored.
    for (const char* state : {VUNDERTHEHOOD::protectees_anim_idle, VUNDERTHEHOOD::protectees_anim_walk,
                              VUNDERTHEHOOD::protectees_anim_fume, VUNDERTHEHOOD::protectees_anim_death,
                              VUNDERTHEHOOD::protectees_anim_dead})
        animIds_.push_back(protectee ? protectee->genSelfId(state) : std::string(state));
    // A one-time copy; later changes arrive through hpSetAsFraction.
    if (protectee) hpFraction_ = protectee->hpFraction;
}

void ProtecteeDisplay::killedPose(bool) {
    stop();
    setPermaColour(permaColour());
    killed_ = true;
}

void ProtecteeDisplay::onHitTouched() {
    // Null once the protectee is gone or Destroy has run, and the tap then sends nothing.
    if (entities::Protectee* p = protectee_.get())
        Oper::dis(events::UICmdEvt::PROTECTEE_TOUCHED, ::core::makeList({::core::Value(p)}));
}

void ProtecteeDisplay::Destroy() {
    protectee_.reset();
    AnimatedEntityDisplay::Destroy();
}

std::optional<::core::Value> ProtecteeDisplay::getProperty(std::string_view name) const {
    if (name == "hpFraction") return ::core::Value(hpFraction_);
    if (name == "figureAlpha") return ::core::Value(figureAlpha_);
    return AnimatedEntityDisplay::getProperty(name);
}

}  // namespace gridvale::display
