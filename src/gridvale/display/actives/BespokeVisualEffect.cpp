/*
 * Shows an effect chosen by value that shrinks and fades away. The create function looks up the
 * frames, builds the object and starts it; the exit tweens begin at once, so the animation plays
 * while it disappears.
 */
#include "gridvale/display/actives/BespokeVisualEffect.h"

#include "Oper.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "platform/animation/Juggler.h"
#include "platform/scene/Starling.h"

namespace gridvale::display::actives {

using ::core::Callback;

std::shared_ptr<BespokeVisualEffect> BespokeVisualEffect::create(const ::core::Value& effect, int x, int y) {
    const std::string prefix = prefixOf(effect);
    Textures frames = framesOf(prefix);
    // With no frames nothing is built or announced, and the caller must handle null.
    if (frames.empty()) return nullptr;
    auto made = std::make_shared<BespokeVisualEffect>(frames, prefix, x, y);
    made->announceCreation();
    return made;
}

BespokeVisualEffect::BespokeVisualEffect(const Textures& frames, std::string prefix, int x, int y)
    : VisualEffect(frames, std::move(prefix), x, y, LOOP_FPS, NO_TINT) {}

void BespokeVisualEffect::announceCreation() {
    if (platform::Starling* s = platform::Starling::current()) s->juggler().add(self());
    // A single frame has nothing to loop.
    if (numFrames() < 2) doPause();
    else doLoop();
    Oper::dis(events::FleetingObjEvt::OVRGAMEOBJ_CREATED, ::core::makeList({::core::Value(this)}));
    toScale(0.01, 0.01, EXIT_MS, "easeOut");
    // Both tweens last EXIT_MS, but only the fade carries Destroy, so the end is requested once.
    toAlpha(0, EXIT_MS, "linear", Callback::method(this, &BespokeVisualEffect::Destroy));
}

}  // namespace gridvale::display::actives
