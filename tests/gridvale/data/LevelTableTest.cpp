// The level table as the game ships it, and the level file that completes
// the first campaign.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "TestPaths.h"
#include "ErrorOf.h"
#include "gridvale/data/LevelRecords.h"
#include "gridvale/util/CoreUtil.h"
#include "gridvale/data/LevelFixture.h"

namespace gridvale::data::test {
namespace {

using core::Value;
using util::CoreUtil;

// Checks the level table as built, after the shipped level file has been read over it, and after
// small hand-written documents have. The fixture rebuilds the table before each test, so records
// changed by one test do not reach the next. Whole-table checks turn the records into text with
// dumpTable and compare them line by line with a golden file. The two id predicates split the
// table into the levels the file may fill and those it must leave as they were.
const std::string kGoldenDir = std::string(GRIDVALE_TEST_DATA) + "/gridvale/data/";

// Compares with the golden file; GRIDVALE_UPDATE_GOLDEN=1 rewrites it.
void expectGolden(const std::string& name, const std::string& actual) {
    const std::string path = kGoldenDir + name;
    // The variable only has to be present: a value of 0 also rewrites the file, and the comparison
    // is skipped for that run.
    if (std::getenv("GRIDVALE_UPDATE_GOLDEN")) {
        std::ofstream(path) << actual;
        return;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << "missing golden file " << path;
    std::stringstream want;
    want << in.rdbuf();
    // Going line by line names the first differing record instead of printing two whole tables.
    // getline drops the line ends, so a missing newline after the last record makes no difference.
    std::istringstream a(actual), w(want.str());
    std::string la, lw;
    for (int line = 1; std::getline(w, lw); ++line) {
        ASSERT_TRUE(std::getline(a, la)) << name << ": the table ends before line " << line;
        ASSERT_EQ(la, lw) << name << " line " << line;
    }
    EXPECT_FALSE(std::getline(a, la)) << name << ": extra line " << la;
}

// Level ids 1 to 35 without the multiples of four, which are puzzles: 35 - 8 = 27 levels. The file
// test below expects just that number filled.
bool ordinaryFirstCampaign(int id) { return id >= 1 && id <= 35 && id % 4 != 0; }
bool notOrdinaryFirstCampaign(int id) { return !ordinaryFirstCampaign(id); }

// The table's records that the level file must leave alone.
std::string untouchedByTheFile() { return dumpTable(LevelsData::levelsDataShim(), notOrdinaryFirstCampaign); }

class LevelTable : public LevelTest {};

TEST_F(LevelTable, HoldsEveryShippedRecord) {
    expectGolden("level_table.golden", dumpTable(LevelsData::levelsDataShim()));

    std::set<int> want;
    for (int id = 1; id <= 36; ++id) want.insert(id);
    for (int id : {66, 77, 78, 96, 97, 98, 99}) want.insert(id);
    for (int id = 201; id <= 220; ++id) want.insert(id);
    for (int id = 301; id <= 320; ++id) want.insert(id);
    const std::vector<int> ids = LevelsData::levelsDataShim().ids();
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), want);
    // The set above would hide an id listed twice; the plain count does not.
    EXPECT_EQ(ids.size(), 83u);
    for (int id : {0, 37, 100, 101, 221, 321, 401}) EXPECT_FALSE(LevelsData::levelsDataShim().has(id)) << id;
    // These ids have a record without fields, which is not the same as having none: requireRecord
    // returns it, while id 37 makes it throw.
    for (int id : {66, 99, 1, 2, 35}) EXPECT_TRUE(LevelsData::requireRecord(id)->empty()) << id;
    EXPECT_EQ(errorOf([] { LevelsData::requireRecord(37); }), "No level record for level id 37");
}

TEST_F(LevelTable, PuzzleRecordsAreFixedBoardsWithAnEmptyStartTile) {
    for (int id : {4, 8, 12, 16, 20, 24, 28, 32, 206, 211, 216}) {
        SCOPED_TRACE(id);
        core::RecordPtr r = LevelsData::requireRecord(id);
        EXPECT_EQ(r->size(), 7u);
        EXPECT_TRUE(r->get("puzzle").asBool());
        const core::ListPtr board = r->get("board").asList();
        ASSERT_EQ(board->size(), 36u);
        const int x = r->get("startX").asInt(), y = r->get("startY").asInt();
        // The board is stored row by row, six tiles to a row: level 4 starts at (3, 2), which is
        // element 2 * 6 + 3 = 15.
        EXPECT_EQ(board->at(static_cast<std::size_t>(y * 6 + x)).asInt(), 0);
        EXPECT_EQ(dump(r->get("issues")), "[15]");
        EXPECT_FALSE(r->has("enemies") || r->has("protectees") || r->has("lineages"));
    }
    // Only levels 20 and 32 hold obstacles; only level 4 a tier-5 speck.
    for (const auto& [id, record] : LevelsData::levelsDataShim().rows()) {
        if (!record->has("board")) continue;
        std::set<int> codes;
        for (const Value& c : *record->get("board").asList()) codes.insert(c.asInt());
        EXPECT_EQ(codes.count(6) + codes.count(7) > 0, id == 20 || id == 32) << id;
        EXPECT_EQ(codes.count(5) > 0, id == 4) << id;
    }
}

TEST_F(LevelTable, TheNotationRefusesWhatItCannotRead) {
    // A w before the colon names the wave, a w after a kind its walking steps. The second entry
    // shares wave 2 and gets no fields for what it leaves out, so a given x0 stays distinct from
    // no column.
    EXPECT_EQ(dump(LevelRecords::enemies("w2: 17 x0 hp6 w4, 3")),
              "[{kind: 17, moddedHp: 6, setWalkYPerTurn: 4, tileX: 0, wv: 2}, {kind: 3, wv: 2}]");
    // In order: no colon after the wave, an unknown letter, a letter without its number, and a
    // group that does not start with a wave.
    for (const char* bad : {"w1 3 d0", "w1: 3 q4", "w1: 3 d", "x1: 3"})
        EXPECT_NE(errorOf([bad] { LevelRecords::enemies(bad); }), "") << bad;
    EXPECT_NE(errorOf([] { LevelRecords::casters("4 (up 1/2, cast 3, hide 1)"); }), "");
    EXPECT_NE(errorOf([] { LevelRecords::board("0 0 0 / 0 0 0"); }), "");
}

TEST_F(LevelTable, TheShippedLevelFileCompletesTheOrdinaryFirstCampaignLevels) {
    const std::string before = untouchedByTheFile();
    int called = 0;
    CoreUtil::loadWavesData(core::Callback::fn([&called] { ++called; }));
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(CoreUtil::onLoadedWavesData.isNull());
    EXPECT_EQ(untouchedByTheFile(), before);

    int filled = 0, waves = 0, enemies = 0, casters = 0;
    for (int id = 1; id <= 35; ++id) {
        if (!ordinaryFirstCampaign(id)) continue;
        core::RecordPtr r = LevelsData::requireRecord(id);
        if (r->empty()) continue;
        ++filled;
        std::set<int> wv;
        for (const Value& e : *r->get("enemies").asList()) wv.insert(e.asRecord()->get("wv").asInt());
        waves += static_cast<int>(wv.size());
        enemies += static_cast<int>(r->get("enemies").asList()->size());
        casters += static_cast<int>(r->get("casters").asList()->size());
    }
    // All 27 ids passed the empty check above, so no ordinary level was left without content.
    EXPECT_EQ(filled, 27);
    EXPECT_EQ(waves, 81);
    EXPECT_EQ(enemies, 217);
    EXPECT_EQ(casters, 23);
    expectGolden("level_file_records.golden", dumpTable(LevelsData::levelsDataShim(), ordinaryFirstCampaign));

    // Element 4 in full, as level 5.
    EXPECT_EQ(dump(LevelsData::requireRecord(5)),
              "{addedPackedness: 0, bg: 3, casters: [{kind: 4, moddedHp: 0, reappear0: 15, reappear1: 20, "
              "showUp0: 45, showUp1: 45, turnsToCast: 5, turnsToHide: 5}, {kind: 4, moddedHp: 0, reappear0: 15, "
              "reappear1: 20, showUp0: 80, showUp1: 80, turnsToCast: 5, turnsToHide: 5}], enemies: [{delay: 0, "
              "kind: 3, moddedHp: 0, wv: 1}, {delay: 0, kind: 2, moddedHp: 0, wv: 1}, {delay: 0, kind: 13, "
              "moddedHp: 0, wv: 2}], entranceYPerTurn: 4, initial_lv1s: \"0-0\", initial_lv2s: \"1-1\", "
              "initial_lv3s: \"0-0\", initial_obs_1s: \"1-2\", initial_obs_2s: \"1-2\", lineages: [2, 5, 5], "
              "protectees: [0], star3thresh_movesTaken: 240, star3thresh_protsHealth: 0.8, "
              "star3thresh_unitsValue: 4}");
    // A second reading without a callback does not run the first one's.
    CoreUtil::loadWavesData();
    EXPECT_EQ(called, 1);
}

// A level file of its own, read into the shipped table.
void readFile(const std::string& xml) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    CoreUtil::loadedWavesData(doc);
}

// Attributes shared by the hand-written entries. The reader turns stage 0 into bg 1 and the sk
// values 0, 1, 2 into lineages 1, 2, 3, and joins pairs of ib values into ranges, such as 3 and 4
// into "3-4". The vip values, stviph and eypt are left to the tests.
const char* const kAttrs =
    "stage=\"0\" sk1=\"0\" sk2=\"1\" sk3=\"2\" stmvs=\"9\" sttier=\"3\" ib00=\"3\" ib01=\"4\" ib10=\"0\" ib11=\"0\" "
    "ib20=\"1\" ib21=\"2\" ib30=\"0\" ib31=\"1\" ib40=\"0\" ib41=\"0\" ap=\"2\" ";

// id is the file's number, one below the level it fills: lv(4, ...) is about level 5.
std::string lv(int id, const std::string& extra, const std::string& children = "<casters/>") {
    return "<lv id=\"" + std::to_string(id) + "\" " + kAttrs + extra + ">" + children + "</lv>";
}

TEST_F(LevelTable, TheReaderConvertsEachAttribute) {
    // Entry 0 mixes in text, a comment and an unknown element, which the reader must pass over;
    // the tag names x, enemy and e inside casters and waves do not matter. Wave ids 0 and 2 become
    // waves 1 and 3. A vip of 0 means no protectee and 2 means kind 1, and stviph is a percentage,
    // so 100 becomes 1.0.
    readFile("<data>\n" + lv(0, "vip1=\"0\" vip2=\"2\" vip3=\"0\" stviph=\"100\"",
                             "text<casters><x kind=\"4\" showup0=\"1\" showup1=\"2\" turnstocast=\"3\" "
                             "turnstohide=\"4\" reappear0=\"5\" reappear1=\"6\" mhp=\"7\"/></casters>"
                             "<!-- a note --><wave id=\"0\"><enemy kind=\"1\" delay=\"2\" mhp=\"0\"/></wave>"
                             "<other/><wave id=\"2\"><e kind=\"3\" delay=\"0\" mhp=\"5\"/></wave>") +
             lv(1, "vip1=\"0\" vip2=\"0\" vip3=\"0\" stviph=\"0\" eypt=\"7\"") + "<note/></data>");
    EXPECT_EQ(dump(LevelsData::requireRecord(1)),
              "{addedPackedness: 2, bg: 1, casters: [{kind: 4, moddedHp: 7, reappear0: 5, reappear1: 6, "
              "showUp0: 1, showUp1: 2, turnsToCast: 3, turnsToHide: 4}], enemies: [{delay: 2, kind: 1, "
              "moddedHp: 0, wv: 1}, {delay: 0, kind: 3, moddedHp: 5, wv: 3}], entranceYPerTurn: 4, "
              "initial_lv1s: \"1-2\", initial_lv2s: \"0-1\", initial_lv3s: \"0-0\", initial_obs_1s: \"3-4\", "
              "initial_obs_2s: \"0-0\", lineages: [1, 2, 3], protectees: [1], star3thresh_movesTaken: 9, "
              "star3thresh_protsHealth: 1.0, star3thresh_unitsValue: 3}");
    // With no wave and no casters element the lists are present but empty, and eypt 7 replaces the
    // default of 4 seen in the first entry.
    core::RecordPtr second = LevelsData::requireRecord(2);
    EXPECT_EQ(dump(second->get("protectees")), "[]");
    EXPECT_EQ(dump(second->get("star3thresh_protsHealth")), "0.0");
    EXPECT_EQ(dump(second->get("entranceYPerTurn")), "7");
    EXPECT_EQ(dump(second->get("enemies")), "[]");
    EXPECT_EQ(dump(second->get("casters")), "[]");
}

TEST_F(LevelTable, TheReaderSkipsPuzzleAndPreconfiguredRecordsAndKeepsTheLaterOfTwoEntries) {
    // Entries 3 and 35 aim at levels 4 and 36. Their records already have content, so both must
    // read the same afterwards.
    const std::string puzzle = dump(LevelsData::requireRecord(4));
    const std::string boss = dump(LevelsData::requireRecord(36));
    const std::string vips = "vip1=\"1\" vip2=\"0\" vip3=\"0\" stviph=\"50\"";
    const std::string later = "vip1=\"3\" vip2=\"0\" vip3=\"0\" stviph=\"80\"";
    readFile("<data>" + lv(3, vips) + lv(35, vips) + lv(6, vips) + lv(6, later) + "</data>");
    EXPECT_EQ(dump(LevelsData::requireRecord(4)), puzzle);
    EXPECT_EQ(dump(LevelsData::requireRecord(36)), boss);
    // Entry 6 comes twice, first with vip1 1 and then 3; the list is [2] and not [0, 2], so the
    // later entry replaces the earlier.
    EXPECT_EQ(dump(LevelsData::requireRecord(7)->get("protectees")), "[2]");
}

TEST_F(LevelTable, AnEntryWithoutARecordStopsTheReadingBeforeTheCallback) {
    int called = 0;
    CoreUtil::onLoadedWavesData = core::Callback::fn([&called] { ++called; });
    const std::string vips = "vip1=\"1\" vip2=\"0\" vip3=\"0\" stviph=\"50\"";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(("<data>" + lv(0, vips) + lv(36, vips) + "</data>").c_str()));
    EXPECT_EQ(errorOf([&doc] { CoreUtil::loadedWavesData(doc); }),
              "assets/data/waves.xml: lv 36 names level 37, which has no level record");
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(LevelsData::requireRecord(1)->empty());  // what came before stays

    pugi::xml_document none;
    EXPECT_EQ(errorOf([&none] { CoreUtil::loadedWavesData(none); }), "assets/data/waves.xml: no root element");
    // The callback refers to the local counter, so it must not outlive this test.
    CoreUtil::onLoadedWavesData = {};
}

}  // namespace
}  // namespace gridvale::data::test
