#pragma once
// A level played headless through the player's touches: the enemy fixture
// (board map, atlas "all", pools, a save store of its own) plus the placer
// and the game flow controller, levels begun as the game root begins them
// (the previous level cleared, the level object built, about to begin,
// begun), taps sent as the root sends them (UICmdEvt touch events with a
// touch at stage coordinates), and time passed on the virtual clock in
// frames (the juggler and the platform timers). Every game event is
// recorded by type. The free-tile count is checked against the map after
// every turn.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "GridVale.h"
#include "core/CompilerAlarms.h"
#include "gridvale/audio/BGMPlayer.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/entities/EnemyFixture.h"
#include "gridvale/mstrmnds/MstMndGameFlow.h"
#include "gridvale/mstrmnds/MstMndMapper.h"
#include "gridvale/mstrmnds/MstMndUnitPlacer.h"
#include "gridvale/util/CoreUtil.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "platform/input/Touch.h"
// Last: its namespace is called "core".
#include "gridvale/core/PlayableLevel.h"

namespace playtest {

using entitytest::Unit;
using gridvale::data::LiveData;
using gridvale::mstrmnds::MstMndGameFlow;
using gridvale::mstrmnds::MstMndMapper;
using gridvale::mstrmnds::MstMndUnitPlacer;
namespace ev = gridvale::events;

// The specks (the one in hand marked), the protectees' hit points, the
// enemies' kinds and hit points, the atoms, the score and the wave.
inline std::string boardText() {
    std::vector<std::string> parts;
    for (Unit* u : entitytest::PLUnit::inUse())
        parts.push_back(std::string(u->isPlacing ? "hand " : "") + std::to_string(u->kind) + "@" +
                        std::to_string(u->get_currTileX()) + "," + std::to_string(u->get_currTileY()));
    GRIDVALE_GCC_FALSE_ALARM("-Wrestrict")  // "text" + a temporary string
    for (auto* p : entitytest::PLProtectee::inUse()) parts.push_back("p" + std::to_string(p->get_hp()));
    GRIDVALE_GCC_FALSE_ALARM_END
    for (entitytest::Enemy* e : entitytest::EnemyPool::inUse())
        if (!e->isKilled) parts.push_back("e" + std::to_string(e->kind) + ":" + std::to_string(e->get_hp()));
    std::sort(parts.begin(), parts.end());
    std::string out = "atoms " + std::to_string(LiveData::get_turnatoms()) + " score " +
                      std::to_string(LiveData::get_highscore()) + " wave " +
                      std::to_string(LiveData::current_enemy_wave);
    for (const std::string& p : parts) out += " " + p;
    return out;
}

class PlayTest : public entitytest::EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        platform::Clock::setVirtual(true);
        platform::Timers::reset();
        gridvale::data::LevelsData::rebuild();
        gridvale::util::CoreUtil::loadWavesData();  // the campaign levels, from the level file
        GridVale::xOffset = 0;
        GridVale::yOffset = 0;
        GridVale::unfinishedGameState = nullptr;
        placer = std::make_unique<MstMndUnitPlacer>();
        flow = std::make_unique<MstMndGameFlow>();
        MstMndGameFlow::exitProcess = [](int) {};
        LiveData::can_capture_states = true;
        for (const char* type : {ev::GameFlowEvt::GAME_OVER_TRIGGERED, ev::GameFlowEvt::LEVELWIN_TRIGGERED,
                                 ev::GameFlowEvt::NEW_WAVE_IN, ev::GameFlowEvt::GLOBAL_TURN_PROC,
                                 ev::GameFlowEvt::AM_WAVE_DEFEATED, ev::UICmdEvt::PLACED_UNIT,
                                 ev::EntityEvt::ENEMY_KILLED, ev::GameFlowEvt::LEVEL_SETSTAGEMAP}) {
            std::string t = type;
            record(type, [this, t](const core::List&) { events.push_back(t); });
        }
    }
    void TearDown() override {
        Oper::dis(ev::GameFlowEvt::LEVEL_CLEARPREVIOUS);
        level.reset();
        flow.reset();
        placer.reset();
        MstMndGameFlow::exitProcess = nullptr;
        GridVale::unfinishedGameState = nullptr;
        gridvale::util::GameStateUtil::clearFullCurrState();
        // Specks whose end waited on a timer (a merge, a spent buff) would
        // stay in the pool once the timers are dropped, and the next suite
        // in this process would find them on its board.
        for (Unit* u : entitytest::PLUnit::inUse()) u->Destroy();
        platform::Timers::reset();
        gridvale::audio::BGMPlayer::reset();
        LiveData::in_active_play = false;
        LiveData::level_over = false;
        LiveData::total_game_interaction_disabled = false;
        gridvale::data::LevelsData::rebuild();
        EnemyTest::TearDown();
    }

    // The level as the root begins it, the random source seeded.
    void begin(int id, std::uint64_t seed = 7) {
        core::Random::game().seed(seed);
        Oper::dis(ev::GameFlowEvt::LEVEL_CLEARPREVIOUS);
        level.reset();
        level = std::make_shared<gridvale::core::PlayableLevel>(id);
        Oper::dis(ev::GameFlowEvt::LEVEL_ABOUTTOBEGIN);
        Oper::dis(ev::GameFlowEvt::LEVEL_BEGIN);
        pass(10);
    }

    // Time passes in frames of up to `step` ms.
    void pass(int ms, int step = 10) {
        for (int t = 0; t < ms; t += step) {
            platform::Clock::advanceMs(step);
            platform::Timers::update(platform::Clock::nowMs());
            frame(step);
        }
    }

    static Unit* inHand() { return MstMndUnitPlacer::currPlacing.get(); }

    // A finger at the centre of the tile, in one phase.
    static void touch(const char* type, int column, int row) {
        auto t = std::make_shared<platform::Touch>(1);
        t->setPosition(GridVale::xOffset + 4 + column * 52 + 26, GridVale::yOffset + 106 + row * 52 + 26);
        Oper::dis(type, core::makeList({core::Value(t.get())}));
    }
    static void tap(int column, int row) {
        touch(ev::UICmdEvt::INPUT_TOUCH_BEGUN, column, row);
        touch(ev::UICmdEvt::INPUT_TOUCH_ENDED, column, row);
    }

    // Waits (at most `limitMs`) until the next speck is in hand or the level is over.
    bool settle(int limitMs = 30000) {
        for (int t = 0; t < limitMs; t += 50) {
            if ((inHand() && !MstMndGameFlow::turnInProgress) || LiveData::level_over) return true;
            pass(50, 50);
        }
        return (inHand() && !MstMndGameFlow::turnInProgress) || LiveData::level_over;
    }

    // The free-tile count agrees with the map.
    static void expectFreeTilesAgree(const std::string& when) {
        EXPECT_EQ(MstMndMapper::freeTilesCount, MstMndMapper::countFreeOnMap()) << when;
    }

    // One turn: a tap on `column`, `row`, then the flows run out.
    bool turn(int column, int row) {
        tap(column, row);
        const bool settled = settle();
        expectFreeTilesAgree("after a tap on " + std::to_string(column) + "," + std::to_string(row));
        return settled;
    }

    // The free board tiles, row by row.
    static std::vector<std::pair<int, int>> freeTiles() {
        std::vector<std::pair<int, int>> out;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                if (MstMndMapper::unitTileFree(x, y)) out.emplace_back(x, y);
        return out;
    }

    // The bot's move: an anti speck goes onto a random speck (two taps: the
    // second confirms), any other speck onto a random free tile. Then the
    // flows run out. False when the turn hangs.
    bool botTurn(std::mt19937& bot) {
        Unit* hand = inHand();
        if (!hand) return settle();
        std::vector<std::pair<int, int>> tiles;
        if (hand->isAntiUnit) {
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 6; ++x)
                    if (MstMndMapper::tileContainsUnit(x, y) && !MstMndMapper::tileOccupiedByProtectee(x, y))
                        tiles.emplace_back(x, y);
        } else {
            tiles = freeTiles();
        }
        if (tiles.empty()) return settle();
        const auto [x, y] = tiles[bot() % tiles.size()];
        tap(x, y);
        if (inHand() == hand && hand->isAntiUnit) tap(x, y);
        const bool settled = settle();
        expectFreeTilesAgree("after the bot's tap on " + std::to_string(x) + "," + std::to_string(y));
        return settled;
    }

    int count(const std::string& type) const {
        return static_cast<int>(std::count(events.begin(), events.end(), type));
    }

    std::unique_ptr<MstMndUnitPlacer> placer;
    std::unique_ptr<MstMndGameFlow> flow;
    std::shared_ptr<gridvale::core::PlayableLevel> level;
    std::vector<std::string> events;
};

}  // namespace playtest
