/*
 * Plays a frame animation with an optional finish callback, frame-change events and tweened
 * movement. Each new play or loop first clears the COMPLETE listeners, so a finish callback
 * belongs to one play only. The juggler drives advanceTime, which compares the frame before and
 * after the base class step and reports a change once someone has asked for the event type.
 * Movement, scaling and fading go through KvTweens by property name, and a bounce is two scale
 * tweens chained by a completion callback. Destroy ends pending bounces before the sprite is
 * disposed.
 */
#include "kv/ol/vor/kelvar/display/KvAnimatedSprite.h"

#include <stdexcept>

#include "Oper.h"
#include "core/Log.h"
#include "kv/ol/vor/kelvar/display/KvTweens.h"
#include "kv/ol/vor/kelvar/events/KvDisplayObjEvent.h"
#include "platform/events/Event.h"
#include "platform/render/Painter.h"
#include "platform/app/Timers.h"

namespace kv::ol::vor::kelvar::display {

using ::core::Callback;

KvAnimatedSprite::KvAnimatedSprite(const Textures& frames, double fps, double x, double y, const std::string& name,
                                   Callback modCall, bool centred)
    : MovieClip(frames, fps), id_(Oper::generateUniqueId(6)), modCall_(std::move(modCall)) {
    setX(x);
    setY(y);
    if (!name.empty()) setName(name);
    if (centred) pivotCentre();
}

// Only "id" is answered here; other names fall through to the base class.
std::optional<::core::Value> KvAnimatedSprite::getProperty(std::string_view name) const {
    if (name == "id") return ::core::Value(id_);
    return MovieClip::getProperty(name);
}

// Takes off every COMPLETE listener of the clip, including those added from outside this class.
void KvAnimatedSprite::cleanListeners() {
    if (hasEventListener(platform::Event::COMPLETE)) removeEventListeners(platform::Event::COMPLETE);
}

void KvAnimatedSprite::doPlay(bool fromCurrentFrame, const Callback& onFinish, const ::core::ListPtr& args) {
    cleanListeners();
    ::core::List list = args ? *args : ::core::List();
    if (!fromCurrentFrame) setCurrentFrame(0);
    if (onFinish) {
        // The list was copied when doPlay was called, so the callback gets those arguments and not
        // the event's. The listener is not taken off when it fires; it stays until a later doPlay,
        // doLoop, stop or Destroy clears it.
        addEventListener(platform::Event::COMPLETE, Callback::bound(this, [onFinish, list] {
                             Oper::tr("--- Event.COMPLETE Fired ---");
                             Oper::tr("  - The onFinishCallBack variable is currently pointing to: ",
                                      ::core::Value(onFinish));
                             Oper::tr("----------------------------");
                             onFinish.call(list);
                         }));
    }
    setLoop(false);
    play();
}

void KvAnimatedSprite::doLoop(std::optional<bool> fromCurrentFrame) {
    cleanListeners();
    // Only an explicit false rewinds; no value and true both go on from the current frame.
    if (fromCurrentFrame.has_value() && !*fromCurrentFrame) setCurrentFrame(0);
    setLoop(true);
    play();
}

void KvAnimatedSprite::doPause(std::optional<int> frame) {
    pause();
    // A negative frame is ignored and the clip pauses where it is. The COMPLETE listeners stay, so
    // a finish callback outlives a pause.
    if (frame && *frame >= 0) setCurrentFrame(*frame);
}

void KvAnimatedSprite::stop() {
    cleanListeners();
    MovieClip::stop();
}

// The base class counts in seconds: 250 ms becomes 0.25.
void KvAnimatedSprite::doSetFrameDuration(int frame, int ms) { setFrameDuration(frame, ms / 1000.0); }

void KvAnimatedSprite::doPlayBackwards(bool, const Callback&, const ::core::ListPtr&) {
    throw std::logic_error("no longer supported");
}

void KvAnimatedSprite::doPlayFwdThenBack(bool fromCurrentFrame, const Callback&, const ::core::ListPtr&) {
    // The callback and arguments passed in are not used; the finish callback logs an error
    // instead.
    doPlay(fromCurrentFrame, Callback::bound(this, [] { ::core::Log::error("no longer supported"); }));
}

std::string KvAnimatedSprite::evtFrameChanged() {
    // Asking for the type is what switches the events on, so a clip whose type was never asked for
    // sends none. The type contains this clip's id, which keeps its events apart from other
    // clips'.
    broadcastFrameChanges_ = true;
    return kv::ol::vor::kelvar::events::KvDisplayObjEvent::frameChangeType(id_);
}

void KvAnimatedSprite::frameUpdated(int frame) {
    if (!broadcastFrameChanges_) return;
    Oper::dis(kv::ol::vor::kelvar::events::KvDisplayObjEvent::frameChangeType(id_),
              std::make_shared<::core::List>(::core::List{frame}));
}

void KvAnimatedSprite::advanceTime(double seconds) {
    // A clip that does not play (a paused speck, a finished play) has no
    // frame to change: most clips in the juggler are such.
    if (!isPlaying()) return;
    // The base class step can run a finish callback that destroys this sprite or sends it back to
    // its pool. The held pointer keeps the memory while the step runs, and the life state and
    // generation taken beforehand show whether this is still the same life before any member is
    // read again.
    auto keep = weak_from_this().lock();
    const auto life = lifeState();
    const auto gen = generation();
    const int before = currentFrame();
    MovieClip::advanceTime(seconds);
    if (!life->alive || life->generation != gen) return;
    // A step over several frames gives one event with the final frame: from 2 to 5 sends just 5. A
    // loop that lands on the same frame again sends nothing.
    if (currentFrame() != before) frameUpdated(currentFrame());
}

void KvAnimatedSprite::render(platform::Painter& painter) {
    // Runs before the clip is drawn, on every render, so what it changes on the sprite shows in
    // the same pass.
    if (modCall_) modCall_.call(::core::List{::core::Value(static_cast<::core::Object*>(this))});
    MovieClip::render(painter);
}

void KvAnimatedSprite::toPosition(double x, double y, int ms, const std::string& transition,
                                  const Callback& onComplete, const ::core::ListPtr& args) {
    KvTweens::pair(this, "x", "y", x, y, ms, transition, onComplete, args);
}

void KvAnimatedSprite::toPositionComplex(double x, double y, int msX, int msY, const std::string& transitionX,
                                         const std::string& transitionY, const Callback& onComplete,
                                         const ::core::ListPtr& args) {
    // The callback goes with the longer tween so that it runs when both axes are done: 300 and 200
    // ms put it on x, 200 and 300 on y. Equal times put it on y.
    const bool onX = msX > msY;
    KvTweens::single(this, "x", x, msX, transitionX, onX ? onComplete : Callback(), onX ? args : nullptr);
    KvTweens::single(this, "y", y, msY, transitionY, onX ? Callback() : onComplete, onX ? nullptr : args);
}

void KvAnimatedSprite::toScale(double scaleX, double scaleY, int ms, const std::string& transition,
                               const Callback& onComplete, const ::core::ListPtr& args) {
    KvTweens::pair(this, "scaleX", "scaleY", scaleX, scaleY, ms, transition, onComplete, args);
}

void KvAnimatedSprite::toRotation(double rotation, int ms, const std::string& transition, const Callback& onComplete,
                                  const ::core::ListPtr& args) {
    KvTweens::single(this, "rotation", rotation, ms, transition, onComplete, args);
}

void KvAnimatedSprite::toAlpha(double alpha, int ms, const std::string& transition, const Callback& onComplete,
                               const ::core::ListPtr& args) {
    KvTweens::single(this, "alpha", alpha, ms, transition, onComplete, args);
}

void KvAnimatedSprite::toCancel(const std::string& property) { KvTweens::cancel(this, property); }

void KvAnimatedSprite::bounce(double upScale, double downScale, int upMs, int downMs, const std::string& upTransition,
                              const std::string& downTransition, int delay) {
    if (delay == 0) {
        doBounceUp(upScale, downScale, upMs, downMs, upTransition, downTransition);
        return;
    }
    // The id is kept so that Destroy can clear a bounce that is still waiting; -1 means none is.
    bounceTimer_ = platform::Timers::setTimeout(
        Callback::bound(this, [this, upScale, downScale, upMs, downMs, upTransition, downTransition] {
            // Reset first, because the timer has fired and Destroy must not clear an id that is no
            // longer pending.
            bounceTimer_ = -1;
            doBounceUp(upScale, downScale, upMs, downMs, upTransition, downTransition);
        }),
        delay);
}

void KvAnimatedSprite::doBounceUp(double upScale, double downScale, int upMs, int downMs,
                                  const std::string& upTransition, const std::string& downTransition) {
    // The downward half starts from the completion of the upward one. The list must match
    // doBounceDown's parameters in order and type: scale, milliseconds, transition.
    toScale(upScale, upScale, upMs, upTransition, Callback::method(this, &KvAnimatedSprite::doBounceDown),
            std::make_shared<::core::List>(::core::List{downScale, downMs, downTransition}));
}

void KvAnimatedSprite::doBounceDown(double scale, int ms, const std::string& transition) {
    toScale(scale, scale, ms, transition);
}

void KvAnimatedSprite::Destroy() {
    // Nothing is torn down unless life_ lets the teardown begin; finish closes it as the last
    // step.
    if (!life_.begin(*this)) return;
    // Leaving the juggler or dropping listeners may release the last other reference, so this one
    // holds the sprite until the end of the method.
    auto keep = weak_from_this().lock();
    // These stop a bounce already under way, and clearing the timer stops one still waiting.
    toCancel("scaleX");
    toCancel("scaleY");
    if (bounceTimer_ >= 0) platform::Timers::clear(bounceTimer_);
    bounceTimer_ = -1;
    Oper::evtRmvAllFromClass(this);
    removeEventListeners();
    removeFromJuggler();
    dispose();
    life_.finish(*this);
}

}  // namespace kv::ol::vor::kelvar::display
