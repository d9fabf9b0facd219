// Start-up and a level's load in one process, with the real window (the
// offscreen driver headless) and the real atlases, split into their parts.
// Start-up as the player pays it (from exec, the CPU time of every thread,
// beside a bare SDL + GL ES 2 program) is bench/exec/StartupFromExec.cpp's,
// with --splash for the main menu's and a resumed level's; here a start is
// timed from the making of the window, in a process whose libraries are
// loaded already.
//
// BM_StartUp: the time from the start to the first frame drawn (the
// splash), to the first frame with the main menu built under the splash, to
// the first frame that shows it (the splash starts to fade: menu_shows_ms)
// and to the splash's end (the menu's build-up starts: build_up_ms); and
// the time a load from the menu into the first level spends on its work
// (the atlas switch with its fonts, and the loading steps; the load
// screen's fixed delays are left out), with the CPU time of that work on
// the main thread (*_main_cpu_ms) and in the whole process, every thread
// (the atlas pages' decoder) included (*_process_cpu_ms) (level_work_*:
// every frame from the atlas switch to the load's end, the load screen's
// own frames included; level_steps_*: only the frames that switch the
// atlas or run a step, each with the frame after it, which first draws
// what it made); the frames of the load and the level's first 1.4 s after
// it (load_frames_*: the costliest frame's main-thread CPU, and how many
// passed 8.33, 16.7 and 33 ms of it); the peak resident set of one boot and
// load (of the process's first run only: later runs start from what the
// earlier ones left in the allocator). splash_context_ms is the part of the
// splash's time spent making the window and its GL context (the driver's
// start-up, the floor of any start). BM_StartUpResumed starts on a profile
// with an unfinished level (tests/data/e2e/level-home): the first frame
// that shows the level, the splash's end, and the first 1.4 s after it
// (resumed_*). Each runs five times, a boot a run, and reports the min,
// median and max (and mean) of every figure over the runs.
// GRIDVALE_BENCH_TRACE=1 prints each load frame's cost, what came before
// the first frame, the resident set after each load, and for the first run
// the resident set by mapping and every frame that grew the anonymous memory.
//
// BM_AtlasPageLoad: the largest atlas page loaded from its packed form (as
// the game loads it) and from its PNG, side by side, three repetitions each
// (wall time, and the CPU time of the whole process).
//
// Build and run (Release):
//   cmake --build build/release --target gridvale_bench
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build/release/bench/gridvale_bench --benchmark_filter='BM_StartUp|BM_AtlasPageLoad'
// The machine is shared: compare with another build in the same run (the
// load average is in the report's head).

#include <benchmark/benchmark.h>
#include <stb_image.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>
#include <memory>
#include <vector>

#include "BootedGame.h"
#include "GridVale.h"
#include "Main.h"
#include "Oper.h"
#include "Q.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/util/DataStore.h"
#include "gridvale/util/ScreenSetup.h"
#include "gridvale/uui/intromenu/UIMenuIntro.h"
#include "kv/ol/vor/core/KvEvtKingpin.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "platform/app/Application.h"
#include "platform/app/Assets.h"
#include "platform/app/Clock.h"
#include "platform/app/FrameStats.h"
#include "platform/app/Timers.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Stage.h"
#include "platform/scene/Starling.h"
#include "platform/text/TextField.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/Texture.h"
#include "Spread.h"

namespace {

using Ms = std::chrono::duration<double, std::milli>;

// A field of /proc/self/status in megabytes (VmHWM: the peak resident set).
double statusMb(const char* field) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kb = 0;
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') kb = std::atof(line + n + 1);
    std::fclose(f);
    return kb / 1024;
}

// The resident set by mapping (/proc/self/smaps), largest first, in
// megabytes: the file a mapping reads, or its kind ("[heap]", "[anon]").
void printMappings(const char* when) {
    std::FILE* f = std::fopen("/proc/self/smaps", "r");
    if (!f) return;
    std::map<std::string, double> byName;
    std::string name;
    char line[4096];
    while (std::fgets(line, sizeof line, f)) {
        // A mapping's first line: "lo-hi perms offset device inode [path]";
        // its fields follow as "Name: value kB".
        unsigned long lo = 0, hi = 0;
        char path[4096] = "";
        if (std::sscanf(line, "%lx-%lx %*s %*s %*s %*s %4095[^\n]", &lo, &hi, path) >= 2) {
            name = *path ? path : "[anon]";
            continue;
        }
        if (std::strncmp(line, "Rss:", 4) == 0) byName[name] += std::atof(line + 4) / 1024;
    }
    std::fclose(f);
    std::vector<std::pair<double, std::string>> rows;
    for (const auto& [n, mb] : byName) rows.emplace_back(mb, n);
    std::sort(rows.rbegin(), rows.rend());
    std::fprintf(stderr, "resident set by mapping %s:\n", when);
    for (const auto& [mb, n] : rows)
        if (mb >= 0.5) std::fprintf(stderr, "  %7.1f MB  %s\n", mb, n.c_str());
}

// The main-thread CPU time of a run's frames: the costliest, and how many
// passed 8.33, 16.7 and 33 ms.
void reportFrames(benchmark::State& state, const std::string& name, const std::vector<double>& frames) {
    const auto d = platform::FrameStats::distribution(frames);
    state.counters[name + "_cpu_max_ms"] = d.max;
    state.counters[name + "_over_8ms"] = static_cast<double>(d.over8);
    state.counters[name + "_over_16ms"] = static_cast<double>(d.over16);
    state.counters[name + "_over_33ms"] = static_cast<double>(d.over33);
}

// A start from nothing: the store on `home`, made afresh (a copy of
// `profile` when given), and the caches and marks of the last start gone.
void freshStart(const std::filesystem::path& home, const std::string& profile = {}) {
    platform::FrameStats::clearMarks();
    std::filesystem::remove_all(home);
    if (!profile.empty()) std::filesystem::copy(profile, home, std::filesystem::copy_options::recursive);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    gridvale::util::DataStore::release();
    platform::Assets::clearImageCache();
}

// Frames at the loop's pace on the real clock to the splash's end: when the
// splash started to fade and when it ended, in ms from `start` (0: not
// within 2000 frames).
struct SplashEnd {
    double shows = 0, gone = 0;
};
SplashEnd runToSplashEnd(platform::Application& app, std::chrono::steady_clock::time_point start) {
    SplashEnd at;
    for (int i = 0; i < 2000 && !at.gone; ++i) {
        app.runFrame();
        const double now = Ms(std::chrono::steady_clock::now() - start).count();
        if (!at.shows && platform::FrameStats::splashFading()) at.shows = now;
        if (platform::FrameStats::splashGone()) at.gone = now;
        std::this_thread::sleep_for(std::chrono::microseconds(8333));
    }
    return at;
}

// One frame of the window's loop, as Application::run runs it (the virtual
// clock, when it runs, a frame on); its CPU time.
benchgame::FrameCost timedFrame(platform::Application& app) { return benchgame::measuredFrame(app, 1000.0 / 120); }

// A run's end: its time from `start`, and the game gone for the next boot.
void endRun(benchmark::State& state, std::chrono::steady_clock::time_point start, std::unique_ptr<Main>& game,
            std::unique_ptr<platform::Renderer>& renderer) {
    state.SetIterationTime(Ms(std::chrono::steady_clock::now() - start).count() / 1000);
    benchgame::dropGame(game, renderer);
}

void BM_StartUp(benchmark::State& state) {
    const auto home = std::filesystem::temp_directory_path() / "gridvale-bench-home";
    const bool trace = std::getenv("GRIDVALE_BENCH_TRACE") != nullptr;
    // The first run of the process: the only one whose resident set is one
    // boot's and load's alone (later runs start from what the earlier ones
    // left in the allocator).
    static bool first = true;
    const char* error = nullptr;
    std::vector<double> loadFrames;
    for (auto _ : state) {
        freshStart(home);
        const auto start = std::chrono::steady_clock::now();
        platform::Application app;
        if (!app.init()) {
            state.SkipWithError("no GL ES context");
            return;
        }
        const double contextMs = Ms(std::chrono::steady_clock::now() - start).count();
        benchgame::NoHost host;
        int w = 0, h = 0;
        app.windowSize(w, h);
        auto renderer = std::make_unique<platform::Renderer>();
        const double rendererMs = Ms(std::chrono::steady_clock::now() - start).count();
        auto game = std::make_unique<Main>(&host, w, h);
        const double mainMs = Ms(std::chrono::steady_clock::now() - start).count();
        double renderStartMs = 0;
        bool drawn = false, menuShown = false;
        // Every run reports the same figures (0: never reached).
        for (const char* name : {"splash_ms", "splash_context_ms", "menu_ms"}) state.counters[name] = 0;
        benchgame::handWindowTo(
            app, *game, *renderer,
            [&] {
                if (!drawn) renderStartMs = Ms(std::chrono::steady_clock::now() - start).count();
            },
            [&] {
                const double now = Ms(std::chrono::steady_clock::now() - start).count();
                if (!drawn) {
                    drawn = true;
                    state.counters["splash_ms"] = now;
                    state.counters["splash_context_ms"] = contextMs;
                    if (trace)
                        std::fprintf(stderr, "splash: window and GL context at %.1f ms, renderer at %.1f ms, game made at %.1f ms, first render from %.1f to %.1f ms\n",
                                     contextMs, rendererMs, mainMs, renderStartMs, now);
                }
                if (!menuShown && game->root() && game->root()->intro) {
                    menuShown = true;
                    state.counters["menu_ms"] = now;
                }
            });
        for (int i = 0; i < 20 && !menuShown; ++i) app.runFrame();
        const SplashEnd splashEnd = runToSplashEnd(app, start);
        state.counters["menu_shows_ms"] = splashEnd.shows;
        state.counters["build_up_ms"] = splashEnd.gone;
        if (!menuShown || !splashEnd.gone) error = "the menu was not built, or the start-up picture did not end";
        // The load's own work: the atlas switch with the fonts and the steps.
        GridVale& root = *game->root();
        root.loadLv(5, core::Callback::method(root.intro.get(), &gridvale::uui::intromenu::UIMenuIntro::fullRemoval),
                    core::Callback::method(root.intro.get(), &gridvale::uui::intromenu::UIMenuIntro::finalRemoval));
        platform::Clock::setVirtual(true);
        double work = 0, workCpu = 0, workProcessCpu = 0, steps = 0, stepsCpu = 0, stepsProcessCpu = 0;
        bool after = false;  // the frame after one that did some of the load: it draws what that made
        for (int i = 0; i < 2000 && root.lvLoad; ++i) {
            const std::size_t queued = root.loadLvCalls.size();
            const std::string sheet = gridvale::data::LiveData::active_spr_sheet;
            const bool loading = root.lvLoad && (!root.loadLvCalls.empty() || root.sprSheetToLoad.has_value());
            const std::string next = root.loadLvCalls.empty() ? std::string("-") : root.loadLvCalls.front().name;
            const auto t0 = std::chrono::steady_clock::now();
            const double anon0 = trace ? statusMb("RssAnon") : 0;
            const benchgame::FrameCost cost = timedFrame(app);
            const double ms = Ms(std::chrono::steady_clock::now() - t0).count();
            const double cpu = cost.mainUs / 1000, processCpu = cost.processUs / 1000;
            loadFrames.push_back(cpu);
            const bool did = root.loadLvCalls.size() != queued || gridvale::data::LiveData::active_spr_sheet != sheet;
            if (did || after) {
                steps += ms;
                stepsCpu += cpu;
                stepsProcessCpu += processCpu;
            }
            after = did;
            if (trace && first) {
                const double grown = statusMb("RssAnon") - anon0;
                if (grown > 0.05) std::fprintf(stderr, "frame %d (%s): anonymous memory +%.2f MB\n", i, loading ? next.c_str() : "load screen", grown);
            }
            if (loading) {
                work += ms;
                workCpu += cpu;
                workProcessCpu += processCpu;
                if (trace && ms > 2) std::fprintf(stderr, "load frame %d (next %s): %.1f ms, main thread %.1f ms, process %.1f ms\n", i, next.c_str(), ms, cpu, processCpu);
            }
        }
        if (root.lvLoad) error = "the level did not load within 2000 frames";
        // The level's first 1.4 s.
        for (int i = 0; i < 168; ++i) loadFrames.push_back(timedFrame(app).mainUs / 1000);
        reportFrames(state, "load_frames", loadFrames);
        platform::Clock::setVirtual(false);
        state.counters["level_work_ms"] = work;
        state.counters["level_work_main_cpu_ms"] = workCpu;
        state.counters["level_work_process_cpu_ms"] = workProcessCpu;
        state.counters["level_steps_ms"] = steps;
        state.counters["level_steps_main_cpu_ms"] = stepsCpu;
        state.counters["level_steps_process_cpu_ms"] = stepsProcessCpu;
        if (first) {
            // The peak of one boot and load.
            state.counters["peak_rss_mb"] = statusMb("VmHWM");
            state.counters["anon_rss_after_load_mb"] = statusMb("RssAnon");
            if (trace) printMappings("after the first load");
            first = false;
        }
        if (trace)
            std::fprintf(stderr, "after the load: rss %.1f (anonymous %.1f, files %.1f), peak %.1f MB\n", statusMb("VmRSS"),
                         statusMb("RssAnon"), statusMb("RssFile"), statusMb("VmHWM"));
        endRun(state, start, game, renderer);
    }
    if (error) state.SkipWithError(error);
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_StartUp)->Apply(benchspread::runsOfOne<5>)->UseManualTime()->Unit(benchmark::kMillisecond);

// A start on a profile with an unfinished level, on the real clock at the
// loop's pace: the first frame that shows the level (the splash starts to
// fade), the splash's end, and the frames of the 1.4 s after it.
void BM_StartUpResumed(benchmark::State& state) {
    const auto home = std::filesystem::temp_directory_path() / "gridvale-bench-resumed";
    const char* error = nullptr;
    std::vector<double> after;
    for (auto _ : state) {
        freshStart(home, std::string(GRIDVALE_SOURCE_DIR) + "/tests/data/e2e/level-home/.local/share");
        const auto start = std::chrono::steady_clock::now();
        platform::Application app;
        if (!app.init()) {
            state.SkipWithError("no GL ES context");
            return;
        }
        benchgame::NoHost host;
        int w = 0, h = 0;
        app.windowSize(w, h);
        auto renderer = std::make_unique<platform::Renderer>();
        auto game = std::make_unique<Main>(&host, w, h);
        benchgame::handWindowTo(app, *game, *renderer);
        const SplashEnd splashEnd = runToSplashEnd(app, start);
        for (int i = 0; i < 168; ++i) {
            after.push_back(timedFrame(app).mainUs / 1000);
            std::this_thread::sleep_for(std::chrono::microseconds(8333));
        }
        reportFrames(state, "resumed", after);
        state.counters["level_shows_ms"] = splashEnd.shows;
        state.counters["splash_end_ms"] = splashEnd.gone;
        if (!splashEnd.gone) error = "the start-up picture did not end";
        endRun(state, start, game, renderer);
    }
    if (error) state.SkipWithError(error);
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_StartUpResumed)->Apply(benchspread::runsOfOne<5>)->UseManualTime()->Unit(benchmark::kMillisecond);

// The largest atlas page ("all", 2048 x 2032) made into a texture with its
// pixels read, as the game loads it (from its packed form, decoded band by
// band), and, for comparison, from its PNG in the source tree (read,
// decoded and premultiplied).
void BM_AtlasPageLoad(benchmark::State& state) {
    const bool packed = state.range(0) == 1;
    const std::string png = "assets/atlases/gridvale.consts.Kv_SPRSH_ALL_all.png";
    std::string file;
    if (!packed) {
        std::ifstream in(std::string(GRIDVALE_SOURCE_DIR) + "/" + png, std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (file.empty()) {
            state.SkipWithError("the PNG is not in the source tree");
            return;
        }
    }
    for (auto _ : state) {
        std::shared_ptr<platform::ConcreteTexture> page;
        if (packed) {
            page = platform::Texture::fromAsset(png);
        } else {
            platform::DecodedImage img;
            int n = 0;
            unsigned char* px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file.data()),
                                                      static_cast<int>(file.size()), &img.width, &img.height, &n, 4);
            img.rgba.assign(px, px + static_cast<std::size_t>(img.width) * img.height * 4);
            stbi_image_free(px);
            page = platform::Texture::fromImage(img);
        }
        benchmark::DoNotOptimize(page->pixels().data());
    }
}
BENCHMARK(BM_AtlasPageLoad)
    ->ArgName("packed")
    ->Arg(1)
    ->Arg(0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(false)
    ->MeasureProcessCPUTime()
    ->Apply(benchspread::minMedianMax)
    ->Unit(benchmark::kMillisecond);

}  // namespace
