#include "platform/app/Application.h"

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/Log.h"
#include "platform/app/LeakCheck.h"
#include "platform/app/Clock.h"
#include "platform/input/SdlInput.h"
#include "platform/render/GlContext.h"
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
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        core::Log::error(std::string("Cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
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
    SDL_GL_SetSwapInterval(config_.vsync ? 1 : 0);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    sdlInput_->setWindowSize(w, h);
    nextFrameMs_ = Clock::nowMs();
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
        while (SDL_PollEvent(&e)) sdlInput_->decode(e, frameInput_);
    }
    for (const InputEvent& e : frameInput_) {
        if (e.kind == InputEvent::Kind::QUIT) {
            requestExit(0);
        } else if (onInput_) {
            onInput_(e);
        }
    }
    frameInput_.clear();
    if (onFrame_) onFrame_();
    audio::AudioManager::update();
    Timers::update(Clock::nowMs());
    // The end of the step: what the step saved goes to the disk as one write,
    // on the store's own writer thread.
    SharedObject::postAllChanged();
    if (window_) {
        if (onRender_) onRender_();
        SDL_GL_SwapWindow(window_);
    }
}

int Application::run(int maxFrames) {
    const double frameMs = 1000.0 / std::max(1, config_.frameRate);
    int frames = 0;
    nextFrameMs_ = Clock::nowMs();
    while (!exitRequested_ && (maxFrames < 0 || frames < maxFrames)) {
        runFrame();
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

std::vector<std::uint8_t> Application::readPixels(int& width, int& height) const {
    drawableSize(width, height);
    if (!window_) return {};
    return GlContext::readBackBuffer(width, height);
}

bool Application::saveScreenshot(const std::string& path, std::string* whyNot) const {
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
