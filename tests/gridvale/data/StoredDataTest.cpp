// The player's profile on the real save store: start-up and the data
// version, level progress and stars of both campaigns, stock, scores and
// settings, achievement counters and checks, and values from a damaged or
// tampered store read back in range.
//
// Sections: 1. fixture, 2. start-up and round trip, 3. level progress,
// 4. stock, scores and settings, 5. achievement bookkeeping.

#include "core/CompilerAlarms.h"
#include "gridvale/data/StoredData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "GridVale.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/ext/GameCenterConductor.h"
#include "TestPaths.h"
#include "core/Json.h"
#include "gridvale/util/DataStore.h"
#include "gridvale/util/GameStateUtil.h"
#include "gridvale/util/StoreFixture.h"
#include "platform/storage/SharedObject.h"

namespace gridvale::test {
namespace {

using core::Value;
using data::LiveData;
using data::StoredData;
using util::DataStore;
using ext::GameCenterConductor;
using platform::SharedObject;

// --- 1. Fixture ----------------------------------------------------------------------

struct Report {
    // Id and delay are kept together so that one vector comparison checks which achievements were
    // reported, in what order and with what delay.
    std::string id;
    int delay;
    bool operator==(const Report& o) const { return id == o.id && delay == o.delay; }
};

// Lets the test framework print a report readably when a comparison fails, for example as
// unlocked_alllvs@2000.
std::ostream& operator<<(std::ostream& os, const Report& r) { return os << r.id << "@" << r.delay; }

// Fixture for the profile tests. StoredData, LiveData and the observers are static and outlive a
// single test, so the fixture puts them into a known state first and records what StoredData
// reports to the outside: achievements, leaderboard scores and sounds.
class ProfileTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        LiveData::tutorial_mode = false;
        LiveData::cheat_all_levels_unlocked = false;
        LiveData::can_submit_hs = false;
        LiveData::current_level = 1;
        // Differs from the stored default of two of each item, so a test can tell which of the two
        // stocks was read.
        LiveData::tut_stock_items = {3, 3, 2, 1};
        // Tints are live state as well as stored state, and one left over from an earlier test
        // would be mistaken for a value read from the store.
        for (int n = 1; n <= 8; ++n) *LiveData::colmodField("colmod_" + std::to_string(n)) = 0;
        // Has to be saved before the next line overwrites it, because TearDown writes it back for
        // the tests that follow.
        savedVersion_ = GridVale::version;
        GridVale::version = 7;
        // The observers capture this fixture by pointer, so they may not stay registered after it
        // is gone; TearDown resets all three.
        GameCenterConductor::earnObserver = [this](const std::string& id, int delay) { reports.push_back({id, delay}); };
        GameCenterConductor::scoreObserver = [this](const std::string& board, double score) {
            scores.emplace_back(board, score);
        };
        StoredData::sfxPlayerPlay = [this](const std::string& effect) { sounds.push_back(effect); };
    }
    void TearDown() override {
        GameCenterConductor::earnObserver = nullptr;
        GameCenterConductor::scoreObserver = nullptr;
        StoredData::sfxPlayerPlay = nullptr;
        GridVale::version = savedVersion_;
        LiveData::tutorial_mode = false;
        StoreTest::TearDown();
    }

    // A storage folder that holds only a save file of these bytes, found by
    // the next start; the log is emptied.
    void writeProfile(const std::string& content) {
        // The restart comes before the folder is replaced, so that the store in use is let go and
        // the next access opens the new file. The log is cleared last, which leaves only lines
        // caused by reading this content.
        restart();
        std::filesystem::remove_all(storeDir);
        std::filesystem::create_directories(storeDir);
        // The stream is a temporary that is closed at the end of the statement, so the bytes are
        // in the file before the function returns.
        std::ofstream(storeFile) << content;
        logLines.clear();
    }

    static std::string slurpFile(const std::string& path) {
        // Binary mode keeps the bytes as they are, which the exact comparisons and cut positions
        // below rely on. A file that cannot be opened gives an empty text.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // What the next run finds under the key ("<absent>" when nothing).
    static std::string stored(const std::string& key) {
        // The restart makes this a check of what was saved, not of what is in memory. It has a
        // side effect: the calling test goes on with a freshly opened store. The key is looked up
        // directly because the ordinary getters may store a default and would hide that it was
        // absent.
        restart();
        const Value* v = DataStore::get_i().so().data()->find(key);
        return v ? v->toString() : "<absent>";
    }
    static std::string text(const core::ListPtr& l) { return Value(l).toString(); }
    // For tests in which only the order of the achievements matters and not their delays.
    std::vector<std::string> ids() const {
        std::vector<std::string> out;
        for (const Report& r : reports) out.push_back(r.id);
        return out;
    }

    std::vector<Report> reports;
    std::vector<std::pair<std::string, double>> scores;
    std::vector<std::string> sounds;

private:
    int savedVersion_ = 0;
};

// --- 2. Start-up and round trip ----------------------------------------------------------

TEST_F(ProfileTest, ANewProfileAfterStartUp) {
    StoredData::init();
    EXPECT_EQ(stored("ds_ver"), "1.1.1");
    EXPECT_EQ(stored("ex_endmode"), "false");
    EXPECT_EQ(stored("ex_assaultmode"), "false");
    EXPECT_EQ(stored("stock"), "[2,2,2,2]");
    // Start-up writes no star list. The [0] on the next line is the default supplied by the read,
    // so absence on disk still means a player without progress.
    EXPECT_EQ(stored("stars"), "<absent>");
    EXPECT_EQ(text(StoredData::getStarsAwarded()), "[0]");
    bool traced = false;
    // A new profile has no data version, hence the empty brackets for the version it comes from.
    for (const std::string& l : traceLines)
        traced = traced || l.find("[StoredData] [DataStore] ***[ Updated ]*** - from [] to [1.1.1]") != std::string::npos;
    EXPECT_TRUE(traced);
}

// An exact match with 1.1.1 keeps the two explanation flags. An older text, an empty text, a
// number and a null all count as another version and reset them to false.
TEST_F(ProfileTest, TheDataVersionCheck) {
    struct Case {
        Value version;
        bool keepsExplained;
    };
    const Case cases[] = {{"1.1.1", true}, {"1.1.0", false}, {"", false}, {111, false}, {Value(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version.toString());
        // Each case starts from an empty store, so the flags of the case before cannot carry over.
        DataStore::fullyClear();
        DataStore::Put("ds_ver", c.version);
        StoredData::setEndlessModeExplained(true);
        StoredData::setAssaultModeExplained(true);
        DataStore::Put("lastbgm", 2);
        // The values are written by one run and checked by the next, as in a real update.
        restart();
        StoredData::init();
        EXPECT_EQ(StoredData::endlessModeExplained(), c.keepsExplained);
        EXPECT_EQ(StoredData::assaultModeExplained(), c.keepsExplained);
        EXPECT_EQ(stored("ds_ver"), "1.1.1");
        EXPECT_EQ(stored("lastbgm"), "2");  // nothing else migrates
    }
}

// Writes one value of each kind the profile uses (integers, a fraction, flags, lists, a list with
// a hole, a record and a long text), then reads them back after a restart.
TEST_F(ProfileTest, AProfileSurvivesARestartWithEveryKindOfValue) {
    StoredData::init();
    StoredData::setLevelCompleted(1, true, 6);
    StoredData::setLevelCompleted(2, true, 3);
    StoredData::setExpLvStars(201, 4);
    StoredData::alterStockItemCount(1, 3);
    StoredData::submitTopScore(1200);
    StoredData::submitAssaultTopScore(12.34);
    StoredData::setTutorialDone(1, true);  // on a profile without the list: [null, 1]
    StoredData::setAchievementEarned("complv_1");
    StoredData::setMusicMuted(true);
    StoredData::set_lastExpLvSelMode_isNormal(false);
    StoredData::setColMod(2, 0xABCDEF);
    DataStore::Put("unfings", std::string(50000, 'u'));
    restart();
    // Two levels were completed, so the list has their stars and a 0 for level 3, which completing
    // level 2 opened.
    EXPECT_EQ(text(StoredData::getStarsAwarded()), "[6,3,0]");
    EXPECT_EQ(StoredData::getExpLvStarData_translatedLvNum(201), 4);
    // Level 202 reads 0 and not -1, because recording stars for 201 opened it.
    EXPECT_EQ(StoredData::getExpLvStarData_translatedLvNum(202), 0);
    EXPECT_EQ(text(StoredData::getStockItemsCount()), "[2,5,2,2]");
    EXPECT_EQ(text(StoredData::getTopScores("endless")), "[1200,0,0,0,0]");
    // The kind is checked as well as the number: a score read back as an integer would have lost
    // its fraction.
    EXPECT_TRUE(StoredData::getTopScores("assault")->at(0).isFloat());
    EXPECT_EQ(StoredData::getTopScores("assault")->at(0).asFloat(), 12.34);
    // grabArray shows the list as it is stored, with its hole. getTutorialsDone below turns the
    // same list into three entries, with the hole and the missing third entry read as 0.
    const core::ListPtr tuts = DataStore::grabArray("tutsdone", Value());
    ASSERT_EQ(tuts->size(), 2u);
    EXPECT_TRUE(tuts->at(0).isNull());  // the hole is kept
    EXPECT_EQ(text(StoredData::getTutorialsDone()), "[0,1,0]");
    EXPECT_TRUE(StoredData::hasAlreadyEarnedAchievement("complv_1"));
    EXPECT_TRUE(StoredData::isMusicMuted());
    EXPECT_FALSE(StoredData::isSfxMuted());
    EXPECT_FALSE(StoredData::get_lastExpLvSelMode_isNormal());
    EXPECT_EQ(StoredData::getColMod(2), 0xABCDEF);
    EXPECT_EQ(DataStore::Get("unfings", "").asText().size(), 50000u);
}

TEST_F(ProfileTest, ADamagedStoreGivesANewProfileAndIsKeptAside) {
    StoredData::init();
    StoredData::setLevelCompleted(1, true, 6);
    restart();
    // The file stops in the middle of its only field, so there is no whole field to keep and the
    // profile starts afresh with default stars and stock.
    std::ofstream(storeFile, std::ios::trunc) << "{\"stars\":[6,";
    StoredData::init();
    EXPECT_EQ(text(StoredData::getStarsAwarded()), "[0]");
    EXPECT_EQ(StoredData::getStockItemCount(0), 2);
    EXPECT_TRUE(logged("The save file " + storeFile + " is damaged"));
    // The damaged file is not lost: the store reports where it put the copy.
    EXPECT_TRUE(DataStore::get_i().so().setAsidePath().has_value());
}

// A profile whose outline breaks after its last whole field (its closing
// brace lost, a comma left after the last field, a second record written
// after it): every field before the break survives the start and the one
// after it, the unfinished level and the counters among them; the file is
// copied aside once, with one line naming the break.
TEST_F(ProfileTest, AProfileWhoseOutlineBreaksKeepsEveryFieldBeforeTheBreak) {
    std::ifstream seed(std::string(GRIDVALE_SOURCE_DIR) + "/fuzz/corpus/unfinished_level/normal.json");
    // The extra parentheses round the first argument keep the compiler from reading this line as a
    // function declaration. Trailing newlines are then removed because the level read back is
    // compared with this text byte by byte.
    std::string record((std::istreambuf_iterator<char>(seed)), std::istreambuf_iterator<char>());
    while (!record.empty() && record.back() == '\n') record.pop_back();
    // The level is stored as a text inside the profile, so stringify is applied to it once more to
    // add the quotes and escape those inside.
    const std::string profile = R"({"ds_ver":"1.1.1","stars":[6,4,0],"stock":[3,1,0,5],"num_merges":120,)"
                                R"("num_cre_a1":33,"unfings":)" +
                                core::Json::stringify(Value(record)) + R"(,"lastlvtab":2,"sfxmuted":true})";
    // The profile without its last character, the closing brace. The first two cases build on it;
    // the third keeps the whole profile and adds a second record, whose values must not replace
    // the first ones.
    const std::string open = profile.substr(0, profile.size() - 1);
    const std::pair<const char*, std::string> cases[] = {
        {"the closing brace lost", open},
        {"a comma after the last field", open + ",}"},
        {"a second record after it", profile + R"({"stars":[1],"num_merges":0,"unfings":""})"},
    };
    for (const auto& [what, content] : cases) {
        SCOPED_TRACE(what);
        writeProfile(content);
        // The first pass reads the broken file and the second reads what the first one saved, so
        // fields that survived only in memory would be missing in the second.
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start == 0 ? "the first start" : "the next start");
            restart();
            StoredData::init();
            EXPECT_EQ(text(StoredData::getStarsAwarded()), "[6,4,0]");
            EXPECT_EQ(text(StoredData::getStockItemsCount()), "[3,1,0,5]");
            EXPECT_EQ(StoredData::getNum_merges(), 120);
            EXPECT_EQ(StoredData::getNum_createdUnit("a1"), 33);
            EXPECT_EQ(StoredData::getLastLvSelTab(), 2);
            EXPECT_TRUE(StoredData::isSfxMuted());
            const core::RecordPtr unfinished = util::GameStateUtil::unfinishedGameState();
            ASSERT_TRUE(unfinished);
            EXPECT_EQ(core::Json::stringify(Value(unfinished)), record);
            // A path is reported only by the run that made the copy. The second start finds a
            // readable file and has nothing to set aside.
            EXPECT_EQ(DataStore::get_i().so().setAsidePath().has_value(), start == 0);
        }
        int naming = 0;
        // The log is not cleared between the two starts, so one line in total means that the
        // second start did not repeat the message. Each match adds 1, because true converts to 1.
        for (const std::string& l : logLines) naming += l.find("breaks off at byte") != std::string::npos;
        EXPECT_EQ(naming, 1);
        int copies = 0;
        for (const auto& e : std::filesystem::directory_iterator(storeDir))
            copies += e.path().filename().string().find(".damaged-") != std::string::npos;
        EXPECT_EQ(copies, 1);
    }
}

// A profile with progress whose file is cut anywhere inside its unfinished
// level (the bulk of the file, rewritten at every turn) keeps the whole of
// the player's progress: the level is written after every other field, so
// every cut inside it leaves all the others whole, and the level alone is
// lost. The profile is a real one: the e2e fixture's, written by an earlier
// build with the level as its third field (read as today), played on
// (stars, stock, tutorials, counters, an achievement, a turn's record).
TEST_F(ProfileTest, AFileCutAnywhereInsideItsUnfinishedLevelKeepsTheWholeOfTheProgress) {
    writeProfile(slurpFile(std::string(GRIDVALE_TEST_DATA) +
                           "/e2e/level-home/.local/share/harbour-com.quillmar.gridvale/gvy1.0.0.json"));
    // The start, as the game's.
    StoredData::set_wasMidTut(false);
    // The level is read before it is changed further down, and the returned record is kept as the
    // starting point for that change.
    const core::RecordPtr level = util::GameStateUtil::unfinishedGameState();
    ASSERT_TRUE(level) << "the earlier build's level resumes";
    StoredData::init();
    EXPECT_EQ(text(StoredData::getStockItemsCount()), "[2,2,2,2]");
    // Reading the tune also moves the rotation on, so the profile being built holds 2 from here.
    EXPECT_EQ(StoredData::getNextBgm(), 1);
    StoredData::setLevelCompleted(1, true, 6);
    StoredData::setLevelCompleted(2, true, 4);
    StoredData::alterStockItemCount(0, 3);
    // Starting from [2,2,2,2], the two changes give 5 for item 0 and 1 for item 2, the [5,2,1,2]
    // expected after every cut.
    StoredData::alterStockItemCount(2, -1);
    StoredData::setTutorialDone(0, true);
    StoredData::setTutorialDone(1, true);
    for (int i = 0; i < 5; ++i) StoredData::increaseNum_merges();
    for (int i = 0; i < 3; ++i) StoredData::increaseNum_createdUnit("a1");
    StoredData::setAchievementEarned("complv_1");
    // One changed number makes this a new record, so the level is written again by the current
    // code and not merely carried over from the older file.
    level->set("ttt", level->get("ttt").asInt() + 1);
    DataStore::insert("unfings", core::Json::stringify(Value(level)));
    // Waits until the file is on the disk. Without it, the copy read after the restart could lack
    // the latest changes.
    ASSERT_TRUE(DataStore::flushAndWait());
    restart();
    const std::string file = slurpFile(storeFile);
    // Everything the start reads but the level.
    const auto progress = [] {
        StoredData::init();
        // A copy of the whole record, from which the level is then removed without touching the
        // store's own data. Turned into one text, it also covers fields that have no check of
        // their own below.
        core::Record all = *DataStore::get_i().so().data();
        all.remove("unfings");
        return core::Json::stringify(Value(std::move(all)));
    };
    // The result for the uncut file, taken by the same function that reads the cut ones, so a
    // difference can only come from the cut.
    const std::string played = progress();
    // The level's value: from its opening quote to its closing one.
    const std::string name = "\"unfings\":\"";
    // The search finds the start of the key, and adding the length minus one leads to the last
    // character of the search text, the quote that opens the value.
    const std::size_t begin = file.find(name) + name.size() - 1;
    ASSERT_NE(file.find(name), std::string::npos);
    // Starts behind the opening quote. The loop steps over two characters at each backslash, so an
    // escaped quote inside the level is not mistaken for the end.
    std::size_t end = begin + 1;
    while (end < file.size() && file[end] != '"') end += file[end] == '\\' ? 2 : 1;
    ASSERT_LT(end, file.size());
    // Only the closing brace of the profile may follow the level's last quote, hence the distance
    // of two from the size.
    EXPECT_EQ(end, file.size() - 2) << "the level is the last field";
    // The files are held in memory here, which makes a start for each byte of the level
    // affordable. The store keeps a pointer to this local map, so the pointer is reset to null at
    // the end, before the map is destroyed.
    SharedObject::MemoryFiles files;
    SharedObject::keepFilesIn(&files);
    int cuts = 0;
    // Every cut from the first byte of the level's value to its closing quote.
    for (std::size_t cut = begin; cut <= end; ++cut, ++cuts) {
        restart();
        // Drops whatever the previous start wrote, including copies set aside, so each cut meets a
        // folder with a single file.
        files.clear();
        // The byte at the cut position is left out too. The first round ends just before the
        // opening quote and the last one just before the closing quote.
        files[storeFile] = file.substr(0, cut);
        logLines.clear();
        traceLines.clear();
        // Assertions are used in this loop so that the first failing position ends the test, not
        // thousands of repeated messages.
        ASSERT_EQ(progress(), played) << "cut at byte " << cut;
        ASSERT_EQ(text(StoredData::getStarsAwarded()), "[6,4,0]") << "cut at byte " << cut;
        ASSERT_EQ(text(StoredData::getStockItemsCount()), "[5,2,1,2]") << "cut at byte " << cut;
        ASSERT_EQ(text(StoredData::getTutorialsDone()), "[1,1,0]") << "cut at byte " << cut;
        ASSERT_EQ(StoredData::getNum_merges(), 5) << "cut at byte " << cut;
        ASSERT_EQ(StoredData::getNum_createdUnit("a1"), 3) << "cut at byte " << cut;
        ASSERT_TRUE(StoredData::hasAlreadyEarnedAchievement("complv_1")) << "cut at byte " << cut;
        // A level cut short is not resumed, not even when only its closing quote is lost.
        ASSERT_FALSE(util::GameStateUtil::unfinishedGameState()) << "cut at byte " << cut;
    }
    restart();
    SharedObject::keepFilesIn(nullptr);
    // Guards against an empty or very short loop, which would pass without having tested much.
    EXPECT_GT(cuts, 1500);
    std::printf("the file cut at each of the %d bytes of its level\n", cuts);
}

// An unfinished level in a good profile that cannot be resumed (not JSON, not
// a text, a record the reader refuses): the start names it on a log line,
// the file as the start read it is copied aside (once, also when a value
// that cannot be read had it copied already), the record is cleared at the
// first save, and the profile's other fields survive.
TEST_F(ProfileTest, AnUnfinishedLevelThatCannotBeResumedIsNamedAndTheFileCopiedAside) {
    struct Case {
        const char* what;
        const char* unfings;  // as it stands in the file
        const char* more;     // further fields
    };
    // Each value is valid inside the file except the last case's number. The first one is a proper
    // text whose content is broken JSON, so it passes the profile's reader and is refused only
    // when the level is parsed. The last case adds a number too large to read, which already
    // causes a copy when the file is opened.
    const Case cases[] = {
        {"not JSON", R"("{\"lv\":5,")", ""},
        {"not a text", "5", ""},
        {"a record the reader refuses", R"("{\"lv\":5}")", ""},
        {"a list", R"("[1]")", ""},
        {"a record the reader refuses, in a file copied aside already", R"("{\"lv\":5}")", R"(,"lastbgm":1e999)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string content = std::string(R"({"ds_ver":"1.1.1","stars":[6,4,0],"unfings":)") + c.unfings +
                                    R"(,"num_merges":120)" + c.more + "}";
        writeProfile(content);
        StoredData::init();
        // The first frame's save is on the disk before the level is refused:
        // the copy is of the file as the start read it all the same.
        StoredData::set_wasMidTut(false);
        ASSERT_TRUE(DataStore::flushAndWait());
        // Confirms that the file has been rewritten by now. A copy made from the disk at this
        // point would hold the new bytes, so the copy has to come from what the start read.
        ASSERT_NE(slurpFile(storeFile), content);
        // This request is what finds the level unusable; the log line and the copy checked below
        // follow from it.
        EXPECT_FALSE(util::GameStateUtil::unfinishedGameState());
        int naming = 0;
        for (const std::string& l : logLines) naming += l.find("unfinished level") != std::string::npos;
        EXPECT_EQ(naming, 1);
        ASSERT_TRUE(DataStore::get_i().so().setAsidePath().has_value());
        // The copy has to match the original byte for byte, including the part that could not be
        // read.
        EXPECT_EQ(slurpFile(*DataStore::get_i().so().setAsidePath()), content);
        int copies = 0;
        for (const auto& e : std::filesystem::directory_iterator(storeDir))
            copies += e.path().filename().string().find(".damaged-") != std::string::npos;
        // In the last case there are two reasons for a copy, the unreadable number and the level,
        // and still only one is made.
        EXPECT_EQ(copies, 1);
        // The next start: no record, the rest of the profile, not a word.
        logLines.clear();
        restart();
        StoredData::init();
        // The record is cleared to an empty text and not removed, and an empty text counts as no
        // unfinished level without a message.
        EXPECT_EQ(DataStore::peek("unfings"), Value(""));
        EXPECT_FALSE(util::GameStateUtil::unfinishedGameState());
        EXPECT_EQ(text(StoredData::getStarsAwarded()), "[6,4,0]");
        EXPECT_EQ(StoredData::getNum_merges(), 120);
        EXPECT_FALSE(DataStore::get_i().so().setAsidePath().has_value());
        // The streamed message is built only when the check fails, so front is not called on an
        // empty list.
        EXPECT_TRUE(logLines.empty()) << logLines.front();
    }
}

// A profile whose fields are all good but one that the reader cannot take:
// the one takes its default, with one log line naming it, and the stars,
// stock, top scores and counters survive the start and the one after it.
TEST_F(ProfileTest, AValueThatCannotBeReadTakesItsDefaultAndTheRestOfTheProfileSurvives) {
    struct Case {
        const char* what;
        const char* key;
        std::string value;  // as it stands in the file
    };
    // The values are inserted into the file as raw text. 1e999 is beyond the range of a double,
    // the byte c3 announces a second UTF-8 byte that 28 is not, and d800 is the first half of a
    // surrogate pair with no second half.
    const Case cases[] = {
        {"a number too large", "lastbgm", "1e999"},
        {"a number too small", "num_voids", "-1e999"},
        {"invalid UTF-8", "ds_ver", "\"1.1\xc3\x28\""},
        {"a lone surrogate", "musicmuted", R"("\ud800")"},
        {"nesting deeper than the reader allows", "achs", std::string(600, '[') + std::string(600, ']')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The good profile without the case's key, which comes in its middle.
        const std::pair<const char*, const char*> good[] = {
            {"ds_ver", R"("1.1.1")"}, {"stars", "[6,4,0]"}, {"stock", "[3,1,0,5]"},
            {"topscores", "[900,500,0,0,0]"}, {"topassaultscores", "[12.5,0,0,0,0]"}, {"num_merges", "120"},
            {"num_mss", "7"}, {"num_cre_a1", "33"}, {"lastbgm", "2"}, {"num_voids", "4"},
            {"musicmuted", "true"}, {"achs", R"({"complv_1":true})"}, {"ex_endmode", "true"}, {"sfxmuted", "true"},
        };
        std::string profile;
        // Puts the bad value in the middle, before entry 7 of 14, so that there are good fields on
        // both sides of it. The good entry of the same key is left out; otherwise the key would be
        // in the file twice.
        for (std::size_t i = 0; i < std::size(good); ++i) {
            if (i == std::size(good) / 2) profile += ",\"" + std::string(c.key) + "\":" + c.value;
            if (std::string(good[i].first) != c.key)
                profile += ",\"" + std::string(good[i].first) + "\":" + good[i].second;
        }
        // Each entry was added with a leading comma, and the first of these is cut off here.
        writeProfile("{" + profile.substr(1) + "}");
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start == 0 ? "the first start" : "the next start");
            restart();
            StoredData::init();
            EXPECT_EQ(text(StoredData::getStarsAwarded()), "[6,4,0]");
            EXPECT_EQ(text(StoredData::getStockItemsCount()), "[3,1,0,5]");
            EXPECT_EQ(text(StoredData::getTopScores("endless")), "[900,500,0,0,0]");
            EXPECT_EQ(text(StoredData::getTopScores("assault")), "[12.5,0,0,0,0]");
            EXPECT_EQ(StoredData::getNum_merges(), 120);
            EXPECT_EQ(StoredData::getNum_usedMegaspecks(), 7);
            EXPECT_EQ(StoredData::getNum_createdUnit("a1"), 33);
            EXPECT_TRUE(StoredData::isSfxMuted());
            // The one field reads as its default.
            const std::string key = c.key;
            // For the key that the case damages the default is expected; in the other cases the
            // stored 4 must still be there.
            EXPECT_EQ(StoredData::getNum_usedVoids(), key == "num_voids" ? 0 : 4);
            EXPECT_EQ(StoredData::isMusicMuted(), key != "musicmuted");
            EXPECT_EQ(StoredData::hasAlreadyEarnedAchievement("complv_1"), key != "achs");
            // A data version that cannot be read is an older profile's.
            EXPECT_EQ(StoredData::endlessModeExplained(), key != "ds_ver");
            // Each read moves the rotation on. A stored 2 plays 2 on the first start and wraps to
            // 0 for the second, while an unreadable value plays 0 first and then 1.
            EXPECT_EQ(StoredData::getNextBgm(), key == "lastbgm" ? start : 2 - start * 2);
            if (start == 0) {
                int naming = 0;
                // The key is searched with its quotes, so a longer key that contains it does not
                // count.
                for (const std::string& l : logLines) naming += l.find("\"" + key + "\"") != std::string::npos;
                EXPECT_EQ(naming, 1);
                EXPECT_TRUE(DataStore::get_i().so().setAsidePath().has_value());
            } else {
                EXPECT_FALSE(DataStore::get_i().so().setAsidePath().has_value());
            }
        }
    }
}

// Every key of the profile holding a value of another kind (or out of its
// range): each reads as its default and is named on one log line with what
// it holds, by the start itself (counters, colours and second-campaign
// records too, which no screen of the start reads), and never again however
// often it is read; a key given twice in the file is named on one line and
// keeps its later value.
TEST_F(ProfileTest, EveryStoredValueThatCannotBeTakenIsNamedOnceWithWhatItHolds) {
    using Named = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* what;
        std::string file;
        Named expected;  // each key and what its line says it holds
    };
    // The files hold values of a wrong kind or outside their range, and the second column of the
    // list repeats each one as the log line must show it. A list with one bad entry counts too:
    // topassaultscores is named although its first score is kept.
    const Case cases[] = {
        {"an older profile",
         R"({"ds_ver":111,"stars":"x","stock":"abc","topscores":{"a":1},)"
         R"("topassaultscores":[1,"x"],"tutsdone":5,"sfxmuted":1,"musicmuted":"yes",)"
         R"("lastbgm":"2","lastlvtab":true,"achs":[1],"num_merges":"12","num_mss":-3,)"
         R"("num_voids":{},"num_cre_a1":[],"colmod_1":"red","TESTexplvst_201":"x",)"
         R"("explvselmode":0,"reggmb":"true","expgmb":1,"cs_intro":[],"crshtut":"no"})",
         {
             {"ds_ver", "111"},         {"stars", "\"x\""},         {"stock", "\"abc\""},
             {"topscores", "{\"a\":1}"},  {"topassaultscores", "[1,\"x\"]"}, {"tutsdone", "5"},
             {"sfxmuted", "1"},         {"musicmuted", "\"yes\""},  {"lastbgm", "\"2\""},
             {"lastlvtab", "true"},     {"achs", "[1]"},            {"num_merges", "\"12\""},
             {"num_mss", "-3"},         {"num_voids", "{}"},        {"num_cre_a1", "[]"},
             {"colmod_1", "\"red\""},   {"TESTexplvst_201", "\"x\""}, {"explvselmode", "0"},
             {"reggmb", "\"true\""},    {"expgmb", "1"},            {"cs_intro", "[]"},
             {"crshtut", "\"no\""},
         }},
        // The data version holds: the explanation flags are not set again.
        {"a profile of this version",
         R"({"ds_ver":"1.1.1","ex_endmode":"x","ex_assaultmode":2,"num_merges":[1],"colmod_8":-1,)"
         R"("TESTexplvst_320":7,"num_cre_k3":true})",
         {{"ex_endmode", "\"x\""}, {"ex_assaultmode", "2"}, {"num_merges", "[1]"}, {"colmod_8", "-1"},
          {"TESTexplvst_320", "7"}, {"num_cre_k3", "true"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeProfile(c.file);
        auto namedOnce = [&] {
            // The total is compared as well as the single keys, so a line about anything else, or
            // a second line for one key, fails.
            EXPECT_EQ(logLines.size(), c.expected.size());
            for (const auto& [key, holds] : c.expected) {
                // The comma at the end of the search text closes the value, so a line that says 12
                // does not pass for one that should say 1.
                int lines = 0;
                for (const std::string& l : logLines)
                    if (l.find("\"" + key + "\" holds " + holds + ",") != std::string::npos) ++lines;
                EXPECT_EQ(lines, 1) << key;
            }
        };
        StoredData::init();
        {
            // Checked before any getter is called, which shows that the start itself names all
            // values, even those it has no other use for.
            SCOPED_TRACE("the start");
            namedOnce();
        }
        // The second pass finds out whether the first one changed anything: the defaults must stay
        // the same and no new lines may appear.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(text(StoredData::getStarsAwarded()), "[0]");
            EXPECT_EQ(text(StoredData::getStockItemsCount()), "[2,2,2,2]");
            EXPECT_EQ(text(StoredData::getTopScores("endless")), "[0,0,0,0,0]");
            // Only the first file has assault scores. Its list [1,"x"] keeps the good 1, and the
            // bad entry and the missing ones read as 0.
            EXPECT_EQ(text(StoredData::getTopScores("assault")), c.file.find("topassaultscores") != std::string::npos
                                                                     ? "[1,0,0,0,0]"
                                                                     : "[0,0,0,0,0]");
            EXPECT_EQ(text(StoredData::getTutorialsDone()), "[0,0,0]");
            EXPECT_FALSE(StoredData::isSfxMuted());
            EXPECT_FALSE(StoredData::isMusicMuted());
            EXPECT_FALSE(StoredData::endlessModeExplained());
            EXPECT_FALSE(StoredData::assaultModeExplained());
            EXPECT_EQ(StoredData::getLastLvSelTab(), 0);
            EXPECT_FALSE(StoredData::hasAlreadyEarnedAchievement("complv_1"));
            EXPECT_EQ(StoredData::getNum_merges(), 0);
            EXPECT_EQ(StoredData::getNum_usedMegaspecks(), 0);
            EXPECT_EQ(StoredData::getNum_usedVoids(), 0);
            EXPECT_EQ(StoredData::getNum_createdUnit("a1"), 0);
            EXPECT_EQ(StoredData::getNum_createdUnit("k3"), 0);
            EXPECT_EQ(StoredData::getColMod(1), 0);
            EXPECT_EQ(StoredData::getColMod(8), 0);
            EXPECT_EQ(StoredData::getExpLvStarData_translatedLvNum(201), 0);
            // The default depends on the level: 201 opens its campaign and reads 0, while 320
            // reads -1 for a level not yet open.
            EXPECT_EQ(StoredData::getExpLvStarData_translatedLvNum(320), -1);
            EXPECT_TRUE(StoredData::get_lastExpLvSelMode_isNormal());
            EXPECT_FALSE(StoredData::regularGameBeenBeaten());
            EXPECT_FALSE(StoredData::expGameBeenBeaten());
            EXPECT_FALSE(StoredData::seenIntroCS());
            EXPECT_FALSE(StoredData::get_wasMidTut());
        }
        // lastbgm read once more: the rotation stores its next value.
        EXPECT_EQ(StoredData::getNextBgm(), 0);
        SCOPED_TRACE("after every read");
        namedOnce();
    }

    restart();
    // The file gives stars twice with another key between them. The later list [4,2] counts, and
    // the start adds the 0 for level 3, which the stars of level 2 open.
    std::ofstream(storeFile, std::ios::trunc) << R"({"stars":[6],"lastbgm":1,"stars":[4,2]})";
    logLines.clear();
    restart();
    StoredData::init();
    EXPECT_EQ(text(StoredData::getStarsAwarded()), "[4,2,0]");
    int repeats = 0;
    for (const std::string& l : logLines) repeats += l.find("\"stars\" more than once") != std::string::npos;
    EXPECT_EQ(repeats, 1);
}

// A profile of many keys that the start reads one by one (counters of
// specks, colour slots, second-campaign records): the start takes time
// linear in their count, about as long as the store takes to open the file
// (a look-up of each in the record would cost the square of their count).
// The shortest of three of each.
TEST_F(ProfileTest, AStartReadsAProfileOfManyKeysInTimeLinearInTheirCount) {
    constexpr int kKeys = 20000;
    // Three values in this profile are bad, the two here and the list under num_cre_last at its
    // end. They account for the three log lines expected in each round.
    std::string content = R"({"ds_ver":"1.1.1","TESTexplvst_205":"x","colmod_3":-1)";
    for (int i = 0; i < kKeys; ++i) content += ",\"num_cre_k" + std::to_string(i) + "\":" + std::to_string(i);
    content += R"(,"num_cre_last":[1]})";
    writeProfile(content);
    using Clock = std::chrono::steady_clock;
    // Start values far above any real measurement, so the first round replaces them.
    double opening = 1e9, starting = 1e9;
    for (int round = 0; round < 3; ++round) {
        restart();
        logLines.clear();
        const auto began = Clock::now();
        // Opens the store and reads the file, so that the time measured for init afterwards covers
        // only the work on the keys.
        DataStore::get_i();
        const auto opened = Clock::now();
        StoredData::init();
        opening = std::min(opening, std::chrono::duration<double>(opened - began).count());
        starting = std::min(starting, std::chrono::duration<double>(Clock::now() - opened).count());
        EXPECT_EQ(logLines.size(), 3u);
    }
    // The limit is tied to the time for opening, which grows with a slow machine in the same way.
    // The fixed 0.05 s absorbs timer noise when opening is very quick. Scanning the record for
    // each of 20000 keys would take some 200 million comparisons and exceed it.
    EXPECT_LT(starting, 10 * opening + 0.05) << "the store opened in " << opening << " s";
    EXPECT_EQ(StoredData::getNum_createdUnit("k19999"), 19999);
}

// --- 3. Level progress and stars -------------------------------------------------------

TEST_F(ProfileTest, CampaignProgressAndStars) {
    EXPECT_EQ(StoredData::getLevelData_starsAwarded(1), 0);
    EXPECT_EQ(StoredData::getLevelData_starsAwarded(2), 0);
    EXPECT_FALSE(StoredData::hasUnlockedAllLevels());

    // Stars for level 1 also add a 0 for level 2, and an entry of 0 marks a level that is open but
    // not yet won.
    StoredData::setLevelCompleted(1, true, 4);
    EXPECT_EQ(stored("stars"), "[4,0]");
    // A level that was not completed changes nothing, whatever number of stars is passed.
    StoredData::setLevelCompleted(1, false, 2);
    EXPECT_EQ(stored("stars"), "[4,0]");

    // Level 4 is a puzzle level: clearing 3 opens 4 and 5.
    DataStore::Put("stars", core::makeList({4, 4, 0}));
    StoredData::setLevelCompleted(3, true, 6);
    EXPECT_EQ(stored("stars"), "[4,4,6,0,0]");

    // Stars already recorded further on are never overwritten by an unlock.
    DataStore::Put("stars", core::makeList({4, 4, 0, Value(), 5}));
    // The hole at level 4 becomes 0 because level 3 opens it, but the 5 at level 5 stays.
    StoredData::setLevelCompleted(3, true, 2);
    EXPECT_EQ(stored("stars"), "[4,4,2,0,5]");

    // Level 35 reports the achievement before it records anything.
    auto full = core::makeList();
    GRIDVALE_GCC_FALSE_ALARM("-Wmaybe-uninitialized")  // moving a value that may hold a string
    for (int i = 0; i < 35; ++i) full->push_back(6);
    GRIDVALE_GCC_FALSE_ALARM_END
    DataStore::Put("stars", full);
    std::string seenWhenReported;
    // Replaces the fixture's observer with one that also looks at the stored list at the moment of
    // the report. peek is used so that looking does not change the store.
    GameCenterConductor::earnObserver = [&](const std::string& id, int delay) {
        reports.push_back({id, delay});
        seenWhenReported = DataStore::peek("stars").toString();
    };
    StoredData::setLevelCompleted(35, true, 6);
    EXPECT_EQ(reports, (std::vector<Report>{{"unlocked_alllvs", 2000}}));
    // All entries are single digits, so texts of equal length mean equal numbers of entries. A
    // list already grown to 36 would be longer.
    EXPECT_EQ(seenWhenReported.size(), Value(full).toString().size());  // 35 elements then
    EXPECT_TRUE(StoredData::hasUnlockedAllLevels());
    EXPECT_EQ(StoredData::getStarsAwarded()->size(), 36u);

    // Level 36 is the last one, so its stars fill the entry that level 35 opened and nothing is
    // added behind it.
    StoredData::setLevelCompleted(36, true, 5);
    EXPECT_EQ(StoredData::getStarsAwarded()->size(), 36u);
    EXPECT_EQ(StoredData::getLevelData_starsAwarded(36), 5);
    const std::string before = stored("stars");
    // Numbers outside 1 to 36 are ignored and must not lengthen the list or touch another level.
    for (int level : {66, 77, 99, 0, -3}) StoredData::setLevelCompleted(level, true, 6);
    EXPECT_EQ(stored("stars"), before);
    // Stars outside 0..6 are never written.
    StoredData::setLevelCompleted(2, true, 9);
    EXPECT_EQ(StoredData::getLevelData_starsAwarded(2), 6);
}

TEST_F(ProfileTest, TheUnlockChainRepair) {
    struct Case {
        core::ListPtr before;
        std::string after;
    };
    // Every level that follows a won one needs an entry. In [3,null,6] the hole at level 2 becomes
    // 0, and level 3 opens 4 and 5 because 4 is a puzzle level. In [0,6,0] the open level 1 before
    // a won level is accepted as it is.
    const Case cases[] = {
        {core::makeList({6, 6}), "[6,6,0]"},
        {core::makeList({3, Value(), 6}), "[3,0,6,0,0]"},
        {core::makeList({6, 6, 6}), "[6,6,6,0,0]"},  // the level after puzzle level 4 too
        {core::makeList({0, 6, 0}), "[0,6,0]"},
    };
    for (const Case& c : cases) {
        DataStore::Put("stars", c.before);
        StoredData::assertLegalLevelsData();
        EXPECT_EQ(text(StoredData::getStarsAwarded()), c.after) << text(c.before);
    }
    // Nothing to repair: nothing is written (the stored list keeps even what
    // reads as 0).
    DataStore::Put("stars", core::makeList({0, 6, 0, "x"}));
    StoredData::assertLegalLevelsData();
    EXPECT_EQ(stored("stars"), "[0,6,0,x]");
}

TEST_F(ProfileTest, StoredStarsReadInRange) {
    struct Case {
        Value storedValue;
        std::string read;
    };
    // Entries outside 0 to 6, texts and flags read as 0, and a fraction is cut to its whole part,
    // 4.5 to 4. A null stays null, which keeps a level that is not open apart from one with no
    // stars. A value that is no list at all reads as [0].
    const Case cases[] = {
        {core::makeList({"x", 7, -1, 4.5, true, Value(), 6, 0}), "[0,0,0,4,0,null,6,0]"},
        {"stars", "[0]"},
        {core::makeRecord({{"0", 6}}), "[0]"},
        {Value(), "[0]"},
    };
    for (const Case& c : cases) {
        DataStore::Put("stars", c.storedValue);
        EXPECT_EQ(text(StoredData::getStarsAwarded()), c.read) << c.storedValue.toString();
    }
    auto longList = core::makeList();
    GRIDVALE_GCC_FALSE_ALARM("-Wmaybe-uninitialized")  // moving a value that may hold a string
    for (int i = 0; i < 50; ++i) longList->push_back(6);
    GRIDVALE_GCC_FALSE_ALARM_END
    DataStore::Put("stars", longList);
    // The list is cut to the 36 levels of the campaign.
    EXPECT_EQ(StoredData::getStarsAwarded()->size(), 36u);
    DataStore::Put("stars", core::makeList({Value(), 3}));
    // Asked for a single level, the same null gives 0, so callers get a plain number here. Levels
    // 37 and 0 lie outside the list and give 0 too.
    EXPECT_EQ(StoredData::getLevelData_starsAwarded(1), 0);
    EXPECT_EQ(StoredData::getLevelData_starsAwarded(2), 3);
    EXPECT_EQ(StoredData::getLevelData_starsAwarded(37), 0);
    EXPECT_EQ(StoredData::getLevelData_starsAwarded(0), 0);
}

TEST_F(ProfileTest, SecondCampaignProgress) {
    // A new profile has the first level of the campaign open, which reads 0, and the next one
    // closed, which reads -1.
    EXPECT_EQ(StoredData::getExpLvStarData_translatedLvNum(201), 0);
    EXPECT_EQ(StoredData::getExpLvStarData_translatedLvNum(202), -1);
    EXPECT_EQ(StoredData::getExpLvStarData_untranslatedLvNum(false, 1), 0);
    EXPECT_EQ(stored("TESTexplvst_202"), "-1");  // reads store their default

    // 220 ends its set of twenty levels, so winning it opens nothing and no record for 221 is
    // made.
    StoredData::setExpLvStars(220, 3);
    EXPECT_EQ(StoredData::getExpLvStarData_translatedLvNum(220), 3);
    EXPECT_EQ(stored("TESTexplvst_221"), "<absent>");

    StoredData::setExpLvStars(205, 2);
    EXPECT_EQ(StoredData::getExpLvStarData_translatedLvNum(206), 0);
    EXPECT_EQ(StoredData::getExpLvStarData_translatedLvNum(207), 0);  // 206 is a puzzle level
    EXPECT_EQ(StoredData::getExpLvStarData_translatedLvNum(208), -1);
    // A worse result leaves the better one in place: 1 star does not replace 2.
    StoredData::setExpLvStars(205, 1);
    EXPECT_EQ(StoredData::getExpLvStarData_translatedLvNum(205), 2);
    StoredData::setExpLvStars(320, 6);
    EXPECT_EQ(stored("TESTexplvst_321"), "<absent>");

    // True lists the levels 201 to 220 and false 301 to 320. The expected text follows from the
    // steps above: 201 open from the start, 205 won with 2 stars, 206 and 207 opened by it, 220
    // won with 3, and -1 for the rest.
    const core::ListPtr normal = StoredData::getExpLvStars(true);
    ASSERT_EQ(normal->size(), 20u);
    EXPECT_EQ(text(normal), "[0,-1,-1,-1,2,0,0,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,3]");
    EXPECT_EQ(StoredData::getExpLvStars(false)->back(), Value(6));

    // Records out of range read as the key's default.
    for (const Value& bad : {Value(7), Value(-2), Value("3"), Value(true), Value(core::makeList({1}))}) {
        DataStore::Put("TESTexplvst_203", bad);
        DataStore::Put("TESTexplvst_301", bad);
        EXPECT_EQ(StoredData::getExpLvStarData_translatedLvNum(203), -1) << bad.toString();
        EXPECT_EQ(StoredData::getExpLvStarData_translatedLvNum(301), 0) << bad.toString();
    }
    bool traced = false;
    for (const std::string& l : traceLines) traced = traced || l.find("SETTING EXP LV STARS, [205] Value : 2") != std::string::npos;
    EXPECT_TRUE(traced);
}

TEST_F(ProfileTest, CampaignFlagsTabAndTheUnlockCheat) {
    EXPECT_FALSE(StoredData::regularGameBeenBeaten());
    EXPECT_FALSE(StoredData::expGameBeenBeaten());
    StoredData::setRegularGameBeaten();
    StoredData::setExpGameBeaten();
    restart();
    EXPECT_TRUE(StoredData::regularGameBeenBeaten());
    EXPECT_TRUE(StoredData::expGameBeenBeaten());

    // A tab shows nine levels, so the tab is (level - 1) / 9: 9 gives 0, 10 gives 1 and 36 gives
    // 3. Levels beyond 36 select the first tab.
    const std::pair<int, int> tabs[] = {{9, 0}, {10, 1}, {18, 1}, {19, 2}, {28, 3}, {36, 3}, {201, 0}, {77, 0}};
    for (auto [level, tab] : tabs) {
        LiveData::current_level = level;
        StoredData::setLastLvSelTabBasedOnCurrLv();
        EXPECT_EQ(StoredData::getLastLvSelTab(), tab) << level;
    }
    // Only whole tabs from 0 to 3 are accepted; 4 and -1 are the nearest values outside.
    for (const Value& bad : {Value(4), Value(-1), Value("2"), Value()}) {
        DataStore::Put("lastlvtab", bad);
        EXPECT_EQ(StoredData::getLastLvSelTab(), 0) << bad.toString();
    }

    // The cheat sets a live flag and plays a sound.
    StoredData::cheat_unlockAllLevels();
    EXPECT_TRUE(LiveData::cheat_all_levels_unlocked);
    EXPECT_EQ(sounds, (std::vector<std::string>{"statuses_PLUSHP"}));
}

// --- 4. Stock, scores and settings -------------------------------------------------------

TEST_F(ProfileTest, StockCountsNeverFallBelowZero) {
    EXPECT_EQ(StoredData::getStockItemCount(3), 2);
    // Without a second argument the count goes up by one.
    StoredData::alterStockItemCount(3);
    EXPECT_EQ(StoredData::getStockItemCount(3), 3);
    StoredData::alterStockItemCount(0, -1);
    EXPECT_EQ(stored("stock"), "[1,2,2,3]");
    // Item 0 has one left, and taking five stops at 0 and not at -4.
    StoredData::alterStockItemCount(0, -5);
    EXPECT_EQ(StoredData::getStockItemCount(0), 0);
    StoredData::alterStockItemCount(4);   // no such item
    StoredData::alterStockItemCount(-1);
    EXPECT_EQ(stored("stock"), "[0,2,2,3]");
    EXPECT_EQ(StoredData::getStockItemCount(7), 0);

    // A tutorial spends its own stock only.
    LiveData::tutorial_mode = true;
    EXPECT_EQ(text(StoredData::getStockItemsCount()), "[3,3,2,1]");
    // In a tutorial the change goes to the list in LiveData, and taking four from a count of one
    // stops at 0 there too. The stored stock is compared at the end to show that it did not move.
    StoredData::alterStockItemCount(2, -1);
    StoredData::alterStockItemCount(3, -4);
    EXPECT_EQ(LiveData::tut_stock_items, (std::vector<int>{3, 3, 1, 0}));
    EXPECT_EQ(StoredData::getStockItemCount(2), 1);
    EXPECT_EQ(stored("stock"), "[0,2,2,3]");
}

TEST_F(ProfileTest, StoredStockReadsAsFourCounts) {
    struct Case {
        Value storedValue;
        std::string read;
    };
    // A text that is a number counts, so "3" reads as 3; negative counts and other texts read as
    // 0, and 2.7 is cut to 2. A short list is filled up with 0 and a long one cut to four. Only a
    // value that is no list brings back the starting stock.
    const Case cases[] = {
        {core::makeList({"3", -2, "x", 2.7}), "[3,0,0,2]"},
        {core::makeList({1}), "[1,0,0,0]"},
        {core::makeList({1, 2, 3, 4, 5}), "[1,2,3,4]"},
        {"abc", "[2,2,2,2]"},
        {Value(), "[2,2,2,2]"},
    };
    for (const Case& c : cases) {
        DataStore::Put("stock", c.storedValue);
        EXPECT_EQ(text(StoredData::getStockItemsCount()), c.read) << c.storedValue.toString();
    }
    // A change works on the list as it is read, not as it is stored: [0,-3] becomes four counts of
    // 0 first, then item 1 goes up to 1, and the corrected list is saved.
    DataStore::Put("stock", core::makeList({0, -3}));
    StoredData::alterStockItemCount(1);
    EXPECT_EQ(stored("stock"), "[0,1,0,0]");
}

TEST_F(ProfileTest, TopScoreLists) {
    struct Step {
        Value start;  // stored list before the submit; null keeps what is there
        int score;
        std::string after;
    };
    // The lists hold five scores from high to low. A new score of 3 goes in beside the 3 already
    // there and pushes the 1 off the end. Entries that are no numbers count as 0, so a new score
    // takes their place.
    const Step steps[] = {
        {Value(), 120, "[120,0,0,0,0]"},
        {Value(), 50, "[120,50,0,0,0]"},
        {core::makeList({5, 4, 3, 2, 1}), 0, "[5,4,3,2,1]"},
        {core::makeList({5, 4, 3, 2, 1}), 1, "[5,4,3,2,1]"},  // equal to the smallest: stays out
        {core::makeList({5, 4, 3, 2, 1}), 3, "[5,4,3,3,2]"},
        {core::makeList(), 7, "[7,0,0,0,0]"},
        {core::makeList({9, "x", Value()}), 2, "[9,2,0,0,0]"},
        {"garbage", 4, "[4,0,0,0,0]"},
    };
    for (const Step& s : steps) {
        // A step without a list builds on the result of the one before, which is how 50 ends up
        // behind 120.
        if (!s.start.isNull()) DataStore::Put("topscores", s.start);
        StoredData::submitTopScore(s.score);
        EXPECT_EQ(text(StoredData::getTopScores("endless")), s.after) << s.score;
    }
    const std::string endless = stored("topscores");
    // Assault scores keep their fraction and have a list of their own, so the endless list is
    // compared with its earlier text.
    DataStore::Put("topassaultscores", core::makeList({2.5, 0, 0, 0, 0}));
    StoredData::submitAssaultTopScore(3.45);
    EXPECT_EQ(stored("topassaultscores"), "[3.45,2.5,0,0,0]");
    EXPECT_EQ(stored("topscores"), endless);
    // Only the exact text endless selects the endless list. Anything else, even the same word with
    // a capital letter or a null, gives the assault scores.
    for (const Value& mode : {Value("assault"), Value("Endless"), Value()})
        EXPECT_EQ(text(StoredData::getTopScores(mode)), "[3.45,2.5,0,0,0]") << mode.toString();
}

TEST_F(ProfileTest, ScoresReachNoLeaderboardOnThisPlatform) {
    // Submitting is allowed here, so the version set by the fixture alone keeps the scores from
    // being sent.
    LiveData::can_submit_hs = true;
    StoredData::submitTopScore(10);
    StoredData::submitAssaultTopScore(3.5);
    EXPECT_TRUE(scores.empty());
    // The phone edition with a leaderboard service would submit them.
    GridVale::version = 1;
    StoredData::submitTopScore(10);
    StoredData::submitAssaultTopScore(3.5);
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[0], (std::pair<std::string, double>{"endless", 10}));
    // The assault score is sent as a whole number of hundredths, so 3.5 arrives as 350, while the
    // endless score goes out as it is.
    EXPECT_EQ(scores[1], (std::pair<std::string, double>{"assault", 350}));
    // Both conditions are needed: with the version that submits but without the permission, the
    // number of sent scores stays at two.
    LiveData::can_submit_hs = false;
    StoredData::submitTopScore(10);
    EXPECT_EQ(scores.size(), 2u);
}

TEST_F(ProfileTest, TheMusicRotation) {
    struct Case {
        Value storedValue;
        int played, next;
    };
    // The stored number is the tune to play now, and the one after it, wrapping from 2 to 0, is
    // stored for the next call. A missing value, a text or a number outside 0 to 2 starts again at
    // 0, and 1.5 is cut to 1.
    const Case cases[] = {{Value(), 0, 1}, {1, 1, 2}, {2, 2, 0}, {7, 0, 1}, {-1, 0, 1}, {"2", 0, 1}, {1.5, 1, 2}};
    for (const Case& c : cases) {
        DataStore::Put("lastbgm", c.storedValue);
        EXPECT_EQ(StoredData::getNextBgm(), c.played) << c.storedValue.toString();
        EXPECT_EQ(stored("lastbgm"), std::to_string(c.next)) << c.storedValue.toString();
    }
    DataStore::fullyClear();
    std::vector<int> played;
    for (int i = 0; i < 5; ++i) played.push_back(StoredData::getNextBgm());
    EXPECT_EQ(played, (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST_F(ProfileTest, TutorialProgress) {
    EXPECT_EQ(text(StoredData::getTutorialsDone()), "[0,0,0]");
    StoredData::setTutorialDone(1, true);
    // The list has three entries because the read above stored its default. Without that read the
    // list would only reach as far as the entry that was set, as shown further down.
    EXPECT_EQ(stored("tutsdone"), "[0,1,0]");
    EXPECT_FALSE(StoredData::tutorialsExplained());
    // The answer of tutorialsExplained follows the third entry alone: it turns true here and false
    // again when that entry is taken back.
    StoredData::setTutorialDone(2, true);
    EXPECT_TRUE(StoredData::tutorialsExplained());
    StoredData::setTutorialDone(2, false);
    EXPECT_FALSE(StoredData::tutorialsExplained());
    StoredData::skippedTutorial();
    // Skipping writes a 2 where finishing writes a 1, so the two can be told apart later although
    // both count as explained.
    EXPECT_EQ(stored("tutsdone"), "[0,1,2]");
    EXPECT_TRUE(StoredData::tutorialsExplained());
    // There is no tutorial 5, and the list must not grow to make room for it.
    StoredData::setTutorialDone(5, true);
    EXPECT_EQ(stored("tutsdone"), "[0,1,2]");

    DataStore::fullyClear();
    StoredData::setTutorialDone(1, true);  // no list yet: the store's list default is empty
    EXPECT_EQ(stored("tutsdone"), "[null,1]");
    EXPECT_FALSE(StoredData::tutorialsExplained());  // never reads past a short list

    // A number that is not a valid state and a text read as 0, and the fourth entry is dropped.
    DataStore::Put("tutsdone", core::makeList({5, 1, "x", 1}));
    EXPECT_EQ(text(StoredData::getTutorialsDone()), "[0,1,0]");
    DataStore::Put("tutsdone", "none");
    EXPECT_EQ(text(StoredData::getTutorialsDone()), "[0,0,0]");
}

TEST_F(ProfileTest, SettingsAndFlags) {
    EXPECT_FALSE(StoredData::isSfxMuted());
    EXPECT_FALSE(StoredData::isMusicMuted());
    EXPECT_FALSE(StoredData::get_wasMidTut());
    EXPECT_TRUE(StoredData::get_lastExpLvSelMode_isNormal());
    EXPECT_FALSE(StoredData::seenIntroCS());
    EXPECT_FALSE(StoredData::endlessModeExplained());
    EXPECT_FALSE(StoredData::assaultModeExplained());

    StoredData::setSfxMuted(true);
    // The two setters return the value they have just set, so true comes back here and false from
    // the next one.
    EXPECT_TRUE(StoredData::set_wasMidTut(true));
    EXPECT_FALSE(StoredData::set_lastExpLvSelMode_isNormal(false));
    StoredData::setSeenIntroCS();
    restart();
    EXPECT_TRUE(StoredData::isSfxMuted());
    EXPECT_TRUE(StoredData::get_wasMidTut());
    EXPECT_FALSE(StoredData::get_lastExpLvSelMode_isNormal());
    EXPECT_TRUE(StoredData::seenIntroCS());

    // A flag of another kind reads as its default.
    for (const Value& bad : {Value("false"), Value(0), Value(1), Value(core::makeList())}) {
        DataStore::Put("explvselmode", bad);
        DataStore::Put("sfxmuted", bad);
        EXPECT_TRUE(StoredData::get_lastExpLvSelMode_isNormal()) << bad.toString();
        EXPECT_FALSE(StoredData::isSfxMuted()) << bad.toString();
    }
}

TEST_F(ProfileTest, ColourSlots) {
    // Setting a tint writes it to the store and to the live field at once, so both are checked.
    StoredData::setColMod(3, 2);
    EXPECT_EQ(stored("colmod_3"), "2");
    EXPECT_EQ(LiveData::colmod_3, 2);
    // Without a colour the slot goes back to 0.
    StoredData::setColMod(3);
    EXPECT_EQ(StoredData::getColMod(3), 0);
    EXPECT_EQ(LiveData::colmod_3, 0);
    StoredData::setColMod(12, 5);  // a slot without a live field is only stored
    EXPECT_EQ(StoredData::getColMod(12), 5);

    // These values go straight into the store and leave the live fields as they were. Colours run
    // from 0 to 0xFFFFFF, so -5 and 0x1000000 are out of range and 0xFFFFFF is the last one
    // accepted.
    DataStore::Put("colmod_1", 7);
    DataStore::Put("colmod_2", -5);
    DataStore::Put("colmod_4", 0x1000000);
    DataStore::Put("colmod_5", 0xFFFFFF);
    DataStore::Put("colmod_7", 9);
    DataStore::Put("colmod_8", 0x00FF00);
    // Given other values beforehand, these fields show that the call overwrites them: slot 2 must
    // become 0 for its bad stored value and not keep the 4.
    LiveData::colmod_2 = 4;
    LiveData::colmod_8 = 3;
    StoredData::defaultAllColMods();
    EXPECT_EQ(LiveData::colmod_1, 7);
    EXPECT_EQ(LiveData::colmod_2, 0);
    EXPECT_EQ(LiveData::colmod_4, 0);
    EXPECT_EQ(LiveData::colmod_5, 0xFFFFFF);
    // The second campaign's lineages keep their tints across starts too.
    EXPECT_EQ(LiveData::colmod_7, 9);
    EXPECT_EQ(LiveData::colmod_8, 0x00FF00);
}

// --- 5. Achievement bookkeeping -------------------------------------------------------------

TEST_F(ProfileTest, CounterIncrementsReportTheirWindow) {
    struct Case {
        const char* key;
        void (*increase)();
        int before;
        const char* reported;  // nullptr: nothing
    };
    // A milestone is reported at its count and again for a while after it, so that a missed report
    // gets another chance. Raising 98 to 99 still reports 50 units, 99 to 100 moves on to the next
    // one, and for voids 270 still counts while 271 no longer does. With 2000 and 6000 merges the
    // windows of 1000 and 5000 have passed.
    const Case cases[] = {
        {"num_merges", StoredData::increaseNum_merges, 0, nullptr},
        {"num_merges", StoredData::increaseNum_merges, 49, "firstocc_50units"},
        {"num_merges", StoredData::increaseNum_merges, 98, "firstocc_50units"},
        {"num_merges", StoredData::increaseNum_merges, 99, "firstocc_100units"},
        {"num_merges", StoredData::increaseNum_merges, 499, "firstocc_500units"},
        {"num_merges", StoredData::increaseNum_merges, 999, "firstocc_1000units"},
        {"num_merges", StoredData::increaseNum_merges, 1999, nullptr},
        {"num_merges", StoredData::increaseNum_merges, 4999, "firstocc_5000units"},
        {"num_merges", StoredData::increaseNum_merges, 5999, nullptr},
        {"num_mss", StoredData::increaseNum_usedMegaspecks, 249, "firstocc_250_mss"},
        {"num_mss", StoredData::increaseNum_usedMegaspecks, 270, nullptr},
        {"num_voids", StoredData::increaseNum_usedVoids, 269, "firstocc_250_voids"},
        {"num_voids", StoredData::increaseNum_usedVoids, 270, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.before));
        // The counter is put directly at the value before the increase, which spares thousands of
        // calls.
        DataStore::Put(c.key, c.before);
        reports.clear();
        c.increase();
        EXPECT_EQ(stored(c.key), std::to_string(c.before + 1));
        if (c.reported)
            EXPECT_EQ(reports, (std::vector<Report>{{c.reported, 0}}));
        else
            EXPECT_TRUE(reports.empty());
    }
}

TEST_F(ProfileTest, CreatedSpecksCountPerKind) {
    struct Case {
        const char* abbr;
        int before;
        const char* reported;
    };
    // The window for 100 specks of a kind ends at 110: raising 109 to 110 still reports, 110 to
    // 111 does not. WRL reaches 100 without a report because it has no such achievement, and SNP
    // only gets to 99. The stored key keeps the capitals of the abbreviation, while the reported
    // id has it in small letters.
    const Case cases[] = {{"MGI", 99, "firstocc_100_mgi"}, {"PLG", 109, "firstocc_100_plg"}, {"MGI", 110, nullptr},
                          {"WRL", 99, nullptr},            {"SNP", 98, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.abbr);
        DataStore::Put(std::string("num_cre_") + c.abbr, c.before);
        reports.clear();
        StoredData::increaseNum_createdUnit(c.abbr);
        EXPECT_EQ(StoredData::getNum_createdUnit(c.abbr), c.before + 1);
        if (c.reported)
            EXPECT_EQ(ids(), (std::vector<std::string>{c.reported}));
        else
            EXPECT_TRUE(reports.empty());
    }
}

TEST_F(ProfileTest, CountersReadInRangeAndNeverOverflow) {
    for (const Value& bad : {Value(-4), Value("12"), Value(core::makeList({3})), Value(true)}) {
        DataStore::Put("num_merges", bad);
        EXPECT_EQ(StoredData::getNum_merges(), 0) << bad.toString();
    }
    // The counter stays at the largest int, since adding one would overflow, which is undefined
    // for signed numbers.
    DataStore::Put("num_voids", std::numeric_limits<int>::max());
    StoredData::increaseNum_usedVoids();
    EXPECT_EQ(StoredData::getNum_usedVoids(), std::numeric_limits<int>::max());
}

TEST_F(ProfileTest, FirstOccurrenceChecksFromTheCounters) {
    DataStore::Put("num_voids", 270);
    // The counter goes to 271, just past the window, so the increase reports nothing. The check
    // that follows only asks whether a count has been reached, and so still reports the milestone.
    StoredData::increaseNum_usedVoids();
    EXPECT_TRUE(reports.empty());
    StoredData::checkFirstOccAchievements();
    EXPECT_EQ(ids(), (std::vector<std::string>{"firstocc_usevoid", "firstocc_250_voids"}));

    reports.clear();
    // With 1200 merges every milestone up to 1000 is reported, lowest first. WAR has 500 specks
    // but no achievement, so it adds nothing, and the voids from above are still counted.
    DataStore::Put("num_merges", 1200);
    DataStore::Put("num_mss", 1);
    DataStore::Put("num_cre_SCI", 100);
    DataStore::Put("num_cre_WAR", 500);
    StoredData::checkFirstOccAchievements();
    EXPECT_EQ(ids(), (std::vector<std::string>{"firstocc_50units", "firstocc_100units", "firstocc_500units",
                                               "firstocc_1000units", "firstocc_usems", "firstocc_usevoid",
                                               "firstocc_250_voids", "firstocc_100_sci"}));
    for (const Report& r : reports) EXPECT_EQ(r.delay, 0);
}

TEST_F(ProfileTest, StarChecksAfterAWonLevel) {
    struct Case {
        const char* what;
        std::vector<int> sixesAt;
        std::vector<std::string> reported;
    };
    std::vector<int> all;
    for (int i = 0; i < 36; ++i) all.push_back(i);
    // A six is a level won with three stars, and a page is nine levels. Nine sixes over two pages
    // satisfy the count of three but complete neither page. In the third case level 1 has no
    // stars, so even complv_1 is missing, and two sixes are too few for threestar_3.
    const Case cases[] = {
        {"page one", {0, 1, 2, 3, 4, 5, 6, 7, 8}, {"complv_1", "threestar_3", "threestar_pg1"}},
        {"nine over two pages", {0, 1, 2, 3, 4, 9, 10, 11, 12}, {"complv_1", "threestar_3"}},
        {"two", {3, 4}, {}},
        {"everything",
         all,
         {"complv_1", "unlocked_alllvs", "threestar_3", "threestar_10", "threestar_20", "threestar_pg1",
          "threestar_pg2", "threestar_pg3", "threestar_pg4", "threestar_all"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto list = core::makeList();
        for (int i : c.sixesAt) {
            // Growing the list on demand leaves nulls for the levels without a six, as in a
            // profile where they were not opened.
            if (i >= static_cast<int>(list->size())) list->resize(static_cast<std::size_t>(i) + 1);
            (*list)[static_cast<std::size_t>(i)] = 6;
        }
        DataStore::Put("stars", list);
        reports.clear();
        StoredData::checkPostLvWinAchievements();
        EXPECT_EQ(ids(), c.reported);
        // Only threestar_all comes a second later than the others.
        for (const Report& r : reports) EXPECT_EQ(r.delay, r.id == "threestar_all" ? 3000 : 2000) << r.id;
    }
    // Any number of stars on level 1 is enough for complv_1; it does not take three.
    DataStore::Put("stars", core::makeList({3, 0}));
    reports.clear();
    StoredData::checkPostLvWinAchievements();
    EXPECT_EQ(ids(), (std::vector<std::string>{"complv_1"}));
}

TEST_F(ProfileTest, RetroactiveAchievementsAndTheEarnedRecord) {
    // The first tutorial is done, the second is not and the third was skipped. Only the finished
    // one is rewarded, so a 2 does not count as done here.
    DataStore::Put("tutsdone", core::makeList({1, 0, 2}));
    StoredData::earnRetroactiveAchievements();
    EXPECT_EQ(reports, (std::vector<Report>{{"tut_1", 2000}}));

    EXPECT_FALSE(StoredData::hasAlreadyEarnedAchievement("complv_1"));
    StoredData::setAchievementEarned("complv_1");
    EXPECT_TRUE(StoredData::hasAlreadyEarnedAchievement("complv_1"));
    EXPECT_FALSE(StoredData::hasAlreadyEarnedAchievement("tut_1"));
    restart();
    EXPECT_TRUE(StoredData::hasAlreadyEarnedAchievement("complv_1"));
    StoredData::clearLocalAchievements();
    EXPECT_FALSE(StoredData::hasAlreadyEarnedAchievement("complv_1"));
    // Clearing leaves an empty record under the key and does not remove the key.
    EXPECT_EQ(stored("achs"), "{}");
}

TEST_F(ProfileTest, TheDonorListWithoutTheServiceIsEmptyAtOnce) {
    // An optional tells a callback that has not run from one that was given a null.
    std::optional<Value> got;
    StoredData::getTopDonators(10, core::Callback::fn([&](Value list) { got = list; }));
    // The callback has to run before getTopDonators returns, since nothing here waits for it. The
    // first half of the condition keeps an empty optional from being read.
    ASSERT_TRUE(got && got->isList());
    EXPECT_TRUE(got->asList()->empty());
}

}  // namespace
}  // namespace gridvale::test
