// The current-level queries, the puzzle issues and the spawning of casters,
// wave enemies and protectees through the pools.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "gridvale/data/AssaultModeWaves.h"
#include "gridvale/data/LevelFixture.h"
#include "gridvale/data/LevelRecords.h"
#include "gridvale/util/CoreUtil.h"

namespace gridvale::data::test {
namespace {

using core::makeList;
using core::makeRecord;
using core::Value;

// Checks how LevelsData answers from the running level's record and how it turns that record into
// calls to the pools. Query tests put a small record under an unused id with runLevel, or pick a
// shipped level, and then compare the answers; ids above 300 count as shadow levels, so 150 and
// 350 give the two cases. Spawning tests install fake pools that write down the parameter records
// they get and return objects with known hit points. Random draws are scripted, and the fixture's
// reset drops extra records, scripts and pools.
class LevelQueries : public LevelTest {};

TEST_F(LevelQueries, NumbersPassThroughTheirText) {
    struct Case {
        Value stored;
        int entrance;
        int packedness;
    };
    // A number is used with its fraction cut off, so 2.7 gives 2, and a text is used if it reads
    // as a number. true, "x" and a list do not, and give the defaults: 4 for the entrance, 0 for
    // the packedness.
    const Case cases[] = {
        {Value(), 4, 0}, {12.0, 12, 12}, {"2", 2, 2},     {2.7, 2, 2},
        {true, 4, 0},    {"x", 4, 0},    {Value(makeList({3})), 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(dump(c.stored));
        auto r = makeRecord();
        if (!c.stored.isNull()) {
            r->set("entranceYPerTurn", c.stored);
            r->set("addedPackedness", c.stored);
        }
        runLevel(150, r);
        EXPECT_EQ(LevelsData::getCurrLvEntranceYPerTurn(), c.entrance);
        EXPECT_EQ(LevelsData::get_currLvAddedPackedness(), c.packedness);
    }
    // plainNumber treats the same values the other way round: true counts as 1 and a text as 0.
    EXPECT_DOUBLE_EQ(LevelsData::plainNumber(true), 1);
    EXPECT_DOUBLE_EQ(LevelsData::plainNumber("3"), 0);
}

TEST_F(LevelQueries, WaveCountsFollowTheEntries) {
    auto enemies = LevelRecords::enemies("w1: 1; w3: 2; w2: 3, 4");
    // Without a wave the entry adds nothing to the count: waves 1, 2 and 3 make 3, whatever their
    // order in the list.
    enemies->push_back(makeRecord({{"kind", 5}}));  // no wave
    runLevel(150, makeRecord({{"enemies", enemies}}));
    EXPECT_EQ(LevelsData::getCurrLvWavesCount(), 3);
    EXPECT_EQ(LevelsData::getCurrLvCurrWaveEnemiesCount(), -1);  // not a shadow level
    LiveData::assault_mode = true;
    EXPECT_EQ(LevelsData::getCurrLvWavesCount(), 0);
    LiveData::assault_mode = false;

    runLevel(350, makeRecord({{"enemies", LevelRecords::enemies("w1: 1; w2: 2, 2, 3")}}));
    // Wave 2 has kinds 2, 2 and 3, and the repeated kind counts twice. A wave without entries
    // gives 0; the -1 below is for a record with no enemies list.
    for (auto [wave, count] : std::map<int, int>{{2, 3}, {1, 1}, {5, 0}}) {
        LiveData::current_enemy_wave = wave;
        EXPECT_EQ(LevelsData::getCurrLvCurrWaveEnemiesCount(), count) << wave;
    }
    runLevel(351, makeRecord());
    EXPECT_EQ(LevelsData::getCurrLvCurrWaveEnemiesCount(), -1);
    EXPECT_EQ(LevelsData::getCurrLvWavesCount(), 0);
    LiveData::current_level = 37;  // no record
    EXPECT_EQ(LevelsData::getCurrLvWavesCount(), 0);
}

TEST_F(LevelQueries, StartBoardCountsAreDrawnFromTheirRanges) {
    runLevel(150, makeRecord({{"initial_obs_1s", "0-1"}, {"initial_obs_2s", "2-2"}, {"initial_lv1s", "3"},
                              {"initial_lv2s", 11}}));
    // Two values are possible in "0-1", so 0.2 falls in the lower half and gives 0, and 0.7 gives
    // 1.
    core::Random::game().script({0.2, 0.7});
    EXPECT_EQ(LevelsData::getCurrLvInit_Obs_1s(), 0);
    EXPECT_EQ(LevelsData::getCurrLvInit_Obs_1s(), 1);
    EXPECT_EQ(LevelsData::getCurrLvInit_Obs_2s(), 2);
    // A text without a dash and a plain number stand for themselves; a missing field gives -1,
    // which cannot be mistaken for a count of 0.
    EXPECT_EQ(LevelsData::getCurrLvInit_Lv1s(), 3);
    EXPECT_EQ(LevelsData::getCurrLvInit_Lv2s(), 11);
    EXPECT_EQ(LevelsData::getCurrLvInit_Lv3s(), -1);
}

TEST_F(LevelQueries, ThresholdsFallBackToTheirEstimates) {
    runLevel(150, makeRecord({{"star3thresh_protsHealth", 1}, {"star3thresh_unitsValue", "5"},
                              {"star3thresh_perfectClears_fullStar", 2}}));
    forget();
    EXPECT_EQ(LevelsData::getCurrLv_star3thresh_protsHealth(), 1.0);
    EXPECT_EQ(LevelsData::getCurrLv_star3thresh_unitsValue(), 5);
    EXPECT_EQ(LevelsData::getCurrLv_star3thresh_perfectClears_fullStar(), 2.0);
    // Absent as well, but this one falls back to 0 without an estimate, so no trace line appears;
    // the two below trace and then give 0.
    EXPECT_EQ(LevelsData::getCurrLv_star3thresh_perfectClears_noStar(), 0.0);
    EXPECT_TRUE(traces.empty());
    EXPECT_EQ(LevelsData::getCurrLv_star3thresh_movesTaken(), 0);
    EXPECT_EQ(LevelsData::getCurrLv_star3thresh_lineActs(), 0.0);
    EXPECT_EQ(traces, (std::vector<std::string>{"[[genEstimate_star3thresh_movesTaken] not yet implemented]",
                                                "[[genEstimate_star3thresh_lineActs] not yet implemented]"}));
    // The shipped levels without thresholds: the staged and generated ones.
    for (int id : {66, 99}) {
        LiveData::current_level = id;
        forget();
        EXPECT_EQ(LevelsData::getCurrLv_star3thresh_protsHealth(), 0.0);
        EXPECT_EQ(traces, std::vector<std::string>{"[[genEstimate_star3thresh_protsHealth] not yet implemented]"});
    }
}

TEST_F(LevelQueries, LineActCountdownOnlyInShadowLevels) {
    runLevel(150, makeRecord({{"init_turnsToLineAct", 5}}));
    // -99 marks a level outside the shadow range, where the field is ignored even when present.
    // Level 301 below gives 0, so 0 and -99 mean different things.
    EXPECT_EQ(LevelsData::getCurrLv_initTurnsToLineAct(), -99);
    runLevel(350, makeRecord({{"init_turnsToLineAct", 5}}));
    EXPECT_EQ(LevelsData::getCurrLv_initTurnsToLineAct(), 5);
    LiveData::current_level = 301;
    EXPECT_EQ(LevelsData::getCurrLv_initTurnsToLineAct(), 0);
}

TEST_F(LevelQueries, ListsAreTheRecordsOwn) {
    LiveData::current_level = 201;
    core::RecordPtr r = LevelsData::requireRecord(201);
    // Pointers are compared here: the query returns the record's list itself, so a change through
    // it would change the table.
    EXPECT_EQ(LevelsData::getCurrLvCasters(), r->get("casters").asList());
    EXPECT_EQ(LevelsData::getCurrLvEnemies(), r->get("enemies").asList());
    EXPECT_EQ(dump(LevelsData::getCurrLvLineages()), "[8, 8, 3]");
    EXPECT_FALSE(LevelsData::currLvHasMultipleProts());
    LiveData::current_level = 218;
    EXPECT_TRUE(LevelsData::currLvHasMultipleProts());
    LiveData::current_level = 97;  // no casters field
    EXPECT_TRUE(LevelsData::getCurrLvCasters()->empty());
    LiveData::current_level = 4;  // a puzzle
    // Missing protectees give a null pointer, which the caller must test, while the missing
    // casters above gave an empty list that can be walked.
    EXPECT_EQ(LevelsData::getCurrLvProtectees(), nullptr);
    EXPECT_FALSE(LevelsData::currLvHasMultipleProts());
}

TEST_F(LevelQueries, TheLastLineageOfALongerListIsNeverDrawn) {
    LiveData::current_level = 97;  // [1, 2, 4]
    // The draw covers the first n - 1 entries: of [1, 2, 4] only 1 and 2. drawFor(0, 2) is 0.25
    // and drawFor(1, 2) is 0.75, the middles of the two halves.
    core::Random::game().script({drawFor(0, 2), drawFor(1, 2), 0.999});
    EXPECT_EQ(LevelsData::getRndLineageType(), 1);
    EXPECT_EQ(LevelsData::getRndLineageType(-1), 2);
    EXPECT_EQ(LevelsData::getRndLineageType(), 2) << "the highest draw stops before 4";
    core::Random::game().script({0.99});
    // A list of one is the exception: its single entry is drawn.
    EXPECT_EQ(LevelsData::getRndLineageType(213), 1);  // [1] of another level
    LiveData::current_level = 98;                     // [1, 4]
    core::Random::game().script({0.99});
    EXPECT_EQ(LevelsData::getRndLineageType(), 1);
    // In endless mode the shuffled list takes the place of the level's, even when an id is passed:
    // 0.99 gives 6, the last but one of [5, 6, 7]. An empty list gives 0.
    LiveData::endless_mode = true;
    LiveData::shuffle_lineages = makeList({5, 6, 7});
    core::Random::game().script({0.99});
    EXPECT_EQ(LevelsData::getRndLineageType(97), 6);
    LiveData::shuffle_lineages = makeList();
    EXPECT_EQ(LevelsData::getRndLineageType(), 0);
}

TEST_F(LevelQueries, PuzzleLevelsIssueTheirListInOrder) {
    for (int id : {4, 32, 206, 211, 216}) EXPECT_TRUE(LevelsData::levelIsPuzzleKind(id)) << id;
    for (int id : {1, 36, 77, 99, 0, 205}) EXPECT_FALSE(LevelsData::levelIsPuzzleKind(id)) << id;

    LiveData::current_level = 4;
    // Each call moves pzmd_turn on by one, while the index into the list stops at the last entry,
    // so the one-entry list [15] gives 15 ten times.
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(LevelsData::getPzMdNextIssue(), 15);
        EXPECT_EQ(LiveData::pzmd_turn, i);
    }
    EXPECT_EQ(LevelsData::getPzMdInitPoint(), platform::Point(3, 2));

    // The ten calls left the counter at 10; from there the new list would start at its last entry.
    LiveData::pzmd_turn = 0;
    runLevel(150, makeRecord({{"puzzle", 1}, {"issues", makeList({15, 16})}, {"startX", 2}}));
    EXPECT_TRUE(LevelsData::levelIsPuzzleKind(150));
    std::vector<int> issued;
    for (int i = 0; i < 4; ++i) issued.push_back(LevelsData::getPzMdNextIssue());
    EXPECT_EQ(issued, (std::vector<int>{15, 16, 16, 16}));
    EXPECT_EQ(LevelsData::getPzMdInitPoint(), platform::Point(2, 0));

    runLevel(150, makeRecord({{"issues", makeList()}}));
    EXPECT_EQ(LevelsData::getPzMdNextIssue(), 0);
    // Without a start the first speck goes to the free tile closest to the
    // last touch (the first draw below a half: the right neighbour first).
    LiveData::last_touched_x = 1;
    LiveData::last_touched_y = 4;
    core::Random::game().script({0.2, 0.2});
    EXPECT_EQ(LevelsData::getPzMdInitPoint(), platform::Point(2, 4));
}

// --- Spawning --------------------------------------------------------------------

// A pooled object of the fakes: its hit points by property.
struct FakeEntity : core::Object {
    int hp = 0;
    // The wave totals are built from this property of the returned objects, not from moddedHp.
    // Another name is answered as not present.
    std::optional<Value> getProperty(std::string_view name) const override {
        if (name == "hp") return Value(hp);
        return std::nullopt;
    }
};

// Records each parameter record it is handed, with the pool's name.
struct Calls {
    std::vector<std::string> made;
    // Owns what make returns as bare pointers. Growing the vector moves the unique_ptrs and not
    // the objects, so earlier pointers stay valid.
    std::vector<std::unique_ptr<FakeEntity>> objects;
    core::Object* make(const char* pool, const core::RecordPtr& params) {
        // The fields are not sorted by name here, unlike in dump, so the expected strings also fix
        // the order of the fields.
        made.push_back(std::string(pool) + " " + Value(params).toString());
        auto e = std::make_unique<FakeEntity>();
        e->hp = params->get("kind").asInt() * 10;
        objects.push_back(std::move(e));
        return objects.back().get();
    }
};

struct FakeEnemies : objpools::PLEnemy {
    Calls* calls;
    explicit FakeEnemies(Calls* c) : calls(c) {}
    core::Object* create(const core::RecordPtr& params) override { return calls->make("enemy", params); }
};
struct FakeProtectees : objpools::PLProtectee {
    Calls* calls;
    explicit FakeProtectees(Calls* c) : calls(c) {}
    core::Object* create(const core::RecordPtr& params) override { return calls->make("protectee", params); }
};

class Spawning : public LevelTest {
protected:
    void SetUp() override {
        // Must come first, because the base set-up uninstalls both pools.
        LevelTest::SetUp();
        // The pools hold a pointer to calls. LevelTest::TearDown uninstalls them while the fixture
        // is still alive, so the pointer does not outlast its target.
        objpools::PLEnemy::install(std::make_shared<FakeEnemies>(&calls));
        objpools::PLProtectee::install(std::make_shared<FakeProtectees>(&calls));
    }
    // What the level set-up spawns for a fresh level: casters, the enemies
    // of wave 1 and the protectees.
    std::vector<std::string> spawnLevel(int id, int wave = 1) {
        LiveData::current_level = id;
        LiveData::current_enemy_wave = wave;
        calls.made.clear();
        LevelsData::createCastersForCurrentLv();
        created = LevelsData::createEnemiesForCurrentLvWv();
        LevelsData::spawnProtecteesForCurrLv();
        return calls.made;
    }
    Calls calls;
    bool created = false;
};

// Builds the expected text for one wave enemy. The values come in as text so that null and 0 can
// be told apart. itr is the entry's delay with its sign turned: a delay of 12 is written -12.
std::string wave(const char* kind, const char* modded, const char* turns, const char* tileX, int walk,
                 const char* itr) {
    return std::string("enemy { kind : ") + kind + ", moddedHp : " + modded + ", moddedInitTurnCount : " + turns +
           ", tileX : " + tileX + ", setWalkYPerTurn : " + std::to_string(walk) + ", walkInItr : " + itr +
           ", immediateInit : false }";
}

TEST_F(Spawning, EachModeHandsTheExactRecordsToThePools) {
    // Level 5 gets its content from this file; the other levels in the cases have theirs already.
    util::CoreUtil::loadWavesData();
    struct Case {
        int level;
        std::vector<std::string> made;
        int hpSum;
    };
    const std::string caster201 =
        "enemy { kind : 19, moddedHp : 8, tileX : null, showUp0 : 10, showUp1 : 10, reappear0 : 28, "
        "reappear1 : 33, turnsToCast : 3, turnsToHide : 1 }";
    // hpSum adds ten times the kind for the wave enemies and leaves the casters out: level 5 has
    // kinds 3 and 2, so 30 + 20 = 50, and level 201 has three of kind 30, so 900.
    const Case cases[] = {
        // First campaign, from the level file: casters without a column.
        {5,
         {"enemy { kind : 4, moddedHp : 0, tileX : null, showUp0 : 45, showUp1 : 45, reappear0 : 15, "
          "reappear1 : 20, turnsToCast : 5, turnsToHide : 5 }",
          "enemy { kind : 4, moddedHp : 0, tileX : null, showUp0 : 80, showUp1 : 80, reappear0 : 15, "
          "reappear1 : 20, turnsToCast : 5, turnsToHide : 5 }",
          wave("3", "0", "null", "null", 0, "0"), wave("2", "0", "null", "null", 0, "0"), "protectee { kind : 0 }"},
         50},
        // Second campaign: a caster, turn counters and delays.
        {201,
         {caster201, wave("30", "null", "20", "null", 0, "0"), wave("30", "null", "20", "null", 0, "-2"),
          wave("30", "null", "20", "null", 0, "-4"), "protectee { kind : 0 }"},
         900},
        // Shadow level: own walking steps.
        {306, {wave("26", "null", "65", "null", 15, "0"), "protectee { kind : 3 }"}, 260},
        // Tutorial with a fixed column 0 (a present zero is not absent).
        {96, {wave("3", "null", "null", "0", 0, "0"), "protectee { kind : 2 }"}, 30},
        // Boss level.
        {36,
         {wave("50", "null", "null", "1", 0, "0"), "protectee { kind : 0 }", "protectee { kind : 1 }",
          "protectee { kind : 2 }", "protectee { kind : 3 }"},
         500},
        // Endless and assault: no waves of their own.
        {77, {"protectee { kind : 0 }"}, 0},
        {78, {"protectee { kind : 0 }"}, 0},
        // A puzzle spawns nothing.
        {4, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(spawnLevel(c.level), c.made);
        // Casters come from the enemy pool too, so the pool's name cannot tell them apart; in
        // these texts immediateInit occurs only for wave enemies.
        const int enemies = static_cast<int>(std::count_if(c.made.begin(), c.made.end(), [](const std::string& s) {
            return s.find("immediateInit") != std::string::npos;
        }));
        EXPECT_EQ(created, enemies > 0);
        EXPECT_EQ(LiveData::wave_enemies_left, enemies);
        EXPECT_EQ(LiveData::waveEnemies_totalHp, c.hpSum);
        EXPECT_EQ(LiveData::waveEnemies_currHp, c.hpSum);
    }
    // Casters with columns; an entry without a delay; the second campaign's
    // entries with column and hit points.
    EXPECT_EQ(spawnLevel(210)[1],
              "enemy { kind : 19, moddedHp : 8, tileX : 3, showUp0 : 50, showUp1 : 50, reappear0 : 40, "
              "reappear1 : 40, turnsToCast : 1, turnsToHide : 1 }");
    EXPECT_EQ(spawnLevel(317, 4)[0], wave("29", "16", "30", "null", 0, "0"));
    EXPECT_EQ(spawnLevel(204, 5)[0], wave("18", "8", "8", "2", 0, "0"));
}

TEST_F(Spawning, LaterWavesAndEntriesWithoutAWave) {
    auto enemies = LevelRecords::enemies("w1: 1 d12, 2 x0; w2: 3 w15");
    enemies->push_back(makeRecord({{"kind", 9}}));
    runLevel(150, makeRecord({{"enemies", enemies}, {"protectees", makeList({0, 1, 2, 3})}}));
    LiveData::current_enemy_wave = 1;
    forget();
    EXPECT_TRUE(LevelsData::createEnemiesForCurrentLvWv());
    // d12 becomes a walkInItr of -12 and x0 a column of 0, while the entry without x passes null.
    // With kinds 1 and 2 the hit points add up to 10 + 20 = 30.
    EXPECT_EQ(calls.made, (std::vector<std::string>{wave("1", "null", "null", "null", 0, "-12"),
                                                    wave("2", "null", "null", "0", 0, "0")}));
    EXPECT_EQ(traces, (std::vector<std::string>{"[creating enemy]", "[_loc8_.tileX is null]", "[creating enemy]",
                                                "[_loc8_.tileX is 0]"}));
    EXPECT_EQ(LiveData::wave_enemies_left, 2);
    EXPECT_EQ(LiveData::waveEnemies_totalHp, 30);

    calls.made.clear();
    LiveData::current_enemy_wave = 2;
    EXPECT_TRUE(LevelsData::createEnemiesForCurrentLvWv());
    EXPECT_EQ(calls.made, std::vector<std::string>{wave("3", "null", "null", "null", 15, "0")});

    // Wave 0 shows that a missing wave is not read as 0, and wave 3 lies past the last. Both must
    // set the counters back to 0; wave 2 left them at 1 enemy and 30 points.
    for (int w : {0, 3}) {
        calls.made.clear();
        LiveData::current_enemy_wave = w;
        EXPECT_FALSE(LevelsData::createEnemiesForCurrentLvWv());
        EXPECT_TRUE(calls.made.empty());
        EXPECT_EQ(LiveData::wave_enemies_left, 0);
        EXPECT_EQ(LiveData::waveEnemies_totalHp, 0);
        EXPECT_EQ(LiveData::waveEnemies_currHp, 0);
    }

    calls.made.clear();
    LevelsData::spawnProtecteesForCurrLv();
    EXPECT_EQ(calls.made, (std::vector<std::string>{"protectee { kind : 0 }", "protectee { kind : 1 }",
                                                    "protectee { kind : 2 }", "protectee { kind : 3 }"}));
}

// The enemies' seam falls back to their own pool; a seam with neither fails clearly.
TEST_F(Spawning, WithoutAPoolTheSetUpFailsClearly) {
    objpools::PLEnemy::uninstall();
    LiveData::current_level = 201;
    LiveData::current_enemy_wave = 1;
    try {
        objpools::InstalledPool<objpools::PLEnemy>::Create(makeRecord({{"kind", 1}}));
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "PLEnemy: no pool installed");
    }
}

// --- Assault waves -----------------------------------------------------------------

TEST(AssaultWaves, LoopThroughFortySevenWaves) {
    const auto& waves = AssaultModeWaves::assaultModeWavesDataShim();
    ASSERT_EQ(waves.size(), 47u);
    EXPECT_EQ(waves.rbegin()->first, AssaultModeWaves::limit);
    EXPECT_EQ(waves.at(0), std::vector<int>{1});
    for (int w = 27; w <= 29; ++w) EXPECT_EQ(waves.at(w).size(), 4u);
    for (int w = 30; w <= 35; ++w) EXPECT_EQ(waves.at(w).size(), 3u);
    for (const auto& [w, kinds] : waves) {
        // Counts different kinds, not entries: waves 27 to 29 have four entries but must repeat a
        // kind.
        const bool fourKinds = std::set<int>(kinds.begin(), kinds.end()).size() == 4;
        EXPECT_EQ(fourKinds, w == 45 || w == 46) << w;
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            if (kinds[i] != 9) continue;
            // Kind 9 stands neither first nor last in its wave, and only in the waves listed next.
            EXPECT_TRUE(i > 0 && i + 1 < kinds.size()) << w;
            EXPECT_TRUE(w == 21 || w == 23 || w == 25 || (w >= 36 && w <= 38)) << w;
        }
    }
}

}  // namespace
}  // namespace gridvale::data::test
