// The game root's boot: what a fresh profile, a stored unfinished level, a
// damaged record, starts killed in the rebuild and an unreadable atlas give.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ErrorOf.h"
#include "ShellFixture.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/mstrmnds/MstMndGameFlow.h"
#include "gridvale/mstrmnds/MstMndMapper.h"
#include "gridvale/mstrmnds/MstMndUnitPlacer.h"
#include "gridvale/util/GameStateUtil.h"
#include "gridvale/uui/intromenu/UIMenuIntro.h"
#include "kv/ol/vor/kelvar/display/KvDisplayBaseNaive.h"

namespace {

using gridvale::data::LiveData;
using gridvale::events::GameFlowEvt;
using shelltest::ShellTest;

class GridValeBootTest : public ShellTest {};

TEST_F(GridValeBootTest, FreshProfileOpensTheMenuOnIntroWithItsOneFont) {
    GridVale& g = boot();
    EXPECT_EQ(GridVale::instance(), &g);
    EXPECT_EQ(atlases(), (std::vector<std::string>{"intro", "persistent"}));
    EXPECT_EQ(pagesRead.size(), 2u);
    EXPECT_EQ(LiveData::active_spr_sheet, "intro");
    EXPECT_EQ(LiveData::last_active_spr_sheet, "");
    EXPECT_EQ(registeredFonts(), std::vector<std::string>{"11px16intro"});
    EXPECT_EQ(LiveData::current_level, 101);
    ASSERT_TRUE(g.intro);
    EXPECT_FALSE(g.intro->frameOnly());
    EXPECT_EQ(rootChildNames(), (std::vector<std::string>{"UIMenuIntro", "ovrevry"}));
    EXPECT_FALSE(g.hasInitedGameBase);
    EXPECT_FALSE(g.gameBase);
    EXPECT_TRUE(levelsBuilt.empty());
    // The event classes, the masterminds and the level file are in.
    for (const char* cls : {"gridvale.events.DisplayUpdateEvt-", "gridvale.events.EntityEvt-",
                            "gridvale.events.FleetingObjEvt-", "gridvale.events.GameFlowEvt-",
                            "gridvale.events.UICmdEvt-", "kv.ol.vor.kelvar.events.KvDisplayObjEvent-"})
        EXPECT_TRUE(Oper::registeredClass(cls)) << cls;
    EXPECT_TRUE(gridvale::mstrmnds::MstMndMapper::instance());
    EXPECT_TRUE(gridvale::mstrmnds::MstMndUnitPlacer::instance());
    EXPECT_TRUE(gridvale::mstrmnds::MstMndGameFlow::instance());
    EXPECT_FALSE(g.loadingExternalData);
    EXPECT_FALSE(g.attemptedGameStateResumeInit);
    // The game pause holds until the menu's opening ends it.
    EXPECT_TRUE(platform::Starling::gameIsPaused());
    EXPECT_FALSE(g.intro->opened());
    // The opening starts 100 ms after the menu was made.
    wait(100);
    EXPECT_TRUE(g.intro->opened());
    EXPECT_FALSE(platform::Starling::gameIsPaused());
}

TEST_F(GridValeBootTest, StoredLevelLoadsAllWithTwelveFontsAndResumes) {
    storeRecord(resumable(5));
    GridVale& g = boot();
    EXPECT_EQ(atlases(), (std::vector<std::string>{"all", "persistent"}));
    EXPECT_EQ(LiveData::active_spr_sheet, "all");
    EXPECT_EQ(registeredFonts(), shelltest::allFonts());
    EXPECT_FALSE(g.intro);
    EXPECT_TRUE(g.hasInitedGameBase);
    EXPECT_EQ(levelsBuilt, std::vector<int>{5});
    EXPECT_FALSE(platform::Starling::gameIsPaused());
    EXPECT_EQ(rootChildNames().back(), "ovrevry");
    EXPECT_TRUE(heard.empty());
    wait(1);
    EXPECT_EQ(heardTypes(), (std::vector<std::string>{GameFlowEvt::LEVEL_ABOUTTOBEGIN, GameFlowEvt::LEVEL_BEGIN}));
    // The record stays stored; the marker is gone once the level began.
    EXPECT_EQ(gridvale::util::DataStore::peek("unfings").asText(), resumable(5));
    EXPECT_FALSE(gridvale::util::DataStore::peek(GridVale::resume_marker_key).asBool());
    wait(50);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(GridValeBootTest, SecondRootIsRefusedAndChangesNothing) {
    GridVale& g = boot();
    const auto children = rootChildNames();
    auto second = std::make_shared<GridVale>();
    second->setX(33);
    EXPECT_EQ(errorOf([&] { starling->stage().addChild(second); }), "Singleton");
    EXPECT_EQ(GridVale::instance(), &g);
    EXPECT_EQ(second->x(), 33);
    EXPECT_EQ(second->numChildren(), 0);
    EXPECT_EQ(rootChildNames(), children);
    EXPECT_EQ(atlases(), (std::vector<std::string>{"intro", "persistent"}));
    starling->stage().removeChild(second.get());
}

// Records that cannot be resumed open the menu and leave no record behind.
TEST_F(GridValeBootTest, UnusableRecordsOpenTheMenu) {
    struct Case {
        const char* name;
        const char* record;
        bool markerSet;
        int failedBefore;
    };
    const Case cases[] = {
        {"not JSON", "{lv: 12", false, 0},
        {"not a record", "[12]", false, 0},
        {"the second start in a row whose rebuild never finished", R"({"lv": 12})", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeRecord(c.record);
        gridvale::util::DataStore::Put(GridVale::resume_marker_key, c.markerSet);
        gridvale::util::DataStore::Put(GridVale::resume_fails_key, c.failedBefore);
        GridVale& g = boot();
        EXPECT_TRUE(g.intro);
        EXPECT_EQ(LiveData::active_spr_sheet, "intro");
        EXPECT_TRUE(levelsBuilt.empty());
        EXPECT_EQ(gridvale::util::DataStore::peek("unfings").asText(), "");
        EXPECT_FALSE(gridvale::util::DataStore::peek(GridVale::resume_marker_key).asBool());
        EXPECT_EQ(GridVale::failedResumes(), 0);
        TearDown();
        SetUp();
    }
}

// A start killed while it rebuilds the stored level (the marker is on disk)
// costs the player nothing: the next start rebuilds it again. Only the second
// start in a row that dies in the rebuild drops it, so a level that cannot be
// rebuilt still ends a boot loop at once. A start that gets back into its
// level begins the count afresh.
TEST_F(GridValeBootTest, StartsKilledInTheRebuildDropTheLevelOnlyTwiceInARow) {
    struct Case {
        const char* name;
        std::vector<bool> killed;   // each start: killed while it rebuilds
        std::vector<bool> resumed;  // each start: the level was rebuilt
    };
    const Case cases[] = {
        {"one kill", {true, false}, {true, true}},
        {"two kills in a row", {true, true, false}, {true, true, false}},
        {"two kills with a good start between", {true, false, true, false}, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeRecord(resumable(5));
        std::string onDisk;  // the save file as the last start left it
        for (std::size_t i = 0; i < c.killed.size(); ++i) {
            SCOPED_TRACE("start " + std::to_string(i + 1));
            if (i > 0) {
                // The next run of the game, on the file the last one left.
                TearDown();
                SetUp();
                std::filesystem::create_directories(storeDir);
                std::ofstream(storeFile, std::ios::binary) << onDisk;
            }
            std::string killedAt;
            levelsBuilt.clear();
            if (c.killed[i]) {
                GridVale::ForTests::setLevelBuildHook([&](int level) {
                    levelsBuilt.push_back(level);
                    std::ifstream in(storeFile, std::ios::binary);
                    killedAt.assign(std::istreambuf_iterator<char>(in), {});
                });
            }
            GridVale& g = boot();
            wait(1);
            EXPECT_EQ(!levelsBuilt.empty(), c.resumed[i]);
            EXPECT_EQ(!g.intro, c.resumed[i]);
            EXPECT_EQ(gridvale::util::DataStore::peek("unfings").asText().empty(), !c.resumed[i]);
            if (c.killed[i]) {
                const auto file = core::Json::parse(killedAt);
                ASSERT_TRUE(file && file->isRecord()) << killedAt;
                ASSERT_TRUE(file->asRecord()->get(GridVale::resume_marker_key).asBool()) << "killed mid-rebuild";
                onDisk = killedAt;
            } else {
                EXPECT_EQ(GridVale::failedResumes(), 0);
                gridvale::util::DataStore::release();
                std::ifstream in(storeFile, std::ios::binary);
                onDisk.assign(std::istreambuf_iterator<char>(in), {});
            }
        }
        TearDown();
        SetUp();
    }
}

TEST_F(GridValeBootTest, UnreadableAtlasStopsTheBootWithTheFatalDisplay) {
    GridVale::ForTests::atlasPage = [](const std::string& path) -> std::shared_ptr<platform::Texture> {
        if (path.find("INTRO") != std::string::npos) throw std::runtime_error("bad PNG");
        return platform::Texture::fromColor(8, 8, 0xFFFFFFFF);
    };
    GridVale& g = boot();
    EXPECT_TRUE(g.bootFailed());
    EXPECT_TRUE(logged("assets/atlases/gridvale.consts.Kv_SPRSH_INTRO_intro.png"));
    EXPECT_FALSE(g.intro);
    EXPECT_TRUE(starling->stage().getChildByName("fatalErrorMsg"));
}

// Part of the resume: how "lv" is read, and which readings are levels.
TEST_F(GridValeBootTest, ResumeLevelIdReadsLvLoosely) {
    struct Case {
        const char* json;
        int id;
    };
    const Case cases[] = {{R"({"lv": 12})", 12}, {R"({"lv": 12.0})", 12}, {R"({"lv": 12.7})", 12},
                          {R"({"lv": true})", 1}, {R"({"lv": "12"})", 0}, {R"({"lv": null})", 0},
                          {R"({"turns": 3})", 0}, {R"({"lv": -3.9})", -3}};
    for (const Case& c : cases)
        EXPECT_EQ(GridVale::resumeLevelId(core::Json::parse(c.json)->asRecord()), c.id) << c.json;
}

TEST_F(GridValeBootTest, RecordsThatNameNoLevelEndInTheMenuWithTheRecordCleared) {
    for (const char* record : {R"({"lv": "12"})", R"({"lv": 0})", R"({"lv": 101})", R"({"lv": 555})"}) {
        SCOPED_TRACE(record);
        storeRecord(record);
        GridVale& g = boot();
        EXPECT_TRUE(levelsBuilt.empty());
        EXPECT_EQ(gridvale::util::DataStore::peek("unfings").asText(), "");
        // A record the check refuses opens the menu at once; one it lets
        // through fails in the rebuild and goes to the menu by the loader.
        if (g.lvLoad) {
            EXPECT_EQ(g.lvToLoad, 101);
            waitLoaded();
        }
        ASSERT_TRUE(g.intro);
        EXPECT_EQ(LiveData::active_spr_sheet, "intro");
        EXPECT_EQ(LiveData::current_level, 101);
        EXPECT_FALSE(gridvale::util::DataStore::peek(GridVale::resume_marker_key).asBool());
        TearDown();
        SetUp();
    }
}

TEST_F(GridValeBootTest, FailingRebuildEndsInTheMenuAndTheProgramGoesOn) {
    storeRecord(resumable(5));
    failBuild = true;
    GridVale& g = boot();
    EXPECT_EQ(levelsBuilt, std::vector<int>{5});
    EXPECT_EQ(gridvale::util::DataStore::peek("unfings").asText(), "");
    EXPECT_EQ(Main::exitRequests, 0);
    waitLoaded();
    EXPECT_TRUE(g.intro);
    EXPECT_EQ(LiveData::current_level, 101);
    EXPECT_EQ(atlases(), (std::vector<std::string>{"intro", "persistent"}));
    EXPECT_EQ(registeredFonts(), std::vector<std::string>{"11px16intro"});
    EXPECT_FALSE(platform::Starling::gameIsPaused());
}

TEST_F(GridValeBootTest, ResumeWaitsForTheLevelTableAndRunsOnce) {
    GridVale& g = boot();
    GridVale::unfinishedGameState = core::Json::parse(R"({"lv": 7})")->asRecord();
    g.loadingExternalData = true;
    g.initGameStateResume();
    EXPECT_TRUE(g.attemptedGameStateResumeInit);
    EXPECT_TRUE(levelsBuilt.empty());
    g.onLoadedWavesData();
    EXPECT_FALSE(g.attemptedGameStateResumeInit);
    EXPECT_FALSE(g.loadingExternalData);
    EXPECT_EQ(levelsBuilt, std::vector<int>{7});
    g.onLoadedWavesData();
    EXPECT_EQ(levelsBuilt, std::vector<int>{7});
}

}  // namespace
