// The home folder of the runs that resume a level (tests/data/e2e/level-home,
// made by tools/levelhome): read back through the game's own unfinished-level
// reader, and resumed by the real binary without a window, whose last frame
// shows the pallet with the banked turns, the wave indicator and the three
// HUD buttons where the game's layout puts them.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TestPaths.h"
#include "core/Json.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/GameState.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StockItems.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/util/CoreUtil.h"
#include "gridvale/util/DataStore.h"
#include "gridvale/util/GameStateUtil.h"
#include "gridvale/util/StoreFixture.h"

namespace {

namespace fs = std::filesystem;
using gridvale::data::LiveData;
using gridvale::util::DataStore;

const fs::path kHome = fs::path(GRIDVALE_TEST_DATA) / "e2e" / "level-home";
// Level 1 one action from its win (gridvale_level_home --one-from-win).
const fs::path kWinHome = fs::path(GRIDVALE_TEST_DATA) / "e2e" / "win-home";

core::Value about(const fs::path& folder = kHome) {
    std::ifstream in(folder.string() + ".json");
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = core::Json::parse(text.str());
    return parsed ? *parsed : core::Value();
}

// HOME is a copy of the fixture (the game may write to it), the XDG folders
// unset: the store is found where a desktop run finds it.
class LevelHome : public ::testing::Test {
protected:
    virtual fs::path fixture() const { return kHome; }
    void SetUp() override {
        home = fs::path(::testing::TempDir()) /
               ("gridvale_level_home_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(home);
        fs::copy(fixture(), home, fs::copy_options::recursive);
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        unsetenv("SAILFISH_PACKAGE");
        DataStore::release();
    }
    void TearDown() override {
        DataStore::release();
        fs::remove_all(home);
    }

    fs::path home;

private:
    gridvale::test::SavedEnv home_{"HOME"};
    gridvale::test::SavedEnv xdg_{"XDG_DATA_HOME"};
    gridvale::test::SavedEnv package_{"SAILFISH_PACKAGE"};
};

TEST_F(LevelHome, HoldsAResumableCampaignLevelWithABankAStockAndAnActionSpeck) {
    const core::RecordPtr record = gridvale::util::GameStateUtil::unfinishedGameState();
    ASSERT_TRUE(record) << "the reader refused the stored level";
    const int level = record->get("lv").asInt();
    EXPECT_EQ(record->get("gm"), core::Value(gridvale::util::GameStateUtil::GAMEMODE_NORMAL));
    EXPECT_TRUE(level >= 1 && level <= 36) << level;
    EXPECT_FALSE(gridvale::data::LevelsData::levelIsPuzzleKind(level)) << level;
    // The campaign's waves come from the level file, as at start-up.
    gridvale::util::CoreUtil::loadWavesData();
    const int savedLevel = LiveData::current_level;
    LiveData::current_level = level;
    const int waves = gridvale::data::LevelsData::getCurrLvWavesCount();
    LiveData::current_level = savedLevel;
    gridvale::data::LevelsData::rebuild();
    EXPECT_TRUE(waves >= 2 && waves <= 6) << waves;
    const int atoms = record->get("ap").asInt();
    // At least one banked turn, and room for more.
    using gridvale::consts::VUNDERTHEHOOD;
    EXPECT_TRUE(atoms >= VUNDERTHEHOOD::turnatoms_per_fullturn && atoms < VUNDERTHEHOOD::turnatoms_totalfull) << atoms;
    for (int kind = 0; kind < gridvale::data::StockItems::KINDS; ++kind)
        EXPECT_GE(gridvale::data::StoredData::getStockItemCount(kind), 1) << "stock item " << kind;

    // The action speck on tile (2, 2) with a move left; the speck in hand
    // stands elsewhere, so a tap there reaches the placed speck.
    int onTile = 0;
    for (const core::Value& v : *record->get("units").asList()) {
        const core::RecordPtr u = v.asRecord();
        ASSERT_TRUE(u);
        if (u->get("tileX").asInt() != 2 || u->get("tileY").asInt() != 2) continue;
        ++onTile;
        EXPECT_EQ(gridvale::data::UnitsData::unitsDataShim().grabInt(u->get("kind").asInt(), "type", 0),
                  gridvale::data::UnitsData::unitsDataShim().grabInt(gridvale::data::UnitsData::WZD, "type", 0))
            << "an action speck";
        EXPECT_GE(u->get("movesLeft").asInt(), 1);
    }
    EXPECT_EQ(onTile, 1);
    EXPECT_FALSE(record->get("currPlX").asInt() == 2 && record->get("currPlY").asInt() == 2);

    // The description beside the folder tells the runs what they will see.
    const core::RecordPtr a = about().asRecord();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->get("level"), record->get("lv"));
    EXPECT_EQ(a->get("wave"), record->get("wv"));
    EXPECT_EQ(a->get("atoms"), record->get("ap"));
    EXPECT_EQ(a->get("waves"), core::Value(waves));
    EXPECT_GE(a->get("stockLimit").asInt(), 1);
}

TEST_F(LevelHome, TheBinaryResumesItsLevelWithThePalletTheWaveIndicatorAndTheHudButtons) {
    if (!std::getenv("SDL_VIDEODRIVER")) GTEST_SKIP() << "no video driver";
    if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "the frame check needs /usr/bin/python3";
    const fs::path shot = home / "resumed.png";
    // The started game keeps this process's sanitizer options, the leak
    // check included.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string options = asan ? asan : "";
    const std::string run = "cd '" + home.string() + "' && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME='" +
                            home.string() + "' ASAN_OPTIONS='" + options + "' " + GRIDVALE_GAME_BINARY +
                            " --virtual-clock --frames 900 --screenshot '" + shot.string() + "' >'" +
                            (home / "game.txt").string() + "' 2>&1";
    int status = std::system(run.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game failed: " << run;
    ASSERT_TRUE(fs::exists(shot));
    const std::string check = "/usr/bin/python3 '" + std::string(GRIDVALE_SOURCE_DIR) +
                              "/tests/e2e/xwalk.py' resumed-shot '" + shot.string() + "' >'" +
                              (home / "check.txt").string() + "' 2>&1";
    status = std::system(check.c_str());
    std::ifstream in(home / "check.txt");
    std::stringstream said;
    said << in.rdbuf();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << said.str();
    // The level runs: the record stays, the resume's marker is down.
    DataStore::release();
    EXPECT_NE(DataStore::peek("unfings").asText(), "");
    EXPECT_FALSE(DataStore::peek(gridvale::util::GameStateUtil::resume_marker).asBool());
}

class WinHome : public LevelHome {
protected:
    fs::path fixture() const override { return kWinHome; }
};

// The home of the walk that looks at the win screen: level 1 at its last
// wave, one enemy left with one hit point, the wizard with its move on
// tile (2, 2) and turns banked for its action.
TEST_F(WinHome, HoldsLevelOneAtItsLastWaveWithOneEnemyOfOneHitPoint) {
    const core::RecordPtr record = gridvale::util::GameStateUtil::unfinishedGameState();
    ASSERT_TRUE(record) << "the reader refused the stored level";
    EXPECT_EQ(record->get("lv").asInt(), 1);
    EXPECT_EQ(record->get("gm"), core::Value(gridvale::util::GameStateUtil::GAMEMODE_NORMAL));
    gridvale::util::CoreUtil::loadWavesData();
    const int savedLevel = LiveData::current_level;
    LiveData::current_level = 1;
    const int waves = gridvale::data::LevelsData::getCurrLvWavesCount();
    LiveData::current_level = savedLevel;
    gridvale::data::LevelsData::rebuild();
    EXPECT_EQ(record->get("wv").asInt(), waves);
    EXPECT_EQ(record->get("wvel").asInt(), 1);
    ASSERT_TRUE(record->get("enemies").isList());
    ASSERT_EQ(record->get("enemies").asList()->size(), 1u);
    const core::RecordPtr enemy = record->get("enemies").asList()->front().asRecord();
    ASSERT_TRUE(enemy);
    EXPECT_EQ(enemy->get("hp").asInt(), 1);
    int wizards = 0;
    for (const core::Value& v : *record->get("units").asList()) {
        const core::RecordPtr u = v.asRecord();
        ASSERT_TRUE(u);
        if (u->get("tileX").asInt() == 2 && u->get("tileY").asInt() == 2 &&
            u->get("kind").asInt() == gridvale::data::UnitsData::WZD && u->get("movesLeft").asInt() >= 1)
            ++wizards;
    }
    EXPECT_EQ(wizards, 1);
    const core::RecordPtr a = about(kWinHome).asRecord();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->get("level"), record->get("lv"));
    EXPECT_EQ(a->get("wave"), record->get("wv"));
    EXPECT_EQ(a->get("enemyColumn"), enemy->get("tileX"));
}

}  // namespace
