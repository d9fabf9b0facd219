#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gridvale/entities/UnitBoard.h"
#include "gridvale/entities/UnitFixture.h"
#include "gridvale/util/UnitUtil.h"

namespace entitytest {
namespace {

using gridvale::util::UnitUtil;

class UnitGroups : public UnitTest {
protected:
    static std::vector<Unit*> joins(const Unit* u) {
        std::vector<Unit*> out;
        for (const auto& ref : u->connected()) out.push_back(ref.get());
        return out;
    }
    static std::vector<Unit*> group(Unit* u, std::optional<int> kind = std::nullopt) {
        std::vector<Unit*> list;
        return UnitUtil::getAllConnected(u, list, kind);
    }
    static Unit* inHand(char c, int x, int y) {
        return PLUnit::Create(core::makeRecord({{"kind", kindOf(c)}, {"tileX", x}, {"tileY", y}, {"autoInit", false}}));
    }
};

TEST_F(UnitGroups, JoinsAreMadeAtPlacementOnBothSidesAndTheSearchFollowsThem) {
    Unit* a = placeDrawn('a', 0, 0);
    Unit* c = placeDrawn('a', 2, 0);
    EXPECT_TRUE(a->connected().empty());
    EXPECT_TRUE(c->connected().empty());
    Unit* b = placeDrawn('a', 1, 0);
    EXPECT_EQ(joins(a), std::vector<Unit*>{b});
    EXPECT_EQ(joins(c), std::vector<Unit*>{b});
    EXPECT_EQ(joins(b), (std::vector<Unit*>{a, c}));

    // From the middle: both neighbours, the middle itself through the first one's joins.
    EXPECT_EQ(group(b), (std::vector<Unit*>{a, b, c}));
    // From an end: its neighbour first, then what the neighbour's joins reach in order.
    EXPECT_EQ(group(a), (std::vector<Unit*>{b, a, c}));

    // A second search with the same list and kind appends nothing.
    std::vector<Unit*> list;
    UnitUtil::getAllConnected(b, list, a->kind);
    const std::vector<Unit*> first = list;
    UnitUtil::getAllConnected(b, list, a->kind);
    EXPECT_EQ(list, first);
    // Every search has its own number.
    const int before = UnitUtil::conSearchIndex;
    group(b);
    EXPECT_EQ(UnitUtil::conSearchIndex, before + 1);
}

TEST_F(UnitGroups, WhatNeverJoinsOrIsFound) {
    buildBoard({"a.....", ".a....", "......", "......", "o.....", "......"});
    // Diagonal neighbours have no joins and no group.
    Unit* diagonal = placeDrawn('a', 2, 2);
    EXPECT_TRUE(diagonal->connected().empty());
    EXPECT_TRUE(group(diagonal).empty());
    // A stored speck beside the tile is neither joined nor found.
    Unit* stored = PLUnit::Create(core::makeRecord({{"kind", kindOf('a')}, {"tileX", 5}, {"tileY", -1}}));
    ASSERT_TRUE(stored->inStorage);
    Unit* below = placeDrawn('a', 5, 0);
    EXPECT_TRUE(below->connected().empty());
    EXPECT_TRUE(group(below).empty());
    // A mega speck (a kind without upgrade) joins nothing, and with no partner kind finds nothing.
    Unit* mega = inHand('M', 1, 4);
    ASSERT_TRUE(mega->place(true));
    EXPECT_TRUE(mega->connectedToNothing());
    EXPECT_TRUE(group(mega).empty());
    EXPECT_EQ(mega->megaspeckMergingKind, -1);
}

TEST_F(UnitGroups, ASpeckInHandIsSearchedFromTheTileUnderItAndIsNotInItsGroup) {
    const std::vector<Unit*> pair = buildBoard({"......", "aa....", "......", "......", "......", "......"});
    Unit* held = inHand('a', 2, 1);
    EXPECT_EQ(held->occupyingX, -1);
    EXPECT_EQ(group(held), (std::vector<Unit*>{pair[1], pair[0]}));
    // Nobody is beside a speck that is not placed.
    Unit* other = placeDrawn('a', 3, 1);
    EXPECT_TRUE(other->connected().empty());
}

TEST_F(UnitGroups, AMegaSpeckSearchesForItsPartnerKindUnlessOneIsGiven) {
    const std::vector<Unit*> made = buildBoard({"aa.bb.", "......", "......", "......", "......", "......"});
    Unit* mega = inHand('M', 2, 0);
    EXPECT_EQ(group(mega), (std::vector<Unit*>{made[1], made[0]}));
    EXPECT_EQ(mega->megaspeckMergingKind, kindOf('a'));
    mega->megaspeckMergingKind = -1;
    EXPECT_EQ(group(mega, kindOf('b')), (std::vector<Unit*>{made[2], made[3]}));
    EXPECT_EQ(mega->megaspeckMergingKind, -1);  // a given kind leaves it alone
    // The preview's second search: the list grows by the upgrade's group only.
    std::vector<Unit*> list;
    UnitUtil::getAllConnected(mega, list);
    UnitUtil::getAllConnected(mega, list, UnitsData::upgradesTo(kindOf('a')));
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(UnitGroups, TheTracingSearchTracesWhatItFinds) {
    std::vector<std::string> lines;
    Oper::noTrace = false;
    Oper::registerOutput([&lines](const std::string& line) { lines.push_back(line); });
    const std::vector<Unit*> pair = buildBoard({"aa....", "......", "......", "......", "......", "......"});
    Unit* held = inHand('a', 2, 0);
    lines.clear();
    std::vector<Unit*> list;
    EXPECT_EQ(UnitUtil::getAllConnected2(held, list), (std::vector<Unit*>{pair[1], pair[0]}));
    Oper::registerOutput(nullptr);
    Oper::noTrace = true;
    // Only the search's own lines.
    std::erase_if(lines, [](const std::string& l) {
        return l.find("getAllConnected") == std::string::npos && l.find("search for connections") == std::string::npos &&
               l.find("connected neighbor") == std::string::npos;
    });
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("--- [UnitUtil.getAllConnected] ---"), std::string::npos);
    EXPECT_NE(lines[1].find("Starting search for connections to Unit:"), std::string::npos);
    EXPECT_NE(lines[1].find(held->getId()), std::string::npos);
    EXPECT_NE(lines[2].find("Found connected neighbor:"), std::string::npos);
    EXPECT_NE(lines[2].find(pair[1]->getId()), std::string::npos);
}

}  // namespace
}  // namespace entitytest
