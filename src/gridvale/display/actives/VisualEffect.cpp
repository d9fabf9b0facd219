/*
 * Turns an effect kind or a prefix into frames, plays them once and then takes the effect apart in
 * two stages. Creation resolves the prefix and the frames first, builds the object next and
 * announces it last. The end of the playback leads into Destroy, which tells the listeners and
 * leaves the disposal to a timed call. The shared pointer captured by that call carries the object
 * over the wait.
 */
#include "gridvale/display/actives/VisualEffect.h"

#include "Oper.h"
#include "core/Log.h"
#include "gridvale/data/VisualEffectTypes.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/util/kvas/ClassForKvmE.h"
#include "platform/animation/Juggler.h"
#include "platform/scene/Starling.h"

namespace gridvale::display::actives {

using ::core::Callback;

std::string VisualEffect::prefixOf(const ::core::Value& effect) {
    if (!effect.isNumber()) return effect.toString();
    const ::core::Value abbr =
        data::VisualEffectTypes::VisualEffectTypesShim().grab(effect.asInt(), "abbr", ::core::Value());
    return abbr.isNull() ? std::string() : "effects/" + abbr.toString() + "/";
}

VisualEffect::Textures VisualEffect::framesOf(const std::string& prefix) {
    Textures frames = prefix.empty() ? Textures{} : util::kvas::ClassForKvmE::kvmE(prefix);
    if (frames.empty()) ::core::Log::error("VisualEffect: no frames for \"" + prefix + "\"; nothing shown");
    return frames;
}

std::shared_ptr<VisualEffect> VisualEffect::create(const ::core::Value& effect, int x, int y, int fps, int tint, int,
                                                   int, bool) {
    const std::string prefix = prefixOf(effect);
    Textures frames = framesOf(prefix);
    if (frames.empty()) return nullptr;
    // Building and announcing are separate steps because announceCreation needs self(), and
    // weak_from_this is still empty while a constructor runs.
    auto made = std::make_shared<VisualEffect>(frames, prefix, x, y, fps, tint);
    made->announceCreation();
    return made;
}

VisualEffect::VisualEffect(const Textures& frames, std::string prefix, int x, int y, int fps, int tint)
    : KvAnimatedSprite(frames, fps, x, y, "", {}, false), prefix_(std::move(prefix)), tint_(tint) {
    pivotCentre();
    if (tint != NO_TINT) setColor(static_cast<std::uint32_t>(tint));
    setTouchable(false);
}

std::shared_ptr<VisualEffect> VisualEffect::self() {
    return std::dynamic_pointer_cast<VisualEffect>(weak_from_this().lock());
}

void VisualEffect::announceCreation() {
    if (platform::Starling* s = platform::Starling::current()) s->juggler().add(self());
    doPlay(true, Callback::method(this, &VisualEffect::Destroy));
    Oper::dis(events::FleetingObjEvt::OVRGAMEOBJ_CREATED, ::core::makeList({::core::Value(this)}));
}

void VisualEffect::Destroy() {
    // ending_ covers the 10 ms wait and destroyed() the time after it, so a second call sends no
    // second event.
    if (ending_ || destroyed()) return;
    ending_ = true;
    // Taken before the event goes out, since a listener may drop the last other reference.
    std::shared_ptr<VisualEffect> keep = self();
    Oper::dis(events::FleetingObjEvt::OVRGAMEOBJ_DESTROYING, ::core::makeList({::core::Value(this)}));
    removeFromJuggler();
    // The timed call owns the effect until it is disposed (or until the hub
    // drops its pending calls).
    Oper::evtOnceTimed(this, Callback::bound(this, [keep]() { keep->callSuperDestroy(); }), DISPOSE_DELAY_MS);
}

// Qualified so that the base teardown runs; a virtual call would land in Destroy above and return
// at once on ending_.
void VisualEffect::callSuperDestroy() { KvAnimatedSprite::Destroy(); }

}  // namespace gridvale::display::actives
