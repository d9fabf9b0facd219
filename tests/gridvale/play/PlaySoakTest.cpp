// A random-move bot plays many levels across the modes with a fixed seed:
// nothing crashes, hangs or leaks (the sanitizers watch), the free-tile
// count agrees with the map after every turn, and every level either ends
// or is still playable when the bot leaves it. Between placements the bot
// also asks for what the HUD, the overlays and the stock menu offer: undo,
// stock items, speck actions (chosen or cancelled), speck moves, scares
// and their free repeat, line acts in the shadow levels, and buff specks
// in hand (hailstorm, line action, lineage lock, mega speck).
// GRIDVALE_SOAK_LEVELS sets the number of levels (200 by default;
// tools/soak.sh runs 10,000).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "Q.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/entities/Protectee.h"
#include "gridvale/play/PlayFixture.h"

namespace playtest {
namespace {

class PlaySoak : public PlayTest {
protected:
    template <class T>
    static T* any(const char* collection, std::mt19937& bot, bool (*keep)(T*)) {
        std::vector<T*> found;
        for (const auto& ref : Q::getObjects(collection))
            if (auto* o = ref.as<T>(); o && keep(o)) found.push_back(o);
        return found.empty() ? nullptr : found[bot() % found.size()];
    }
    const char* lastRequest = "";
    static bool onBoard(Unit* u) { return !u->isPlacing && u->occupyingX >= 0 && u->occupyingY >= 0; }
    static bool actor(Unit* u) { return onBoard(u) && u->isActionUnit; }
    static bool alive(gridvale::entities::Protectee* p) { return !p->isKilled; }
    static bool targetable(entitytest::Enemy* e) { return e->isQueryTargetable; }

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
        const bool settled = settle();
        if (MstMndMapper::freeTilesCount != MstMndMapper::countFreeOnMap()) {
            std::string map;
            for (int y = 0; y < 6; ++y) {
                for (int x = 0; x < 6; ++x) {
                    int units = 0;
                    for (const auto& ref : Q::getObjects("u"))
                        if (auto* u = ref.as<Unit>(); u && u->occupyingX == x && u->occupyingY == y) ++units;
                    map += MstMndMapper::unitTileFree(x, y) ? "." : MstMndMapper::tileOccupiedByProtectee(x, y) ? "P" : std::to_string(units);
                }
                map += "\n";
            }
            std::printf("DEBUG map vs units (free %d):\n%s", MstMndMapper::freeTilesCount, map.c_str());
            for (const auto& ref : Q::getObjects("p"))
                if (auto* p = ref.as<gridvale::entities::Protectee>())
                    std::printf("vip at %d,%d\n", p->get_currTileX(), p->get_currTileY());
        }
        expectFreeTilesAgree(std::string("after the bot's request: ") + lastRequest);
        return settled;
    }
};

int soakLevels() {
    const char* text = std::getenv("GRIDVALE_SOAK_LEVELS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 200;
}

TEST_F(PlaySoak, ARandomBotPlaysLevelsOfEveryModeWithoutAFault) {
    // Campaign, second campaign, shadow, puzzle, staged, endless, assault, test.
    const int levels[] = {1, 2, 5, 9, 14, 21, 28, 36, 201, 203, 212, 301, 305, 206, 211, 216, 66, 77, 78, 99};
    const int total = soakLevels();
    std::mt19937 bot(2024);
    int ended = 0, turnsPlayed = 0;
    for (int n = 0; n < total; ++n) {
        const int id = levels[static_cast<std::size_t>(n) % std::size(levels)];
        begin(id, 1000 + static_cast<std::uint64_t>(n));
        ASSERT_TRUE(inHand() || LiveData::level_over) << "level " << id << " began with nothing to place";
        for (int t = 0; t < 50 && !LiveData::level_over; ++t) {
            ASSERT_FALSE(freeTiles().empty()) << "level " << id << ": a full board left the level running";
            ASSERT_TRUE(botTurn(bot)) << "level " << id << " (#" << n << ") hangs after turn " << t;
            if (!LiveData::level_over && bot() % 3 == 0) {
                ASSERT_TRUE(botRequest(bot)) << "level " << id << " (#" << n << ") hangs after the request "
                                             << lastRequest << ": flows " << LiveData::flowactivity_count
                                             << ", actioning " << LiveData::unit_actioning << ", enemies acting "
                                             << LiveData::enemy_actioning << ", user flows " << flow->userFlowActivities;
            }
            ASSERT_GE(LiveData::get_turnatoms(), 0);
            ASSERT_GE(LiveData::get_currLineActsNum(), 0);
            ASSERT_EQ(MstMndMapper::freeTilesCount, MstMndMapper::countFreeOnMap())
                << "level " << id << " (#" << n << ") turn " << t;
            ASSERT_GE(LiveData::flowactivity_count, 0);
            ++turnsPlayed;
        }
        if (LiveData::level_over) ++ended;
        pass(1500, 100);
        // A long run tells how far it got, so a run cut short still says it.
        if (total > 200 && (n + 1) % 250 == 0) {
            std::printf("soak: %d of %d levels, %d ended, %d turns\n", n + 1, total, ended, turnsPlayed);
            std::fflush(stdout);
        }
    }
    RecordProperty("levels", total);
    RecordProperty("ended", ended);
    RecordProperty("turns", turnsPlayed);
    std::printf("soak: %d levels, %d ended, %d turns\n", total, ended, turnsPlayed);
}

}  // namespace
}  // namespace playtest
