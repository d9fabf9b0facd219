// The program entry: starts the platform layer and the game.

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/Log.h"
#include "platform/app/Application.h"
#include "platform/app/Clock.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Starling.h"
#include "platform/app/Timers.h"

namespace {

struct Options {
    int frames = -1;           // --frames N: quit after N frames
    std::string screenshot;    // --screenshot FILE: save the last frame as PNG
    bool virtualClock = false; // --virtual-clock: one frame of time per frame, no sleeping
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) {
            o.frames = std::atoi(argv[++i]);
        } else if (a == "--screenshot" && i + 1 < argc) {
            o.screenshot = argv[++i];
        } else if (a == "--virtual-clock") {
            o.virtualClock = true;
        }
    }
    return o;
}

constexpr unsigned kStageColor = 0xA3C5D0;

}  // namespace

int main(int argc, char** argv) {
    Options opts = parse(argc, argv);
    if (opts.virtualClock) platform::Clock::setVirtual(true);

    platform::Application app(platform::WindowConfig::forThisDevice());
    if (!app.init()) return 1;

    platform::Starling starling;
    starling.stage().setColor(kStageColor);
    auto& touches = starling.touchProcessor();
    auto fitWindow = [&] {
        int w = 0, h = 0;
        app.windowSize(w, h);
        touches.setWindowSize(w, h);
    };
    fitWindow();
    starling.start();
    auto renderer = std::make_unique<platform::Renderer>();
    app.setEventHandler([&](const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) fitWindow();
        touches.handleSdlEvent(e);
    });
    app.setFrameHandler([&] { starling.nextFrame(); });
    app.setRenderHandler([&] {
        int w = 0, h = 0;
        app.drawableSize(w, h);
        renderer->render(starling.stage(), w, h);
    });

    int code = app.run(opts.frames);
    if (!opts.screenshot.empty() && !app.saveScreenshot(opts.screenshot)) {
        core::Log::error("Cannot write the screenshot " + opts.screenshot);
        code = code ? code : 1;
    }
    renderer.reset();  // while the GL context is still current
    platform::Timers::reset();
    return code;
}
