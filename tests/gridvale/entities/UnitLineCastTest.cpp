/*
 * Checks which way a speck in hand casts lines, given the group it would join. A board is built
 * from drawn rows, the held speck is created without being placed, and determineLineCast() works
 * on a list of members. Its answer is left in static LiveData fields, which cast() gathers for
 * comparison, while the LINE_CASTED event only announces it. The last test turns to the lineage
 * tint, which depends on the same kinds of speck.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

#include "gridvale/entities/UnitBoard.h"
#include "gridvale/entities/UnitFixture.h"
#include "gridvale/util/UnitUtil.h"

namespace entitytest {
namespace {

using gridvale::events::UICmdEvt;
using gridvale::util::UnitUtil;

class UnitLineCast : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        listen({UICmdEvt::LINE_CASTED});
    }
    // With autoInit off the speck has its tile coordinates but is not put down, so directions can
    // be worked out from a tile it does not occupy yet.
    static Unit* inHand(char c, int x, int y) {
        return PLUnit::Create(core::makeRecord({{"kind", kindOf(c)}, {"tileX", x}, {"tileY", y}, {"autoInit", false}}));
    }
    // The cast as up, right, down, left.
    static std::vector<int> cast() {
        return {LiveData::linecast_last_up, LiveData::linecast_last_right, LiveData::linecast_last_down,
                LiveData::linecast_last_left};
    }
};

struct CastCase {
    const char* name;
    // Rows run from y = 0 downwards and characters from x = 0, with '.' for an empty tile; (2, 2)
    // stays empty in each drawing because the held speck is not part of the board.
    Board board;  // the speck in hand (an action tile) stands on (2, 2)
    std::vector<int> lines;  // up, right, down, left
};

// A held side casts to the opposite side, two opposite sides cast across, and a side that is
// itself held gets nothing. With left, right and below held, the pair gives up and down, below
// gives up, and down drops out as held, which leaves {5, 0, 0, 0}.
const CastCase kCastCases[] = {
    {"one below casts up", {"......", "......", "......", "..1...", "..1...", "......"}, {5, 0, 0, 0}},
    {"one above casts down", {"......", "..1...", "......", "......", "......", "......"}, {0, 0, 5, 0}},
    {"two in a line count once", {"......", "......", "11....", "......", "......", "......"}, {0, 5, 0, 0}},
    {"left and right cast up and down", {"......", "......", "11.11.", "......", "......", "......"}, {5, 0, 5, 0}},
    {"above and below cast left and right", {"..1...", "..1...", "......", "..1...", "..1...", "......"}, {0, 5, 0, 5}},
    {"below and left cast up and right", {"......", "......", ".1....", "..1...", "..1...", "......"}, {5, 5, 0, 0}},
    {"three sides cast only toward the free one", {"......", "......", ".1.1..", "..1...", "..1...", "......"},
     {5, 0, 0, 0}},
    {"three sides, the free one below", {"......", "..1...", ".1.1..", "......", "......", "......"}, {0, 0, 5, 0}},
    {"above, below and left cast right", {"......", "..1...", ".1....", "..1...", "......", "......"}, {0, 5, 0, 0}},
    {"above, below and right cast left", {"......", "..1...", "...1..", "..1...", "......", "......"}, {0, 0, 0, 5}},
    {"all four sides cast nothing", {"......", "..1...", ".1.1..", "..1...", "......", "......"}, {0, 0, 0, 0}},
    {"a diagonal member counts by its join", {"......", ".1....", ".1....", "......", "......", "......"},
     {0, 5, 0, 0}},
    {"no group, no lines", {"......", "......", "......", "......", "......", "......"}, {0, 0, 0, 0}},
};

class CastTable : public UnitLineCast, public ::testing::WithParamInterface<CastCase> {};

TEST_P(CastTable, CastsAwayFromTheSidesHeld) {
    const CastCase& c = GetParam();
    buildBoard(c.board);
    Unit* held = inHand('1', 2, 2);
    std::vector<Unit*> group;
    UnitUtil::getAllConnected(held, group);
    // Rows that expect 0 for up or left, such as "one above casts down", fail if the call writes
    // only the directions it casts and leaves the others as they were.
    LiveData::linecast_last_up = LiveData::linecast_last_left = 7;  // stale values go
    heard.clear();
    held->determineLineCast(group);
    EXPECT_EQ(cast(), c.lines);
    EXPECT_EQ(LiveData::linecast_last_pos_x, 2);
    EXPECT_EQ(LiveData::linecast_last_pos_y, 2);
    ASSERT_EQ(heard.size(), 1u);
    // The event carries no arguments, so listeners have to read the directions and position from
    // LiveData, which must be filled in by then.
    EXPECT_TRUE(heard[0].args.empty());
}

// The names are phrases with spaces, which gtest does not accept in a parameterised test name, so
// they go through caseName first.
INSTANTIATE_TEST_SUITE_P(Sides, CastTable, ::testing::ValuesIn(kCastCases),
                         [](const auto& info) { return caseName(info.param.name); });

TEST_F(UnitLineCast, OnlyMegaSpecksAndLinersCount) {
    const std::vector<Unit*> made = buildBoard({"......", "......", ".a....", "..1...", "......", "......"});
    Unit* mega = inHand('M', 3, 2);
    ASSERT_TRUE(mega->place(true));  // put down without its buff
    Unit* held = inHand('1', 2, 2);
    // The order of made follows the drawing, so made[0] is the 'a' on (1, 2) and made[1] the liner
    // on (2, 3). If 'a' counted, left, right and below would all be held and only up would be
    // cast. The held speck is in the list too and adds no line.
    held->determineLineCast({made[0], made[1], mega, held});
    // The speck to the left is no liner; the liner below casts up, the mega speck on the right left.
    EXPECT_EQ(cast(), (std::vector<int>{5, 0, 0, 5}));
}

// A member off both the row and the column of the tile is judged through its single join. With two
// joins, or none, there is no one side to assign it to, so the call throws instead of choosing.
TEST_F(UnitLineCast, AMemberOffTheLinesWithoutOneJoinIsAnInternalError) {
    const std::vector<Unit*> made = buildBoard({"......", "111...", "......", "......", "......", "......"});
    Unit* held = inHand('1', 2, 2);
    // (1, 1) is diagonal to the tile and joined to two.
    ASSERT_EQ(made[1]->connected().size(), 2u);
    EXPECT_THROW(held->determineLineCast({made[1]}), std::logic_error);
    // A lone diagonal unit has no join at all.
    Unit* lone = placeDrawn('1', 4, 4);
    // (4, 4) shares neither row nor column with (2, 2) and has no neighbour.
    EXPECT_THROW(held->determineLineCast({lone}), std::logic_error);
}

TEST_F(UnitLineCast, TheLineageTintIsForOrdinarySpecksOnly) {
    // All eight lineages get a colour, so a missing tint below can only come from the kind of
    // speck.
    for (int lineage = 1; lineage <= 8; ++lineage) *LiveData::colmodField("colmod_" + std::to_string(lineage)) = 0x123456;
    struct Case {
        int kind;
        int colour;
    };
    int x = 0;
    for (const Case c : {Case{UnitsData::SK_MAGICAL, 0x123456}, Case{UnitsData::SK_MEGA, Unit::NO_TINT},
                         Case{UnitsData::ObsStg1_ROCK, Unit::NO_TINT}, Case{UnitsData::LN_ACT, Unit::NO_TINT},
                         Case{UnitsData::WZD, Unit::NO_TINT}}) {
        Unit* u = PLUnit::Create(core::makeRecord({{"kind", c.kind}, {"tileX", x++}, {"tileY", 5}, {"autoInit", false}}));
        EXPECT_EQ(u->getSpeckColMod(), c.colour) << c.kind;
        // The colour is worked out by getSpeckColMod() and handed to the display by
        // applySpeckModCol(); both are checked, so a failure shows which half went wrong.
        u->applySpeckModCol();
        EXPECT_EQ(u->anim()->forcedCol(), c.colour) << c.kind;
    }
    *LiveData::colmodField("colmod_1") = 0;
    // A lineage colour of 0 means no tint, even for a speck that could otherwise have one.
    Unit* untinted = placeDrawn('a', 0, 0);  // lineage 1
    EXPECT_EQ(untinted->getSpeckColMod(), Unit::NO_TINT);
    // The colours are static and outlive the test, so they are put back to 0 to keep later tests
    // from seeing tinted specks.
    for (int lineage = 1; lineage <= 8; ++lineage) *LiveData::colmodField("colmod_" + std::to_string(lineage)) = 0;
}

}  // namespace
}  // namespace entitytest
