// The program entry: starts the platform layer and the game.

#include <GLES2/gl2.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Log.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Starling.h"
#include "platform/Timers.h"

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
    starling.start();
    app.setFrameHandler([&] { starling.nextFrame(); });
    app.setRenderHandler([] {
        int w = 0, h = 0;
        platform::Application::current()->drawableSize(w, h);
        glViewport(0, 0, w, h);
        glClearColor(((kStageColor >> 16) & 0xFF) / 255.0f, ((kStageColor >> 8) & 0xFF) / 255.0f,
                     (kStageColor & 0xFF) / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    });

    int code = app.run(opts.frames);
    if (!opts.screenshot.empty() && !app.saveScreenshot(opts.screenshot)) {
        core::Log::error("Cannot write the screenshot " + opts.screenshot);
        code = code ? code : 1;
    }
    platform::Timers::reset();
    return code;
}
