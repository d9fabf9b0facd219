// Start-up as a player meets it, in one process with the real window (the
// offscreen driver headless) and the real atlases: the time from the start
// to the first frame drawn (the splash), to the first frame with the main
// menu, and the time a load from the menu into the first level spends on
// its work (the atlas switch with its fonts, and the loading steps; the load
// screen's fixed delays are left out).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "GameTeardown.h"
#include "GridVale.h"
#include "Main.h"
#include "Oper.h"
#include "Q.h"
#include "gridvale/util/DataStore.h"
#include "gridvale/util/ScreenSetup.h"
#include "gridvale/uui/intromenu/UIMenuIntro.h"
#include "kv/ol/vor/core/KvEvtKingpin.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "platform/app/Application.h"
#include "platform/app/Assets.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Stage.h"
#include "platform/scene/Starling.h"
#include "platform/text/TextField.h"

namespace {

using Ms = std::chrono::duration<double, std::milli>;

class NoHost : public Main::Host {
public:
    void exit(int) override {}
    void allowScreenTimeout(bool) override {}
};

void BM_StartUp(benchmark::State& state) {
    const auto home = std::filesystem::temp_directory_path() / "gridvale-bench-home";
    double splash = 0, menu = 0, level = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(home);
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        gridvale::util::DataStore::release();
        platform::Assets::clearImageCache();
        const auto start = std::chrono::steady_clock::now();
        platform::Application app;
        if (!app.init()) {
            state.SkipWithError("no GL ES context");
            return;
        }
        NoHost host;
        int w = 0, h = 0;
        app.windowSize(w, h);
        auto renderer = std::make_unique<platform::Renderer>();
        auto game = std::make_unique<Main>(&host, w, h);
        bool drawn = false, menuShown = false;
        app.setInputHandler([&](const platform::InputEvent& e) { game->handleInput(e); });
        app.setFrameHandler([&] { game->frame(); });
        app.setRenderHandler([&] {
            int dw = 0, dh = 0;
            app.drawableSize(dw, dh);
            game->renderFrame(*renderer, dw, dh);
            const double now = Ms(std::chrono::steady_clock::now() - start).count();
            if (!drawn) {
                drawn = true;
                splash = now;
            }
            if (!menuShown && game->root() && game->root()->intro) {
                menuShown = true;
                menu = now;
            }
        });
        for (int i = 0; i < 20 && !menuShown; ++i) app.runFrame();
        // The load's own work: the atlas switch with the fonts and the steps.
        GridVale& root = *game->root();
        root.loadLv(5, core::Callback::method(root.intro.get(), &gridvale::uui::intromenu::UIMenuIntro::fullRemoval),
                    core::Callback::method(root.intro.get(), &gridvale::uui::intromenu::UIMenuIntro::finalRemoval));
        platform::Clock::setVirtual(true);
        double work = 0;
        for (int i = 0; i < 2000 && root.lvLoad; ++i) {
            const bool loading = root.lvLoad && (!root.loadLvCalls.empty() || root.sprSheetToLoad.has_value());
            const auto t0 = std::chrono::steady_clock::now();
            app.runFrame();
            platform::Clock::advanceMs(1000.0 / 120);
            if (loading) work += Ms(std::chrono::steady_clock::now() - t0).count();
        }
        platform::Clock::setVirtual(false);
        level = work;
        state.SetIterationTime(Ms(std::chrono::steady_clock::now() - start).count() / 1000);
        game.reset();
        GridVale::ForTests::reset();
        renderer.reset();
        benchgame::tearDownGame();
    }
    state.counters["splash_ms"] = splash;
    state.counters["menu_ms"] = menu;
    state.counters["level_work_ms"] = level;
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_StartUp)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
