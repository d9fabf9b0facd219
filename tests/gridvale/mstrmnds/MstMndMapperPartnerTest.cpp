/*
 * Checks what MstMndMapper reports about the sides of a tile, and which tile it picks for the anti
 * speck. The tests set up a map, either from text rows through buildBoard or by placing
 * protectees, then call the mapper's static functions and compare the kinds, flags or tile that
 * come back. The adjacency boards run as a parameterised table with a fresh test for each row. The
 * anti-speck cases instead share one board and its five units, so flags are reset before each
 * case, and the static preferred unit is cleared at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gridvale/data/ProtecteesData.h"
#include "gridvale/entities/UnitBoard.h"
#include "gridvale/entities/CombatFixture.h"
#include "kv/ol/vor/query/QueryFixture.h"

namespace entitytest {
namespace {

using gridvale::data::ProtecteesData;
using gridvale::mstrmnds::MstMndMapper;

class MapperPartners : public CombatTest {};

// One board with the two answers expected for its tile (2, 2). Strings are rows (y) and characters
// are columns (x), so the third character of the third string is the tile itself.
struct AdjacentCase {
    const char* name;
    Board board;  // the tile asked about is (2, 2)
    // Compared as a vector, so order and repeats matter. In the table the side above comes first,
    // then left, then right: D above, a left and A right must give D, a, A.
    std::vector<char> kinds;
    char partner;  // getHighestAdjKindIncMerges; '-' for none
};

// Two situations put a kind on the list. Lone specks that meet through the tile are listed once: a
// at (2, 1) and (1, 2) gives one a. A side speck that already has a partner of its own is listed
// for its side: the pairs (2, 0)-(2, 1) and (1, 2)-(1, 3) give a twice.
const AdjacentCase kAdjacentCases[] = {
    {"nothing around", {"......", "......", "......", "......", "......", "......"}, {}, '-'},
    {"a lone speck", {"......", "......", ".a....", "......", "......", "......"}, {}, '-'},
    {"a kind on two sides, listed once",
     {"......", "..a...", ".a....", "......", "......", "......"}, {'a'}, 'a'},
    {"a kind on three sides, still once",
     {"......", "..a...", ".a.a..", "......", "......", "......"}, {'a'}, 'a'},
    {"a side speck with a partner beyond it", {"......", "......", "aa....", "......", "......", "......"}, {'a'}, 'a'},
    {"a side speck with a partner beside it", {"......", ".a....", ".a....", "......", "......", "......"}, {'a'}, 'a'},
    {"two side specks with partners, each listed",
     {"..a...", "..a...", ".a....", ".a....", "......", "......"}, {'a', 'a'}, 'a'},
    {"diagonals are no sides", {"......", ".a.a..", "......", ".a.a..", "......", "......"}, {}, '-'},
    {"two kinds in pairs: the higher one",
     {"......", "......", "bb.aa.", "......", "......", "......"}, {'b', 'a'}, 'a'},
    {"a kind beside its own upgrade: the lower, whose chain climbs",
     {"..A...", "..A...", "aa....", "......", "......", "......"}, {'A', 'a'}, 'a'},
    {"a higher kind beats a chain that ends below it",
     {"..D...", "..D...", "aa.AA.", "......", "......", "......"}, {'D', 'a', 'A'}, 'D'},
    {"obstacles count as a kind", {"......", "......", "oo....", "......", "......", "......"}, {'o'}, 'o'},
};

class AdjacentKinds : public MapperPartners, public ::testing::WithParamInterface<AdjacentCase> {};

TEST_P(AdjacentKinds, ListsTheKindsThatWouldMergeThroughTheTile) {
    const AdjacentCase& c = GetParam();
    buildBoard(c.board);
    std::vector<int> expected;
    for (char k : c.kinds) expected.push_back(kindOf(k));
    EXPECT_EQ(MstMndMapper::getAdjacentKinds(2, 2), expected);
    // getAdjacentKinds takes bare coordinates, while this query is asked about a unit, so the mega
    // is created with tile (2, 2). A missing partner is reported as -1, written '-' in the table.
    Unit* mega = PLUnit::Create(core::makeRecord({{"kind", UnitsData::SK_MEGA}, {"tileX", 2}, {"tileY", 2}, {"autoInit", false}}));
    EXPECT_EQ(MstMndMapper::getHighestAdjKindIncMerges(mega), c.partner == '-' ? -1 : kindOf(c.partner));
}

INSTANTIATE_TEST_SUITE_P(Boards, AdjacentKinds, ::testing::ValuesIn(kAdjacentCases),
                         [](const auto& info) { return caseName(info.param.name); });

// Kind 4 is the hard case: isNonUnitType returns false for its colour, as it does for a speck's,
// so that check alone cannot keep it out. The second half therefore puts two of them at (1, 2) and
// (3, 2), where two equal specks would be listed.
TEST_F(MapperPartners, ColoursThatAreNoSpeckNeverCount) {
    const int speck = UnitsData::unitsDataShim().grabInt(UnitsData::SK_MAGICAL, "kindCol", 0);
    struct Colour {
        int colour;
        bool nonUnit;
    };
    std::vector<Colour> colours{{0, true}, {MstMndMapper::FREE, true}, {speck, false}};
    for (int kind : {0, 1, 2, 3}) colours.push_back({ProtecteesData::kindCol(kind), true});
    colours.push_back({ProtecteesData::kindCol(4), false});  // not one of the four the map tells apart
    for (const Colour& c : colours) EXPECT_EQ(MstMndMapper::isNonUnitType(c.colour), c.nonUnit) << c.colour;

    // Protectees of any kind beside a tile make no kind of their own, even two of one kind.
    ASSERT_NE(protectee(4, 1, 2), nullptr);
    ASSERT_NE(protectee(4, 3, 2), nullptr);
    ASSERT_NE(protectee(1, 2, 1), nullptr);
    // Shows that the kind 4 colour really is on the map; otherwise the empty list below could
    // simply mean that nothing was there.
    ASSERT_EQ(MstMndMapper::tileColour(1, 2), ProtecteesData::kindCol(4));
    EXPECT_TRUE(MstMndMapper::getAdjacentKinds(2, 2).empty());
    Unit* mega = PLUnit::Create(core::makeRecord({{"kind", UnitsData::SK_MEGA}, {"tileX", 2}, {"tileY", 2}, {"autoInit", false}}));
    EXPECT_EQ(MstMndMapper::getHighestAdjKindIncMerges(mega), -1);
}

// The tile asked about need not hold the colour itself: (1, 0) is empty, yet the answer is true
// because (0, 0) on its left matches.
TEST_F(MapperPartners, SiblingsAreReadOnTheFourSidesOnly) {
    buildBoard({"a.....", ".a....", "......", "......", "......", "......"});
    const int a = UnitsData::unitsDataShim().grabInt(UnitsData::SK_MAGICAL, "kindCol", 0);
    EXPECT_TRUE(MstMndMapper::hasAdjSibling(1, 0, a));
    EXPECT_TRUE(MstMndMapper::hasAdjSibling(0, 1, a));
    EXPECT_FALSE(MstMndMapper::hasAdjSibling(0, 0, a));  // its only partner is diagonal
    EXPECT_FALSE(MstMndMapper::hasAdjSibling(3, 3, a));
    EXPECT_TRUE(MstMndMapper::hasAdjSibling(-1, 0, a));  // off the board, beside (0, 0)
    // The one side of (0, -1) on the board is (0, 0), which holds a speck, so the match for 0 must
    // come from the other three.
    EXPECT_TRUE(MstMndMapper::hasAdjSibling(0, -1, 0));   // off-board sides read 0
}

// The anti speck's tile: the lowest kind among the ordinary specks not
// merging, else among the merge centres; the same answer whether the query
// tests the specks themselves or, with an object of another class among
// them, reads their properties by name.
TEST_F(MapperPartners, TheAntiSpecksTileIsTheLowestKindTheQueriesFind) {
    // b (3) at (0, 0) and (0, 2), a (4) at (2, 0), A (50) at (4, 0), a rock (30) at (2, 2).
    const std::vector<Unit*> made = buildBoard({"b.a.A.", "......", "b.o...", "......", "......", "......"});
    ASSERT_EQ(made.size(), 5u);
    // Units come back in reading order, row by row from the left, so the indices follow b, a, A,
    // b, o. The size check has to come first.
    Unit *b1 = made[0], *a = made[1], *big = made[2], *b2 = made[3], *rock = made[4];
    // The change runs on the shared units, preferred goes into Oper::q_pref, and an empty tile
    // means that no unit qualifies.
    struct Case {
        const char* name;
        std::function<void()> change;
        Unit* preferred;
        std::optional<platform::Point> tile;
    };
    // Merging units leave the ordinary search: with both b's (3) merging, a (4) at (2, 0) is the
    // lowest, ahead of the rock (30) and A (50).
    auto merging = [](std::initializer_list<Unit*> us) {
        for (Unit* u : us) u->merging = true;
    };
    const Case cases[] = {
        {"the lowest kind, first in order", [] {}, nullptr, platform::Point(0, 0)},
        {"one in storage", [&] { b1->inStorage = true; }, nullptr, platform::Point(0, 2)},
        {"one a buff", [&] { b1->buffType = 1; }, nullptr, platform::Point(0, 2)},
        {"the lowest merging", [&] { merging({b1, b2}); }, nullptr, platform::Point(2, 0)},
        {"the preferred one wins", [] {}, big, platform::Point(4, 0)},
        {"all merging, a centre", [&] {
             merging({b1, a, big, b2, rock});
             b2->isMergeCentre = true;
         }, nullptr, platform::Point(0, 2)},
        {"all merging, a centre in storage", [&] {
             // Both b2 and the rock are centres here. b2 has the lower kind, 3 against 30, but
             // being in storage rules it out, so the rock's tile is the answer.
             merging({b1, a, big, b2, rock});
             b2->isMergeCentre = true;
             b2->inStorage = true;
             rock->isMergeCentre = true;
         }, nullptr, platform::Point(2, 2)},
        {"all merging, no centre", [&] { merging({b1, a, big, b2, rock}); }, nullptr, std::nullopt},
    };
    querytest::Thing stranger{"x", 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset the flags set by one case would carry over into the next, since all
        // cases use the same units.
        for (Unit* u : made) {
            u->inStorage = u->merging = u->isMergeCentre = false;
            u->buffType = 0;
        }
        c.change();
        Oper::q_pref = c.preferred;
        for (bool withStranger : {false, true}) {
            SCOPED_TRACE(withStranger ? "read by name" : "tested directly");
            if (withStranger) Q::putIntoCollection(gridvale::consts::QCollectionsGame::UNIT, &stranger);
            const std::optional<platform::Point> tile = MstMndMapper::getRndAntiUnitTile();
            ASSERT_EQ(tile.has_value(), c.tile.has_value());
            if (tile) {
                EXPECT_EQ(tile->x, c.tile->x);
                EXPECT_EQ(tile->y, c.tile->y);
            }
            // Taken out again so that the next case's first pass sees a collection of units alone.
            if (withStranger) Q::removeFromCollection(gridvale::consts::QCollectionsGame::UNIT, &stranger);
        }
    }
    // The preference is static and would otherwise go on pointing at a unit from this test.
    Oper::q_pref = nullptr;
}

}  // namespace
}  // namespace entitytest
