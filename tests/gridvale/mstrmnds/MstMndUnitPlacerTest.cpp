// The placer: touches on the board move the speck in hand and place it on
// the tap's end, within the limits of the storage slot, the puzzle mode,
// the placement gate and the level's clear; and the closest free tile the
// next speck lands on.

#include <gtest/gtest.h>

#include <memory>

#include "GridVale.h"
#include "gridvale/entities/UnitFixture.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/mstrmnds/MstMndUnitPlacer.h"
#include "platform/input/Touch.h"

namespace entitytest {
namespace {

using gridvale::mstrmnds::MstMndMapper;
using gridvale::mstrmnds::MstMndUnitPlacer;
namespace ev = gridvale::events;

// Drives the placer through dispatched events instead of direct calls. A speck from hand becomes
// MstMndUnitPlacer::currPlacing, at and tap send touch phases that move or place it, and the
// PLACED_UNIT events collected in heard count the placements. The placer must exist before the
// first touch, so SetUp creates it.
class Placer : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        // The stage coordinates used in these tests are written for a board with no offset.
        GridVale::xOffset = GridVale::yOffset = 0;
        placer = std::make_unique<MstMndUnitPlacer>();
        LiveData::placement_interaction_enabled = true;
        listen({ev::UICmdEvt::PLACED_UNIT});
    }
    void TearDown() override {
        placer.reset();
        // currPlacing and the LiveData flags are static and outlast the fixture, so they are put
        // back here for the next test.
        MstMndUnitPlacer::currPlacing.reset();
        LiveData::puzzle_mode = false;
        LiveData::placement_interaction_enabled = true;
        UnitTest::TearDown();
    }
    // A finger at stage (sx, sy) in one phase.
    static void at(const char* phase, double sx, double sy) {
        // The touch lives on the stack and is passed by address, so handlers may use it only until
        // dis returns.
        platform::Touch t(1);
        t.setPosition(sx, sy);
        Oper::dis(phase, core::makeList({Value(&t)}));
    }
    // Tiles are 52 wide and the board starts at x = 4, so column 3 has its centre at 4 + 156 + 26
    // = 186.
    static double cx(int column) { return 4 + column * 52 + 26; }
    // The top edge is y = 106, so row 4 is centred at 340. Row -1 gives 80, above the board, which
    // is how the tests reach the storage slot.
    static double cy(int row) { return 106 + row * 52 + 26; }
    static void tap(int column, int row) {
        at(ev::UICmdEvt::INPUT_TOUCH_BEGUN, cx(column), cy(row));
        at(ev::UICmdEvt::INPUT_TOUCH_ENDED, cx(column), cy(row));
    }
    // With autoInit false the new speck becomes the one in hand instead of settling on its tile;
    // units from a plain make act as occupied tiles.
    Unit* hand(int x, int y, int kind = UnitsData::WZD) {
        return make(kind, x, y, {{"autoInit", false}});
    }
    int placements() const { return static_cast<int>(heard.size()); }

    std::unique_ptr<MstMndUnitPlacer> placer;
};

TEST_F(Placer, ATapOnAFreeTileMovesTheSpeckThereAndPlacesIt) {
    Unit* u = hand(0, 0);
    ASSERT_EQ(MstMndUnitPlacer::currPlacing.get(), u);
    tap(3, 4);
    EXPECT_EQ(placements(), 1);
    EXPECT_EQ(u->occupyingX, 3);
    EXPECT_EQ(u->occupyingY, 4);
    EXPECT_FALSE(MstMndUnitPlacer::currPlacing);
    EXPECT_EQ(MstMndUnitPlacer::lastPlacedX, 3);
    EXPECT_EQ(MstMndUnitPlacer::lastPlacedY, 4);
    EXPECT_EQ(LiveData::last_touched_x, 3);
    EXPECT_EQ(LiveData::last_touched_y, 4);
    tap(1, 1);
    EXPECT_EQ(placements(), 1) << "an idle placer ignores touches";
}

TEST_F(Placer, ATapOnATakenTilePlacesNothingButIsTheLastTouch) {
    make(UnitsData::BAR, 2, 2);
    Unit* u = hand(0, 0);
    tap(2, 2);
    EXPECT_EQ(placements(), 0);
    // The current tile is where the speck in hand hovers, while occupyingX and occupyingY are
    // checked once it is placed.
    EXPECT_EQ(u->get_currTileX(), 0);
    EXPECT_EQ(LiveData::last_touched_x, 2);
    EXPECT_EQ(LiveData::last_touched_y, 2);
}

// The end tile is compared with the tile where the touch began. The first drag goes from column 1
// to column 4, so it moves the speck without placing it. The second begins and ends on (4, 2), and
// the detour through (4, 3) does not matter.
TEST_F(Placer, ADragPlacesOnlyWhereTheTouchBegan) {
    Unit* u = hand(0, 0);
    at(ev::UICmdEvt::INPUT_TOUCH_BEGUN, cx(1), cy(1));
    at(ev::UICmdEvt::INPUT_TOUCH_MOVED, cx(4), cy(1));
    at(ev::UICmdEvt::INPUT_TOUCH_ENDED, cx(4), cy(1));
    EXPECT_EQ(placements(), 0);
    EXPECT_EQ(u->get_currTileX(), 4);
    at(ev::UICmdEvt::INPUT_TOUCH_BEGUN, cx(4), cy(2));
    at(ev::UICmdEvt::INPUT_TOUCH_MOVED, cx(4), cy(3));
    at(ev::UICmdEvt::INPUT_TOUCH_MOVED, cx(4), cy(2));
    at(ev::UICmdEvt::INPUT_TOUCH_ENDED, cx(4), cy(2));
    EXPECT_EQ(placements(), 1) << "away and back again counts as staying";
    EXPECT_EQ(u->occupyingY, 2);
}

TEST_F(Placer, TouchesOutsideTheBoardLeaveTheTarget) {
    Unit* u = hand(2, 2);
    struct Case {
        const char* what;
        double x, y;
    } cases[] = {{"below the board", cx(3), 425}, {"above, left of the slot", 100, 60}, {"beside the row", -10, cy(2)}};
    // The cases share one speck, so the order counts. The board ends at y = 106 + 6 * 52 = 418,
    // which puts 425 below it, and the first two cases leave column 2 alone. The touch at x = -10
    // moves the speck to column 0, still without placing it, so it has to come last.
    for (const Case& c : cases) {
        at(ev::UICmdEvt::INPUT_TOUCH_BEGUN, c.x, c.y);
        at(ev::UICmdEvt::INPUT_TOUCH_ENDED, c.x, c.y);
        EXPECT_EQ(placements(), 0) << c.what;
        EXPECT_EQ(u->get_currTileX(), c.x < 0 ? 0 : 2) << c.what;
    }
}

TEST_F(Placer, TheStorageSlotTakesOneSpeck) {
    Unit* u = hand(2, 2);
    // Column 5 of row -1 is stage point (290, 80), inside the storage slot.
    tap(5, -1);
    EXPECT_EQ(placements(), 1);
    EXPECT_TRUE(u->inStorage);
    EXPECT_EQ(LiveData::stored_unit.get(), u);
    // The first placement emptied the hand, so a second speck is needed to try the occupied slot.
    hand(1, 1);
    tap(5, -1);
    EXPECT_EQ(placements(), 1) << "the slot is taken: nothing is placed";
    EXPECT_TRUE(MstMndUnitPlacer::currPlacing) << "a speck is still in hand (the stored one swaps in)";
}

// Each restriction is switched on alone and lifted before the next, so a refused touch can be put
// down to that one setting.
TEST_F(Placer, GatesAndModesRefuseTouches) {
    Unit* u = hand(2, 2);
    LiveData::placement_interaction_enabled = false;
    tap(3, 3);
    EXPECT_EQ(placements(), 0);
    LiveData::placement_interaction_enabled = true;
    LiveData::total_game_interaction_disabled = true;
    tap(3, 3);
    EXPECT_EQ(placements(), 0);
    LiveData::total_game_interaction_disabled = false;
    LiveData::puzzle_mode = true;
    // This point lies in column 5 above the board, the same area where a tap stores the speck
    // outside puzzle mode.
    at(ev::UICmdEvt::INPUT_TOUCH_BEGUN, 280, 80);
    at(ev::UICmdEvt::INPUT_TOUCH_ENDED, 280, 80);
    EXPECT_FALSE(u->inStorage && placements() > 0) << "a puzzle refuses the end above the board";
    EXPECT_EQ(placements(), 0);
}

TEST_F(Placer, TheCursorRequestsSetTheHandsAlphaByTheirArgument) {
    Unit* u = hand(2, 2);
    const struct {
        const char* type;
        core::ListPtr args;
        double alpha;
    } cases[] = {
        {ev::UICmdEvt::CURRPLACING_SEMIHIDE, core::makeList({0}), 0.4},
        {ev::UICmdEvt::CURRPLACING_FULLYHIDE, core::makeList({2}), 0},
        {ev::UICmdEvt::CURRPLACING_SHOW, core::makeList({1}), 1},
        {ev::UICmdEvt::CURRPLACING_FULLYHIDE, nullptr, 1},  // no argument: nothing changes
        {ev::UICmdEvt::CURRPLACING_SEMIHIDE, core::makeList(), 1},
    };
    // The rows run in order on one speck. The last two send no argument, as a null list and as an
    // empty one, and expect the alpha of 1 left by the SHOW row.
    for (const auto& c : cases) {
        Oper::dis(c.type, c.args);
        EXPECT_DOUBLE_EQ(u->get_alpha(), c.alpha) << c.type;
    }
}

TEST_F(Placer, TheLevelsClearDropsTheHand) {
    hand(2, 2);
    Oper::dis(ev::GameFlowEvt::LEVEL_CLEARPREVIOUS);
    EXPECT_FALSE(MstMndUnitPlacer::currPlacing);
    tap(3, 3);
    EXPECT_EQ(placements(), 0);
}

// --- The closest free tile ------------------------------------------------------------

class ClosestFreeTile : public UnitTest {};

// The tile asked about is not returned even though it is free; the answer is a neighbour. A first
// draw of 0.2 gives (3, 2) and 0.7 gives (1, 2). The second draw stays at 0.2, so only the first
// can explain the difference.
TEST_F(ClosestFreeTile, TheFirstDrawPicksTheSideOnAnEmptyBoard) {
    for (double draw : {0.2, 0.7}) {
        core::Random::game().script({draw, 0.2});
        auto p = MstMndMapper::getClosestFreeTile(2, 2);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->x, draw < 0.5 ? 3 : 1);
        EXPECT_EQ(p->y, 2);
    }
}

TEST_F(ClosestFreeTile, TheSpiralReachesTheSecondRingAndTheScanTheRest) {
    // Everything taken but (4, 2), two steps right of (2, 2).
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            if (!(x == 4 && y == 2)) make(UnitsData::rndObstruction(1), x, y);
    auto p = MstMndMapper::getClosestFreeTile(2, 2);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 4);
    EXPECT_EQ(p->y, 2);
    // From (-3, 5), itself off the board, the free tile is seven columns and three rows away. As
    // it is the only one left, checking x is enough to identify it.
    auto far = MstMndMapper::getClosestFreeTile(-3, 5);
    ASSERT_TRUE(far) << "out of the spiral's reach, the random scan finds it";
    EXPECT_EQ(far->x, 4);
    make(UnitsData::rndObstruction(1), 4, 2);
    EXPECT_FALSE(MstMndMapper::getClosestFreeTile(2, 2).has_value()) << "nothing on a full board";
}

}  // namespace
}  // namespace entitytest
