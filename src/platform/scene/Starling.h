#pragma once
// The 2D framework instance: the stage, the main juggler and the frame step.
// The frame step delivers the queued touches, broadcasts "enterFrame" to the
// stage and every display object on it, then advances the main juggler. A
// listener that throws in a release build is logged with its event type and
// the frame goes on (core::Failsafe); debug builds and tests let it through.
// Nothing here needs a GPU; rendering is a separate pass set by the
// application.

#include <memory>
#include <string>

#include "platform/events/EventDispatcher.h"
#include "platform/scene/Stage.h"
#include "platform/animation/Juggler.h"
#include "platform/input/TouchProcessor.h"

namespace platform {

struct InputEvent;

class Starling : public core::Object {
public:
    Starling();
    ~Starling() override;

    // The current instance; nullptr before one is made.
    static Starling* current();
    static Juggler& currentJuggler();

    Juggler& juggler() { return *juggler_; }
    const std::shared_ptr<Juggler>& jugglerPtr() const { return juggler_; }
    Stage& stage() { return *stage_; }
    const std::shared_ptr<Stage>& stagePtr() const { return stage_; }
    // Back-buffer pixels per stage unit.
    double contentScaleFactor() const { return contentScaleFactor_; }
    void setContentScaleFactor(double f) { contentScaleFactor_ = f; }
    // While set, touch input is dropped.
    static bool touchInteractionDenied();
    static void setTouchInteractionDenied(bool denied);

    // Turns the window's input into touches on the stage.
    TouchProcessor& touchProcessor() { return *touchProcessor_; }
    // The platform's input, as the application hands it over each frame:
    // touches are queued for the next frame step, keys go to the stage at
    // once as "keyDown"/"keyUp", a new window size maps touches anew, and
    // losing the focus ends every touch as cancelled.
    void handleInput(const InputEvent& event);

    // One frame: queued touches are delivered, "enterFrame" goes to the stage,
    // then the main juggler advances.
    void advanceTime(double seconds);
    // Advances by the time since the last frame (at most one second), when
    // started. Rendering is the application's separate pass.
    void nextFrame();

    void start();
    void stop();
    bool isStarted() const { return started_; }

    // The game pause: a flag that the modal screens share, nothing more. It
    // stops neither the juggler (there is only one), nor rendering, nor
    // touches. Raises are not counted. Without an instance the flag reads
    // false and setting it does nothing.
    static void pauseGame();
    static void unpauseGame();
    static bool gameIsPaused();
    // The last-resort message: white text in the framework's own font on a
    // dark red box three quarters of the stage wide, its height fitted to
    // the wrapped text, centred on the stage and put above everything on
    // it. Without an instance the message only goes to the log.
    static void showFatalErrorMsg(const std::string& message);
    // The registered bitmap font the message is set in (the game names one
    // of its own at start-up). An unregistered font leaves an empty box of
    // two lines' height.
    static void setFatalErrorFont(const std::string& font);
    // The juggler that timed game work runs on: the main juggler, whatever
    // the pause flag says.
    static Juggler& activeJuggler();

private:
    std::shared_ptr<Stage> stage_;
    std::unique_ptr<TouchProcessor> touchProcessor_;
    double contentScaleFactor_ = 1;
    std::shared_ptr<Juggler> juggler_;
    bool started_ = false;
    bool pausedGame_ = false;
    double lastFrameMs_ = -1;
};

}  // namespace platform
