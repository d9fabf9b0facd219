// Moves of the endless level on profiles of three sizes, in the whole game
// booted as a player meets it (bench/BootedGame.h), the saves on: the
// store's writer thread writes the profile after every step that changed it.
// The profiles:
// - ordinary: a profile with progress (stars, stock, scores, tutorials,
//   achievements, counters, colour slots, second-campaign records), some
//   1.5 kB before the level's record;
// - 50MB: the same with a field a newer version left, a list of records of
//   50 MB (the store keeps every field it does not know);
// - 100k_keys: the same with 100,000 such fields of a number each.
// Each run boots the game once on each profile, loads the endless level from
// the menu and plays 12 moves (a bot's tap on a free tile, then 40 frames at
// 60 a second), the three profiles one after another in one run. Per profile
// it reports, in ms of the main thread's CPU time: <profile>_longest (the
// longest frame of the moves), <profile>_median (the median over the moves
// of each move's longest frame), <profile>_frame_median (the median frame)
// and <profile>_process_longest (the whole process's CPU time in the
// longest frame, the writer thread and the driver's included); and the
// ratios of the large profiles to the ordinary one in the same run,
// <profile>_longest_x and <profile>_median_x. Three runs, their min, median
// and max (and mean); the load average is in the report's head.
//
// Run: build/release/bench/gridvale_bench --benchmark_filter=BM_ProfileSizeMoves
// (SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy headless).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "BootedGame.h"
#include "Spread.h"
#include "core/Log.h"

namespace {

using benchgame::FrameCost;
using benchgame::Game;
using gridvale::data::LiveData;

constexpr int kMoves = 12;
constexpr int kFramesAMove = 40;

// The fields of a profile played a while, as its file holds them: the
// level's record empty, so that the game opens its menu.
std::string ordinaryFields() {
    std::string f = R"("andr_sqr":true,"crshtut":false,"unfings":"","ds_ver":"1.1.1","ex_endmode":true,)"
                    R"("ex_assaultmode":false,"stock":[3,1,4,2],"sfxmuted":false,"musicmuted":false,)"
                    R"("stars":[6,6,4,6,3,5,6,2,4,6,6,1,0],"topscores":[48210,30400,22100,9800,1200],)"
                    R"("topassaultscores":[12.5,8.25,0,0,0],"tutsdone":[1,1,2],"cs_intro":true,"reggmb":false,)"
                    R"("expgmb":false,"explvselmode":true,"lastbgm":1,"lastlvtab":1,"num_merges":1840,)"
                    R"("num_mss":31,"num_voids":12,"achs":{"complv_1":true,"tut_1":true,"tut_2":true,)"
                    R"("tut_3":true,"firstocc_50units":true,"firstocc_100units":true,"firstocc_500units":true,)"
                    R"("firstocc_1000units":true,"threestar_3":true,"firstocc_use_ms":true,)"
                    R"("firstocc_use_void":true})";
    for (int n = 1; n <= 8; ++n) f += ",\"colmod_" + std::to_string(n) + "\":" + std::to_string(n * 1000);
    for (const char* abbr : {"a1", "a2", "a3", "b1", "b2", "b3", "c1", "c2", "c3", "d1", "d2", "d3"})
        f += ",\"num_cre_" + std::string(abbr) + "\":" + std::to_string(100 + abbr[0] * 3 + abbr[1]);
    for (int id = 201; id <= 220; ++id) f += ",\"TESTexplvst_" + std::to_string(id) + "\":" + (id < 206 ? "4" : "-1");
    return f;
}

enum class Profile { ORDINARY, LARGE_FIELD, MANY_KEYS };
constexpr std::pair<Profile, const char*> kProfiles[] = {
    {Profile::ORDINARY, "ordinary"}, {Profile::LARGE_FIELD, "50MB"}, {Profile::MANY_KEYS, "100k_keys"}};

std::string profileText(Profile p) {
    std::string text = "{" + ordinaryFields();
    if (p == Profile::LARGE_FIELD) {
        // Some 50 MB of records of a newer version's own.
        text += ",\"replays\":[";
        const std::size_t start = text.size();
        for (int i = 0; text.size() - start < (50u << 20); ++i) {
            if (i) text += ',';
            text += "{\"turn\":" + std::to_string(i) + ",\"tile\":[" + std::to_string(i % 6) + "," +
                    std::to_string(i / 6 % 6) + "],\"kind\":" + std::to_string(i % 90) +
                    ",\"note\":\"a placement of a newer version's replay\"}";
        }
        text += "]";
    }
    if (p == Profile::MANY_KEYS)
        for (int i = 0; i < 100000; ++i) text += ",\"newer_key_" + std::to_string(i) + "\":" + std::to_string(i);
    return text + "}";
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

struct Moves {
    double longest = 0, moveMedian = 0, frameMedian = 0, processLongest = 0;
};

// The profile's game booted, the endless level loaded and played; nothing
// when the game did not get there.
std::optional<Moves> play(Profile p) {
    const std::string text = profileText(p);
    Game game("gridvale-bench-profile", [&text](const std::filesystem::path& data) {
        std::filesystem::create_directories(data);
        std::ofstream(data / "gvy1.0.0.json", std::ios::binary) << text;
    });
    if (!game.ok() || !game.load(77)) return std::nullopt;
    std::mt19937 bot(11);
    std::vector<double> frames, moveLongest;
    Moves m;
    for (int move = 0; move < kMoves && !LiveData::level_over; ++move) {
        benchgame::botTurn(bot);
        double longest = 0;
        for (int f = 0; f < kFramesAMove; ++f) {
            const FrameCost c = game.frame();
            const double ms = c.mainUs / 1000;
            frames.push_back(ms);
            longest = std::max(longest, ms);
            if (ms > m.longest) {
                m.longest = ms;
                m.processLongest = c.processUs / 1000;
            }
        }
        moveLongest.push_back(longest);
    }
    m.moveMedian = median(moveLongest);
    m.frameMedian = median(frames);
    return m;
}

void BM_ProfileSizeMoves(benchmark::State& state) {
    core::Log::setSink([](core::Log::Level, std::string_view) {});
    for (auto _ : state) {
        Moves ordinary;
        for (const auto& [profile, name] : kProfiles) {
            const std::optional<Moves> m = play(profile);
            if (!m) {
                state.SkipWithError("the game did not reach the endless level (no GL ES context?)");
                break;
            }
            const std::string n = name;
            state.counters[n + "_longest"] = m->longest;
            state.counters[n + "_median"] = m->moveMedian;
            state.counters[n + "_frame_median"] = m->frameMedian;
            state.counters[n + "_process_longest"] = m->processLongest;
            if (profile == Profile::ORDINARY) {
                ordinary = *m;
            } else {
                state.counters[n + "_longest_x"] = ordinary.longest > 0 ? m->longest / ordinary.longest : 0;
                state.counters[n + "_median_x"] = ordinary.moveMedian > 0 ? m->moveMedian / ordinary.moveMedian : 0;
            }
        }
    }
    core::Log::setSink(nullptr);
}
BENCHMARK(BM_ProfileSizeMoves)->Apply(benchspread::runsOfOne<3>)->Unit(benchmark::kMillisecond);

}  // namespace
