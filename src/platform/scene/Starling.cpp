/*
 * Ties input, the display list and the main juggler together under one current instance. Touches
 * wait in the touch processor until the next frame step, while keys are dispatched to the stage at
 * once. The frame clock measures real time between calls and passes it on only while started. The
 * static functions work on the current instance, and most cope with there being none.
 */
#include "platform/scene/Starling.h"

#include "core/Failsafe.h"
#include "core/Log.h"
#include "platform/app/Clock.h"
#include "platform/events/Event.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Sprite.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/input/InputEvent.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/input/TouchProcessor.h"

#include <stdexcept>

namespace platform {

namespace {
// Returned by reference so that the constructor and destructor can assign it.
Starling*& currentInstance() {
    static Starling* s = nullptr;
    return s;
}
}  // namespace

// The touch processor is built from the stage, so stage_ must stay declared before it. The newest
// instance becomes the current one.
Starling::Starling()
    : stage_(std::make_shared<Stage>()),
      touchProcessor_(std::make_unique<TouchProcessor>(*stage_)),
      juggler_(std::make_shared<Juggler>()) {
    currentInstance() = this;
}

Starling::~Starling() {
    // A newer instance may have taken the place, and must keep it when an older one goes.
    if (currentInstance() == this) currentInstance() = nullptr;
}

Starling* Starling::current() { return currentInstance(); }

Juggler& Starling::currentJuggler() {
    Starling* s = current();
    if (!s) throw std::logic_error("No framework instance");
    return s->juggler();
}

void Starling::advanceTime(double seconds) {
    // A listener may destroy this instance. The life state is held locally so that it can still be
    // read then, and the step ends before touching a member again.
    auto self = lifeState();
    // Every listener's failure is contained where it is called; each step is
    // contained too, so that nothing keeps the juggler's step from running.
    core::Failsafe::run("Touch delivery", [&] { touchProcessor_->advanceTime(seconds); });
    if (!self->alive) return;
    Event enterFrame(Event::ENTER_FRAME, false, core::Value(seconds));
    core::Failsafe::run("The \"enterFrame\" broadcast", [&] { stage_->broadcastEvent(enterFrame); });
    if (!self->alive) return;
    juggler_->advanceTime(seconds);
}

void Starling::nextFrame() {
    double now = Clock::nowMs();
    // The negative start value marks that no frame has been timed yet, so the first one passes 0
    // seconds. Afterwards a gap of 250 ms gives 0.25.
    double passed = lastFrameMs_ < 0 ? 0.0 : (now - lastFrameMs_) / 1000.0;
    lastFrameMs_ = now;
    // A frame never jumps by more than a second (the app was stalled).
    if (passed > 1.0) passed = 1.0;
    if (started_) advanceTime(passed);
}

void Starling::handleInput(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
        case Kind::TOUCH: {
            // Converted on arrival, so the queue holds stage coordinates under the window size
            // known at that moment.
            Point p = touchProcessor_->windowToStage(event.x, event.y);
            touchProcessor_->enqueue(event.touchId, event.phase, p.x, p.y);
            break;
        }
        case Kind::KEY_DOWN:
        case Kind::KEY_UP: {
            // This copy keeps the stage alive through the dispatch, even if a key listener
            // destroys the instance.
            auto stage = stage_;
            KeyboardEvent key(event.kind == Kind::KEY_DOWN ? Event::KEY_DOWN : Event::KEY_UP, event.key);
            stage->dispatchEvent(key);
            break;
        }
        case Kind::WINDOW_RESIZED: touchProcessor_->setWindowSize(event.width, event.height); break;
        case Kind::FOCUS_LOST: touchProcessor_->cancelTouches(); break;
        case Kind::FOCUS_GAINED:
        case Kind::APP_DEACTIVATED:
        case Kind::APP_ACTIVATED:
        case Kind::QUIT: break;
    }
}

bool Starling::touchInteractionDenied() { return TouchProcessor::interactionDenied(); }
void Starling::setTouchInteractionDenied(bool denied) { TouchProcessor::setInteractionDenied(denied); }

void Starling::start() {
    started_ = true;
    // Restarting the clock here keeps the time spent stopped out of the next frame.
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

namespace {
std::string& fatalErrorFont() {
    // Starts as the text format's default font, until another is set.
    static std::string font = TextFormat().font;
    return font;
}
}  // namespace

void Starling::setFatalErrorFont(const std::string& font) { fatalErrorFont() = font; }

void Starling::showFatalErrorMsg(const std::string& message) {
    // Logged first, so the message is recorded even without an instance to show it on.
    core::Log::error(message);
    Starling* s = current();
    if (!s) return;
    Stage& stage = s->stage();
    const double width = stage.stageWidth() * 0.75;
    TextFormat format;
    format.font = fatalErrorFont();
    format.size = 12;
    format.color = 0xFFFFFF;
    format.horizontalAlign = HorizontalAlign::CENTER;
    // The height of 1 is a placeholder: wrapping and vertical auto-sizing fit it to the text, and
    // the result sizes the box.
    auto text = std::make_shared<TextField>(static_cast<int>(width), 1, message, format);
    text->setWordWrap(true);
    text->setAutoSize("vertical");
    double height = text->height();
    // Two lines at size 12 give a height of 24 when no text height was measured.
    if (height <= 0) height = 2 * format.size;
    auto box = std::make_shared<Sprite>();
    box->setName("fatalErrorMsg");
    // The background goes in before the text, which is therefore drawn over it.
    box->addChild(std::make_shared<Quad>(width, height, 0x440000));
    box->addChild(text);
    // On a stage 480 wide the box is 360 wide and starts at 60.
    box->setX((stage.stageWidth() - width) * 0.5);
    box->setY((stage.stageHeight() - height) * 0.5);
    stage.addChild(box);
}

Juggler& Starling::activeJuggler() { return currentJuggler(); }

}  // namespace platform
