// The busiest screens of a level as a player meets them: the whole game in
// one process (the real window, the offscreen driver headless, the real
// atlases and displays), booted to the menu, the boss level loaded, then
// played on the virtual clock at 60 frames a second. Each frame ends with
// glFinish, so the driver's threads have done its work. Scenes:
// - boss_volley: the bot places specks until the boss level's enemies fire;
//   the frames counted are those with strikers in flight;
// - line_strips: a board filled with specks and the four line-action strips
//   at their full length across it (the line action's own flow is not in
//   the turn engine yet, so its strips are shown as its cast shows them);
// - level_end: the win sequence of the end-of-level screen, 3 s of it.
// Counters, per counted frame (mean and worst): main_us (the CPU time of the
// thread that runs and draws the game), process_us (the whole process, the
// driver's threads included), draw_calls (counted at the GL entry points by
// bench/glcount).

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "GameTeardown.h"
#include "GridVale.h"
#include "Main.h"
#include "Oper.h"
#include "Q.h"
#include "core/Log.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/mstrmnds/MstMndMapper.h"
#include "gridvale/mstrmnds/MstMndUnitPlacer.h"
#include "gridvale/objpools/entities/PLUnit.h"
#include "gridvale/util/DataStore.h"
#include "gridvale/util/ScreenSetup.h"
#include "gridvale/uui/intromenu/UIMenuIntro.h"
#include "gridvale/entities/Unit.h"
#include "kv/ol/vor/core/KvEvtKingpin.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "platform/app/Application.h"
#include "platform/app/Assets.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Touch.h"
#include "platform/render/Renderer.h"
#include "platform/text/TextField.h"

extern "C" unsigned long gridvale_gl_draw_calls();

namespace {

using gridvale::data::LiveData;
using gridvale::mstrmnds::MstMndMapper;
using gridvale::mstrmnds::MstMndUnitPlacer;
namespace ev = gridvale::events;

// SDL takes its EGL functions from the counter (set before SDL starts).
const bool kCounterInstalled = [] {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&gridvale_gl_draw_calls), &info) && info.dli_fname)
        setenv("SDL_VIDEO_EGL_DRIVER", info.dli_fname, 1);
    return true;
}();

double cpuUs(clockid_t clock) {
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

// The game booted to the menu on the virtual clock, with a frame that can
// be measured.
class Game {
public:
    Game() {
        home_ = std::filesystem::temp_directory_path() / "gridvale-bench-screens";
        std::filesystem::remove_all(home_);
        setenv("XDG_DATA_HOME", home_.c_str(), 1);
        gridvale::util::DataStore::release();
        if (!app_.init()) return;
        int w = 0, h = 0;
        app_.windowSize(w, h);
        renderer_ = std::make_unique<platform::Renderer>();
        game_ = std::make_unique<Main>(&host_, w, h);
        app_.setInputHandler([this](const platform::InputEvent& e) { game_->handleInput(e); });
        app_.setFrameHandler([this] { game_->frame(); });
        app_.setRenderHandler([this] {
            int dw = 0, dh = 0;
            app_.drawableSize(dw, dh);
            game_->renderFrame(*renderer_, dw, dh);
            glFinish();
        });
        for (int i = 0; i < 600 && !(game_->root() && game_->root()->intro); ++i) app_.runFrame();
        ok_ = game_->root() && game_->root()->intro;
        platform::Clock::setVirtual(true);
    }
    ~Game() {
        game_.reset();
        GridVale::ForTests::reset();
        renderer_.reset();
        benchgame::tearDownGame();
        platform::Clock::setVirtual(false);
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }
    bool ok() const { return ok_; }

    // One frame of 1/60 s; its cost.
    FrameCost frame() {
        const unsigned long draws = gridvale_gl_draw_calls();
        const double m = cpuUs(CLOCK_THREAD_CPUTIME_ID), p = cpuUs(CLOCK_PROCESS_CPUTIME_ID);
        app_.runFrame();
        FrameCost c{cpuUs(CLOCK_THREAD_CPUTIME_ID) - m, cpuUs(CLOCK_PROCESS_CPUTIME_ID) - p,
                    static_cast<double>(gridvale_gl_draw_calls() - draws)};
        platform::Clock::advanceMs(1000.0 / 60);
        return c;
    }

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

struct Tally {
    int frames = 0;
    FrameCost sum, worst;
    void add(const FrameCost& c) {
        ++frames;
        sum.mainUs += c.mainUs;
        sum.processUs += c.processUs;
        sum.draws += c.draws;
        worst.mainUs = std::max(worst.mainUs, c.mainUs);
        worst.processUs = std::max(worst.processUs, c.processUs);
        worst.draws = std::max(worst.draws, c.draws);
    }
    void report(benchmark::State& state) const {
        const double n = std::max(1, frames);
        state.counters["frames"] = frames;
        state.counters["main_us"] = sum.mainUs / n;
        state.counters["main_us_worst"] = worst.mainUs;
        state.counters["process_us"] = sum.processUs / n;
        state.counters["process_us_worst"] = worst.processUs;
        state.counters["draw_calls"] = sum.draws / n;
        state.counters["draw_calls_worst"] = worst.draws;
    }
};

bool strikersInFlight() { return !Q::getObjects(gridvale::consts::QCollectionsGame::HURTFUL).empty(); }

// The bot's placement: a random free tile (an anti speck onto a speck, the
// second tap confirming it).
void botTurn(std::mt19937& bot) {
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

void BM_BusiestScreens(benchmark::State& state) {
    core::Log::setSink([](core::Log::Level, std::string_view) {});
    const int scene = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Tally tally;
        {
            Game game;
            if (!game.ok()) {
                state.SkipWithError("the game did not reach its menu (no GL ES context?)");
                break;
            }
            if (!game.load(scene == 0 ? 36 : 5)) {
                state.SkipWithError("the boss level did not load");
                break;
            }
            if (scene == 0) {
                std::mt19937 bot(7);
                for (int turn = 0; turn < 60 && tally.frames < 240 && !LiveData::level_over; ++turn) {
                    botTurn(bot);
                    for (int f = 0; f < 120; ++f) {
                        const FrameCost c = game.frame();
                        if (strikersInFlight()) tally.add(c);
                    }
                    if (std::getenv("GRIDVALE_BENCH_TRACE"))
                        std::fprintf(stderr, "turn %d: over %d hand %d enemies %zu\n", turn, LiveData::level_over ? 1 : 0,
                                     MstMndUnitPlacer::currPlacing ? 1 : 0,
                                     Q::getObjects(gridvale::consts::QCollectionsGame::ENEMY).size());
                }
            } else if (scene == 1) {
                // Every free tile but the one in hand gets a speck.
                for (int y = 0; y < 6; ++y)
                    for (int x = 0; x < 6; ++x)
                        if (MstMndMapper::unitTileFree(x, y))
                            gridvale::objpools::entities::PLUnit::Create(core::makeRecord(
                                {{"kind", gridvale::data::UnitsData::rndUnit(1 + (x + y) % 3)}, {"tileX", x}, {"tileY", y}}));
                for (int f = 0; f < 60; ++f) game.frame();
                LiveData::linecast_last_pos_x = 2;
                LiveData::linecast_last_pos_y = 3;
                LiveData::linecast_last_up = LiveData::linecast_last_right = LiveData::linecast_last_down =
                    LiveData::linecast_last_left = 5;
                Oper::dis(ev::UICmdEvt::LINE_CASTED);
                for (int f = 0; f < 120; ++f) tally.add(game.frame());
                Oper::dis(ev::UICmdEvt::LINE_CAST_CLEAR);
            } else {
                Oper::dis(ev::GameFlowEvt::LEVELWIN_TRIGGERED);
                for (int f = 0; f < 180; ++f) tally.add(game.frame());
            }
        }
        tally.report(state);
    }
    core::Log::setSink(nullptr);
}
BENCHMARK(BM_BusiestScreens)
    ->ArgName("scene")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
