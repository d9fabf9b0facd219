// A random-move bot plays many levels across the modes with a fixed seed:
// nothing crashes, hangs or leaks (the sanitizers watch), the free-tile
// count agrees with the map after every turn, and every level either ends
// or is still playable when the bot leaves it. Between placements the bot
// also asks for what the HUD, the overlays and the stock menu offer: undo,
// stock items, speck actions (chosen or cancelled), speck moves, scares
// and their free repeat, line acts in the shadow levels, and buff specks
// in hand (hailstorm, line action, lineage lock, mega speck).
//
// The run is a sequence of level indices: index n plays the level id
// `kLevels[n % 20]` with the game's random source seeded 1000 + n and the
// bot's own 2024 + n, so any index plays the same alone as inside a long
// run. GRIDVALE_SOAK_FROM is the first index (0 by default),
// GRIDVALE_SOAK_LEVELS the number of levels (200 by default, in four tests
// of 50; tools/soak.sh runs 10,000, in shards if asked). A failure names its
// index: it replays with GRIDVALE_SOAK_FROM=n GRIDVALE_SOAK_LEVELS=1. GRIDVALE_SOAK_TRACE=1
// prints one line per level (its turns and final board), to compare runs.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Q.h"
#include "core/CompilerAlarms.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/entities/Protectee.h"
#include "gridvale/play/PlayFixture.h"

namespace playtest {
namespace {

// Campaign, second campaign, shadow, puzzle, staged, endless, assault, test.
constexpr int kLevels[] = {1, 2, 5, 9, 14, 21, 28, 36, 201, 203, 212, 301, 305, 206, 211, 216, 66, 77, 78, 99};

int envInt(const char* name, int fallback, int least) {
    const char* text = std::getenv(name);
    const int n = text ? std::atoi(text) : fallback;
    return n >= least ? n : fallback;
}

class PlaySoak : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        // What the map heard this level, told when it disagrees with its count.
        for (const char* type : {ev::UICmdEvt::MAP_PLACED_UNIT, ev::UICmdEvt::UNPLACED_UNIT,
                                 ev::UICmdEvt::PLACED_PROTECTEE, ev::UICmdEvt::MOVED_PROTECTEE})
            record(type, [this, type](const core::List& a) { note(type, a); });
    }

    template <class T>
    static T* any(const char* collection, std::mt19937& bot, bool (*keep)(T*)) {
        std::vector<T*> found;
        for (const auto& ref : Q::getObjects(collection))
            if (auto* o = ref.as<T>(); o && keep(o)) found.push_back(o);
        return found.empty() ? nullptr : found[bot() % found.size()];
    }
    const char* lastRequest = "";
    std::vector<std::string> heardThisLevel;
    static bool onBoard(Unit* u) { return !u->isPlacing && u->occupyingX >= 0 && u->occupyingY >= 0; }
    static bool actor(Unit* u) { return onBoard(u) && u->isActionUnit; }
    static bool alive(gridvale::entities::Protectee* p) { return !p->isKilled; }
    static bool targetable(entitytest::Enemy* e) { return e->isQueryTargetable; }

    void note(const char* type, const core::List& args) {
        std::string line = type;
        if (!args.empty()) {
            if (auto* u = args.front().as<Unit>())
                line += " speck " + std::to_string(u->kind) + " buff " + std::to_string(u->buffType) + " at " +
                        std::to_string(u->occupyingX) + "," + std::to_string(u->occupyingY) +
                        (u->isAntiUnit ? " anti" : "") + (u->merging ? " merging" : "") +
                        (u->inStorage ? " stored" : "");
            else if (auto* p = args.front().as<gridvale::entities::Protectee>())
                line += " protectee at " + std::to_string(p->get_currTileX()) + "," + std::to_string(p->get_currTileY());
            GRIDVALE_GCC_FALSE_ALARM("-Wrestrict")  // "text" + a temporary string
            for (std::size_t i = 1; i < args.size(); ++i) line += " " + args[i].toString();
            GRIDVALE_GCC_FALSE_ALARM_END
        }
        heardThisLevel.push_back(line + ": count " + std::to_string(MstMndMapper::freeTilesCount) + ", map " +
                                 std::to_string(MstMndMapper::countFreeOnMap()));
    }

    // The free-tile count agrees with the map; if not, the map (free ".",
    // protectee "P", else the number of specks on the tile) and what the
    // map heard this level are printed.
    bool mapAgrees() const {
        if (MstMndMapper::freeTilesCount == MstMndMapper::countFreeOnMap()) return true;
        std::string map;
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) {
                int units = 0;
                for (const auto& ref : Q::getObjects("u"))
                    if (auto* u = ref.as<Unit>(); u && u->occupyingX == x && u->occupyingY == y) ++units;
                map += MstMndMapper::unitTileFree(x, y)            ? "."
                       : MstMndMapper::tileOccupiedByProtectee(x, y) ? "P"
                                                                     : std::to_string(units);
            }
            map += "\n";
        }
        std::printf("free-tile count %d, map:\n%s", MstMndMapper::freeTilesCount, map.c_str());
        for (const auto& ref : Q::getObjects("p"))
            if (auto* p = ref.as<gridvale::entities::Protectee>())
                std::printf("protectee kind %d colour %06X at %d,%d heading %d,%d%s\n", p->kind, p->get_kindCol(),
                            p->get_currTileX(), p->get_currTileY(), p->get_futureTileX(), p->get_futureTileY(),
                            p->isKilled ? " killed" : "");
        for (const std::string& line : heardThisLevel) std::printf("  heard %s\n", line.c_str());
        return false;
    }

    // One of the player's requests between placements, then the flows run
    // out. False when they hang.
    bool botRequest(std::mt19937& bot) {
        using gf = ev::GameFlowEvt;
        using ui = ev::UICmdEvt;
        using gridvale::data::UnitsData;
        auto send = [](const char* type, std::initializer_list<core::Value> args = {}) {
            Oper::dis(type, core::makeList(args));
        };
        if (bot() % 4 == 0) LiveData::set_turnatoms(LiveData::get_turnatoms() + 20);
        const unsigned pick = bot() % 9;
        static const char* const names[] = {"undo", "stock item", "speck action", "move", "scare",
                                            "line act", "buff in hand", "none", "none"};
        lastRequest = names[pick];
        heardThisLevel.push_back(std::string("request: ") + lastRequest);
        switch (pick) {
            case 0: send(ui::REQ_UNDO); break;
            case 1: {
                const int kind = static_cast<int>(bot() % 4);
                gridvale::data::StoredData::alterStockItemCount(kind, 1);
                send(gf::STOCK_APPLYITEM, {kind, static_cast<int>(bot() % 3) - 1});
                break;
            }
            case 2: {
                send(gf::REQ_UNITACTIONING);
                send(ui::COVER_OVRGAME_SHOW);
                if (bot() % 3 == 0) {
                    send(gf::REQ_CANCEL_UNITACTIONING);
                } else {
                    LiveData::unitaction_actioner = any<Unit>("u", bot, actor);
                    LiveData::unitaction_target = any<entitytest::Enemy>("n", bot, targetable);
                    send(ui::COVER_OVRGAME_HIDDEN);
                }
                break;
            }
            case 3:
                if (Unit* u = any<Unit>("u", bot, onBoard)) {
                    send(gf::REQ_USE_UNITMOVE, {core::Value(u)});
                    send(ui::COVER_OVRGAME_HIDDEN);
                }
                break;
            case 4:
                if (auto* p = any<gridvale::entities::Protectee>("p", bot, alive)) {
                    send(gf::REQ_USE_VIPSCARE, {core::Value(p)});
                    if (bot() % 2) send(gf::REQ_FREE_VIPSCARE);
                }
                break;
            case 5:
                if (bot() % 2) LiveData::set_currLineActsNum(LiveData::get_currLineActsNum() + 1);
                send(ui::REQ_FORCE_LINEACT);
                break;
            case 6: {
                const int buffs[] = {UnitsData::BF_5THTIER, UnitsData::BF_LINEACT, UnitsData::BF_RNDLINEAGELOCK,
                                     UnitsData::SK_MEGA};
                LiveData::forceNextUnitToBe = buffs[bot() % 4];
                break;
            }
            default: break;
        }
        if (!LiveData::unit_actioning) {
            LiveData::unitaction_actioner.reset();
            LiveData::unitaction_target.reset();
        }
        // Every activity a request started ends.
        for (int t = 0; t < 30000 && LiveData::flowactivity_count > 0 && !LiveData::level_over; t += 50) pass(50, 50);
        if (LiveData::flowactivity_count > 0 && !LiveData::level_over) return false;
        return settle();
    }
};

// The suite's 200 levels in four shards of 50, each its own test (and its
// own CTest entry), so no one of them runs long on a slow machine. With
// GRIDVALE_SOAK_FROM or GRIDVALE_SOAK_LEVELS set, the first shard plays that
// range alone and the others skip.
constexpr int kShards = 4, kShardLevels = 50;

class PlaySoakShard : public PlaySoak, public ::testing::WithParamInterface<int> {};

TEST_P(PlaySoakShard, ARandomBotPlaysLevelsOfEveryModeWithoutAFault) {
    const bool ranged = std::getenv("GRIDVALE_SOAK_FROM") || std::getenv("GRIDVALE_SOAK_LEVELS");
    if (ranged && GetParam() > 0) GTEST_SKIP() << "the range set in the environment plays in shard 0";
    const int from = ranged ? envInt("GRIDVALE_SOAK_FROM", 0, 0) : GetParam() * kShardLevels;
    const int total = ranged ? envInt("GRIDVALE_SOAK_LEVELS", kShards * kShardLevels, 1) : kShardLevels;
    const bool traced = std::getenv("GRIDVALE_SOAK_TRACE") != nullptr;
    int ended = 0, turnsPlayed = 0;
    for (int n = from; n < from + total; ++n) {
        const int id = kLevels[static_cast<std::size_t>(n) % std::size(kLevels)];
        const std::string where = "level " + std::to_string(id) + " (#" + std::to_string(n) + ")";
        std::mt19937 bot(2024 + static_cast<std::uint32_t>(n));
        heardThisLevel.clear();
        begin(id, 1000 + static_cast<std::uint64_t>(n));
        ASSERT_TRUE(inHand() || LiveData::level_over) << where << " began with nothing to place";
        int t = 0;
        for (; t < 50 && !LiveData::level_over; ++t) {
            ASSERT_FALSE(freeTiles().empty()) << where << ": a full board left the level running";
            heardThisLevel.push_back("turn " + std::to_string(t));
            ASSERT_TRUE(botTurn(bot)) << where << " hangs after turn " << t;
            ASSERT_TRUE(mapAgrees()) << where << " turn " << t << ": the free-tile count left the map";
            if (!LiveData::level_over && bot() % 3 == 0) {
                ASSERT_TRUE(botRequest(bot)) << where << " hangs after the request " << lastRequest << ": flows "
                                             << LiveData::flowactivity_count << ", actioning "
                                             << LiveData::unit_actioning << ", enemies acting "
                                             << LiveData::enemy_actioning << ", user flows "
                                             << flow->userFlowActivities;
                ASSERT_TRUE(mapAgrees()) << where << " turn " << t << ": the free-tile count left the map after "
                                         << "the request " << lastRequest;
            }
            ASSERT_GE(LiveData::get_turnatoms(), 0);
            ASSERT_GE(LiveData::get_currLineActsNum(), 0);
            ASSERT_GE(LiveData::flowactivity_count, 0);
            ++turnsPlayed;
        }
        if (LiveData::level_over) ++ended;
        if (traced) std::printf("soak #%d level %d: %d turns%s, %s\n", n, id, t, LiveData::level_over ? ", over" : "",
                                boardText().c_str());
        pass(1500, 100);
        // A long run tells how far it got, so a run cut short still says it.
        const int played = n - from + 1;
        if (total > 200 && played % 250 == 0) {
            std::printf("soak: %d of %d levels (to #%d), %d ended, %d turns\n", played, total, n, ended, turnsPlayed);
            std::fflush(stdout);
        }
    }
    RecordProperty("levels", total);
    RecordProperty("ended", ended);
    RecordProperty("turns", turnsPlayed);
    std::printf("soak: %d levels (#%d to #%d), %d ended, %d turns\n", total, from, from + total - 1, ended,
                turnsPlayed);
}

INSTANTIATE_TEST_SUITE_P(Shards, PlaySoakShard, ::testing::Range(0, kShards));

}  // namespace
}  // namespace playtest
