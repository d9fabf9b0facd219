/*
 * Keeps one process-wide current instance and turns clock time into animation steps. While
 * started, each nextFrame passes the time since the previous one to advanceTime, which broadcasts
 * ENTER_FRAME on the stage before the juggler moves. The pause flag is only stored and reported
 * here; it does not hold frames back.
 */
#include "platform/Starling.h"

#include "platform/Clock.h"
#include "platform/Event.h"
#include "platform/TouchProcessor.h"

#include <stdexcept>

namespace platform {

namespace {
Starling*& currentInstance() {
    static Starling* s = nullptr;
    return s;
}
}  // namespace

Starling::Starling()
    : stage_(std::make_shared<Stage>()),
      juggler_(std::make_shared<Juggler>()) {
    currentInstance() = this;
}

Starling::~Starling() {
    // A newer instance may have become current meanwhile; its registration must stay.
    if (currentInstance() == this) currentInstance() = nullptr;
}

Starling* Starling::current() { return currentInstance(); }

Juggler& Starling::currentJuggler() {
    Starling* s = current();
    if (!s) throw std::logic_error("No framework instance");
    return s->juggler();
}

void Starling::advanceTime(double seconds) {
    // A listener may destroy this object during the broadcast, so the life state is held to tell
    // before a member is read again.
    auto self = lifeState();
    Event enterFrame(Event::ENTER_FRAME, false, core::Value(seconds));
    stage_->broadcastEvent(enterFrame);
    if (!self->alive) return;
    juggler_->advanceTime(seconds);
}

void Starling::nextFrame() {
    double now = Clock::nowMs();
    double passed = lastFrameMs_ < 0 ? 0.0 : (now - lastFrameMs_) / 1000.0;
    lastFrameMs_ = now;
    // A frame never jumps by more than a second (the app was stalled).
    if (passed > 1.0) passed = 1.0;
    if (started_) advanceTime(passed);
}

bool Starling::touchInteractionDenied() { return TouchProcessor::touchInteractionDenied; }
void Starling::setTouchInteractionDenied(bool denied) { TouchProcessor::touchInteractionDenied = denied; }

void Starling::start() {
    started_ = true;
    // Restarts the measurement, so time spent stopped is not passed to the first frame.
    lastFrameMs_ = Clock::nowMs();
}

void Starling::stop() { started_ = false; }

void Starling::pauseGame() {
    if (Starling* s = current()) s->pausedGame_ = true;
}

void Starling::unpauseGame() {
    if (Starling* s = current()) s->pausedGame_ = false;
}

bool Starling::gameIsPaused() {
    Starling* s = current();
    return s && s->pausedGame_;
}

Juggler& Starling::activeJuggler() { return currentJuggler(); }

}  // namespace platform
