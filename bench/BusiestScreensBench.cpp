// The busiest screens of a level as a player meets them: the whole game in
// one process (the real window, the offscreen driver headless, the real
// atlases and displays), booted to the menu, the boss level loaded, then
// played on the virtual clock at 60 frames a second. Each frame ends with
// glFinish, so the driver's threads have done its work. Scenes:
// - boss_volley: the boss level after a few bot turns, its enemies made to
//   fire together every half second (a scripted charge); the frames counted
//   are those with strikers in flight;
// - line_strips: a board filled with specks and the four line-action strips
//   at their full length across it (the line action's own flow is not in
//   the turn engine yet, so its strips are shown as its cast shows them);
// - level_end: the win sequence of the end-of-level screen, 3 s of it.
// Counters, per counted frame (mean and worst): main_us (the CPU time of the
// thread that runs and draws the game), process_us (the whole process, the
// driver's threads included), draw_calls (counted at the GL entry points by
// bench/glcount).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "BootedGame.h"
#include "Q.h"
#include "core/Log.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/entities/Enemy.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/mstrmnds/MstMndMapper.h"
#include "gridvale/ntrfaces/ITargetable.h"
#include "gridvale/objpools/entities/PLUnit.h"

namespace {

using benchgame::FrameCost;
using benchgame::Game;
using gridvale::data::LiveData;
using gridvale::mstrmnds::MstMndMapper;
using gridvale::mstrmnds::MstMndUnitPlacer;
namespace ev = gridvale::events;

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

// Every enemy fires its action's striker at the first protectee, or at the
// first speck when no protectee stands.
void chargeAll() {
    using C = gridvale::consts::QCollectionsGame;
    gridvale::ntrfaces::ITargetable* target = nullptr;
    for (const char* kind : {C::PROTECTEE, C::UNIT}) {
        for (const auto& ref : Q::getObjects(kind))
            if ((target = dynamic_cast<gridvale::ntrfaces::ITargetable*>(ref.object()))) break;
        if (target) break;
    }
    if (!target) return;
    for (const auto& ref : Q::getObjects(C::ENEMY))
        if (auto* enemy = dynamic_cast<gridvale::entities::Enemy*>(ref.object())) enemy->doActStrk(target, {});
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
                // A scripted charge: a few bot turns, then every enemy on the
                // board fires at a protectee (or a speck) every half second,
                // as a boss's volley would, until 240 frames with strikers in
                // flight are counted or the level ends.
                std::mt19937 bot(7);
                for (int turn = 0; turn < 3 && !LiveData::level_over; ++turn) {
                    benchgame::botTurn(bot);
                    for (int f = 0; f < 120; ++f) game.frame();
                }
                for (int f = 0; f < 3000 && tally.frames < 240 && !LiveData::level_over; ++f) {
                    if (f % 30 == 0) chargeAll();
                    const FrameCost c = game.frame();
                    if (strikersInFlight()) tally.add(c);
                }
                if (std::getenv("GRIDVALE_BENCH_TRACE"))
                    std::fprintf(stderr, "volley: %d frames, over %d, enemies %zu\n", tally.frames,
                                 LiveData::level_over ? 1 : 0,
                                 Q::getObjects(gridvale::consts::QCollectionsGame::ENEMY).size());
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
