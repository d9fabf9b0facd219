#pragma once
// The whole game booted in the benchmark's process, as a player meets it:
// the real window (the offscreen driver headless), the real atlases and
// displays, booted to the menu on the real clock, then run on the virtual
// clock. Its frames end with glFinish, so the driver's threads have done
// their work, and are measured on the main thread and the whole process,
// with the draw calls counted at the GL entry points (bench/glcount).

#include <GLES2/gl2.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "GameTeardown.h"
#include "GridVale.h"
#include "Main.h"
#include "Oper.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/mstrmnds/MstMndMapper.h"
#include "gridvale/mstrmnds/MstMndUnitPlacer.h"
#include "gridvale/uui/intromenu/UIMenuIntro.h"
#include "platform/app/Application.h"
#include "platform/app/Clock.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Touch.h"
#include "platform/render/Renderer.h"

extern "C" unsigned long gridvale_gl_draw_calls();

namespace benchgame {

using gridvale::data::LiveData;
using gridvale::mstrmnds::MstMndUnitPlacer;
namespace ev = gridvale::events;

// SDL takes its EGL functions from the counter (set before SDL starts).
inline const bool kCounterInstalled = [] {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&gridvale_gl_draw_calls), &info) && info.dli_fname)
        setenv("SDL_VIDEO_EGL_DRIVER", info.dli_fname, 1);
    return true;
}();

inline double cpuUs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

class NoHost : public Main::Host {
public:
    void exit(int) override {}
    void allowScreenTimeout(bool) override {}
};

struct FrameCost {
    double mainUs = 0, processUs = 0, draws = 0;
};

// One frame of the window's loop, then the virtual clock (when it runs)
// `ms` on; its CPU time on the main thread and in the whole process, and
// its draw calls.
inline FrameCost measuredFrame(platform::Application& app, double ms) {
    const unsigned long draws = gridvale_gl_draw_calls();
    const double m = cpuUs(CLOCK_THREAD_CPUTIME_ID), p = cpuUs(CLOCK_PROCESS_CPUTIME_ID);
    app.runFrame();
    FrameCost c{cpuUs(CLOCK_THREAD_CPUTIME_ID) - m, cpuUs(CLOCK_PROCESS_CPUTIME_ID) - p,
                static_cast<double>(gridvale_gl_draw_calls() - draws)};
    platform::Clock::advanceMs(ms);
    return c;
}

// The window handed to the game as its own start hands it: input and frames
// to `game`, each frame drawn by `renderer` into the drawable, with
// `beforeDraw` and `afterDraw` (when given) on either side.
inline void handWindowTo(platform::Application& app, Main& game, platform::Renderer& renderer,
                         std::function<void()> beforeDraw = {}, std::function<void()> afterDraw = {}) {
    app.setInputHandler([&game](const platform::InputEvent& e) { game.handleInput(e); });
    app.setFrameHandler([&game] { game.frame(); });
    app.setRenderHandler([&app, &game, &renderer, beforeDraw = std::move(beforeDraw), afterDraw = std::move(afterDraw)] {
        int dw = 0, dh = 0;
        app.drawableSize(dw, dh);
        if (beforeDraw) beforeDraw();
        game.renderFrame(renderer, dw, dh);
        if (afterDraw) afterDraw();
    });
}

// The game and its renderer gone, with what they left behind, so that the
// next boot starts from nothing.
inline void dropGame(std::unique_ptr<Main>& game, std::unique_ptr<platform::Renderer>& renderer) {
    game.reset();
    GridVale::ForTests::reset();
    renderer.reset();
    tearDownGame();
}

// The game booted to the menu on the virtual clock, with a frame that can
// be measured; a fresh save folder of its own, dropped afterwards.
class Game {
public:
    // `fill` may put files into the data folder before the game starts.
    explicit Game(const char* homeName = "gridvale-bench-screens",
                  const std::function<void(const std::filesystem::path& dataFolder)>& fill = {}) {
        home_ = std::filesystem::temp_directory_path() / homeName;
        std::filesystem::remove_all(home_);
        setenv("XDG_DATA_HOME", home_.c_str(), 1);
        if (fill) fill(home_ / "harbour-com.quillmar.gridvale");
        gridvale::util::DataStore::release();
        if (!app_.init()) return;
        int w = 0, h = 0;
        app_.windowSize(w, h);
        renderer_ = std::make_unique<platform::Renderer>();
        game_ = std::make_unique<Main>(&host_, w, h);
        handWindowTo(app_, *game_, *renderer_, {}, [] { glFinish(); });
        for (int i = 0; i < 600 && !(game_->root() && game_->root()->intro); ++i) app_.runFrame();
        ok_ = game_->root() && game_->root()->intro;
        platform::Clock::setVirtual(true);
    }
    ~Game() {
        dropGame(game_, renderer_);
        platform::Clock::setVirtual(false);
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }
    bool ok() const { return ok_; }
    GridVale& root() { return *game_->root(); }

    // One frame of `ms` (1/60 s unless said); its cost.
    FrameCost frame(double ms = 1000.0 / 60) { return measuredFrame(app_, ms); }

    // The level loaded from the menu and in play, its board slid in.
    bool load(int level) {
        GridVale& root = *game_->root();
        root.loadLv(level, core::Callback::method(root.intro.get(), &gridvale::uui::intromenu::UIMenuIntro::fullRemoval),
                    core::Callback::method(root.intro.get(), &gridvale::uui::intromenu::UIMenuIntro::finalRemoval));
        // The level's intro card waits for a tap: one in the window's middle
        // every second until the level is in play.
        for (int i = 0; i < 3000 && (root.lvLoad || !MstMndUnitPlacer::currPlacing); ++i) {
            if (!root.lvLoad && i % 60 == 59) {
                int w = 0, h = 0;
                app_.windowSize(w, h);
                app_.inject(platform::InputEvent::touch(1, platform::TouchPhase::BEGAN, w / 2.0, h / 2.0));
                app_.inject(platform::InputEvent::touch(1, platform::TouchPhase::ENDED, w / 2.0, h / 2.0));
            }
            frame();
        }
        for (int i = 0; i < 180; ++i) frame();
        if (std::getenv("GRIDVALE_BENCH_TRACE"))
            std::fprintf(stderr, "load %d: lvLoad %d in play %d hand %d\n", level, root.lvLoad ? 1 : 0,
                         LiveData::in_active_play ? 1 : 0, MstMndUnitPlacer::currPlacing ? 1 : 0);
        return MstMndUnitPlacer::currPlacing.get() != nullptr;
    }

    static void tap(int x, int y) {
        platform::Touch t(1);
        t.setPosition(GridVale::xOffset + 4 + x * 52 + 26, GridVale::yOffset + 106 + y * 52 + 26);
        Oper::dis(ev::UICmdEvt::INPUT_TOUCH_BEGUN, core::makeList({core::Value(&t)}));
        Oper::dis(ev::UICmdEvt::INPUT_TOUCH_ENDED, core::makeList({core::Value(&t)}));
    }

private:
    std::filesystem::path home_;
    platform::Application app_;
    NoHost host_;
    std::unique_ptr<platform::Renderer> renderer_;
    std::unique_ptr<Main> game_;
    bool ok_ = false;
};

// The bot's placement: a random free tile (an anti speck onto a speck, the
// second tap confirming it).
inline void botTurn(std::mt19937& bot) {
    using gridvale::mstrmnds::MstMndMapper;
    auto* hand = MstMndUnitPlacer::currPlacing.get();
    if (!hand) return;
    std::vector<std::pair<int, int>> tiles;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            if (hand->isAntiUnit ? MstMndMapper::tileContainsUnit(x, y) && !MstMndMapper::tileOccupiedByProtectee(x, y)
                                 : MstMndMapper::unitTileFree(x, y))
                tiles.emplace_back(x, y);
    if (tiles.empty()) return;
    const auto [x, y] = tiles[bot() % tiles.size()];
    Game::tap(x, y);
    if (MstMndUnitPlacer::currPlacing.get() == hand && hand->isAntiUnit) Game::tap(x, y);
}

}  // namespace benchgame
