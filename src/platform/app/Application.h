#pragma once
// The application bootstrap: one SDL window with a GL ES 2 context, and the
// frame loop. Per frame: input events, the frame handler (the framework's
// "enterFrame" and juggler), interval timers, the step's saves handed to the
// store's writer (SharedObject::postAllChanged), render, swap. The loop sleeps
// to hold its frame rate and never spins; with the virtual clock it advances
// time by one frame per iteration instead of sleeping. When the loop ends,
// it waits until everything saved is on the device.
//
// A frame whose stage would draw exactly what the last one drew is neither
// drawn nor swapped: the picture on screen stands (see Renderer); one that
// changed a few places sends only those to the window where the window
// system can (WindowPresenter). A hidden
// or minimised window, and a game sent to the background, draw nothing at
// all; an exposed, resized or shown-again window draws anew. The setting
// GRIDVALE_DRAW_EVERY_FRAME=1 in the environment draws and swaps every frame
// (to compare), and GRIDVALE_FRAME_STATS=K prints the frames run and
// drawn, those that took over 50 ms, and the CPU time, frames drawn a
// second and share of the stage's picture a drawn frame drew anew from
// frame K on, with each frame's main-thread CPU and wall time counted over
// 8.33, 16.7 and 33 ms (see FrameStats for the other frames it can choose),
// to standard error when the loop ends.
//
// Input reaches the input handler as the platform's own events (SdlInput
// decodes SDL's); events handed to `inject` (a test, a recorded input
// stream) come first at the next frame, exactly as the window's would. A
// request to quit ends the loop and never reaches the handler.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry/Rectangle.h"
#include "platform/input/InputEvent.h"

struct SDL_Window;

namespace platform {

class SdlInput;
class WindowPresenter;

struct WindowConfig {
    std::string title = "Valewarden";
    int width = 480;
    int height = 720;
    int frameRate = 120;
    bool fullscreen = false;  // full-screen and borderless on the phone only
    bool borderless = false;
    bool resizable = true;
    bool allowHighDPI = true;
    int colorDepth = 32;
    bool depth = true;
    bool stencil = true;
    int antialiasing = 0;
    bool vsync = false;
    bool hidden = false;

    // The window of this device: full-screen and borderless on the phone
    // (a Sailfish OS installation), an ordinary window on the desktop.
    static WindowConfig forThisDevice();
    static bool onPhone();
};

class Application {
public:
    explicit Application(WindowConfig config = WindowConfig());
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Creates the window and the GL ES 2 context. False (with a log line)
    // when no context can be had.
    bool init();
    bool initialized() const { return window_ != nullptr; }

    void setInputHandler(std::function<void(const InputEvent&)> h) { onInput_ = std::move(h); }
    // Queues an input event for the next frame, ahead of the window's.
    void inject(const InputEvent& event) { injected_.push_back(event); }
    void setFrameHandler(std::function<void()> h) { onFrame_ = std::move(h); }
    void setRenderHandler(std::function<void()> h) { onRender_ = std::move(h); }
    // Called once when the program is asked to end (window closed, SIGTERM,
    // SIGINT, SIGHUP: each ends the loop in order).
    void setExitHandler(std::function<void()> h) { onExit_ = std::move(h); }

    // Runs frames until exit is requested or `maxFrames` frames ran (-1: no
    // bound). Returns the exit code.
    int run(int maxFrames = -1);
    // One frame: input, the frame step, timers, then (the place for work at
    // the end of a step) drawing and the swap.
    void runFrame();
    // Frames run and frames drawn (swapped) since the start.
    std::uint64_t framesRun() const { return framesRun_; }
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    void requestExit(int code = 0);
    bool exitRequested() const { return exitRequested_; }

    const WindowConfig& config() const { return config_; }
    void drawableSize(int& w, int& h) const;
    void windowSize(int& w, int& h) const;

    // Reads the back buffer (rows top to bottom, RGBA), drawn anew first
    // when the last frame drew nothing (the back buffer of a swapped window
    // holds no picture to read).
    std::vector<std::uint8_t> readPixels(int& width, int& height);
    // The back buffer as a PNG file; false with the reason in `whyNot`.
    bool saveScreenshot(const std::string& path, std::string* whyNot = nullptr);
    // Whether a window can be shown: a display (X11 or Wayland), the phone,
    // or a video driver named in SDL_VIDEODRIVER (offscreen for headless runs).
    static bool displayAvailable();
    // Whether the screen may blank and lock while the program runs (SDL's
    // screen saver).
    static void allowScreenTimeout(bool allow);

private:
    WindowConfig config_;
    SDL_Window* window_ = nullptr;
    void* gl_ = nullptr;
    bool sdlStarted_ = false;
    bool exitRequested_ = false;
    int exitCode_ = 0;
    double nextFrameMs_ = 0;
    // Whether the window is on screen (not hidden, not minimised, the game
    // not in the background).
    bool shown_ = true;
    // The picture on screen was lost (or never drawn): the next frame draws.
    bool mustDraw_ = true;
    bool drawEveryFrame_ = false;
    // The back buffer holds the picture of the last frame.
    bool backBufferDrawn_ = false;
    std::uint64_t framesRun_ = 0, framesDrawn_ = 0;
    std::unique_ptr<SdlInput> sdlInput_;
    // Shows a drawn frame: only the rectangles it changed (`changed_`,
    // kept from frame to frame) where the window system can.
    std::unique_ptr<WindowPresenter> presenter_;
    std::vector<Rectangle> changed_;
    std::vector<InputEvent> injected_, frameInput_;
    std::function<void(const InputEvent&)> onInput_;
    std::function<void()> onFrame_, onRender_, onExit_;
};

}  // namespace platform
