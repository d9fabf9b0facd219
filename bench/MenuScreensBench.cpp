// The menu's costly moments, in the whole game booted as a player meets it
// (bench/BootedGame.h):
// - BM_CutSceneSpawn: `CutScene::spawn("intro")` from the menu, which loads
//   the "cs" atlas: the call itself (spawn_ms, wall; spawn_main_cpu_ms and
//   spawn_process_cpu_ms) and the frame after it, which uploads the page
//   (first_frame_ms, wall, first_frame_main_cpu_ms and
//   first_frame_process_cpu_ms);
// - BM_SecondCampaignSlide: the 800 ms slide from the menu into the
//   second-campaign level select with its tint, 48 frames at 60 a second:
//   main_us, process_us and draw_calls per frame (mean and worst);
// - BM_MenuAfterLevel: back to the menu from a level (level 5, then the
//   level select): the time of each menu set-up step, wall (<step>_ms),
//   main-thread CPU (<step>_cpu_ms) and the whole process's
//   (<step>_process_cpu_ms), and of the frame that switches the atlas
//   before them;
// - BM_MenuIdle: the main menu nobody touches, once its build-up is over
//   (12 s in), at the game's 120 frames a second over one sweep of the
//   shine (4 s): main_us and process_us per frame run, draw_calls per
//   frame drawn, drawn_share (frames drawn of frames run) and
//   stage_share (how much of the stage's picture a drawn frame drew anew).
// CPU times are the main thread's and the whole process's, every thread
// (the driver's, the atlas pages' decoder) included. Each runs three times,
// a boot a run, and reports the min, median and max (and mean) of every
// figure over the runs (the machine may be shared; the load average is in
// the report's head).
//
// Run: build/release/bench/gridvale_bench --benchmark_filter='BM_CutSceneSpawn|BM_SecondCampaignSlide|BM_MenuAfterLevel|BM_MenuIdle'
// (SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy headless). What the idle
// menu costs from exec, the X server's share included, is
// tools/bench-idle.py's.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include "BootedGame.h"
#include "Spread.h"
#include "core/Log.h"
#include "gridvale/uui/intromenu/UIMenuIntro.h"
#include "gridvale/uui/scenes/CutScene.h"
#include "platform/render/Renderer.h"

namespace {

using benchgame::FrameCost;
using benchgame::Game;
using Ms = std::chrono::duration<double, std::milli>;

double mainCpuMs() { return benchgame::cpuUs(CLOCK_THREAD_CPUTIME_ID) / 1000; }
double processCpuMs() { return benchgame::cpuUs(CLOCK_PROCESS_CPUTIME_ID) / 1000; }

// Each run boots the game to its menu (the log quiet) and hands it to `run`,
// which sets its figures and gives an error text to stop on (nullptr: go on).
template <class Run>
void eachRun(benchmark::State& state, Run run) {
    core::Log::setSink([](core::Log::Level, std::string_view) {});
    for (auto _ : state) {
        Game game("gridvale-bench-menu");
        const char* error =
            game.ok() ? run(game, state.counters) : "the game did not reach its menu (no GL ES context?)";
        if (error) {
            state.SkipWithError(error);
            break;
        }
    }
    core::Log::setSink(nullptr);
}

void BM_CutSceneSpawn(benchmark::State& state) {
    eachRun(state, [](Game& game, benchmark::UserCounters& figures) -> const char* {
        // A fresh profile opens on the intro scene: it is ended first (the
        // back key), so that the spawn loads "cs" again.
        auto& scenes = gridvale::uui::scenes::CutScene::get_i();
        if (scenes.running()) scenes.onCancel();
        for (int f = 0; f < 600 && (f < 60 || scenes.running()); ++f) game.frame();
        if (scenes.running()) return "the cold start's cut scene did not end";
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = mainCpuMs(), p0 = processCpuMs();
        gridvale::uui::scenes::CutScene::spawn("intro");
        figures["spawn_ms"] = Ms(std::chrono::steady_clock::now() - t0).count();
        figures["spawn_main_cpu_ms"] = mainCpuMs() - c0;
        figures["spawn_process_cpu_ms"] = processCpuMs() - p0;
        const auto t1 = std::chrono::steady_clock::now();
        const FrameCost first = game.frame();
        figures["first_frame_ms"] = Ms(std::chrono::steady_clock::now() - t1).count();
        figures["first_frame_main_cpu_ms"] = first.mainUs / 1000;
        figures["first_frame_process_cpu_ms"] = first.processUs / 1000;
        if (!scenes.running()) return "the cut scene did not start";
        for (int f = 0; f < 60; ++f) game.frame();
        return nullptr;
    });
}
BENCHMARK(BM_CutSceneSpawn)->Apply(benchspread::runsOfOne<3>)->Unit(benchmark::kMillisecond);

void BM_SecondCampaignSlide(benchmark::State& state) {
    eachRun(state, [](Game& game, benchmark::UserCounters& figures) -> const char* {
        for (int f = 0; f < 60; ++f) game.frame();
        auto& intro = *game.root().intro;
        intro.toScreen(intro.scrnid_exp_postbought, false);
        FrameCost sum, worst;
        constexpr int kFrames = 48;
        for (int f = 0; f < kFrames; ++f) {
            const FrameCost c = game.frame();
            sum.mainUs += c.mainUs, sum.processUs += c.processUs, sum.draws += c.draws;
            worst.mainUs = std::max(worst.mainUs, c.mainUs), worst.processUs = std::max(worst.processUs, c.processUs);
            worst.draws = std::max(worst.draws, c.draws);
        }
        figures["main_us"] = sum.mainUs / kFrames;
        figures["main_us_worst"] = worst.mainUs;
        figures["process_us"] = sum.processUs / kFrames;
        figures["process_us_worst"] = worst.processUs;
        figures["draw_calls"] = sum.draws / kFrames;
        figures["draw_calls_worst"] = worst.draws;
        return nullptr;
    });
}
BENCHMARK(BM_SecondCampaignSlide)->Apply(benchspread::runsOfOne<3>)->Unit(benchmark::kMillisecond);

void BM_MenuAfterLevel(benchmark::State& state) {
    eachRun(state, [](Game& game, benchmark::UserCounters& figures) -> const char* {
        if (!game.load(5)) return "the game did not reach level 5";
        GridVale& root = game.root();
        GridVale::doLoadLv(0);
        // The steps are timed where they run: each is wrapped once the load
        // has queued them, in the frame that switches the atlas (timed
        // whole: the switch, and the page's upload when it is drawn).
        bool wrapped = false;
        double switchMs = 0, switchCpu = 0, switchProcessCpu = 0;
        for (int f = 0; f < 3000 && root.lvLoad; ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            const FrameCost c = game.frame();
            if (wrapped || root.loadLvCalls.empty()) continue;
            wrapped = true;
            switchMs = Ms(std::chrono::steady_clock::now() - t0).count();
            switchCpu = c.mainUs / 1000;
            switchProcessCpu = c.processUs / 1000;
            for (auto& step : root.loadLvCalls) {
                step.run = [&figures, name = step.name, run = std::move(step.run)] {
                    const auto s0 = std::chrono::steady_clock::now();
                    const double c0 = mainCpuMs(), p0 = processCpuMs();
                    run();
                    figures[name + "_ms"] = Ms(std::chrono::steady_clock::now() - s0).count();
                    figures[name + "_cpu_ms"] = mainCpuMs() - c0;
                    figures[name + "_process_cpu_ms"] = processCpuMs() - p0;
                };
            }
        }
        figures["atlas_switch_frame_ms"] = switchMs;
        figures["atlas_switch_frame_cpu_ms"] = switchCpu;
        figures["atlas_switch_frame_process_cpu_ms"] = switchProcessCpu;
        return nullptr;
    });
}
BENCHMARK(BM_MenuAfterLevel)->Apply(benchspread::runsOfOne<3>)->Unit(benchmark::kMillisecond);

void BM_MenuIdle(benchmark::State& state) {
    eachRun(state, [](Game& game, benchmark::UserCounters& figures) -> const char* {
        constexpr double kFrameMs = 1000.0 / 120;
        for (int f = 0; f < 12 * 120; ++f) game.frame(kFrameMs);
        FrameCost sum;
        int drawn = 0;
        const double pictures = platform::Renderer::stagePicturesDrawn();
        constexpr int kFrames = 4 * 120;
        for (int f = 0; f < kFrames; ++f) {
            const FrameCost c = game.frame(kFrameMs);
            sum.mainUs += c.mainUs, sum.processUs += c.processUs, sum.draws += c.draws;
            drawn += c.draws > 0;
        }
        figures["main_us"] = sum.mainUs / kFrames;
        figures["process_us"] = sum.processUs / kFrames;
        figures["draw_calls"] = drawn ? sum.draws / drawn : 0;
        figures["drawn_share"] = static_cast<double>(drawn) / kFrames;
        figures["stage_share"] = drawn ? (platform::Renderer::stagePicturesDrawn() - pictures) / drawn : 0;
        return nullptr;
    });
}
BENCHMARK(BM_MenuIdle)->Apply(benchspread::runsOfOne<3>)->Unit(benchmark::kMillisecond);

}  // namespace
