// The live level state: the gauge, counters and score with their events,
// the entry columns, active kinds and tier lists, the level sequence and
// mode queries, the platform and level flags, and the four resets.
//
// Sections:
//   1. Turn atoms, counters and score
//   2. Entry columns, active kinds and tier lists
//   3. Level sequence, mode queries and flags
//   4. Resets

#include <gtest/gtest.h>

#include <memory>

#include "gridvale/data/LevelFixture.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/util/iss/ClassForIsAndroid.h"
#include "gridvale/util/iss/ClassForIsShadowLv.h"
#include "gridvale/util/iss/ClassForIsWebVer.h"
#include "gridvale/util/iss/ISSUtil.h"
#include "kv/ol/vor/kelvar/ntrfaces/IKvDisplayObj.h"

namespace gridvale::data::test {
namespace {

using core::makeList;
using core::Value;
using events::GameFlowEvt;
using events::UICmdEvt;

// Checks the running level's state, which LiveData keeps in static fields shared by all tests.
// Tests set fields or call setters, then read back the stored values and the events and trace
// lines the fixture has recorded; forget clears those records just before the step under test.
// Draws are scripted, so a random choice has one expected result. The fixture runs the per-game
// and per-level resets before and after each test, which is why a test may leave fields changed.
// The last part scrambles the per-level fields and checks what the resets bring back.
const std::string kAtoms = GameFlowEvt::TURNATOMS_MODIFIED;
const std::string kScore = GameFlowEvt::HIGHSCORE_UPDATED;
const std::string kAward = GameFlowEvt::HIGHSCORE_STOCKITEMAWARD;
const std::string kLineActs = UICmdEvt::CURR_LINE_ACTS_NUM_CHANGED;
const std::string kMoves = UICmdEvt::CURR_MOVES_AND_SCARES_NUM_CHANGED;

class LiveState : public LevelTest {};

// --- 1. Turn atoms, counters and score ------------------------------------------

TEST_F(LiveState, TheGaugeHoldsZeroToAHundredAtoms) {
    struct Case {
        int set;
        int stored;
        int turns;
        bool full;
    };
    // The gauge holds 0 to 100, and 20 atoms make one available turn, rounded down: 99 gives 4
    // turns and 19 none. Values outside are cut to the nearest end, so 130 is stored as 100 and -5
    // as 0.
    const Case cases[] = {{130, 100, 5, true}, {100, 100, 5, true}, {99, 99, 4, false}, {20, 20, 1, false},
                          {19, 19, 0, false},  {0, 0, 0, false},    {-5, 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        forget();
        // The setter returns the value it was given, not the stored one: 130 comes back as 130
        // while the gauge holds 100.
        EXPECT_EQ(LiveData::set_turnatoms(c.set), c.set);
        EXPECT_EQ(LiveData::get_turnatoms(), c.stored);
        EXPECT_EQ(LiveData::get_turns_available(), c.turns);
        EXPECT_EQ(LiveData::turnatomsFull(), c.full);
        EXPECT_EQ(LiveData::get_fullTurnAtoms(), c.full);
        // One event per call, also when the stored value stays the same, as from 0 to -5.
        EXPECT_EQ(heard, std::vector<std::string>{kAtoms});
    }
    // Turns are the floor of the quotient, also below zero.
    LiveData::mTurnatoms = -1;
    EXPECT_EQ(LiveData::get_turns_available(), -1);
    LiveData::mTurnatoms = -21;
    EXPECT_EQ(LiveData::get_turns_available(), -2);
}

TEST_F(LiveState, CountersCapOrAnnounce) {
    forget();
    // The cap is 40, and here too the setter returns what it was given. The merge value has no
    // event, unlike the two counters below.
    EXPECT_EQ(LiveData::set_latestMergeValue(55), 55);
    EXPECT_EQ(LiveData::get_latestMergeValue(), 40);
    LiveData::set_latestMergeValue(12);
    EXPECT_EQ(LiveData::get_latestMergeValue(), 12);
    EXPECT_TRUE(heard.empty());

    EXPECT_EQ(LiveData::set_currLineActsNum(7), 7);
    EXPECT_EQ(LiveData::set_currMNSNum(3), 3);
    EXPECT_EQ(LiveData::get_currLineActsNum(), 7);
    EXPECT_EQ(LiveData::get_currMNSNum(), 3);
    EXPECT_EQ(heard, (std::vector<std::string>{kLineActs, kMoves}));
}

TEST_F(LiveState, TheScoreSplitsIntoThreeParts) {
    struct Case {
        int score, p1, p2, p3;
    };
    // The parts are rounded down from the left and the last takes what remains: 11 gives 3, then
    // half of the other 8, which is 4, and 4. For -11 the floor gives -4, then -4 out of -7, and
    // -3 is left.
    for (const Case& c : {Case{10, 3, 3, 4}, Case{11, 3, 4, 4}, Case{0, 0, 0, 0}, Case{-10, -4, -3, -3},
                          Case{-11, -4, -4, -3}, Case{20000, 6666, 6667, 6667}}) {
        SCOPED_TRACE(c.score);
        forget();
        LiveData::setHighscore(c.score);
        EXPECT_EQ(LiveData::mHighScore_1, c.p1);
        EXPECT_EQ(LiveData::mHighScore_2, c.p2);
        EXPECT_EQ(LiveData::mHighScore_3, c.p3);
        EXPECT_EQ(LiveData::get_highscore(), c.score);
        // The last case sets 20000, the award step, and still only the score event is heard: the
        // awards below come from addToHighscore.
        EXPECT_EQ(heard, std::vector<std::string>{kScore});
    }
    EXPECT_EQ(LiveData::get_hs_stockItemWhen(), 20000.0);
    // Whichever part takes an addition, the score is the same.
    for (double r : {0.1, 0.5, 0.9}) {
        // The draw picks the part that takes the points; 0.1, 0.5 and 0.9 lie in the three thirds
        // of its range.
        LiveData::setHighscore(0);
        core::Random::game().script({r});
        LiveData::addToHighscore(7);
        EXPECT_EQ(LiveData::get_highscore(), 7) << r;
    }
}

TEST_F(LiveState, EveryTwentyThousandPointsAwardAStockItem) {
    LiveData::setHighscore(19990);
    forget();
    // 19990 + 15 = 20005 reaches the target of 20000, so the award follows the score event and the
    // target moves on to 40000. The payload is true for this first award and false for the later
    // ones.
    LiveData::addToHighscore(15);
    EXPECT_EQ(heard, (std::vector<std::string>{kScore, kAward + " [true]"}));
    EXPECT_EQ(LiveData::nextHighScoreTarget, 40000);

    LiveData::setHighscore(39990);
    forget();
    // The score ends at 89990, past 40000, 60000 and 80000, but one call moves the target by one
    // step of 20000.
    LiveData::addToHighscore(50000);  // crosses two steps, awards once
    EXPECT_EQ(heard, (std::vector<std::string>{kScore, kAward + " [false]"}));
    EXPECT_EQ(LiveData::nextHighScoreTarget, 60000);
    forget();
    // Even one point is enough now: 89991 is above the target of 60000. The target catches up one
    // call at a time until it is 100000 and the awards stop.
    LiveData::addToHighscore(1);
    EXPECT_EQ(heard, (std::vector<std::string>{kScore, kAward + " [false]"}));
    EXPECT_EQ(LiveData::nextHighScoreTarget, 80000);
    forget();
    LiveData::addToHighscore(1);  // still above the new target
    EXPECT_EQ(heard, (std::vector<std::string>{kScore, kAward + " [false]"}));
    EXPECT_EQ(LiveData::nextHighScoreTarget, 100000);
    forget();
    LiveData::addToHighscore(1);
    EXPECT_EQ(heard, std::vector<std::string>{kScore});
}

TEST_F(LiveState, ScoresEarnTheirAchievementInsideTheWindows) {
    struct Case {
        int score;
        const char* id;
    };
    // A window includes both its ends: 10000 and 35000 give the same id and 36000 none, and 525000
    // still gives one while 525001 does not.
    const Case cases[] = {{9999, nullptr},
                          {10000, "firstocc_em_10k"},
                          {35000, "firstocc_em_10k"},
                          {36000, nullptr},
                          {50000, "firstocc_em_50k"},
                          {125000, "firstocc_em_100k"},
                          {225001, nullptr},
                          {300000, "firstocc_em_300k"},
                          {425000, "firstocc_em_400k"},
                          {525000, "firstocc_em_500k"},
                          {525001, nullptr}};
    for (const Case& c : cases) {
        const char* id = LiveData::scoreAchievementFor(c.score);
        // No achievement is a null pointer, turned into an empty text so that the contents are
        // compared and not the addresses.
        EXPECT_EQ(id ? std::string(id) : "", c.id ? std::string(c.id) : "") << c.score;
    }
}

// --- 2. Entry columns, active kinds and tier lists --------------------------------

void takeColumns(std::initializer_list<int> columns) {
    // true means free. There are four columns, 0 to 3; assign clears what an earlier step took.
    LiveData::unoccupied_enemy_positions.assign(4, true);
    for (int c : columns) LiveData::occupyEnemyPos(c);
}

TEST_F(LiveState, NewcomersEnterBesideAnEnemyWhenTheyCan) {
    // Columns 0 and 1 taken: 0 has no free neighbour, 1 offers 2.
    takeColumns({0, 1});
    // With columns 2 and 3 free the first draw picks 3. The 0.5 starts the neighbour search, the
    // third draw tries column 0 in vain, and the last one reaches column 1, whose free neighbour 2
    // replaces the 3.
    core::Random::game().script({drawFor(1, 2), 0.5, drawFor(0, 2), 0.0});
    EXPECT_EQ(LiveData::getRndUnoccupiedEnemyPos(), 2);
    EXPECT_EQ(core::Random::game().scriptLeft(), 0u);
    // Without the neighbour search: the drawn free column.
    for (int i : {0, 1}) {
        core::Random::game().script({drawFor(i, 2), 0.9});
        EXPECT_EQ(LiveData::getRndUnoccupiedEnemyPos(), 2 + i);
    }
    // On level 13 the search always runs.
    LiveData::current_level = 13;
    // The 0.9 that skipped the search above does not stop it on this level: the first draw picks
    // 3, but the result is 2, beside column 1.
    core::Random::game().script({drawFor(1, 2), 0.9, drawFor(1, 2)});
    EXPECT_EQ(LiveData::getRndUnoccupiedEnemyPos(), 2);
    LiveData::current_level = 0;

    takeColumns({3});
    // Free are 0, 1 and 2, and the first draw picks 0. The search then goes to 2, the one
    // neighbour of column 3.
    core::Random::game().script({drawFor(0, 3), 0.1, 0.0});
    EXPECT_EQ(LiveData::getRndUnoccupiedEnemyPos(), 2);

    // Nothing taken: one even draw and no second.
    takeColumns({});
    core::Random::game().script({drawFor(3, 4), 0.0});
    EXPECT_EQ(LiveData::getRndUnoccupiedEnemyPos(), 3);
    EXPECT_EQ(core::Random::game().scriptLeft(), 1u);

    takeColumns({0, 1, 2, 3});
    forget();
    // A full row gives -1 and a trace line; the caller must take -1 as no column.
    EXPECT_EQ(LiveData::getRndUnoccupiedEnemyPos(), -1);
    EXPECT_EQ(traces, std::vector<std::string>{"[LiveData !!! unoccupied.length : ,0]"});
}

TEST_F(LiveState, FreeingAColumnRemembersIt) {
    takeColumns({});
    LiveData::unoccupyEnemyPos(2);
    EXPECT_TRUE(LiveData::unoccupied_enemy_positions[2]);
    EXPECT_EQ(LiveData::last_enemy_occupied_tile_x, 2);
    // -1 is no column: both calls leave the four flags alone, yet freeing it sets the remembered
    // column to -1.
    LiveData::occupyEnemyPos(-1);
    LiveData::unoccupyEnemyPos(-1);
    EXPECT_EQ(LiveData::unoccupied_enemy_positions, std::vector<bool>(4, true));
    EXPECT_EQ(LiveData::last_enemy_occupied_tile_x, -1);
}

TEST_F(LiveState, ActiveKindsAreCountedPerKind) {
    EXPECT_EQ(LiveData::kindsActive.size(), UnitsData::all_nonbufftype.size());
    LiveData::rmvAsActive(UnitsData::MGI);
    EXPECT_EQ(LiveData::kindsActive[UnitsData::MGI], 0);
    EXPECT_FALSE(LiveData::hasAnyActiveFromLv(4));
    LiveData::addAsActive(UnitsData::MGI);  // two tier-5 kinds
    LiveData::addAsActive(UnitsData::SNP);
    // hasAnyActiveFromLv counts tiers from 0, so 4 is tier 5; getRndActiveFromLv further down
    // counts from 1 and takes 5 for the same kinds.
    EXPECT_TRUE(LiveData::hasAnyActiveFromLv(4));
    EXPECT_FALSE(LiveData::hasAnyActiveFromLv(3));
    EXPECT_FALSE(LiveData::hasAnyActiveFromLv(7));
    LiveData::rmvAsActive(UnitsData::SNP);
    // The second removal has nothing to take away, and the count stays at 0 instead of going to
    // -1.
    LiveData::rmvAsActive(UnitsData::SNP);
    EXPECT_EQ(LiveData::kindsActive[UnitsData::SNP], 0);

    // Both kinds are active again, so the draw has two candidates and index 1 is SNP.
    LiveData::addAsActive(UnitsData::SNP);
    core::Random::game().script({drawFor(1, 2)});
    EXPECT_EQ(LiveData::getRndActiveFromLv(5, 0, 0), UnitsData::SNP);
    const int magical = UnitsData::getLineageFromUnit(UnitsData::MGI);
    const int ranged = UnitsData::getLineageFromUnit(UnitsData::SNP);
    // The last two arguments leave out lineages; 0 leaves out none. Without the lineage of MGI one
    // candidate remains, and without both lineages the result is -1.
    EXPECT_EQ(LiveData::getRndActiveFromLv(5, magical, 0), UnitsData::SNP);
    EXPECT_EQ(LiveData::getRndActiveFromLv(5, ranged, magical), -1);
    EXPECT_EQ(LiveData::getRndActiveFromLv(4, 0, 0), -1);
    EXPECT_EQ(LiveData::getRndActiveFromLv(9, 0, 0), -1);
    LiveData::assault_mode = true;
    EXPECT_EQ(LiveData::getRndActiveFromLv(5, 0, 0), -1);
}

TEST_F(LiveState, LineagesGiveTheTierLists) {
    LiveData::applyLineages(makeList({1, 1, 4}));
    const auto& lineages = UnitsData::lineages();
    // Tier n takes element n - 1 of each lineage, in the list's order. The double 1 is kept and
    // fills two places in a tier list.
    EXPECT_EQ(LiveData::lv1Units, (std::vector<int>{lineages.at(1)[0], lineages.at(1)[0], lineages.at(4)[0]}));
    EXPECT_EQ(LiveData::lv5Units, (std::vector<int>{lineages.at(1)[4], lineages.at(1)[4], lineages.at(4)[4]}));
    EXPECT_EQ(*LiveData::unitsField("lv5Units"), LiveData::lv5Units);

    // No list: the running level's; a level without lineages: the debug ones.
    LiveData::current_level = 201;
    LiveData::applyLineages();
    EXPECT_EQ(LiveData::lv2Units, (std::vector<int>{lineages.at(8)[1], lineages.at(8)[1], lineages.at(3)[1]}));
    LiveData::current_level = 4;
    LiveData::applyLineages();
    EXPECT_EQ(LiveData::lv1Units, (std::vector<int>{lineages.at(1)[0], lineages.at(2)[0], lineages.at(4)[0]}));

    // Unknown ids are passed over; with none left, the debug lineages.
    forget();
    // 9 and 0 name no lineage; each leaves a trace line, and the 2 alone fills the lists with one
    // entry.
    LiveData::applyLineages(makeList({9, 2, 0}));
    EXPECT_EQ(LiveData::lv1Units, std::vector<int>{lineages.at(2)[0]});
    EXPECT_EQ(traces, (std::vector<std::string>{"[LiveData.applyLineages: no lineage ,9]",
                                                "[LiveData.applyLineages: no lineage ,0]"}));
    LiveData::applyLineages(makeList({-1}));
    EXPECT_EQ(LiveData::lv3Units.size(), 3u);

    // The assault shuffle: its list, the same object as the mode's record.
    core::ListPtr shuffled = LevelsData::requireRecord(78)->get("lineages").asList();
    // Level 201 has [8, 8, 3]; the result from 1, 2 and 4 shows that the shuffled list is used and
    // not the level's.
    LiveData::current_level = 201;
    LiveData::alter_amlineages(shuffled);
    EXPECT_EQ(LiveData::shuffle_lineages, shuffled);
    EXPECT_EQ(LiveData::lv1Units, (std::vector<int>{lineages.at(1)[0], lineages.at(2)[0], lineages.at(4)[0]}));
}

// --- 3. Level sequence, mode queries and flags ---------------------------------

TEST_F(LiveState, TheNextLevelOfEveryBoundary) {
    const std::pair<int, int> cases[] = {
        {98, 97},  {97, 96},  {96, 1},   {99, 99},  {1, 2},    {34, 35},  {35, 0},    {36, 101},
        {0, 1},    {100, 101}, {101, 101}, {66, 101}, {77, 78},  {78, 101}, {201, 202}, {219, 220},
        {220, 101}, {301, 302}, {320, 101}, {321, 101}, {400, 401}, {4, 5},   {32, 33},  {-1, 0},
    };
    // 98, 97 and 96 run downwards and lead to 1, while 35 leads to 0. 99 and 101 lead to
    // themselves. The ends of the later ranges, 220 and 320, go to 101, as do single ids such as
    // 36, 66 and 78; 77, 201 and 400 just go up by one.
    for (auto [current, next] : cases) {
        LiveData::current_level = current;
        EXPECT_EQ(LiveData::get_next_level(), next) << current;
    }
}

TEST_F(LiveState, ModeQueries) {
    for (int level : {1, 35, 36, 37, 336}) {
        LiveData::current_level = level;
        EXPECT_EQ(LiveData::get_isBossLv(), level == 36);
    }
    struct Case {
        int level, tiles;
        bool lineAct;
    };
    // A line act needs both a level above 300 and an issue_actiontiles of 0 or more; level 300
    // fails the first, and -1 and -99 fail the second.
    for (const Case& c : {Case{201, 1, false}, Case{300, 0, false}, Case{301, 0, true}, Case{301, 2, true},
                          Case{320, 3, false}, Case{320, -99, false}, Case{320, -1, false}}) {
        LiveData::current_level = c.level;
        LiveData::issue_actiontiles = c.tiles;
        EXPECT_EQ(LiveData::isDoingLineAct(), c.lineAct) << c.level << " " << c.tiles;
    }
    // The uses follow the index but stay within 1 to 5, so -3 and 0 give 1 and 9 gives 5. Both
    // queries share the same rule.
    for (auto [index, uses] : std::vector<std::pair<int, int>>{{-3, 1}, {0, 1}, {1, 1}, {3, 3}, {5, 5}, {9, 5}}) {
        LiveData::move_usesindex = index;
        LiveData::scare_usesindex = index;
        EXPECT_EQ(LiveData::get_shadow_move_uses(), uses) << index;
        EXPECT_EQ(LiveData::get_shadow_scare_uses(), uses) << index;
    }
}

TEST_F(LiveState, PlatformAndLevelFlags) {
    for (int version : {-2, 0, 1, 2, 3, 4, 5, 6, 7}) {
        GridVale::version = version;
        // Two version numbers count as web and two as Android; -2, 1, 3, 4 and 7 are neither, so a
        // false isWebVer does not mean Android.
        EXPECT_EQ(util::iss::ClassForIsWebVer::isWebVer(), version == 0 || version == 5) << version;
        EXPECT_EQ(util::iss::ClassForIsAndroid::isAndroid(), version == 2 || version == 6) << version;
    }
    for (int level : {1, 36, 66, 77, 78, 96, 99, 200, 201, 220, 300, 301, 320, 999}) {
        LiveData::current_level = level;
        // Both limits are exclusive, and 999 still passes them: 200 fails the first and 300 the
        // second. A level above 300 answers true to both.
        EXPECT_EQ(util::iss::ISSUtil::isAnyExpLv(), level > 200) << level;
        EXPECT_EQ(util::iss::ClassForIsShadowLv::isShadowLv(), level > 300) << level;
    }
}

// --- 4. Resets ------------------------------------------------------------------------

// A display in flight; its Destroy takes it out of its list, unless told not to.
struct InFlight : core::Object, kv::ol::vor::kelvar::ntrfaces::IKvDisplayObj {
    // The list the display sits in. The two hold each other until the reset empties the list.
    core::ListPtr list;
    bool leaves = true;
    int destroyed = 0;
    // The moves do nothing; the reset test needs only Destroy and the count of its calls.
    void toX(double, int, const std::string&, const core::Callback&, const core::ListPtr&) override {}
    void toY(double, int, const std::string&, const core::Callback&, const core::ListPtr&) override {}
    void toPos(double, double, int, const std::string&, const core::Callback&, const core::ListPtr&) override {}
    void toAlpha(double, int, const std::string&, const core::Callback&, const core::ListPtr&) override {}
    void toScale(double, double, int, const std::string&, const core::Callback&, const core::ListPtr&) override {}
    void Destroy() override {
        ++destroyed;
        if (!leaves) return;
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (it->asObject() == this) {
                list->erase(it);
                // erase makes the iterator invalid, so the loop must end here.
                return;
            }
        }
    }
};

// Every field the per-level reset sets, away from its reset value.
void scramble() {
    // Fields are written directly and not through the setters, so no limits apply and no events
    // are sent. A field added to the reset needs a line here, or its check below could pass
    // without the reset touching it.
    LiveData::move_usesindex = LiveData::scare_usesindex = 4;
    LiveData::dismisserpop_shown = LiveData::casters_forcedquickentry = LiveData::em_thirdlinadded = true;
    LiveData::cover_ovrgame_shown = LiveData::in_active_play = true;
    LiveData::can_submit_hs = LiveData::placement_interaction_enabled = false;
    LiveData::flowactivity_count = 3;
    LiveData::unit_actioning = LiveData::enemy_actioning = true;
    // 999 is not a known kind; it must be gone after the reset, not just set to 0.
    LiveData::kindsActive = {{999, 4}, {UnitsData::SK_WISE, 2}};
    LiveData::unoccupied_enemy_positions.assign(4, false);
    LiveData::last_touched_x = LiveData::last_touched_y = 0;
    LiveData::last_lineage = LiveData::forced_lineage_turns = LiveData::forced_lineage = 2;
    LiveData::mTurnatoms = 60;
    LiveData::total_game_interaction_disabled = false;
    LiveData::mLatestMergeValue = LiveData::obstacles_active = 5;
    LiveData::placing_antiunit = LiveData::level_over = true;
    LiveData::all_protectees_alive = false;
    LiveData::debug_forceNextUnitToBe = LiveData::forceNextUnitToBe = 7;
    LiveData::last_antispeck_at = LiveData::last_megaspeck_at = 9;
    LiveData::lineagelock_forced_lineage = LiveData::total_turns_taken = LiveData::highest_createdunit_value = 6;
    LiveData::tutorial_allowed_touchareas = std::vector<platform::Rectangle>{{0, 0, 10, 10}};
    LiveData::tutorial_alt_tc = LiveData::assault_mode = LiveData::puzzle_mode = LiveData::endless_mode = true;
    LiveData::tutorial_menubtnsinteraction_disabled = LiveData::tutorial_fullinteraction_enabled = true;
    LiveData::tutorial_forceProtecteeToStatic = LiveData::tutorial_forceProtecteeToMove = true;
    LiveData::tutorial_entityinteraction_disabled = LiveData::tutorial_exaddurated_glbtrnnumanim = true;
    LiveData::tutorial_hidecursor_atnextissuance = LiveData::forced_fullyhide_currplace = true;
    LiveData::tutorial_mode = true;
    LiveData::tutorial_forceProtecteeMoveY = 2;
    LiveData::covergameplay_touchallowed = false;
    LiveData::tut_stock_items = {0, 0};
    LiveData::currlv_staraward_unitsval = LiveData::currlv_staraward_mvs = LiveData::currlv_staraward_protshp = 2;
    LiveData::stockitem_awards = {1, 2};
    LiveData::mHighScore_1 = LiveData::mHighScore_2 = LiveData::mHighScore_3 = 100;
    LiveData::waveEnemies_completedFract = "57";
    LiveData::pzmd_turn = 3;
    LiveData::covergameplay_tempDeny = LiveData::tutorial_goEasy = true;
    LiveData::stockitems_limit = 1;
    LiveData::nextHighScoreTarget = 80000;
    LiveData::linecast_last_left = LiveData::linecast_last_up = LiveData::skshuffle_tc = 1;
    LiveData::linecast_last_pos_y = LiveData::linecast_last_pos_x = 1;
    LiveData::linecast_last_down = LiveData::linecast_last_right = 1;
    LiveData::obstaclesCreatedThisTurn.resize(2);
    LiveData::issue_actiontiles = 1;
    LiveData::currPerfectClears = LiveData::latestMergedUnitsCount = LiveData::lineact_group = 1;
    LiveData::num_lineActsIssued = 1;
    LiveData::turnsto_lineact = 3;
    LiveData::last_enemy_occupied_tile_x = 2;
    LiveData::forced_issue_actiontiles = true;
    LiveData::mCurrLineActsNum = 8;
    LiveData::mCurrMNSNum = 4;
    LiveData::last_scared_vip_times = 3;
    // Not reset per level.
    LiveData::current_stage = 5;
    LiveData::current_enemy_wave = 4;
    LiveData::skshuffle_index = 2;
    LiveData::next_placement_point = platform::Point(1, 2);
    LiveData::pzmd_completed = true;
    LiveData::shuffle_lineages = makeList({3, 3, 3});
}

TEST_F(LiveState, ThePerLevelResetGivesTheStartingValuesAndThreeEvents) {
    LiveData::current_level = 201;
    scramble();
    const core::ListPtr shuffle = LiveData::shuffle_lineages;
    const std::vector<bool>* columns = &LiveData::unoccupied_enemy_positions;
    bool lockedAtFirstEvent = false;
    // A listener stays until it is removed: take it off before the flag it
    // writes goes out of scope.
    const core::Callback firstEvent = core::Callback::fn(
        [&lockedAtFirstEvent] { lockedAtFirstEvent = LiveData::total_game_interaction_disabled; });
    // Registered after the scramble has set the flag to false, so a true value here means that the
    // reset locks the game before it sends its first event.
    Oper::evtOnce(nullptr, GameFlowEvt::TURNATOMS_MODIFIED, firstEvent);
    forget();
    LiveData::perlv_reset();
    Oper::evtRemove(nullptr, GameFlowEvt::TURNATOMS_MODIFIED, firstEvent);
    // Three events, one of each type, in this order; the score and its target go back to their
    // starting values without one.
    EXPECT_EQ(heard, (std::vector<std::string>{kAtoms, kLineActs, kMoves}));
    EXPECT_TRUE(lockedAtFirstEvent);

    // Fields that must be 0 are added up here and below. The scramble gave them positive values,
    // so one that was not reset keeps the sum from being 0.
    EXPECT_EQ(LiveData::move_usesindex + LiveData::scare_usesindex, 0);
    EXPECT_FALSE(LiveData::dismisserpop_shown || LiveData::casters_forcedquickentry || LiveData::em_thirdlinadded ||
                 LiveData::cover_ovrgame_shown || LiveData::in_active_play);
    EXPECT_TRUE(LiveData::can_submit_hs && LiveData::placement_interaction_enabled);
    EXPECT_EQ(LiveData::flowactivity_count, 0);
    EXPECT_FALSE(LiveData::unit_actioning || LiveData::enemy_actioning);
    EXPECT_EQ(LiveData::kindsActive.size(), UnitsData::all_nonbufftype.size());
    for (const auto& [kind, count] : LiveData::kindsActive) EXPECT_EQ(count, 0) << kind;
    EXPECT_EQ(&LiveData::unoccupied_enemy_positions, columns);
    EXPECT_EQ(LiveData::unoccupied_enemy_positions, std::vector<bool>(4, true));
    // The last touch starts at tile (3, 3) and not at 0, which matters because the first speck of
    // a level without a start is placed near it.
    EXPECT_EQ(LiveData::last_touched_x, 3);
    EXPECT_EQ(LiveData::last_touched_y, 3);
    EXPECT_EQ(LiveData::last_lineage + LiveData::forced_lineage_turns + LiveData::forced_lineage, 0);
    EXPECT_EQ(LiveData::lv1Units.size(), 3u);  // record 201: [8, 8, 3]
    EXPECT_EQ(LiveData::mTurnatoms, 0);
    EXPECT_TRUE(LiveData::total_game_interaction_disabled);
    EXPECT_EQ(LiveData::mLatestMergeValue + LiveData::obstacles_active, 0);
    EXPECT_FALSE(LiveData::placing_antiunit || LiveData::level_over);
    EXPECT_TRUE(LiveData::all_protectees_alive);
    EXPECT_EQ(LiveData::debug_forceNextUnitToBe + LiveData::forceNextUnitToBe + LiveData::last_antispeck_at +
                  LiveData::last_megaspeck_at + LiveData::lineagelock_forced_lineage + LiveData::total_turns_taken +
                  LiveData::highest_createdunit_value,
              0);
    EXPECT_FALSE(LiveData::tutorial_allowed_touchareas.has_value());
    EXPECT_FALSE(LiveData::tutorial_alt_tc || LiveData::assault_mode || LiveData::puzzle_mode ||
                 LiveData::endless_mode || LiveData::tutorial_menubtnsinteraction_disabled ||
                 LiveData::tutorial_fullinteraction_enabled || LiveData::tutorial_forceProtecteeToStatic ||
                 LiveData::tutorial_forceProtecteeToMove || LiveData::tutorial_entityinteraction_disabled ||
                 LiveData::tutorial_exaddurated_glbtrnnumanim || LiveData::tutorial_hidecursor_atnextissuance ||
                 LiveData::forced_fullyhide_currplace || LiveData::tutorial_mode);
    EXPECT_EQ(LiveData::tutorial_forceProtecteeMoveY, 0);
    EXPECT_TRUE(LiveData::covergameplay_touchallowed);
    EXPECT_EQ(LiveData::tut_stock_items, (std::vector<int>{3, 3, 2, 1}));
    EXPECT_EQ(LiveData::currlv_staraward_unitsval + LiveData::currlv_staraward_mvs +
                  LiveData::currlv_staraward_protshp,
              0);
    EXPECT_TRUE(LiveData::stockitem_awards.empty());
    EXPECT_EQ(LiveData::get_highscore(), 0);
    EXPECT_EQ(LiveData::mHighScore_1, 0);
    EXPECT_EQ(LiveData::waveEnemies_completedFract, "00");
    EXPECT_EQ(LiveData::pzmd_turn, 0);
    EXPECT_FALSE(LiveData::covergameplay_tempDeny || LiveData::tutorial_goEasy);
    EXPECT_EQ(LiveData::stockitems_limit, 4);
    EXPECT_EQ(LiveData::nextHighScoreTarget, 20000);
    EXPECT_EQ(LiveData::linecast_last_left + LiveData::linecast_last_up + LiveData::skshuffle_tc +
                  LiveData::linecast_last_pos_y + LiveData::linecast_last_pos_x + LiveData::linecast_last_down +
                  LiveData::linecast_last_right,
              0);
    EXPECT_TRUE(LiveData::obstaclesCreatedThisTurn.empty());
    // -99 and not 0: a 0 would make isDoingLineAct true in a shadow level.
    EXPECT_EQ(LiveData::issue_actiontiles, -99);
    EXPECT_EQ(LiveData::currPerfectClears + LiveData::latestMergedUnitsCount + LiveData::lineact_group +
                  LiveData::num_lineActsIssued,
              0);
    EXPECT_EQ(LiveData::turnsto_lineact, 99);
    EXPECT_EQ(LiveData::last_enemy_occupied_tile_x, -1);
    EXPECT_FALSE(LiveData::forced_issue_actiontiles);
    EXPECT_EQ(LiveData::mCurrLineActsNum, 0);
    EXPECT_EQ(LiveData::mCurrMNSNum, 1);
    EXPECT_EQ(LiveData::last_scared_vip_times, 0);

    // The scramble's own values are expected again from here: these fields carry over from one
    // level to the next.
    EXPECT_EQ(LiveData::current_stage, 5);
    EXPECT_EQ(LiveData::current_enemy_wave, 4);
    EXPECT_EQ(LiveData::skshuffle_index, 2);
    EXPECT_EQ(LiveData::next_placement_point, platform::Point(1, 2));
    EXPECT_TRUE(LiveData::pzmd_completed);
    EXPECT_EQ(LiveData::shuffle_lineages, shuffle);
}

TEST_F(LiveState, AShadowLevelStartsWithItsLineActs) {
    // Level 220 lies below the shadow range and starts with 0. The line-act event is sent in that
    // case too, so listeners hear the same three events.
    for (auto [level, acts] : std::vector<std::pair<int, int>>{{301, 12}, {317, 1}, {220, 0}}) {
        LiveData::current_level = level;
        forget();
        LiveData::perlv_reset();
        EXPECT_EQ(LiveData::get_currLineActsNum(), acts) << level;
        EXPECT_EQ(heard, (std::vector<std::string>{kAtoms, kLineActs, kMoves}));
    }
    runLevel(350, core::makeRecord({{"lineActsNum", "5"}}));
    LiveData::perlv_reset();
    EXPECT_EQ(LiveData::get_currLineActsNum(), 5);
    runLevel(351, core::makeRecord());
    LiveData::perlv_reset();
    EXPECT_EQ(LiveData::get_currLineActsNum(), 0);
}

TEST_F(LiveState, APuzzleLevelKeepsTheTierListsOfTheLevelBefore) {
    // Level 213 has one lineage, so its lists have one entry. That tells them apart from the three
    // debug entries that applyLineages gives for a level without lineages.
    LiveData::current_level = 213;  // lineages [1]
    LiveData::perlv_reset();
    const std::vector<int> before = LiveData::lv1Units;
    ASSERT_EQ(before.size(), 1u);
    LiveData::current_level = 8;
    LiveData::puzzle_mode = true;
    LiveData::perlv_reset();
    EXPECT_EQ(LiveData::lv1Units, before);
    EXPECT_FALSE(LiveData::puzzle_mode);
}

TEST_F(LiveState, DisplaysInFlightAreEndedEvenWhenTheyStay) {
    auto numbers = std::make_shared<InFlight>(), stubborn = std::make_shared<InFlight>(),
         loot = std::make_shared<InFlight>();
    numbers->list = stubborn->list = LiveData::activeGlbTrnNumAnims;
    loot->list = LiveData::activeMidGameLootAwards;
    // This one stays in the list after Destroy, so a reset that waited for the list to empty
    // itself would not end.
    stubborn->leaves = false;
    LiveData::activeGlbTrnNumAnims->push_back(Value(numbers));
    LiveData::activeGlbTrnNumAnims->push_back(Value(stubborn));
    // Has no Destroy to call; it must be dropped without stopping the reset.
    LiveData::activeGlbTrnNumAnims->push_back(Value(std::make_shared<core::Object>()));  // not a display
    LiveData::activeMidGameLootAwards->push_back(Value(loot));
    LiveData::perlv_reset();
    EXPECT_TRUE(LiveData::activeGlbTrnNumAnims->empty());
    EXPECT_TRUE(LiveData::activeMidGameLootAwards->empty());
    EXPECT_EQ(numbers->destroyed + stubborn->destroyed + loot->destroyed, 3);
}

TEST_F(LiveState, TheStartUpResets) {
    LiveData::sfx_muted = LiveData::music_muted = LiveData::dismisserpop_shown = true;
    LiveData::perinstance_reset();
    EXPECT_FALSE(LiveData::sfx_muted || LiveData::music_muted || LiveData::dismisserpop_shown);

    LiveData::viewing_gpg_scrn = true;
    LiveData::lang = "fr";
    // colmodField gives a pointer to the field with that name, so the loop can write it; the
    // values 1 to 8 make a slot that was not reset visible.
    for (int n = 1; n <= 8; ++n) *LiveData::colmodField("colmod_" + std::to_string(n)) = n;
    const core::ListPtr oldNumbers = LiveData::activeGlbTrnNumAnims;
    // Emptied, not just set to false, so the reset has to bring back the length of four as well.
    LiveData::unoccupied_enemy_positions.clear();
    LiveData::pergame_reset();
    EXPECT_EQ(LiveData::unoccupied_enemy_positions, std::vector<bool>(4, true));
    EXPECT_FALSE(LiveData::viewing_gpg_scrn);
    EXPECT_EQ(LiveData::lang, "en");
    // A new profile's slots, all eight.
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(*LiveData::colmodField("colmod_" + std::to_string(n)), 0) << n;
    // The per-game reset puts a new list in place. A pointer taken before, like oldNumbers, no
    // longer refers to the list in use.
    EXPECT_NE(LiveData::activeGlbTrnNumAnims, oldNumbers);
    EXPECT_TRUE(LiveData::activeGlbTrnNumAnims->empty() && LiveData::activeMidGameLootAwards->empty());

    // Names must match in full: a number past 8, a missing number, a sixth tier and a missing last
    // letter all give a null pointer, which the caller must test before use.
    EXPECT_EQ(LiveData::colmodField("colmod_9"), nullptr);
    EXPECT_EQ(LiveData::colmodField("colmod_"), nullptr);
    EXPECT_EQ(LiveData::unitsField("lv6Units"), nullptr);
    EXPECT_EQ(LiveData::unitsField("lv1Unit"), nullptr);

    // A tutorial's stock leaves no trace.
    LiveData::tut_stock_items[0] = 0;
    LiveData::tutorial_mode = true;
    LiveData::tutorial_settings_reset();
    EXPECT_EQ(LiveData::tut_stock_items, (std::vector<int>{3, 3, 2, 1}));
    EXPECT_FALSE(LiveData::tutorial_mode);
}

}  // namespace
}  // namespace gridvale::data::test
