// The start board of ordinary levels (fill counts from the level or drawn
// from the packedness, tiles with two free neighbours, the fallback when
// none is left) and the puzzle boards, with the lookups by target type and
// the first frame of a kind.

#include <gtest/gtest.h>


#include "gridvale/data/ActionTypes.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/entities/UnitFixture.h"
#include "gridvale/util/UnitUtil.h"

namespace entitytest {
namespace {

using gridvale::data::ActionTypes;
using gridvale::data::LevelsData;
using gridvale::mstrmnds::MstMndMapper;
using gridvale::util::UnitUtil;

// Tally of one board by kind. The tier array is indexed by the tier number itself, so slot 0 stays
// zero.
struct Counts {
    int obs1 = 0, obs2 = 0, tier[6] = {};
};

// Obstacles are matched first, against the two obstacle kinds of the current level. Of the other
// units only those with a tier above 0 are counted, so a unit that is neither goes unnoticed here.
Counts countBoard() {
    Counts c;
    for (Unit* u : PLUnit::inUse()) {
        if (u->kind == UnitsData::getSetCurrLvObstacle(0)) ++c.obs1;
        else if (u->kind == UnitsData::getSetCurrLvObstacle(1)) ++c.obs2;
        else if (UnitsData::getLvOf(u->kind) > 0) ++c.tier[UnitsData::getLvOf(u->kind)];
    }
    return c;
}

class Boards : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        LiveData::current_level = 1;
        LiveData::current_stage = 1;
        LiveData::perlv_reset();
        // Set again after the reset, so that the tests start on stage 1 whatever the reset leaves
        // there.
        LiveData::current_stage = 1;
    }
    void TearDown() override {
        // The records edited through level() are shared data. Without the rebuild a count or
        // puzzle grid set by one test would leak into the next.
        LevelsData::rebuild();
        UnitTest::TearDown();
    }
    // Overwrites only the named fields of the current level's record. The others keep their
    // values, also from an earlier call in the same test.
    static void level(std::initializer_list<core::Record::Field> fields) {
        core::RecordPtr r = LevelsData::requireRecord(LiveData::current_level);
        for (const auto& [k, v] : fields) r->set(k, v);
    }
    static void clearBoard() {
        for (Unit* u : PLUnit::inUse()) u->Destroy();
    }
};

TEST_F(Boards, CountsTheLevelDoesNotGiveComeFromThePackedness) {
    struct Case {
        int packedness;
        double draw;  // every count draw
        int obs1, obs2, t1, t2;
    };
    // A draw of 0.0 gives the low end of each range and 0.999 the high end. At packedness 0 the
    // first obstacle ranges over 1 to 2 and tier 1 over 1 to 4; at packedness 3 they range over 3
    // to 4 and 4 to 7.
    const Case cases[] = {{0, 0.0, 1, 0, 1, 0}, {0, 0.999, 2, 2, 4, 2}, {3, 0.0, 3, 2, 4, 3},
                          {3, 0.999, 4, 4, 7, 5}, {1, 0.0, 2, 1, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("packedness " + std::to_string(c.packedness) + " draw " + std::to_string(c.draw));
        // One scripted draw for each of the four counts. They are all equal, so the test does not
        // depend on the order in which the counts are drawn.
        core::Random::game().script({c.draw, c.draw, c.draw, c.draw});
        UnitUtil::generateIntialBoard(c.packedness);
        const Counts n = countBoard();
        EXPECT_EQ(n.obs1, c.obs1);
        EXPECT_EQ(n.obs2, c.obs2);
        EXPECT_EQ(n.tier[1], c.t1);
        EXPECT_EQ(n.tier[2], c.t2);
        EXPECT_EQ(n.tier[3], 0) << "no tier-3 range, no tier-3 specks";
        for (Unit* u : PLUnit::inUse()) EXPECT_FALSE(u->isPlacing);
        // The next case counts the whole board, so the pieces of this one have to go first.
        clearBoard();
    }
}

TEST_F(Boards, CountsTheLevelGivesAreNeverChanged) {
    // Ranges with equal ends leave nothing to chance. The values also lie outside what packedness
    // 3 would draw: 2 first obstacles against at least 3, and 3 tier-1 specks against at least 4.
    level({{"initial_obs_1s", "2-2"},
           {"initial_obs_2s", "0-0"},
           {"initial_lv1s", "3-3"},
           {"initial_lv2s", "1-1"},
           {"initial_lv3s", "2-2"}});
    UnitUtil::generateIntialBoard(3);
    const Counts n = countBoard();
    EXPECT_EQ(n.obs1, 2);
    EXPECT_EQ(n.obs2, 0);
    EXPECT_EQ(n.tier[1], 3);
    EXPECT_EQ(n.tier[2], 1);
    EXPECT_EQ(n.tier[3], 2);
}

TEST_F(Boards, PiecesTakeTilesWithTwoFreeNeighboursElseTheBestFreeTile) {
    // Everything taken but the corner (0, 0) and its two neighbours: only
    // the corner has two free neighbours.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            if (!((x == 0 && y == 0) || (x == 1 && y == 0) || (x == 0 && y == 1))) make(UnitsData::WZD, x, y);
    // Exactly two pieces are asked for, both of the first obstacle kind, so the tiles they take
    // show the order of choice.
    level({{"initial_obs_1s", "2-2"},
           {"initial_obs_2s", "0-0"},
           {"initial_lv1s", "0-0"},
           {"initial_lv2s", "0-0"}});
    const int obstacle = UnitsData::getSetCurrLvObstacle(0);
    UnitUtil::generateIntialBoard(0);
    // Gives the kind on a tile, or -1 when no unit occupies it.
    auto kindAt = [](int x, int y) {
        for (Unit* u : PLUnit::inUse())
            if (u->occupyingX == x && u->occupyingY == y) return u->kind;
        return -1;
    };
    EXPECT_EQ(kindAt(0, 0), obstacle) << "the one tile with two free neighbours";
    // Once (0, 0) is taken, (1, 0) and (0, 1) have no free neighbour left. They tie, and the lower
    // row wins.
    EXPECT_EQ(kindAt(1, 0), obstacle) << "then the best free tile, first in row order";
    EXPECT_EQ(kindAt(0, 1), -1) << "two pieces only";

    // A full board ends the generation quietly.
    level({{"initial_obs_1s", "3-3"}});
    // The board holds 33 + 2 = 35 units here, so of the three obstacles now asked for only one
    // finds a tile. The zero ranges set above still hold for the other kinds.
    const std::size_t before = PLUnit::inUse().size();
    UnitUtil::generateIntialBoard(0);
    EXPECT_EQ(PLUnit::inUse().size(), before + 1);
    EXPECT_EQ(MstMndMapper::freeTilesCount, 0);
}

TEST_F(Boards, PuzzleGridsPlaceTheirCodesAndTheFirstIssueWaitsOnItsTile) {
    // The grid is stored row by row, six to a row: index = y * 6 + x. Index 8 is tile (2, 1) and
    // index 35 is tile (5, 5).
    core::List board(36, Value(0));
    board[0] = 1;
    board[1] = 3;
    board[7] = 6;
    board[8] = 7;
    board[35] = 9;
    board[20] = -2;   // no piece
    board[21] = 2.5;  // no piece
    board[22] = "x";  // no piece
    // The start tile (4, 4) is index 28, which is empty in the grid, so the first issue cannot be
    // mistaken for a grid piece.
    level({{"board", std::make_shared<core::List>(board)},
           {"lineage", "2"},
           {"issues", core::makeList({UnitsData::SK_MEGA, UnitsData::WZD})},
           {"startX", 4},
           {"startY", 4}});
    for (bool issueFirst : {false, true}) {
        SCOPED_TRACE(issueFirst ? "issue first" : "grid only");
        // A value that neither mode ends with, so the checks below prove that the generation sets
        // the turn: to 0 for the grid alone, to 1 when the first issue is put out too.
        LiveData::pzmd_turn = 9;
        UnitUtil::generatePuzzleModeBoard(issueFirst);
        auto at = [](int x, int y) -> Unit* {
            for (Unit* u : PLUnit::inUse())
                if (u->get_currTileX() == x && u->get_currTileY() == y) return u;
            return nullptr;
        };
        // Five valid codes, plus the first issue when asked for. The exact size also proves that
        // the negative, fractional and text codes made nothing.
        ASSERT_EQ(PLUnit::inUse().size(), issueFirst ? 6u : 5u);
        for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}, {2, 1}, {5, 5}}) {
            ASSERT_TRUE(at(x, y)) << x << "," << y;
            EXPECT_FALSE(at(x, y)->isPlacing);
        }
        // Codes 1 and 3 are passed on as the second argument of the lineage lookup, with the
        // level's lineage, given as the text "2", as the first.
        EXPECT_EQ(at(0, 0)->kind, UnitsData::getUnitFromLineage(2, 1));
        EXPECT_EQ(at(1, 0)->kind, UnitsData::getUnitFromLineage(2, 3));
        EXPECT_EQ(at(1, 1)->kind, UnitsData::getSetCurrLvObstacle(0));
        EXPECT_EQ(at(2, 1)->kind, UnitsData::getSetCurrLvObstacle(1));
        // Code 9 gives the same obstacle kind as code 7.
        EXPECT_EQ(at(5, 5)->kind, UnitsData::getSetCurrLvObstacle(1));
        if (issueFirst) {
            ASSERT_TRUE(at(4, 4));
            EXPECT_EQ(at(4, 4)->kind, UnitsData::SK_MEGA);
            // Unlike the grid pieces, which are settled at once, the issue is still being placed.
            EXPECT_TRUE(at(4, 4)->isPlacing);
            EXPECT_EQ(LiveData::pzmd_turn, 1);
        } else {
            EXPECT_EQ(LiveData::pzmd_turn, 0);
        }
        clearBoard();
    }
}

TEST(UnitUtilLookups, TargetTypesNameTheirCollectionAndEvents) {
    struct Row {
        int type;
        const char *collection, *created, *removed;
    };
    // Only enemies have a removal event. Self and tile targets have no collection and no events,
    // and the unknown type 99 answers in the same way instead of failing.
    const Row rows[] = {{ActionTypes::TARGETS_ENEMY, "n", "EntityEvt-ea", "EntityEvt-ekill"},
                        {ActionTypes::TARGETS_UNIT, "u", "EntityEvt-ua", ""},
                        {ActionTypes::TARGETS_SELF, "", "", ""},
                        {ActionTypes::TARGETS_PROTECTEE, "p", "EntityEvt-pa", ""},
                        {ActionTypes::TARGETS_TILE, "", "", ""},
                        {99, "", "", ""}};
    for (const Row& r : rows) {
        EXPECT_EQ(UnitUtil::targetCollection(r.type), r.collection) << r.type;
        EXPECT_EQ(UnitUtil::targetCreatedEvt(r.type), r.created) << r.type;
        EXPECT_EQ(UnitUtil::targetRemovedEvt(r.type), r.removed) << r.type;
    }
}

TEST(UnitUtilLookups, FirstFramesByKindCategory) {
    const auto& t = UnitsData::unitsDataShim();
    const std::string wzd = t.grabText(UnitsData::WZD, "abbr", "");
    EXPECT_EQ(UnitUtil::getFirstFrameId(UnitsData::WZD), "e/units/" + wzd + "/proc/01");
    EXPECT_EQ(UnitUtil::getFirstFrameId(UnitsData::SK_WISE), "e/specks/" + t.grabText(UnitsData::SK_WISE, "abbr", ""));
    EXPECT_EQ(UnitUtil::getFirstFrameId(UnitsData::ObsStg1_ROCK), "e/obstacles/ObsStg1_ROCK");
    // For this kind only the common prefix is checked: rfind with position 0 can match nowhere but
    // at the start.
    EXPECT_EQ(UnitUtil::getFirstFrameId(UnitsData::SK_MEGA).rfind("e/", 0), 0u);
    for (int kind : {UnitsData::BF_RNDLINEAGELOCK, UnitsData::BF_5THTIER, UnitsData::BF_LINEACT, UnitsData::BF_LINEHEAL}) {
        const core::Value buff = t.grab(kind, "buffType", core::Value());
        // The field may hold a boolean or a number, where only numbers above 0 count as true. A
        // missing field reads as null and makes the kind a plain unit, expected under the units
        // path.
        const bool isBuff = buff.isBool() ? buff.asBool() : (buff.isNumber() && buff.asFloat() > 0);
        const std::string frame = UnitUtil::getFirstFrameId(kind);
        EXPECT_EQ(frame.rfind(isBuff ? "e/buffs/" : "e/units/", 0), 0u) << kind << " " << frame;
    }
    // A kind without data gives an empty id.
    EXPECT_EQ(UnitUtil::getFirstFrameId(9999), "");
}

}  // namespace
}  // namespace entitytest
