// Makes a home folder whose save store holds a campaign level in the middle
// of play, for the runs of the real game binary that resume it.
//
//   gridvale_level_home FOLDER [--one-from-win]
//
// FOLDER becomes HOME with the XDG folders unset, so the store lands where
// the game looks for it on a desktop. The tool runs the game itself,
// headless on the virtual clock: it boots to the main menu, starts level 3
// as the menu starts a level, taps the intro card away, lets the first wave
// walk in, then puts a wizard with its move on tile (2, 2), banks 50 turn
// atoms, owns two of each stock item, and writes the unfinished level
// through the game's own capture. The record is then read back through the
// unfinished-level reader. Beside the folder, FOLDER.json describes what
// the runs will see: the level, its stage, its waves, the banked atoms and
// the wizard's tile. Exit code 0 when the home is ready, 1 otherwise (with
// the reason on standard error).
//
// With --one-from-win the level is level 1 at its last wave, and of that
// wave's enemies one is left, in its place with one hit point: the
// wizard's action on it wins the level (for the runs that look at the win
// screen). FOLDER.json also gives that enemy's column.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GridVale.h"
#include "Main.h"
#include "Q.h"
#include "core/Callback.h"
#include "core/Json.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/entities/Enemy.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/mstrmnds/MstMndUnitPlacer.h"
#include "gridvale/objpools/entities/PLUnit.h"
#include "gridvale/uui/intromenu/UIMenuIntro.h"
#include "gridvale/util/DataStore.h"
#include "gridvale/util/GameStateUtil.h"
#include "platform/app/Application.h"
#include "platform/app/Clock.h"
#include "platform/app/Timers.h"
#include "platform/input/InputEvent.h"
#include "platform/render/Renderer.h"

namespace {

using gridvale::data::LiveData;

constexpr int kLevel = 3;
constexpr int kWinLevel = 1;
constexpr int kTurnAtoms = 50;
constexpr int kStockEach = 2;
constexpr int kStockKinds = 4;
constexpr int kSpeckX = 2, kSpeckY = 2;
// Frames of 1/120 s: the splash and the menu's cold start, the first
// wave's walk-in, and the most the whole run may take.
constexpr int kMenuSettled = 1300;
constexpr int kWalkIn = 600;
constexpr int kGiveUp = 12000;

class Host : public Main::Host {
public:
    explicit Host(platform::Application& app) : app_(app) {}
    void exit(int code) override { app_.requestExit(code); }
    void allowScreenTimeout(bool) override {}

private:
    platform::Application& app_;
};

// The steps, one a frame, until the record is written or something fails.
class Script {
public:
    Script(platform::Application& app, std::filesystem::path about, bool oneFromWin)
        : app_(app), about_(std::move(about)), oneFromWin_(oneFromWin), level_(oneFromWin ? kWinLevel : kLevel) {}
    int result = 1;

    void frame() {
        ++frames_;
        if (frames_ > kGiveUp) return fail("the level never began");
        GridVale* root = Main::running() ? Main::running()->root() : nullptr;
        switch (phase_) {
            case Phase::MENU:
                if (frames_ < kMenuSettled || !root || !root->intro || root->lvLoad) return;
                root->loadLv(level_,
                             core::Callback::method(root->intro.get(), &gridvale::uui::intromenu::UIMenuIntro::fullRemoval),
                             core::Callback::method(root->intro.get(), &gridvale::uui::intromenu::UIMenuIntro::finalRemoval));
                phase_ = Phase::LOADING;
                return;
            case Phase::LOADING:
                if (LiveData::in_active_play) {
                    phase_ = Phase::PLAYING;
                    began_ = frames_;
                    return;
                }
                // The intro card leaves on the first touch once it is up; a
                // tap in the top-left corner touches nothing else.
                if (!root->lvLoad && frames_ % 120 == 0) {
                    app_.inject(platform::InputEvent::touch(0, platform::TouchPhase::BEGAN, 4, 4));
                    app_.inject(platform::InputEvent::touch(0, platform::TouchPhase::ENDED, 4, 4));
                }
                return;
            case Phase::PLAYING:
                if (frames_ - began_ < kWalkIn) return;
                store();
                phase_ = Phase::DONE;
                app_.requestExit(0);
                return;
            case Phase::DONE:
                return;
        }
    }

private:
    enum class Phase { MENU, LOADING, PLAYING, DONE };

    void fail(const std::string& why) {
        if (phase_ == Phase::DONE) return;
        std::fprintf(stderr, "gridvale_level_home: %s\n", why.c_str());
        phase_ = Phase::DONE;
        app_.requestExit(1);
    }

    void store() {
        using gridvale::mstrmnds::MstMndUnitPlacer;
        using gridvale::util::GameStateUtil;
        const int waves = gridvale::data::LevelsData::getCurrLvWavesCount();
        // (level 1 has a single wave)
        if (LiveData::current_level != level_ || waves < (oneFromWin_ ? 1 : 2) || waves > 6)
            return fail("level " + std::to_string(LiveData::current_level) + " has " + std::to_string(waves) +
                        " waves");
        int lastColumn = -1;
        if (oneFromWin_ && (lastColumn = leaveOneEnemy(waves)) < 0) return;
        gridvale::entities::Unit* hand = MstMndUnitPlacer::currPlacing.get();
        if (!hand) return fail("no speck in hand");
        if (hand->get_currTileX() == kSpeckX && hand->get_currTileY() == kSpeckY)
            return fail("the speck in hand stands on the wizard's tile");
        gridvale::entities::Unit* wizard = gridvale::objpools::entities::PLUnit::Create(core::makeRecord(
            {{"kind", gridvale::data::UnitsData::WZD}, {"tileX", kSpeckX}, {"tileY", kSpeckY}}));
        if (!wizard || wizard->movesLeft < 1) return fail("the wizard has no move");
        LiveData::set_turnatoms(kTurnAtoms);
        for (int kind = 0; kind < kStockKinds; ++kind)
            gridvale::data::StoredData::alterStockItemCount(
                kind, kStockEach - gridvale::data::StoredData::getStockItemCount(kind));
        if (!oneFromWin_ && LiveData::stockitems_limit < 1) return fail("the level allows no stock item");
        if (!GameStateUtil::captureFullCurrState()) return fail("the level was not captured");
        core::RecordPtr back = GameStateUtil::unfinishedGameState();
        if (!back) return fail("the stored record does not read back");
        const core::Value about(core::makeRecord({{"level", back->get("lv")},
                                                  {"stage", LiveData::current_stage},
                                                  {"wave", back->get("wv")},
                                                  {"waves", waves},
                                                  {"atoms", back->get("ap")},
                                                  {"speck", core::makeList({kSpeckX, kSpeckY})},
                                                  {"hand", core::makeList({back->get("currPlX"), back->get("currPlY")})},
                                                  {"stockLimit", LiveData::stockitems_limit}}));
        if (oneFromWin_) about.asRecord()->set("enemyColumn", lastColumn);
        std::ofstream(about_) << core::Json::stringify(about) << "\n";
        std::printf("%s\n", core::Json::stringify(about).c_str());
        result = 0;
    }

    // The running wave made the level's last, and every enemy but the first
    // killed; the one left keeps one hit point. Its column, or -1 (failed).
    int leaveOneEnemy(int waves) {
        using gridvale::entities::Enemy;
        std::vector<core::WeakRef<Enemy>> living;
        for (const auto& ref : Q::getObjects(gridvale::consts::QCollectionsGame::ENEMY))
            if (auto* e = ref.as<Enemy>(); e && !e->isKilled) living.emplace_back(e);
        if (living.empty()) return fail("the first wave has no enemy"), -1;
        LiveData::current_enemy_wave = waves;
        for (std::size_t i = 1; i < living.size(); ++i)
            if (Enemy* e = living[i].get()) e->instaKill();
        Enemy* last = living[0].get();
        if (!last || last->isKilled) return fail("the enemy kept was killed"), -1;
        // Still walking in, it is walked to its place (one step a turn):
        // the wizard's action can reach it at once.
        for (int step = 0; step < 100 && !last->placed; ++step) last->walkingInDecrTurn();
        if (!last->placed) return fail("the enemy kept never reached its place"), -1;
        if (last->get_hp() > 1) last->altarHp(last->get_hp() - 1, true);
        LiveData::wave_enemies_left = 1;
        if (last->isKilled || last->get_hp() != 1)
            return fail("the enemy kept has " + std::to_string(last->get_hp()) + " hit points"), -1;
        return last->get_currTileX();
    }

    platform::Application& app_;
    std::filesystem::path about_;
    bool oneFromWin_;
    int level_;
    Phase phase_ = Phase::MENU;
    int frames_ = 0;
    int began_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const bool oneFromWin = argc == 3 && std::string(argv[2]) == "--one-from-win";
    if (argc != 2 && !oneFromWin) {
        std::fprintf(stderr, "Usage: gridvale_level_home FOLDER [--one-from-win]\n");
        return 2;
    }
    std::filesystem::path home = std::filesystem::absolute(argv[1]).lexically_normal();
    if (home.filename().empty()) home = home.parent_path();  // written with a closing slash
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "SAILFISH_PACKAGE"}) unsetenv(v);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::Clock::setVirtual(true);

    platform::Application app(platform::WindowConfig::forThisDevice());
    if (!app.init()) return 1;
    Host host(app);
    int w = 0, h = 0;
    app.windowSize(w, h);
    auto renderer = std::make_unique<platform::Renderer>();
    auto game = std::make_unique<Main>(&host, w, h);
    Script script(app, home.string() + ".json", oneFromWin);
    app.setInputHandler([&](const platform::InputEvent& e) { game->handleInput(e); });
    app.setFrameHandler([&] {
        game->frame();
        script.frame();
    });
    app.setRenderHandler([&] {
        int dw = 0, dh = 0;
        app.drawableSize(dw, dh);
        game->renderFrame(*renderer, dw, dh);
    });
    app.run();
    game.reset();
    renderer.reset();
    platform::Timers::reset();
    gridvale::util::DataStore::release();
    return script.result;
}
