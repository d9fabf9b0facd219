// The unfinished-level record: what is written in each mode, when nothing
// is, the capture - resume - capture round trip, the reader's checks of a
// stored record and the resume that never loops at start-up.

#include <stdexcept>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "TestPaths.h"
#include "core/Json.h"
#include "gridvale/objpools/display/PLGlbTrnNumAnim.h"
#include "gridvale/data/GameState.h"
#include "gridvale/util/DataStore.h"
#include "gridvale/util/DestructionManager.h"
#include "gridvale/util/UnitUtil.h"
#include "gridvale/util/LevelStateFixture.h"
#include "gridvale/util/RecordText.h"

namespace entitytest {
namespace {

using gridvale::data::GameState;
using gridvale::display::indicative::GlbTrnNumAnim;
using gridvale::util::DataStore;

core::Value stored() { return DataStore::peek("unfings"); }

// Null when the text is no JSON or holds no record. Each call parses afresh, so a change to the
// result reaches the store only when it is inserted again.
core::RecordPtr storedRecord() {
    auto parsed = core::Json::parse(stored().asText());
    return parsed ? parsed->asRecord() : nullptr;
}

using gridvale::test::withoutIds;

// As a set, the keys compare without regard to their order, and both a missing and an additional
// key make the comparison fail.
std::set<std::string> keysOf(const core::RecordPtr& r) {
    std::set<std::string> out;
    for (const auto& [k, v] : r->fields()) out.insert(k);
    return out;
}

class Unfinished : public LevelStateTest {
protected:
    // The modes and the level are static state shared with other tests, so they go back to an
    // ordinary level 1.
    void TearDown() override {
        LiveData::endless_mode = LiveData::assault_mode = false;
        LiveData::current_level = 1;
        LevelStateTest::TearDown();
    }
    // A level under way: specks, a protectee hurt and moved, enemies (one
    // killed), counters, and the next speck in hand.
    void playing(int level) {
        LiveData::current_level = level;
        // The reset comes before the counters are filled in, as it would otherwise wipe values the
        // record is expected to hold.
        LiveData::perlv_reset();
        // Level 77 plays as the endless mode and 78 as the assault mode; any other number leaves
        // both flags off.
        LiveData::endless_mode = level == 77;
        LiveData::assault_mode = level == 78;
        if (level == 77 || level == 78) LiveData::alter_amlineages(core::makeList({1, 4}));
        make(UnitsData::WZD, 0, 0);
        make(UnitsData::RNG, 3, 2, {{"movesLeft", 1}, {"movesTotal", 3}});
        make(UnitsData::ObsStg1_TREE, 5, 5);
        protectee(3, 2, 4, {{"hp", 4}, {"hpOrig", 6}});
        // The endless mode gets no enemies. Elsewhere one of the two is marked killed but stays in
        // its pool, so a capture has to tell them apart and write one.
        if (level != 77) {
            foe(2, 1, 7, 9);
            foe(3, 2, 0, 9)->isKilled = true;
        }
        LiveData::set_turnatoms(47);
        LiveData::current_enemy_wave = 2;
        LiveData::wave_enemies_left = 3;
        LiveData::total_turns_taken = 31;
        LiveData::move_usesindex = 2;
        LiveData::scare_usesindex = 1;
        LiveData::forced_lineage = 2;
        LiveData::forced_lineage_turns = 1;
        LiveData::highest_createdunit_value = 12;
        LiveData::last_megaspeck_at = 20;
        LiveData::last_antispeck_at = 4;
        LiveData::set_latestMergeValue(9);
        LiveData::lineact_group = 2;
        LiveData::skshuffle_tc = 33;
        LiveData::skshuffle_index = 2;
        LiveData::am_currwave = 5;
        LiveData::am_fullloops = 1;
        LiveData::waveEnemies_totalHp = 90;
        LiveData::waveEnemies_currHp = 40;
        // Ten short of 20000, so that a number of 15 still in flight carries the score past it to
        // 20005.
        LiveData::setHighscore(level == 77 ? 19990 : 0);
        // A capture needs a speck in hand; without one it is cancelled.
        inHand(UnitsData::THF, 4, 1);
    }
    // Empties the pools, the hand, the per-level values and the board's map, but leaves the stored
    // record alone. A resume after it can therefore take its state only from that record.
    void tearDownLevel() {
        for (Unit* u : PLUnit::inUse()) u->Destroy();
        for (Protectee* p : PLProtectee::inUse()) p->Destroy();
        for (StateFoe* f : PLStateFoe::inUse()) f->Destroy();
        Placer::currPlacing.reset();
        LiveData::endless_mode = LiveData::assault_mode = false;
        LiveData::current_level = 1;
        LiveData::perlv_reset();
        mapper->lvClear();  // as a level load clears the board's map
    }
};

TEST_F(Unfinished, ANormalLevelWritesTheBaseKeysAndWhatAResumeNeeds) {
    playing(5);
    ASSERT_TRUE(GameStateUtil::captureFullCurrState());
    const std::string text = stored().asText();
    EXPECT_EQ(text.find(' '), std::string::npos) << "compact";
    core::RecordPtr r = storedRecord();
    ASSERT_TRUE(r);
    // Level 5 belongs to neither special mode, so the base and extra keys together must be the
    // whole record, with no mode key among them.
    std::set<std::string> want(GameState::baseKeys.begin(), GameState::baseKeys.end());
    want.insert(GameState::extraKeys.begin(), GameState::extraKeys.end());
    EXPECT_EQ(keysOf(r), want);
    EXPECT_EQ(r->get("gm"), core::Value(1));
    EXPECT_EQ(r->get("casters").asList()->size(), 0u);
    // playing() makes two specks and a tree, which are the three listed; the fourth, in hand, is
    // described by the currPl keys instead.
    EXPECT_EQ(r->get("units").asList()->size(), 3u) << "the speck in hand is not listed";
    EXPECT_EQ(r->get("enemies").asList()->size(), 1u) << "the killed enemy is not written";
    EXPECT_EQ(r->get("currPlKind"), core::Value(UnitsData::THF));
    EXPECT_EQ(r->get("currPlX"), core::Value(4));
    EXPECT_EQ(r->get("currPlY"), core::Value(1));
    EXPECT_EQ(r->get("ap"), core::Value(47));
    EXPECT_EQ(r->get("highest_createdunit_value"), core::Value(12));
    // check() returns a fault text or nothing. The streamed message is evaluated only if the
    // expectation fails, so the dereference happens only when there is a text.
    EXPECT_FALSE(GameState::check(core::Value(r))) << *GameState::check(core::Value(r));
}

// An anti speck's victim waits in the destruction queue (or on its timer)
// when the turn's record is written: it is gone a moment later, so the
// record must not bring it back; the queue released, the same record.
TEST_F(Unfinished, ASpeckQueuedForDestructionIsNotWritten) {
    playing(5);
    Unit* victim = make(UnitsData::WZD, 1, 4);
    // Paused first, so that the victim stays in the queue for the first pass instead of being
    // handed straight on.
    gridvale::util::DestructionManager::pause();
    gridvale::util::DestructionManager::queue(victim);
    // The passes must run in this order: the first captures with the queue held, the second after
    // its release. Both times four listed specks stand on the board, and the record must have
    // three, none of them at (1, 4).
    for (bool released : {false, true}) {
        if (released) gridvale::util::DestructionManager::resume();  // handed on to its timer, still standing
        ASSERT_TRUE(GameStateUtil::captureFullCurrState());
        core::RecordPtr r = storedRecord();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->get("units").asList()->size(), 3u) << (released ? "handed on" : "queued");
        for (const core::Value& v : *r->get("units").asList())
            EXPECT_FALSE(v.asRecord()->get("tileX") == core::Value(1) && v.asRecord()->get("tileY") == core::Value(4));
    }
    // The manager outlives the test, so the victim must not be left with it.
    gridvale::util::DestructionManager::clear();
}

TEST_F(Unfinished, TheModesAddTheirKeysAndPendingNumbersLandWhereTheyWould) {
    struct Case {
        int level;
        int gm;
        std::vector<const char*> added;
    };
    // Both special modes share these keys, and each then adds its own to its copy of the list.
    std::vector<const char*> both(GameState::modeKeys.begin(), GameState::modeKeys.end());
    std::vector<const char*> assault = both, endless = both;
    assault.insert(assault.end(), GameState::assaultKeys.begin(), GameState::assaultKeys.end());
    endless.insert(endless.end(), GameState::endlessKeys.begin(), GameState::endlessKeys.end());
    // Level, the expected "gm" and the keys beyond base and extra. The shadow level 305 counts as
    // mode 1 and adds none.
    const Case cases[] = {{77, 2, endless}, {78, 3, assault}, {305, 1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        playing(c.level);
        LiveData::set_currLineActsNum(5);
        // This number has not landed when the record is written, yet must be counted where it
        // would land. With 47 atoms, levels 77 and 78 store 47 + 15 = 62. Level 305 keeps 47 atoms
        // and stores 5 + 15 = 20 line acts. In the endless mode the score takes it too: 19990 + 15
        // = 20005.
        gridvale::objpools::display::PLGlbTrnNumAnim::Create(core::makeRecord({{"x", 100}, {"y", 100}, {"amnt", 15}}));
        ASSERT_TRUE(GameStateUtil::captureFullCurrState());
        core::RecordPtr r = storedRecord();
        std::set<std::string> want(GameState::baseKeys.begin(), GameState::baseKeys.end());
        want.insert(GameState::extraKeys.begin(), GameState::extraKeys.end());
        want.insert(c.added.begin(), c.added.end());
        EXPECT_EQ(keysOf(r), want);
        EXPECT_EQ(r->get("gm"), core::Value(c.gm));
        EXPECT_EQ(r->get("casters").asList()->size(), 0u);
        if (c.level == 77) {
            EXPECT_EQ(r->get("enemies").asList()->size(), 0u);
            EXPECT_EQ(r->get("empts"), core::Value(20005));
            EXPECT_EQ(r->get("nhst").asFloat(), 40000);
            EXPECT_EQ(r->get("ap"), core::Value(62));
        } else if (c.level == 305) {
            EXPECT_EQ(r->get("ap"), core::Value(47)) << "a shadow level's numbers go to the line acts";
            EXPECT_EQ(r->get("clan"), core::Value(20));
        } else {
            EXPECT_EQ(r->get("ap"), core::Value(62));
            EXPECT_EQ(r->get("amwvchp"), core::Value(40));
        }
        if (c.gm != 1) {
            // The lineages stand in the record under two keys, and the lists must agree; ids are
            // left out because they are random.
            EXPECT_EQ(withoutIds(r->get("amlins")), withoutIds(r->get("lineages")));
        }
        EXPECT_FALSE(GameState::check(core::Value(r)));
        // Removed before the next round, where this 15 would otherwise be counted a second time.
        LiveData::activeGlbTrnNumAnims->clear();
        tearDownLevel();
    }
    // A target above the score is kept.
    playing(77);
    // Set after playing(), whose reset would come too late otherwise. No number is in flight here,
    // so the score stays at 19990, below the target.
    LiveData::nextHighScoreTarget = 40000;
    ASSERT_TRUE(GameStateUtil::captureFullCurrState());
    EXPECT_EQ(storedRecord()->get("nhst").asFloat(), 40000);
}

TEST_F(Unfinished, NothingIsWrittenWhereNoResumeCouldFollow) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        bool traced;
    };
    // Each change is applied to a level 5 that could be captured, so it alone causes the refusal.
    // Only the missing speck leaves a trace line; the other refusals are silent.
    const Case cases[] = {
        {"captures off", [] { LiveData::can_capture_states = false; }, false},
        {"puzzle", [] { LiveData::puzzle_mode = true; }, false},
        {"tutorial", [] { LiveData::tutorial_mode = true; }, false},
        {"staged level", [] { LiveData::current_level = 66; }, false},
        {"puzzle level", [] { LiveData::current_level = 8; }, false},
        {"no speck in hand", [] { Placer::currPlacing->Destroy(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playing(5);
        // A marker text in the store: finding it unchanged shows that a refused capture neither
        // overwrites nor clears an earlier record.
        DataStore::insert("unfings", "{\"earlier\":1}");
        traces.clear();
        c.setUp();
        EXPECT_FALSE(GameStateUtil::captureFullCurrState());
        EXPECT_EQ(stored(), core::Value("{\"earlier\":1}"));
        // Compares two truth values, so a trace line that should not be there fails as much as a
        // missing one. The empty check keeps back() from being called on an empty list.
        EXPECT_EQ(!traces.empty() && traces.back().find("CANCELLED CAPTURE") != std::string::npos, c.traced);
        // Neither playing() nor tearDownLevel() puts these three flags back, so the next case
        // would be refused for the wrong reason.
        LiveData::can_capture_states = true;
        LiveData::puzzle_mode = LiveData::tutorial_mode = false;
        tearDownLevel();
    }
}

TEST_F(Unfinished, CaptureResumeCaptureGivesTheSameRecordInEveryMode) {
    for (int level : {5, 77, 78, 210, 305}) {
        SCOPED_TRACE(level);
        playing(level);
        ASSERT_TRUE(GameStateUtil::captureFullCurrState());
        // Text and board are kept before the level is torn down, as the only reference for what
        // the resume has to rebuild.
        const std::string first = stored().asText();
        const std::vector<std::string> boardBefore = board();
        tearDownLevel();

        // Reading and resuming are separate steps: the first parses and checks the stored text,
        // the second rebuilds the level from the record it is given.
        core::RecordPtr read = GameStateUtil::unfinishedGameState();
        ASSERT_TRUE(read);
        ASSERT_TRUE(GameStateUtil::resumeLevel(read));
        EXPECT_EQ(board(), boardBefore);
        ASSERT_EQ(placing().size(), 1u);
        EXPECT_EQ(placing()[0]->kind, UnitsData::THF);
        EXPECT_EQ(Placer::currPlacing.get(), placing()[0]);
        ASSERT_EQ(PLProtectee::inUse().size(), 1u);
        // Still hurt: 4 of the original 6, not refilled by being made anew.
        EXPECT_EQ(PLProtectee::inUse()[0]->get_hp(), 4);
        EXPECT_EQ(PLStateFoe::inUse().size(), level == 77 ? 0u : 1u);
        EXPECT_EQ(LiveData::total_turns_taken, 31);
        EXPECT_EQ(LiveData::last_megaspeck_at, 20);
        // The marker is down again after a resume that finished; left standing, it would make the
        // next start discard the record.
        EXPECT_EQ(DataStore::peek(GameStateUtil::resume_marker), core::Value(false));
        EXPECT_EQ(stored().asText(), first) << "a resumed level writes nothing at its begin";

        ASSERT_TRUE(GameStateUtil::captureFullCurrState());
        core::Value expected = *core::Json::parse(first);
        // The change goes through the record that expected shares, so it shows up when expected is
        // turned into text below. Without it the first capture's 47 would be compared with 0.
        if (level == 77) expected.asRecord()->set("ap", 0);  // the endless mode starts its atoms at 0
        // The rebuilt objects draw new ids, so the two texts can match only with the ids left out.
        EXPECT_EQ(withoutIds(*core::Json::parse(stored().asText())), withoutIds(expected));
        tearDownLevel();
    }
}

TEST_F(Unfinished, TheNextSpeckRepeatsComeBackAndAnOlderRecordLeavesThemAsANewLevelHasThem) {
    struct Case {
        const char* what;
        bool keepKeys;
        bool repeat, repeatAgain;
        int chance;
    };
    // The first two rows use opposite flags, so a value that merely kept its default would show in
    // one of them. The third expects false, false and 0 although the captured level had other
    // values.
    const Case cases[] = {{"stored", true, true, false, 25}, {"stored, the other way", true, false, true, 0},
                          {"an older record", false, false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playing(5);
        gridvale::util::UnitUtil::cloneLastLineage = true;
        // For the first row this gives false, for the second true. The older record gets true,
        // true and 50, none of which may come back.
        gridvale::util::UnitUtil::cloneLastLineageAgain = !c.repeat || !c.keepKeys;
        gridvale::util::UnitUtil::cloneLastLineageP = c.keepKeys ? c.chance : 50;
        if (c.keepKeys) gridvale::util::UnitUtil::cloneLastLineage = c.repeat;
        ASSERT_TRUE(GameStateUtil::captureFullCurrState());
        core::RecordPtr r = storedRecord();
        // Removing the three keys makes a record as written before they existed. The reader must
        // accept that, unlike a record that lacks a base key.
        if (!c.keepKeys)
            for (const char* key : {"cloneLastLineage", "cloneLastLineageAgain", "cloneLastLineageP"}) r->remove(key);
        // The record was parsed from the text, so the removal counts only once it is written back.
        DataStore::insert("unfings", core::Json::stringify(core::Value(r)));
        tearDownLevel();
        // Shows that the values checked after the resume come from the record and are not left
        // over from before.
        EXPECT_FALSE(gridvale::util::UnitUtil::cloneLastLineage) << "the per-level reset clears them";
        core::RecordPtr read = GameStateUtil::unfinishedGameState();
        ASSERT_TRUE(read);
        ASSERT_TRUE(GameStateUtil::resumeLevel(read));
        EXPECT_EQ(gridvale::util::UnitUtil::cloneLastLineage, c.repeat);
        EXPECT_EQ(gridvale::util::UnitUtil::cloneLastLineageAgain, c.repeatAgain);
        EXPECT_EQ(gridvale::util::UnitUtil::cloneLastLineageP, c.chance);
        tearDownLevel();
    }
}

TEST_F(Unfinished, TheReaderRefusesDamagedRecordsAndClearsThem) {
    playing(5);
    ASSERT_TRUE(GameStateUtil::captureFullCurrState());
    // Captured once, and the source of every case below; it must stay unspoilt until the loop is
    // done.
    const core::RecordPtr good = storedRecord();
    tearDownLevel();
    struct Case {
        const char* what;
        std::function<void(core::Record&)> spoil;
    };
    // Builds a change to one field of the first listed speck. Key and value are captured by copy
    // because the change runs later, inside the loop.
    auto unitField = [](const char* key, core::Value v) {
        return [key, v](core::Record& r) { r.get("units").asList()->at(0).asRecord()->set(key, v); };
    };
    // The same for the first listed enemy, the one not killed.
    auto enemyField = [](const char* key, core::Value v) {
        return [key, v](core::Record& r) { r.get("enemies").asList()->at(0).asRecord()->set(key, v); };
    };
    // Each case spoils one thing in a record that is otherwise good. Some values are wrong only in
    // relation to others: "gm" 2 is a real mode but not that of level 5, and a health of 99 is a
    // proper number but above the protectee's full 6.
    const Case cases[] = {
        {"a base key missing", [](core::Record& r) { r.remove("wvel"); }},
        {"a flag that is a number", [](core::Record& r) { r.set("cfqe", 1); }},
        {"a fraction for an int", [](core::Record& r) { r.set("ttt", 3.5); }},
        {"a list that is a record", [](core::Record& r) { r.set("units", core::makeRecord()); }},
        {"a puzzle level", [](core::Record& r) { r.set("lv", 8); }},
        {"a tutorial", [](core::Record& r) { r.set("lv", 98); }},
        {"the staged level", [](core::Record& r) { r.set("lv", 66); }},
        {"a menu code", [](core::Record& r) { r.set("lv", 100); }},
        {"the mode of another level", [](core::Record& r) { r.set("gm", 2); }},
        {"the hand off the board", [](core::Record& r) { r.set("currPlX", 6); }},
        {"an unknown kind in hand", [](core::Record& r) { r.set("currPlKind", 9999); }},
        {"a speck off the board", unitField("tileY", 7)},
        {"a speck of no kind", unitField("kind", 424242)},
        {"a lineage beyond 8", [](core::Record& r) { r.set("flin", 9); }},
        {"a count below zero", [](core::Record& r) { r.set("wv", -1); }},
        {"a huge count", [](core::Record& r) { r.set("ap", 1e12); }},
        {"a protectee over full health",
         [](core::Record& r) { r.get("vips").asList()->at(0).asRecord()->set("hp", 99.0); }},
        {"an unknown enemy", [](core::Record& r) { r.get("enemies").asList()->at(0).asRecord()->set("kind", 999); }},
        {"an enemy's walk-in step that is text", enemyField("walkInItr", "two")},
        {"an enemy's turn counter out of range", enemyField("turnCount", 1e9)},
        {"an enemy's placing that is a number", enemyField("immediateInit", 1)},
        {"a caster's charge that is text", enemyField("isCharged", "yes")},
        {"a bad extra key", [](core::Record& r) { r.set("last_megaspeck_at", "soon"); }},
        {"a repeat flag that is a number", [](core::Record& r) { r.set("cloneLastLineage", 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The way through text makes a deep copy. Copying the record pointer would share the
        // nested lists, and one case's damage would carry over into the next.
        auto copy = core::Json::parse(core::Json::stringify(core::Value(good)))->asRecord();
        c.spoil(*copy);
        DataStore::insert("unfings", core::Json::stringify(core::Value(copy)));
        traces.clear();
        EXPECT_FALSE(GameStateUtil::unfinishedGameState());
        // A refusal also clears the store, so the same damaged record is not met again at the next
        // start.
        EXPECT_EQ(stored(), core::Value(""));
        ASSERT_FALSE(traces.empty());
        EXPECT_NE(traces.back().find("refused"), std::string::npos) << traces.back();
    }
    // Text that is no JSON, a value that is no text, and no key at all.
    DataStore::insert("unfings", "[");
    // An unclosed list is stopped by the parser, before any field check, and so leaves a different
    // trace line from the refusals above.
    traces.clear();
    EXPECT_FALSE(GameStateUtil::unfinishedGameState());
    EXPECT_EQ(stored(), core::Value(""));
    EXPECT_NE(traces.back().find("[!] JSON Decode Error"), std::string::npos);
    DataStore::insert("unfings", 12);
    EXPECT_FALSE(GameStateUtil::unfinishedGameState());
    EXPECT_EQ(stored(), core::Value(""));
    // Removes the key itself, which is a different start from a key with a cleared value.
    DataStore::fullyClear();
    EXPECT_FALSE(GameStateUtil::unfinishedGameState());
    EXPECT_EQ(stored(), core::Value("")) << "the first read stores the empty text";
    // The unspoilt record passes, and so does an enemy still waiting for a
    // column (none stored) and walking in at a stored step.
    DataStore::insert("unfings", core::Json::stringify(core::Value(good)));
    // The counterpart to the loop: the same record without damage is accepted, so the refusals
    // came from the spoilt fields.
    EXPECT_TRUE(GameStateUtil::unfinishedGameState());
    // This points into the good record itself, so the changes below alter it for good; nothing
    // after them may count on the unspoilt one.
    const core::RecordPtr waiting = good->get("enemies").asList()->at(0).asRecord();
    waiting->set("tileX", core::Value());
    waiting->set("immediateInit", false);
    // Negative is allowed for this step, while counts such as "wv" are refused below zero.
    waiting->set("walkInItr", -2);
    DataStore::insert("unfings", core::Json::stringify(core::Value(good)));
    EXPECT_TRUE(GameStateUtil::unfinishedGameState());
}

TEST_F(Unfinished, AResumeThatFailsOrNeverFinishesClearsTheRecord) {
    playing(5);
    ASSERT_TRUE(GameStateUtil::captureFullCurrState());
    // Kept aside because the first half of the test ends with the store cleared, and the second
    // half needs the same valid record.
    const std::string text = stored().asText();
    tearDownLevel();

    // The enemy pool fails: the rebuild throws, the record goes.
    struct BrokenPool : gridvale::objpools::PLEnemy {
        // The record itself is good and passes the reader; the error arises only when the rebuild
        // asks for its enemy. resumeLevel must catch it and return false, not let it through to
        // the start-up code.
        core::Object* create(const core::RecordPtr&) override { throw std::runtime_error("no enemies today"); }
    };
    gridvale::objpools::PLEnemy::install(std::make_shared<BrokenPool>());
    core::RecordPtr read = GameStateUtil::unfinishedGameState();
    ASSERT_TRUE(read);
    EXPECT_FALSE(GameStateUtil::resumeLevel(read));
    EXPECT_EQ(stored(), core::Value(""));
    EXPECT_FALSE(GameStateUtil::unfinishedGameState());
    // The rebuild may have made some objects before the pool threw.
    tearDownLevel();

    // A crash during the rebuild leaves the marker: the next start opens the menu.
    DataStore::insert("unfings", text);
    // A valid record with the marker up is the state left by a run that ended in the middle of a
    // resume. The reader must turn it down in spite of its good content, or each start would run
    // into the same crash.
    DataStore::insert(GameStateUtil::resume_marker, true);
    EXPECT_FALSE(GameStateUtil::unfinishedGameState());
    EXPECT_EQ(stored(), core::Value(""));
    // The marker goes down along with the record, so a level captured later can be resumed again.
    EXPECT_EQ(DataStore::peek(GameStateUtil::resume_marker), core::Value(false));
}

}  // namespace
}  // namespace entitytest

namespace entitytest {
namespace {

// Needs no fixture: the files are parsed and given straight to check(), with neither the store nor
// a board involved.
TEST(UnfinishedLevelSeeds, TheFuzzSeedsAreValidRecordsOfEveryMode) {
    const std::filesystem::path dir = std::filesystem::path(GRIDVALE_SOURCE_DIR) / "fuzz/corpus/unfinished_level";
    // Gathers the modes met, as the folder is listed in no fixed order and may hold several seeds
    // of one mode.
    std::set<int> modes;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto parsed = core::Json::parse(text);
        // Stops the test here, since the lines below dereference the parsed value.
        ASSERT_TRUE(parsed) << entry.path();
        const auto fault = GameState::check(*parsed);
        EXPECT_FALSE(fault) << entry.path() << ": " << fault.value_or("");
        modes.insert(parsed->asRecord()->get("gm").asInt());
    }
    // Each mode needs at least one seed and no other value may occur. An empty folder fails here
    // too, as the loop would then have checked nothing.
    EXPECT_EQ(modes, (std::set<int>{1, 2, 3}));
}

}  // namespace
}  // namespace entitytest
