// The program entry: reads the command line, starts the platform layer and
// the game. Exit codes: 0 when the run ended normally (or --help, --version),
// 2 for a wrong command line (with the usage on standard error), 1 when the
// program could not run or could not save what it was asked to.

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/app/AppDirectories.h"
#include "platform/app/Application.h"
#include "platform/app/Clock.h"
#include "platform/app/LeakCheck.h"
#include "platform/app/Timers.h"
#include "platform/input/InputEvent.h"
#include "platform/render/Renderer.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/SharedObject.h"
#include "GridVale.h"
#include "Main.h"

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// The application's name, version and build, as the build names them for the
// installation (CMakeLists.txt); the version is the one the game shows.
constexpr const char* kAppName = GRIDVALE_APP_NAME;
constexpr const char* kAppVersion = GRIDVALE_APP_VERSION;
constexpr const char* kAppBuild = GRIDVALE_APP_BUILD;
static_assert(std::string_view(kAppVersion) == GridVale::gameVersion, "one version for the game and its package");

// What the game asks of the program: ending the run, the screen time-out.
class AppHost : public Main::Host {
public:
    explicit AppHost(platform::Application& app) : app_(app) {}
    void exit(int code) override { app_.requestExit(code); }
    void allowScreenTimeout(bool allow) override { platform::Application::allowScreenTimeout(allow); }

private:
    platform::Application& app_;
};

struct Options {
    int frames = -1;           // --frames N: quit after N frames
    std::string screenshot;    // --screenshot FILE: save the last frame as PNG
    bool virtualClock = false; // --virtual-clock: one frame of time per frame, no sleeping
    bool help = false;
    bool version = false;
};

void printUsage(std::FILE* out, int frameRate) {
    std::fprintf(out,
                 "Usage: harbour-com.quillmar.gridvale [OPTION]...\n"
                 "Valewarden, the tile-merging strategy game.\n"
                 "\n"
                 "Options:\n"
                 "  --frames N          quit after N frames (a whole number from 1 up)\n"
                 "  --screenshot FILE   save the last frame drawn as a PNG file (FILE ends in .png)\n"
                 "  --virtual-clock     advance time by one frame per frame, without sleeping\n"
                 "  -h, --help          show this help and exit\n"
                 "      --version       show the name, version and build and exit\n"
                 "\n"
                 "The game runs at %d frames a second. Without a display, set\n"
                 "  SDL_VIDEODRIVER=offscreen   draw with no window (or run under xvfb-run)\n"
                 "  SDL_AUDIODRIVER=dummy       play no sound\n"
                 "\n"
                 "Exit status: 0 when the game ended normally, 1 when it could not run or\n"
                 "save the screenshot, 2 for a wrong command line.\n",
                 frameRate);
}

// A whole number from 1 to INT_MAX, digits only.
std::optional<int> parseFrames(std::string_view text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

// Reads the command line into `o`; the text of the first fault otherwise.
std::optional<std::string> parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // "--name=value" and "--name value" alike.
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        if (arg.starts_with("--")) {
            if (auto eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                inlineValue = arg.substr(eq + 1);
            }
        }
        auto value = [&]() -> std::optional<std::string_view> {
            if (inlineValue) return inlineValue;
            if (i + 1 < argc) return std::string_view(argv[++i]);
            return std::nullopt;
        };
        if (name == "--help" || name == "-h") {
            if (inlineValue) return "--help takes no value";
            o.help = true;
        } else if (name == "--version") {
            if (inlineValue) return "--version takes no value";
            o.version = true;
        } else if (name == "--virtual-clock") {
            if (inlineValue) return "--virtual-clock takes no value";
            o.virtualClock = true;
        } else if (name == "--frames") {
            auto v = value();
            if (!v) return "--frames needs a number of frames";
            auto frames = parseFrames(*v);
            if (!frames) return "--frames needs a whole number from 1 to " + std::to_string(INT_MAX) + ", not '" +
                                std::string(*v) + "'";
            o.frames = *frames;
        } else if (name == "--screenshot") {
            auto v = value();
            if (!v || v->empty()) return "--screenshot needs a file name";
            if (!v->ends_with(".png") || v->ends_with("/.png"))
                return "--screenshot writes PNG files: the name must end in .png, not '" + std::string(*v) + "'";
            o.screenshot = *v;
        } else if (arg.starts_with("-")) {
            return "unknown option '" + std::string(arg) + "'";
        } else {
            return "unexpected argument '" + std::string(arg) + "'";
        }
    }
    return std::nullopt;
}

// Whether the screenshot's folder can take a new file, before any frame runs.
std::optional<std::string> screenshotFolderFault(const std::string& path) {
    auto slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return std::string(std::strerror(errno));
    return std::nullopt;
}

// A write past the file-size limit (ulimit -f) must fail with EFBIG, to be
// reported as a full disk is ("Cannot save ...; the previous file is kept"),
// not end the game with SIGXFSZ. The signal is caught by a handler that does
// nothing rather than ignored, so that the programs the game starts (the web
// browser) begin with its default again.
void survivesTheFileSizeLimit() {
    struct sigaction caught {};
    caught.sa_handler = [](int) {};
    sigemptyset(&caught.sa_mask);
    caught.sa_flags = SA_RESTART;
    sigaction(SIGXFSZ, &caught, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    survivesTheFileSizeLimit();
    const platform::WindowConfig config = platform::WindowConfig::forThisDevice();
    Options opts;
    if (auto fault = parse(argc, argv, opts)) {
        std::fprintf(stderr, "gridvale: %s\n\n", fault->c_str());
        printUsage(stderr, config.frameRate);
        return kExitUsage;
    }
    if (opts.help) {
        printUsage(stdout, config.frameRate);
        return 0;
    }
    if (opts.version) {
        std::printf("%s %s (build %s)\n", kAppName, kAppVersion, kAppBuild);
        return 0;
    }
    if (!opts.screenshot.empty()) {
        if (auto fault = screenshotFolderFault(opts.screenshot)) {
            std::fprintf(stderr, "gridvale: cannot write the screenshot %s: %s\n", opts.screenshot.c_str(),
                         fault->c_str());
            return kExitFailed;
        }
    }
    // One copy of the game on one data folder: a second one would overwrite
    // the first one's progress. A lock still held is waited for a moment (a
    // copy killed just now keeps it while the system tears it down), before
    // anything is shown.
    if (const std::optional<std::string> folder = platform::AppDirectories::storageDirectory();
        folder && platform::DataFolderLock::take(*folder) == platform::DataFolderLock::Outcome::HELD) {
        std::fprintf(stderr, "gridvale: the game is already running with the data folder %s\n", folder->c_str());
        return kExitFailed;
    }
    if (!platform::Application::displayAvailable()) {
        std::fprintf(stderr, "gridvale: no display: run under a desktop, xvfb-run, or set SDL_VIDEODRIVER=offscreen\n");
        return kExitFailed;
    }
    if (opts.virtualClock) platform::Clock::setVirtual(true);

    platform::Application app(config);
    if (!app.init()) return kExitFailed;

    AppHost host(app);
    int w = 0, h = 0;
    app.windowSize(w, h);
    auto renderer = std::make_unique<platform::Renderer>();
    std::unique_ptr<Main> game;
    try {
        game = std::make_unique<Main>(&host, w, h);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gridvale: cannot start: %s\n", e.what());
        return kExitFailed;
    }
    app.setInputHandler([&](const platform::InputEvent& e) { game->handleInput(e); });
    app.setFrameHandler([&] { game->frame(); });
    app.setRenderHandler([&] {
        int dw = 0, dh = 0;
        app.drawableSize(dw, dh);
        game->renderFrame(*renderer, dw, dh);
    });

    int code = app.run(opts.frames);
    if (!opts.screenshot.empty()) {
        std::string why;
        if (!app.saveScreenshot(opts.screenshot, &why)) {
            std::fprintf(stderr, "gridvale: cannot write the screenshot %s: %s\n", opts.screenshot.c_str(),
                         why.c_str());
            code = code ? code : kExitFailed;
        }
    }
#ifndef GRIDVALE_HAS_LSAN
    // Everything saved is on the device (the loop waited for it, and nothing
    // is saved after it): what is left of the end (the game's objects, the
    // GL context and window, the sound device, the libraries' own clean-up)
    // only gives back what the system takes back when the process ends. A
    // build that checks for leaks at the end takes the long way.
    if (platform::SharedObject::waitAllWritten()) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
#endif
    game.reset();
    renderer.reset();  // while the GL context is still current
    platform::Timers::reset();
    return code;
}
