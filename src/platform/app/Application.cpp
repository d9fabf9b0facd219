#include "platform/app/Application.h"

#include <SDL.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/Log.h"
#include "platform/app/LeakCheck.h"
#include "platform/app/Clock.h"
#include "platform/app/FrameStats.h"
#include "platform/input/SdlInput.h"
#include "platform/render/GlContext.h"
#include "platform/render/Renderer.h"
#include "platform/render/WindowPresenter.h"
#include "platform/app/Timers.h"
#include "platform/audio/AudioManager.h"
#include "platform/storage/SharedObject.h"

namespace platform {

bool WindowConfig::onPhone() {
    const char* package = std::getenv("SAILFISH_PACKAGE");
    if (package && *package) return true;
    return access("/etc/sailfish-release", F_OK) == 0;
}

WindowConfig WindowConfig::forThisDevice() {
    WindowConfig c;
    c.fullscreen = c.borderless = onPhone();
    return c;
}

namespace {

volatile std::sig_atomic_t hungUp = 0;

void onHangUp(int) { hungUp = 1; }

// A hang-up (the terminal or the session that started the game went away)
// ends the game in order, as SIGTERM and SIGINT do through SDL's own
// handlers: the frame loop ends and everything saved reaches the device. A
// hang-up ignored by whoever started the game (nohup) stays ignored.
void endOnHangUp() {
    struct sigaction current{};
    if (::sigaction(SIGHUP, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) ||
        current.sa_handler != SIG_DFL)
        return;
    struct sigaction ending{};
    ending.sa_handler = onHangUp;
    sigemptyset(&ending.sa_mask);
    ending.sa_flags = SA_RESTART;
    ::sigaction(SIGHUP, &ending, nullptr);
}

}  // namespace

Application::Application(WindowConfig config)
    : config_(std::move(config)), sdlInput_(std::make_unique<SdlInput>()) {}

Application::~Application() {
    if (gl_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(gl_));
    if (window_) SDL_DestroyWindow(window_);
    // SDL's video subsystem stays up until the process ends, so that the GL
    // driver is not unloaded while its allocations are still being checked.
}

bool Application::init() {
    // The GL driver keeps allocations of its own for the life of the process.
    LeakCheck::Pause pause;
    // Not SDL's timers (the game's own run from the frame loop): their
    // thread would be one more the system may refuse, and SDL_GetTicks and
    // SDL_Delay need none.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        core::Log::error(std::string("Cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    endOnHangUp();
    // Unless a driver was asked for, SDL falls back to one without a window
    // when the display cannot be reached: the game would run unseen, with no
    // sign of life, until it is killed.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    if ((!asked || !*asked) && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        const char* display = std::getenv("DISPLAY");
        core::Log::error(std::string("Cannot reach the display ") + (display ? display : "") +
                         ": no window can be opened");
        return false;
    }
    GlContext::requestAttributes(config_.colorDepth >= 32, config_.depth ? 24 : 0, config_.stencil, config_.antialiasing);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (config_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (config_.borderless) flags |= SDL_WINDOW_BORDERLESS;
    if (config_.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config_.allowHighDPI) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (config_.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               config_.width, config_.height, flags);
    if (!window_) {
        core::Log::error(std::string("Cannot create the window: ") + SDL_GetError());
        return false;
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
        core::Log::error(std::string("Cannot create a GL ES 2 context: ") + SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(gl_));
    LeakCheck::keepGlDriverLoaded();
    SDL_GL_SetSwapInterval(config_.vsync ? 1 : 0);
    presenter_ = std::make_unique<WindowPresenter>(window_);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    sdlInput_->setWindowSize(w, h);
    nextFrameMs_ = Clock::nowMs();
    const char* every = std::getenv("GRIDVALE_DRAW_EVERY_FRAME");
    drawEveryFrame_ = every && *every && std::string(every) != "0";
    return true;
}

void Application::drawableSize(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
}

void Application::windowSize(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
}

void Application::requestExit(int code) {
    if (exitRequested_) return;
    exitRequested_ = true;
    exitCode_ = code;
    if (onExit_) onExit_();
}

void Application::runFrame() {
    frameInput_.swap(injected_);
    if (sdlStarted_) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_WINDOWEVENT &&
                (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                mustDraw_ = true;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && presenter_)
                presenter_->resized();
            sdlInput_->decode(e, frameInput_);
        }
    }
    for (const InputEvent& e : frameInput_) {
        if (e.kind == InputEvent::Kind::APP_DEACTIVATED) {
            shown_ = false;
        } else if (e.kind == InputEvent::Kind::APP_ACTIVATED) {
            if (!shown_) mustDraw_ = true;
            shown_ = true;
        }
        if (e.kind == InputEvent::Kind::QUIT) {
            requestExit(0);
        } else if (onInput_) {
            onInput_(e);
        }
    }
    frameInput_.clear();
    if (hungUp) requestExit(0);
    if (onFrame_) onFrame_();
    audio::AudioManager::update();
    Timers::update(Clock::nowMs());
    ++framesRun_;
    // The end of the step: what the step saved goes to the disk as one write,
    // on the store's own writer thread (also while nothing is drawn).
    SharedObject::postAllChanged();
    if (!window_ || !shown_) return;
    Renderer::beginWindowFrame(mustDraw_ || drawEveryFrame_);
    if (onRender_) onRender_();
    if (Renderer::endWindowFrame(&changed_)) return;  // nothing changed: the picture on screen stands
    mustDraw_ = false;
    // Only what the frame changed goes to the window, where it can.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (!presenter_->present(changed_, w, h)) mustDraw_ = true;  // the back buffer was lost
    ++framesDrawn_;
    backBufferDrawn_ = false;  // a swapped window's back buffer holds no picture to rely on
}

int Application::run(int maxFrames) {
    const double frameMs = 1000.0 / std::max(1, config_.frameRate);
    int frames = 0;
    nextFrameMs_ = Clock::nowMs();
    // With GRIDVALE_FRAME_STATS set, what the frames cost (see FrameStats).
    struct Stats {
        const Application& app;
        std::optional<FrameStats::Range> range{};
        std::uint64_t from = 0;  // the first frame measured; 0: not yet known
        std::string longFrames{};
        int longCount = 0;
        std::vector<FrameStats::Frame> frames{};
        bool measuring(std::uint64_t frame) const {
            return from && frame >= from && (!range->count || frame < from + range->count);
        }
        // When the frame running began, on the wall clock and in the main
        // thread's CPU time (a system call, asked only for a frame measured).
        double wallBegan = 0, cpuBegan = 0;
        void beforeFrame() {
            wallBegan = FrameStats::wallSeconds();
            const std::uint64_t next = app.framesRun_ + 1;
            if (range && !from && (range->from == next || (range->from == 0 && FrameStats::splashGone()))) {
                from = next;
                began = now();
            }
            if (measuring(next)) cpuBegan = FrameStats::threadCpuSeconds();
        }
        bool toldFading = false, toldGone = false;
        void tell(bool& told, bool now, const char* what) const {
            if (told || !now) return;
            told = true;
            std::fputs(FrameStats::markLine(what, app.framesRun_).c_str(), stderr);
            std::fflush(stderr);
        }
        void afterFrame() {
            const double wallMs = 1000 * (FrameStats::wallSeconds() - wallBegan);
            const bool measured = measuring(app.framesRun_);
            const double cpuMs = measured ? 1000 * (FrameStats::threadCpuSeconds() - cpuBegan) : 0;
            if (range) {
                tell(toldFading, FrameStats::splashFading(), "splash fading");
                tell(toldGone, FrameStats::splashGone(), "splash gone");
            }
            if (wallMs > 50 && ++longCount <= 10)
                longFrames += " " + std::to_string(app.framesRun_) + ":" + std::to_string(static_cast<int>(wallMs)) + "ms";
            if (!measured) return;
            frames.push_back({app.framesRun_, cpuMs, wallMs, FrameStats::sinceStartMs()});
            if (range->count && app.framesRun_ + 1 == from + range->count) ended = now();
        }
        // Where the steady figures start and end: the process's CPU time,
        // the wall clock, the stage's pictures drawn and the frames drawn.
        struct Mark {
            double cpu = 0, wall = 0, pictures = 0;
            std::uint64_t drawn = 0;
        };
        Mark began{};
        std::optional<Mark> ended{};
        Mark now() const {
            return {FrameStats::processCpuSeconds(), FrameStats::wallSeconds(), Renderer::stagePicturesDrawn(),
                    app.framesDrawn_};
        }
        ~Stats() {
            if (!range) return;
            std::string steady;
            if (from) {
                if (!ended) ended = now();
                const double wall = std::max(1e-6, ended->wall - began.wall);
                char line[200];
                // How much of the stage's picture a drawn frame drew anew.
                const std::uint64_t drawn = ended->drawn - began.drawn;
                const double share = drawn ? 100 * (ended->pictures - began.pictures) / drawn : 0;
                std::snprintf(line, sizeof line,
                              "; from frame %llu: cpu %.1f %% of a core, drawn %.1f a second, %.1f %% of the stage a frame",
                              static_cast<unsigned long long>(from), 100 * (ended->cpu - began.cpu) / wall,
                              static_cast<double>(drawn) / wall, share);
                steady = line;
            }
            std::fprintf(stderr, "frames run %llu, drawn %llu; over 50 ms: %d%s%s\n%s",
                         static_cast<unsigned long long>(app.framesRun_),
                         static_cast<unsigned long long>(app.framesDrawn_), longCount, longFrames.c_str(),
                         steady.c_str(), FrameStats::describe(frames).c_str());
        }
    } stats{*this};
    if (const char* on = std::getenv("GRIDVALE_FRAME_STATS")) stats.range = FrameStats::parse(on);
    while (!exitRequested_ && (maxFrames < 0 || frames < maxFrames)) {
        stats.beforeFrame();
        runFrame();
        stats.afterFrame();
        ++frames;
        if (exitRequested_) break;
        nextFrameMs_ += frameMs;
        if (Clock::isVirtual()) {
            Clock::advanceMs(frameMs);
            continue;
        }
        double now = Clock::nowMs();
        if (nextFrameMs_ > now) {
            SDL_Delay(static_cast<Uint32>(nextFrameMs_ - now));
        } else if (now - nextFrameMs_ > 100) {
            nextFrameMs_ = now;  // fell far behind: do not try to catch up
        }
    }
    // Everything saved is on the device before the program goes on to end.
    SharedObject::waitAllWritten();
    return exitCode_;
}

std::vector<std::uint8_t> Application::readPixels(int& width, int& height) {
    drawableSize(width, height);
    if (!window_) return {};
    if (!backBufferDrawn_ && onRender_) {
        // The picture the player sees, drawn into the back buffer (not swapped).
        Renderer::beginWindowFrame(true);
        onRender_();
        Renderer::endWindowFrame();
        backBufferDrawn_ = true;
        // The window did not get this picture: the next frame sends it all.
        mustDraw_ = true;
    }
    return GlContext::readBackBuffer(width, height);
}

bool Application::saveScreenshot(const std::string& path, std::string* whyNot) {
    int w = 0, h = 0;
    auto px = readPixels(w, h);
    if (px.empty()) {
        if (whyNot) *whyNot = "no frame was drawn";
        return false;
    }
    return GlContext::savePng(path, w, h, px, whyNot);
}

bool Application::displayAvailable() {
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return WindowConfig::onPhone();
}

void Application::allowScreenTimeout(bool allow) {
    if (allow) {
        SDL_EnableScreenSaver();
    } else {
        SDL_DisableScreenSaver();
    }
}

}  // namespace platform
