/*
 * Checks which specks combine when one is put down on a six by six board, what they turn into, and
 * how the animation and pooling afterwards behave. Boards are drawn as strings, one letter to a
 * unit, so a case reads as a picture before, a placement and a picture after. A test builds the
 * board, places a unit and calls mergeCheck on it, which settles the result at once and leaves its
 * figures in static fields of LiveData. The units used up stay out of the pool while they slide
 * and fade, so tests step time with frame before counting what is left.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "gridvale/entities/UnitBoard.h"
#include "gridvale/entities/UnitFixture.h"
#include "gridvale/events/EntityEvt.h"

namespace entitytest {
namespace {

using gridvale::events::EntityEvt;
using gridvale::events::UICmdEvt;

class UnitMerge : public UnitTest {
protected:
    // A speck in hand put down on the tile, as the player does (a buff is not
    // applied: the turn engine does that after the merge test).
    static Unit* putDown(char c, int x, int y) {
        // With autoInit off the speck is created still in hand, so the place call below is what
        // puts it on the tile.
        Unit* u = PLUnit::Create(core::makeRecord({{"kind", kindOf(c)}, {"tileX", x}, {"tileY", y}, {"autoInit", false}}));
        EXPECT_TRUE(u->place(true));
        return u;
    }
    // The turn engine's answer to a placement: the merge results start at 0.
    static bool placeAndCheck(char c, int x, int y) {
        Unit* u = putDown(c, x, y);
        // These figures are static and outlive a merge. Without the reset, a placement that merges
        // nothing would still show the numbers of the one before it.
        LiveData::set_latestMergeValue(0);
        LiveData::latestMergeHighestUnitLv = 0;
        LiveData::latestMergedUnitsCount = 0;
        return u->mergeCheck();
    }
};

// One placement and all that must follow from it. The tile (x, y) has to be empty in the board
// before, since the placed letter goes there.
struct MergeCase {
    const char* name;
    Board before;
    char placed;
    int x, y;
    Board after;
    bool merged;
    // Summed over every link of a chain, while the count below covers the last link alone: three
    // specks whose result joins two of its own kind give 3 + 6 = 9 here, but 3 there.
    int value;  // latestMergeValue
    int count;  // latestMergedUnitsCount of the last merge
    int level;  // latestMergeHighestUnitLv
    bool assault = false;
};

// The string's index is y and the character's index is x, both from 0, so the 'a' placed at 2, 1
// lands in the third column of the second string. The result stands on the placed tile, wherever
// the rest of the group lay. A mega speck adds to the value but not to the count: with two specks
// it gives 3 and 2. In the capped chain the first two links give 3 + 6, and the other two bring
// the sum to 40. Results outside the levels report -1.
const MergeCase kMergeCases[] = {
    {"a pair stays two",
     {"a.....", "......", "......", "......", "......", "......"}, 'a', 1, 0,
     {"aa....", "......", "......", "......", "......", "......"}, false, 0, 0, 0},
    {"a third merges on its own tile",
     {"aa....", "......", "......", "......", "......", "......"}, 'a', 2, 0,
     {"..A...", "......", "......", "......", "......", "......"}, true, 3, 3, 2},
    {"an L reached through a member",
     {"a.....", "a.....", "......", "......", "......", "......"}, 'a', 1, 1,
     {"......", ".A....", "......", "......", "......", "......"}, true, 3, 3, 2},
    {"a line of four through the middle",
     {"a.aa..", "......", "......", "......", "......", "......"}, 'a', 1, 0,
     {".A....", "......", "......", "......", "......", "......"}, true, 4, 4, 2},
    {"two separate pairs merge at once",
     {"......", "aa.aa.", "......", "......", "......", "......"}, 'a', 2, 1,
     {"......", "..A...", "......", "......", "......", "......"}, true, 5, 5, 2},
    {"diagonals do not join",
     {"a.....", ".b....", "a.....", "......", "......", "......"}, 'a', 1, 0,
     {"aa....", ".b....", "a.....", "......", "......", "......"}, false, 0, 0, 0},
    {"another kind beside does not count",
     {"ab....", "......", "......", "......", "......", "......"}, 'a', 0, 1,
     {"ab....", "a.....", "......", "......", "......", "......"}, false, 0, 0, 0},
    {"the result chains into the next kind",
     {"..AA..", "aa....", "......", "......", "......", "......"}, 'a', 2, 1,
     {"......", "..B...", "......", "......", "......", "......"}, true, 3 + 6, 3, 3},
    {"a long chain stops at the cap",
     {"..A...", "..A...", "aa.BB.", "..C...", "..C...", "......"}, 'a', 2, 2,
     {"......", "......", "..D...", "......", "......", "......"}, true, 40, 3, 5, true},
    {"a mega speck and two specks",
     {"aa....", "......", "......", "......", "......", "......"}, 'M', 2, 0,
     {"..A...", "......", "......", "......", "......", "......"}, true, 3, 2, 2},
    {"a mega speck beside one speck waits",
     {"a.....", "......", "......", "......", "......", "......"}, 'M', 1, 0,
     {"aM....", "......", "......", "......", "......", "......"}, false, 0, 0, 0},
    {"a mega speck between a pair and its upgrade's pair",
     {"aa.AA.", "......", "......", "......", "......", "......"}, 'M', 2, 0,
     {"..B...", "......", "......", "......", "......", "......"}, true, 3 + 6, 3, 3},
    {"a mega speck takes the kind that climbs highest",
     {"bb.aa.", "..A...", "..A...", "......", "......", "......"}, 'M', 2, 0,
     {"bbB...", "......", "......", "......", "......", "......"}, true, 3 + 6, 3, 3},
    {"a mega speck between two pairs without a chain takes the higher kind",
     {"bb.aa.", "......", "......", "......", "......", "......"}, 'M', 2, 0,
     {"bbA...", "......", "......", "......", "......", "......"}, true, 3, 2, 2},
    {"three obstacles make a lineage lock",
     {"oo....", "......", "......", "......", "......", "......"}, 'o', 2, 0,
     {"..L...", "......", "......", "......", "......", "......"}, true, 6, 3, -1},
    {"three action tiles make the line buff",
     {"11....", "......", "......", "......", "......", "......"}, '1', 2, 0,
     {"..2...", "......", "......", "......", "......", "......"}, true, 3, 3, -1},
};

class UnitMergeTable : public UnitMerge, public ::testing::WithParamInterface<MergeCase> {};

// Runs one row of the table through the merge, then through its animations, comparing the drawing,
// the figures, the tile map and the pool.
TEST_P(UnitMergeTable, MergesTheDrawnBoard) {
    const MergeCase& c = GetParam();
    LiveData::assault_mode = c.assault;
    buildBoard(c.before);
    EXPECT_EQ(placeAndCheck(c.placed, c.x, c.y), c.merged);
    // The members are still out of the pool and about to animate here, yet the drawing must
    // already show the finished board: the merge is decided at once and only its look takes time.
    EXPECT_EQ(readBoard(), rowsOf(c.after));
    EXPECT_EQ(LiveData::get_latestMergeValue(), c.value);
    EXPECT_EQ(LiveData::latestMergedUnitsCount, c.count);
    // A placement without a merge must leave the zero written before the check.
    EXPECT_EQ(LiveData::latestMergeHighestUnitLv, c.merged ? c.level : 0);
    // The map follows: every drawn tile taken, every other free (buffs stay off the map).
    const std::vector<std::string> rows = readBoard();
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const char t = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            // These letters are drawn on the board but leave their tile free in the map, so a tile
            // can look taken here and still count as free there.
            const bool offMap = t == '.' || t == 'M' || t == 'L' || t == '2';
            EXPECT_EQ(gridvale::mstrmnds::MstMndMapper::unitTileFree(x, y), offMap) << x << "," << y;
        }
    // Once the animations have run, only the specks on the board are still out of the pool.
    frame(450);
    std::size_t onBoard = 0;
    for (const std::string& row : readBoard())
        for (char t : row) onBoard += t != '.';
    // A speck waiting in the destruction queue still counts as in use, so the queue's length is
    // taken off before comparing with the letters drawn.
    EXPECT_EQ(PLUnit::inUse().size() - gridvale::util::DestructionManager::queued(), onBoard);
    // The flag is static and would carry over into the next case. The checks above are EXPECTs, so
    // a failed one still gets here.
    LiveData::assault_mode = false;
}

// gtest takes only letters, digits and underscores in a test name, so the sentences of the table
// go through caseName first.
INSTANTIATE_TEST_SUITE_P(Boards, UnitMergeTable, ::testing::ValuesIn(kMergeCases),
                         [](const auto& info) { return caseName(info.param.name); });

TEST_F(UnitMerge, EventsOfAMergeComeInGroupOrderAndStartNoTurn) {
    const std::vector<Unit*> pair = buildBoard({"aa....", "......", "......", "......", "......", "......"});
    // PLACED_UNIT is listened for so that its absence shows: a merge result is mapped and made
    // active, but must not be announced like a player's placement.
    listen({UICmdEvt::UNPLACED_UNIT, EntityEvt::LOWGRNDOCCUPIER_CREATED, UICmdEvt::MAP_PLACED_UNIT,
            EntityEvt::UNIT_ACTIVE, UICmdEvt::PLACED_UNIT});
    Unit* centre = placeDrawn('a', 2, 0);
    // Drops what the placement itself announced, leaving the merge alone in the list.
    heard.clear();
    ASSERT_TRUE(centre->mergeCheck());
    // Stops the test here on a wrong count, because the lines below index up to heard[4].
    ASSERT_EQ(heard.size(), 6u);
    const std::vector<std::string> types{UICmdEvt::UNPLACED_UNIT,           UICmdEvt::UNPLACED_UNIT,
                                         UICmdEvt::UNPLACED_UNIT,           EntityEvt::LOWGRNDOCCUPIER_CREATED,
                                         UICmdEvt::MAP_PLACED_UNIT,         EntityEvt::UNIT_ACTIVE};
    EXPECT_EQ(heardTypes(), types);
    // The member next to the centre first, the one reached through it next, the centre last.
    EXPECT_EQ(heard[0].first, pair[1]);
    // The pair comes back in drawing order, so pair[1] is at x = 1, beside the centre at x = 2,
    // and pair[0] is reached only through it.
    EXPECT_EQ(heard[1].first, pair[0]);
    EXPECT_EQ(heard[2].first, centre);
    auto* made = dynamic_cast<Unit*>(heard[3].first);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->kind, UnitsData::WZD);
    EXPECT_EQ(heard[4].first, made);
    EXPECT_TRUE(centre->isMergeCentre);
    EXPECT_TRUE(centre->merging && pair[0]->merging && pair[1]->merging);
}

TEST_F(UnitMerge, AnimationsRunFromTheCentreAndTheResultFadesIn) {
    const std::vector<Unit*> pair = buildBoard({"aa....", "......", "......", "......", "......", "......"});
    Unit* centre = placeDrawn('a', 2, 0);
    ASSERT_TRUE(centre->mergeCheck());
    Unit* made = nullptr;
    for (Unit* u : PLUnit::inUse())
        if (u->kind == UnitsData::WZD) made = u;
    ASSERT_NE(made, nullptr);
    EXPECT_DOUBLE_EQ(made->display()->alpha(), 0);
    frame(150);
    // Members slide toward the centre's tile while they fade.
    EXPECT_GT(pair[0]->display()->x(), pair[0]->anim()->homeX());
    EXPECT_LT(centre->display()->scaleX(), 1);
    // 350 ms in total, by which time the three members are back in the pool and the result alone
    // is in use, still fading in.
    frame(200);
    EXPECT_FALSE(pair[0]->live());
    EXPECT_FALSE(pair[1]->live());
    EXPECT_FALSE(centre->live());
    EXPECT_EQ(PLUnit::inUse(), std::vector<Unit*>{made});
    frame(300);
    EXPECT_DOUBLE_EQ(made->display()->alpha(), 1);
}

TEST_F(UnitMerge, AChainedResultDoesNotFadeInItself) {
    buildBoard({"..AA..", "aa....", "......", "......", "......", "......"});
    ASSERT_TRUE(placeAndCheck('a', 2, 1));
    Unit* first = nullptr;
    Unit* last = nullptr;
    for (Unit* u : PLUnit::inUse()) {
        // The two units drawn as 'A' are of this kind too. Only the one made by the first link is
        // itself the centre of a second merge, which tells it apart.
        if (u->kind == UnitsData::WZD && u->isMergeCentre) first = u;
        if (u->kind == UnitsData::SOR) last = u;
    }
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(first->isMergeCentre);
    EXPECT_DOUBLE_EQ(first->display()->alpha(), 1);  // only the last result fades in
    EXPECT_DOUBLE_EQ(last->display()->alpha(), 0);
}

TEST_F(UnitMerge, StoredAndMergingSpecksStayOutOfMerges) {
    buildBoard({"....a.", "......", "......", "......", "......", "......"});
    // Row -1 is the storage slot, directly above the tile (5, 0).
    Unit* stored = PLUnit::Create(core::makeRecord({{"kind", UnitsData::SK_MAGICAL}, {"tileX", 5}, {"tileY", -1}}));
    ASSERT_TRUE(stored->inStorage);
    EXPECT_FALSE(stored->mergeCheck());
    // The speck at (4, 0) and the placed one make two. Counting the stored one as well would make
    // three and merge.
    EXPECT_FALSE(placeAndCheck('a', 5, 0));  // the stored speck beside the tile does not count
    EXPECT_TRUE(stored->connectedToNothing());

    // With (4, 0) and (5, 0) this is the third in the row, so these merge while the stored speck
    // next to them is left alone.
    Unit* third = placeDrawn('a', 3, 0);
    ASSERT_TRUE(third->mergeCheck());
    EXPECT_FALSE(third->mergeCheck());  // already merging
    EXPECT_TRUE(stored->live() && stored->inStorage && !stored->merging);
}

TEST_F(UnitMerge, AMegaSpeckMarksItsMergeOnlyWhenItMerges) {
    buildBoard({"a.....", "......", "aa....", "......", "......", "......"});
    Unit* lone = putDown('M', 1, 0);
    EXPECT_FALSE(lone->mergeCheck());
    EXPECT_FALSE(lone->mpAlt);
    // The value -1 stands for no merge. Once there is one, the field holds the kind being made,
    // not the kind of the specks used up.
    EXPECT_EQ(lone->megaspeckMergingKind, -1);
    Unit* mega = putDown('M', 2, 2);
    ASSERT_TRUE(mega->mergeCheck());
    EXPECT_TRUE(mega->mpAlt);
    EXPECT_EQ(mega->megaspeckMergingKind, UnitsData::WZD);
}

TEST_F(UnitMerge, TearingTheBoardDownMidAnimationDisposesEverySpeckOnce) {
    // Sets two merges going at once: a two-link chain ending on (2, 1), and a plain merge of three
    // on (3, 2).
    buildBoard({"..AA..", "aa....", "....aa", "......", "......", "......"});
    ASSERT_TRUE(placeAndCheck('a', 2, 1));
    ASSERT_TRUE(placeAndCheck('a', 3, 2));
    frame(100);
    // The level goes away while the members still slide.
    for (Unit* u : PLUnit::inUse()) u->Destroy();
    EXPECT_TRUE(PLUnit::inUse().empty());
    // Goes well past the time at which the members would have been destroyed by their own
    // animations.
    frame(500);  // the animations' completions find nothing to destroy
    EXPECT_TRUE(PLUnit::inUse().empty());
    // Every pooled speck can be taken again exactly once.
    std::vector<Unit*> again = buildBoard({"aaaaaa", "bbbbbb", "......", "......", "......", "......"});
    EXPECT_EQ(again.size(), 12u);
    // A speck given back twice could be handed out twice, and would show up here as two equal
    // pointers among the twelve.
    for (std::size_t i = 0; i < again.size(); ++i)
        for (std::size_t j = i + 1; j < again.size(); ++j) EXPECT_NE(again[i], again[j]);
}

}  // namespace
}  // namespace entitytest
