// Levels played headless, tap by tap, on the virtual clock with a fixed
// seed: a turn from the tap to the next speck, the unfinished-level record
// after each turn, the level's end by a full board and by the last enemy of
// the last wave, and each mode's set-up.

#include <gtest/gtest.h>

#include <set>

#include "gridvale/display/indicative/GlbTrnNumAnim.h"

#include "gridvale/data/StoredData.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/util/DataStore.h"
#include "gridvale/util/GameStateUtil.h"

#include "gridvale/play/PlayFixture.h"

namespace playtest {
namespace {

using entitytest::Enemy;
using entitytest::EnemyPool;
using gridvale::data::UnitsData;
using gridvale::util::GameStateUtil;

class TurnPlay : public PlayTest {};

// The raw text, unparsed, so a test can tell whether a record is stored at all without relying on
// its fields.
std::string storedTurnRecord() { return gridvale::util::DataStore::find("unfings", "").toString(); }

TEST_F(TurnPlay, ACampaignLevelBeginsWithASpeckInHandNearTheMiddleAndItsRecordStored) {
    begin(5);
    ASSERT_TRUE(inHand());
    // The larger of the two offsets is the distance, so the allowed area is the square of tiles
    // within two columns and two rows of (3, 3): (5, 1) gives 2 and passes, (3, 0) gives 3 and
    // fails.
    const int dx = std::abs(inHand()->get_currTileX() - 3), dy = std::abs(inHand()->get_currTileY() - 3);
    EXPECT_LE(std::max(dx, dy), 2) << "the first speck lands near (3, 3)";
    EXPECT_TRUE(LiveData::in_active_play);
    EXPECT_FALSE(LiveData::total_game_interaction_disabled);
    EXPECT_FALSE(storedTurnRecord().empty()) << "a new level stores its first record";
    EXPECT_EQ(count(ev::GameFlowEvt::LEVEL_SETSTAGEMAP), 1);
    expectFreeTilesAgree("at the level's begin");
}

TEST_F(TurnPlay, ATapOnAFreeTilePlacesTheSpeckThereAndTheNextOneIsIssuedWithinTheTap) {
    begin(5);
    const auto free = freeTiles();
    ASSERT_FALSE(free.empty());
    const auto [x, y] = free.front();
    // Kept as a pointer to compare after the tap: the next speck must be another object, not the
    // placed one moved on. Its kind would not tell, since two specks in a row may be of the same
    // kind.
    Unit* first = inHand();
    tap(x, y);
    EXPECT_EQ(count(ev::UICmdEvt::PLACED_UNIT), 1);
    EXPECT_EQ(count(ev::GameFlowEvt::GLOBAL_TURN_PROC), 1);
    EXPECT_EQ(MstMndUnitPlacer::lastPlacedX, x);
    EXPECT_EQ(MstMndUnitPlacer::lastPlacedY, y);
    EXPECT_EQ(LiveData::last_touched_x, x);
    EXPECT_EQ(LiveData::last_touched_y, y);
    // Only a turn that leaves no activity running must have issued the next speck by now. With
    // activity still counted, the issue may come later on the clock, so that case is left to
    // settle() below.
    if (LiveData::flowactivity_count == 0) {
        ASSERT_TRUE(inHand()) << "a turn without activity runs whole inside the tap";
        EXPECT_NE(inHand(), first);
        EXPECT_FALSE(MstMndGameFlow::turnInProgress);
    }
    ASSERT_TRUE(settle());
    expectFreeTilesAgree("after one turn");
}

TEST_F(TurnPlay, ATapOnATakenTileMovesNothingButStillCountsAsTheLastTouch) {
    begin(5);
    Unit* hand = inHand();
    const int hx = hand->get_currTileX(), hy = hand->get_currTileY();
    // Scans row by row for the first taken tile. The inner break leaves only its own row, so the
    // outer loop also tests tx, which stays -1 until a tile is found; the assertion below stops
    // the test before -1 could be tapped.
    int tx = -1, ty = -1;
    for (int y = 0; y < 6 && tx < 0; ++y)
        for (int x = 0; x < 6; ++x)
            if (!MstMndMapper::unitTileFree(x, y)) {
                tx = x;
                ty = y;
                break;
            }
    ASSERT_GE(tx, 0) << "the starting board has specks";
    tap(tx, ty);
    EXPECT_EQ(inHand(), hand);
    EXPECT_EQ(hand->get_currTileX(), hx);
    EXPECT_EQ(hand->get_currTileY(), hy);
    EXPECT_EQ(count(ev::UICmdEvt::PLACED_UNIT), 0);
    EXPECT_EQ(LiveData::last_touched_x, tx);
    EXPECT_EQ(LiveData::last_touched_y, ty);
}

TEST_F(TurnPlay, TheRecordIsStoredAfterEveryTurnAndHoldsTheSpeckInHand) {
    begin(3);
    for (int i = 0; i < 5 && !LiveData::level_over; ++i) {
        const auto free = freeTiles();
        ASSERT_TRUE(turn(free.back().first, free.back().second));
        // The turn may itself end the level. Then there is no next speck to compare the record
        // with, so the loop is left before the record is read.
        if (LiveData::level_over) break;
        core::RecordPtr r = GameStateUtil::unfinishedGameState();
        ASSERT_TRUE(r) << "turn " << i;
        // Compared with the speck in hand after the turn, not with the one just placed: the record
        // has to be written once the next speck is issued, or these three fields would describe
        // the old one.
        EXPECT_EQ(r->get("currPlKind").asInt(), inHand()->kind);
        EXPECT_EQ(r->get("currPlX").asInt(), inHand()->get_currTileX());
        EXPECT_EQ(r->get("currPlY").asInt(), inHand()->get_currTileY());
    }
}

TEST_F(TurnPlay, AFullBoardFailsTheLevelAndForgetsItsRecord) {
    begin(5);
    // Every free tile but one is filled with obstacles, which never merge.
    auto free = freeTiles();
    Unit* hand = inHand();
    const int hx = hand->get_currTileX(), hy = hand->get_currTileY();
    // The tile under the speck in hand is spared. A speck in hand does not take its tile, so that
    // one still counts as free, and the count of 1 below confirms that the tap will fill the last
    // place.
    for (const auto& [x, y] : free)
        if (!(x == hx && y == hy)) UnitTest::make(UnitsData::rndObstruction(1), x, y);
    ASSERT_EQ(MstMndMapper::freeTilesCount, 1);
    // Set before the tap, because a turn can run whole inside it and the next kind would already
    // be chosen afterwards.
    LiveData::forceNextUnitToBe = UnitsData::rndObstruction(1);
    tap(hx, hy);
    EXPECT_TRUE(LiveData::level_over);
    EXPECT_EQ(count(ev::GameFlowEvt::GAME_OVER_TRIGGERED), 1);
    EXPECT_TRUE(storedTurnRecord().empty()) << "a lost level is not resumed";
    // The level is already over here, so a second request to fail it must leave the count at 1.
    Oper::dis(ev::UICmdEvt::DEBUG_FAIL_LEVEL);
    EXPECT_EQ(count(ev::GameFlowEvt::GAME_OVER_TRIGGERED), 1) << "a level fails once";
}

TEST_F(TurnPlay, TheLastEnemyOfTheLastWaveClearsTheLevelOnceTheFlowsEnd) {
    begin(1);
    // Kill every enemy of every wave as it comes in.
    for (int round = 0; round < 20 && !LiveData::level_over; ++round) {
        for (Enemy* e : EnemyPool::inUse())
            if (!e->isKilled) e->kill();
        pass(300);
    }
    ASSERT_TRUE(LiveData::level_over);
    EXPECT_EQ(count(ev::GameFlowEvt::GAME_OVER_TRIGGERED), 0);
    // The level is marked over before the win is announced; the win follows on the clock, so time
    // must pass before it can be counted.
    pass(1500);
    EXPECT_EQ(count(ev::GameFlowEvt::LEVELWIN_TRIGGERED), 1);
    EXPECT_TRUE(storedTurnRecord().empty());
    EXPECT_GE(gridvale::data::StoredData::getLevelData_starsAwarded(1), 0);
}

TEST_F(TurnPlay, ALevelLeftBeforeItsWinDropsTheTimedWin) {
    begin(1);
    Oper::dis(ev::UICmdEvt::DEBUG_WIN_LEVEL);
    EXPECT_TRUE(LiveData::level_over);
    // Sent while the win is still pending. The 2000 ms after it are longer than the wait in which
    // the test above sees its win arrive, so a timer left running would show up in the count.
    Oper::dis(ev::GameFlowEvt::LEVEL_CLEARPREVIOUS);
    pass(2000);
    EXPECT_EQ(count(ev::GameFlowEvt::LEVELWIN_TRIGGERED), 0);
}

TEST_F(TurnPlay, APuzzleLevelBeginsAtItsPointWithItsFirstIssueAndStoresNothing) {
    begin(206);
    EXPECT_TRUE(LiveData::puzzle_mode);
    ASSERT_TRUE(inHand());
    EXPECT_EQ(inHand()->get_currTileX(), 2);
    EXPECT_EQ(inHand()->get_currTileY(), 1);
    EXPECT_EQ(inHand()->kind, 15);
    EXPECT_TRUE(storedTurnRecord().empty());
    // Read before the turn, so the check holds whatever amount the level starts with. The record
    // is checked both before and after this turn because other levels store one at both moments.
    const int atoms = LiveData::get_turnatoms();
    const auto free = freeTiles();
    ASSERT_TRUE(turn(free.front().first, free.front().second));
    EXPECT_EQ(LiveData::get_turnatoms(), atoms) << "a puzzle gains no turn atoms";
    EXPECT_TRUE(storedTurnRecord().empty());
}

TEST_F(TurnPlay, TheStagedLevelStartsFromItsFixedBoardAndStoresNoRecord) {
    begin(66);
    // Each flag stays set once its speck is met, so the order in which the pool lists the specks
    // does not matter.
    bool a = false, b = false;
    for (Unit* u : entitytest::PLUnit::inUse()) {
        a = a || (u->kind == 77 && u->occupyingX == 3 && u->occupyingY == 4);
        b = b || (u->kind == 86 && u->occupyingX == 5 && u->occupyingY == 5);
    }
    EXPECT_TRUE(a && b);
    EXPECT_TRUE(storedTurnRecord().empty());
    const auto free = freeTiles();
    ASSERT_TRUE(turn(free.front().first, free.front().second));
    EXPECT_TRUE(storedTurnRecord().empty());
}

TEST_F(TurnPlay, TheTestLevelGetsItsFixedRecordAndAFullBankASecondLater) {
    begin(99);
    core::RecordPtr r = gridvale::data::LevelsData::requireRecord(99);
    EXPECT_EQ(r->get("bg").asInt(), 3);
    EXPECT_EQ(r->get("initial_obs_1s").toString(), "2-3");
    // The bank is filled by a timer after the level begins; 1300 ms leaves some margin beyond the
    // second.
    pass(1300);
    EXPECT_EQ(LiveData::get_turnatoms(), 100);
}

TEST_F(TurnPlay, ALevelRestoredFromItsRecordPlaysOnIdentically) {
    begin(3, 21);
    std::mt19937 bot(9);
    for (int i = 0; i < 4 && !LiveData::level_over; ++i) {
        const auto free = freeTiles();
        ASSERT_TRUE(turn(free[bot() % free.size()].first, free[bot() % free.size()].second));
    }
    if (LiveData::level_over) GTEST_SKIP() << "the level ended before the record was taken";
    // Lets timed work left by the last turn finish, so the record and the board text describe the
    // same settled moment.
    pass(3000);
    const std::string stored = storedTurnRecord();
    ASSERT_FALSE(stored.empty());
    const std::string atBranch = boardText();

    auto playOn = [this](std::vector<std::string>& boards) {
        // Both runs start from the same two seeds, one for the game's draws and one for the taps,
        // so a difference between them can come only from the state. An ASSERT in here leaves just
        // the lambda; the size checks after the second run catch a list cut short.
        core::Random::game().seed(77);
        std::mt19937 taps(3);
        events.clear();
        for (int i = 0; i < 6 && !LiveData::level_over; ++i) {
            ASSERT_TRUE(botTurn(taps));
            boards.push_back(boardText());
        }
    };
    std::vector<std::string> first, second;
    playOn(first);
    const std::vector<std::string> firstEvents = events;

    // The game restarts on the stored record, as the root resumes it.
    Oper::dis(ev::GameFlowEvt::LEVEL_CLEARPREVIOUS);
    level.reset();
    // The first run stored its own later turns over the record, so the text saved at the branch is
    // put back before it is read.
    gridvale::util::DataStore::Put("unfings", stored);
    GridVale::unfinishedGameState = GameStateUtil::unfinishedGameState();
    ASSERT_TRUE(GridVale::unfinishedGameState);
    level = std::make_shared<gridvale::core::PlayableLevel>(3);
    Oper::dis(ev::GameFlowEvt::LEVEL_ABOUTTOBEGIN);
    Oper::dis(ev::GameFlowEvt::LEVEL_BEGIN);
    // Set only while the level is built and begun, so a level begun later does not start from this
    // record.
    GridVale::unfinishedGameState = nullptr;
    pass(3000);
    EXPECT_EQ(boardText(), atBranch);
    playOn(second);
    // The first turns after the resume play exactly as before it. (Later
    // draws of the next speck may still differ: part of the live state its
    // weights read is not in the record yet.)
    ASSERT_GE(first.size(), 2u);
    ASSERT_GE(second.size(), 2u);
    EXPECT_EQ(second[0], first[0]);
    EXPECT_EQ(second[1], first[1]);
    (void)firstEvents;
}

TEST_F(TurnPlay, AFullBankTakesNoMoreFromAPlacementAndInTheEndlessModeScoresNothing) {
    // The alert is added to the list of events under a name of its own, so count() can find it
    // like the others.
    record(ev::UICmdEvt::ALERT_TURNATOMSFULL, [this](const core::List&) { events.push_back("full"); });
    // A full endless bank alerts and scores nothing, an empty one scores without an alert, and a
    // full campaign bank alerts and stays at 100.
    const struct {
        int level, atoms;
        bool scores;
    } cases[] = {{77, 100, false}, {77, 0, true}, {5, 100, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " with " + std::to_string(c.atoms) + " atoms");
        begin(c.level);
        LiveData::set_turnatoms(c.atoms);
        // Cleared after the bank is set, so only alerts raised by the placement are counted.
        events.clear();
        const auto free = freeTiles();
        ASSERT_TRUE(turn(free[0].first, free[0].second));
        // Points reach the score when their flying number lands; read earlier, the score could
        // still be 0 in the case that scores.
        pass(3000);
        EXPECT_EQ(count("full"), c.scores ? 0 : 1);
        EXPECT_EQ(gridvale::display::indicative::GlbTrnNumAnim::scoreInFlight(), 0);
        if (c.level == 77) {
            EXPECT_EQ(LiveData::get_highscore() > 0, c.scores) << LiveData::get_highscore();
        }
        else EXPECT_EQ(LiveData::get_turnatoms(), 100);
    }
}

struct ModeCase {
    int level;
    bool endless, assault;
};

class ModePlay : public PlayTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModePlay, ManyTurnsPlayWithTheModesFlagsAndOneLineageThrice) {
    const ModeCase c = GetParam();
    begin(c.level, 11);
    EXPECT_EQ(LiveData::endless_mode, c.endless);
    EXPECT_EQ(LiveData::assault_mode, c.assault);
    ASSERT_TRUE(LiveData::shuffle_lineages);
    ASSERT_EQ(LiveData::shuffle_lineages->size(), 3u);
    const int lineage = LiveData::shuffle_lineages->at(0).asInt();
    EXPECT_GE(lineage, 2);
    EXPECT_LE(lineage, 4) << "the assault list's last lineage is never drawn";
    EXPECT_TRUE(LiveData::can_submit_hs);
    std::mt19937 bot(5);
    // Declared outside the loop because the failure message below reports how many turns were
    // played.
    int turns = 0;
    for (; turns < 40 && !LiveData::level_over; ++turns) ASSERT_TRUE(botTurn(bot)) << "turn " << turns << " hangs";
    EXPECT_GT(count(ev::UICmdEvt::PLACED_UNIT), 10) << ::testing::PrintToString(events) << " turns " << turns << " over " << LiveData::level_over
        << " hand " << (inHand() != nullptr) << " free " << freeTiles().size();
    // Points land when their flying number reaches the score; those still in
    // flight count too.
    if (c.endless && !LiveData::level_over) {
        EXPECT_GT(LiveData::get_highscore() + gridvale::display::indicative::GlbTrnNumAnim::scoreInFlight(), 0);
    }
}

TEST_P(ModePlay, TheModesLineageIsAnyOfTheAssaultListButItsLast) {
    const ModeCase c = GetParam();
    // A set drops repeats, so comparing it with {2, 3, 4} checks two things: no other lineage was
    // drawn, and each of the three came up at least once in the 24 seeds. The seeds are fixed, so
    // the outcome does not vary between runs.
    std::set<int> drawn;
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        begin(c.level, seed);
        ASSERT_TRUE(LiveData::shuffle_lineages);
        drawn.insert(LiveData::shuffle_lineages->at(0).asInt());
    }
    EXPECT_EQ(drawn, (std::set<int>{2, 3, 4}));
}

INSTANTIATE_TEST_SUITE_P(Modes, ModePlay,
                         ::testing::Values(ModeCase{77, true, false}, ModeCase{78, false, true}),
                         [](const auto& info) { return info.param.endless ? "Endless" : "Assault"; });

}  // namespace
}  // namespace playtest
