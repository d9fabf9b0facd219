// Placements of the headless turn engine, as the player pays for them: the
// endless level (no enemies, so every turn runs whole inside its tap) played
// by taps on free tiles, a new level begun whenever the board fills, the
// timers fast-forwarded. Each tap ends its frame step as the frame loop ends
// one: what the step saved is handed to the store's writer thread.
//
// Argument 0: as the game runs, the unfinished-level record saved after
// every turn, the store on disk (the temporary folder, as a phone writes to
// its flash); 1: the engine alone: the record switched off and nothing
// handed to the store at the ends of the steps, so nothing is written while
// it plays (the store is in a folder in memory, /dev/shm when there is one,
// which only its release at the end, outside the measured part, writes to);
// 2: as 0, but every write to the store waits until it is on the disk before
// the turn goes on (how every save went before the writes of a step were
// gathered).
//
// Each argument runs once with a fixed number of placements (10,000, or
// GRIDVALE_BENCH_PLACEMENTS), so the set-up (the store, the hub, the atlas
// page, the wave data, the decoded sound effects) is made once and a
// profile of the run shows the turns, not the set-up. The last placement
// waits until the store's writer has written what it was handed, so that
// its work is inside the measured part. Run with
//   build/release/bench/gridvale_bench --benchmark_filter=BM_Placements
//     --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// for the three side by side in one run, the engine alone (1) the floor of
// the other two: each figure's min, median and max (and mean) over the
// repetitions, the load average in the report's head (variant 2 manages
// about a hundred placements a second on a busy disk:
// GRIDVALE_BENCH_PLACEMENTS=2000 keeps it to some 20 s a run).
//
// What it reports, over the measured part only (a new level's set-up is
// left out): "Time" is the wall time and "CPU" the CPU time of the whole
// process, every thread (the store's writer) included, per placement;
// `placements/s` is placements per second of wall time, `cpu us/placement`
// the whole process's CPU time per placement (with what the writer does
// while a new level is set up, which the CPU column leaves out) and `cores`
// that CPU time over the wall time (above 1 when the writer works beside the
// turns, far below when the turns wait for the disk); `writes/placement`
// counts the store's files written (renamed into place, counted by the
// `renameat` below, which stands for the C library's); `allocs/placement` and
// `bytes/placement` count the main thread's calls of operator new (every
// form), by the counting operators below, which stand for the program's own
// and hand each call on to malloc.

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "GridVale.h"
#include "Oper.h"
#include "Q.h"
#include "core/Random.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/GameEventClasses.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/mstrmnds/MstMndGameFlow.h"
#include "gridvale/mstrmnds/MstMndMapper.h"
#include "gridvale/mstrmnds/MstMndUnitPlacer.h"
#include "gridvale/util/CoreUtil.h"
#include "gridvale/util/DataStore.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "platform/app/Assets.h"
#include "platform/textures/AssetManager.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/TextureAtlas.h"
#include "kv/ol/vor/core/KvEvtKingpin.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "platform/events/EventDispatcher.h"
#include "platform/input/Touch.h"
#include "platform/scene/Starling.h"
#include "platform/storage/SharedObject.h"
#include "Spread.h"
// Last: its namespace is called "core".
#include "gridvale/core/PlayableLevel.h"

namespace {
thread_local std::uint64_t tAllocations = 0;
thread_local std::uint64_t tAllocatedBytes = 0;

void* counted(std::size_t n) {
    ++tAllocations;
    tAllocatedBytes += n;
    return std::malloc(n ? n : 1);
}
void* countedAligned(std::size_t n, std::align_val_t a) {
    ++tAllocations;
    tAllocatedBytes += n;
    const std::size_t align = static_cast<std::size_t>(a);
    return std::aligned_alloc(align, (n + align - 1) / align * align);
}
}  // namespace

void* operator new(std::size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new(std::size_t n, std::align_val_t a) {
    if (void* p = countedAligned(n, a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    if (void* p = countedAligned(n, a)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {
// Files of the store renamed into place (the last step of each write).
std::atomic<std::uint64_t> gStoreWrites{0};
}  // namespace

// The store renames through its folder's descriptor.
extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept {
    using Rename = int (*)(int, const char*, int, const char*);
    static const auto real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "renameat"));
    if (to && std::strstr(to, "gvy1.0.0.json")) gStoreWrites.fetch_add(1, std::memory_order_relaxed);
    return real(fromFolder, from, toFolder, to);
}

namespace {

namespace ev = gridvale::events;
using gridvale::data::LiveData;
using gridvale::mstrmnds::MstMndMapper;
using gridvale::mstrmnds::MstMndUnitPlacer;

double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Wall time, the whole process's CPU time and the store's writes of the
// measured part. A pause (a new level's set-up) leaves out its wall time and
// the main thread's CPU time, not what the other threads spend meanwhile
// (the store's writer finishing the last turns' writes).
struct Spent {
    double wall = 0, cpu = 0;
    std::uint64_t writes = 0;
    double wallAt = 0, processAt = 0, threadAt = 0;
    std::uint64_t writesAt = 0;
    void start() {
        wallAt = seconds(CLOCK_MONOTONIC);
        processAt = seconds(CLOCK_PROCESS_CPUTIME_ID);
        writesAt = gStoreWrites.load();
    }
    void pause() {
        wall += seconds(CLOCK_MONOTONIC) - wallAt;
        const double process = seconds(CLOCK_PROCESS_CPUTIME_ID);
        cpu += process - processAt;
        processAt = process;
        threadAt = seconds(CLOCK_THREAD_CPUTIME_ID);
    }
    void resume() {
        const double process = seconds(CLOCK_PROCESS_CPUTIME_ID);
        cpu += (process - processAt) - (seconds(CLOCK_THREAD_CPUTIME_ID) - threadAt);
        processAt = process;
        wallAt = seconds(CLOCK_MONOTONIC);
    }
    void stop() {
        pause();
        writes = gStoreWrites.load() - writesAt;
    }
};

void tapAt(platform::Touch& t, const char* phase, int x, int y) {
    t.setPosition(4 + x * 52 + 26, 106 + y * 52 + 26);
    Oper::dis(phase, core::makeList({core::Value(&t)}));
}

void BM_Placements(benchmark::State& state) {
    std::error_code shm;
    const std::filesystem::path base = state.range(0) == 1 && std::filesystem::is_directory("/dev/shm", shm)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    const std::string folder = (base / "gridvale-bench-XXXXXX").string();
    std::string dir = folder;
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    gridvale::util::DataStore::release();
    platform::Clock::setVirtual(true);
    platform::Starling starling;
    Oper::initKvEvtObj(std::make_shared<platform::EventDispatcher>());
    Oper::initKvEvtKingpin();
    ev::GameEventClasses::registerAll();
    // The atlas "all" on a white page: the frame lists, no decoding; made
    // once for every run.
    using kv::ol::vor::kelvar::asset::KvAssetsCache;
    static const auto atlas = std::make_shared<platform::TextureAtlas>(
        platform::Texture::fromColor(2048, 2048, 0xFFFFFFFF),
        platform::Assets::getText("assets/atlases/gridvale.consts.Kv_SPRSH_ALL_all.xml"));
    KvAssetsCache::initStarlingAssetManager(1, false);
    KvAssetsCache::starlingAssetManager()->addAsset("all", atlas, platform::AssetManager::AssetType::TextureAtlas);
    gridvale::util::CoreUtil::loadWavesData();
    // Every sound effect decoded ahead, as a game that has run a while has
    // them: the first play of each would otherwise decode it inside a turn.
    for (const std::string& path : platform::Assets::list(platform::Assets::Type::Sound)) platform::Assets::getSound(path);
    const bool engineAlone = state.range(0) == 1;
    gridvale::mstrmnds::MstMndGameFlow::can_capture_state = !engineAlone;
    gridvale::util::DataStore::setWriteThrough(state.range(0) == 2);
    {
        auto mapper = std::make_unique<MstMndMapper>();
        auto placer = std::make_unique<MstMndUnitPlacer>();
        auto flow = std::make_unique<gridvale::mstrmnds::MstMndGameFlow>();
        std::shared_ptr<gridvale::core::PlayableLevel> level;
        core::Random::game().seed(42);
        auto begin = [&level] {
            Oper::dis(ev::GameFlowEvt::LEVEL_CLEARPREVIOUS);
            level.reset();
            level = std::make_shared<gridvale::core::PlayableLevel>(77);
            Oper::dis(ev::GameFlowEvt::LEVEL_ABOUTTOBEGIN);
            Oper::dis(ev::GameFlowEvt::LEVEL_BEGIN);
        };
        begin();
        platform::Touch touch(1);
        std::int64_t placements = 0, levels = 1;
        Oper::evtAlways(nullptr, ev::UICmdEvt::PLACED_UNIT, core::Callback::fn([&placements] { ++placements; }));
        // Hands the store what changed and waits until it is written (the
        // engine alone hands it nothing).
        const auto writeAll = [engineAlone] {
            if (!engineAlone) platform::SharedObject::waitAllWritten();
        };
        // What the set-up changed is written before the measured part.
        writeAll();
        std::uint64_t untimedAllocations = 0, untimedBytes = 0;
        const std::uint64_t allocationsBefore = tAllocations, bytesBefore = tAllocatedBytes;
        Spent spent;
        std::int64_t taps = 0;
        spent.start();
        for (auto _ : state) {
            if (LiveData::level_over || !MstMndUnitPlacer::currPlacing) {
                state.PauseTiming();
                spent.pause();
                const std::uint64_t a = tAllocations, b = tAllocatedBytes;
                // A new level's set-up makes no writes of its own: what it
                // changes goes with the first turn's (as the game's first
                // step after it writes it).
                gridvale::util::DataStore::setWriteThrough(false);
                starling.advanceTime(3.0);
                begin();
                gridvale::util::DataStore::setWriteThrough(state.range(0) == 2);
                ++levels;
                untimedAllocations += tAllocations - a;
                untimedBytes += tAllocatedBytes - b;
                spent.resume();
                state.ResumeTiming();
            }
            // The free tile nearest the top left corner; an anti speck goes
            // onto the first speck (a second tap confirms it).
            const bool anti = MstMndUnitPlacer::currPlacing.get()->isAntiUnit;
            int x = 0, y = 0;
            for (int i = 0; i < 36; ++i)
                if (anti ? MstMndMapper::tileContainsUnit(i % 6, i / 6) && !MstMndMapper::tileOccupiedByProtectee(i % 6, i / 6)
                         : MstMndMapper::unitTileFree(i % 6, i / 6)) {
                    x = i % 6;
                    y = i / 6;
                    break;
                }
            for (int n = anti ? 2 : 1; n > 0; --n) {
                tapAt(touch, ev::UICmdEvt::INPUT_TOUCH_BEGUN, x, y);
                tapAt(touch, ev::UICmdEvt::INPUT_TOUCH_ENDED, x, y);
            }
            // The turn numbers and effects of the tap land.
            starling.advanceTime(0.05);
            // The end of the frame step; the writer's work on the last one
            // is measured too.
            if (!engineAlone) platform::SharedObject::postAllChanged();
            if (++taps == static_cast<std::int64_t>(state.max_iterations)) writeAll();
        }
        spent.stop();
        const double perPlacement = placements > 0 ? 1.0 / static_cast<double>(placements) : 0.0;
        state.counters["allocs/placement"] =
            static_cast<double>(tAllocations - allocationsBefore - untimedAllocations) * perPlacement;
        state.counters["bytes/placement"] =
            static_cast<double>(tAllocatedBytes - bytesBefore - untimedBytes) * perPlacement;
        state.counters["placements/s"] = spent.wall > 0 ? static_cast<double>(placements) / spent.wall : 0.0;
        state.counters["cpu us/placement"] = spent.cpu * 1e6 * perPlacement;
        state.counters["cores"] = spent.wall > 0 ? spent.cpu / spent.wall : 0.0;
        state.counters["writes/placement"] = static_cast<double>(spent.writes) * perPlacement;
        state.counters["levels"] = static_cast<double>(levels);
        Oper::dis(ev::GameFlowEvt::LEVEL_CLEARPREVIOUS);
        level.reset();
    }
    gridvale::mstrmnds::MstMndGameFlow::can_capture_state = true;
    gridvale::util::DataStore::setWriteThrough(false);
    platform::Timers::reset();
    KvAssetsCache::Destroy();
    kv::ol::vor::core::KvEvtKingpin::reset();
    Oper::Destroy();
    Q::reset();
    gridvale::util::DataStore::release();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void fixedPlacements(benchmark::internal::Benchmark* b) {
    const char* n = std::getenv("GRIDVALE_BENCH_PLACEMENTS");
    b->Iterations(n ? std::max(1, std::atoi(n)) : 10000);
}
BENCHMARK(BM_Placements)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Apply(fixedPlacements)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Apply(benchspread::minMedianMax)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
