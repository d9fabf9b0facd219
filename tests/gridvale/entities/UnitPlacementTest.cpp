/*
 * Checks what happens when a unit in hand is put down: which tile it occupies, which neighbours it
 * joins, whether the map counts it, and what is heard and announced. The fixture records events
 * and sounds in order, and held clears both, so a test sees the effects of its own steps. Two ways
 * of placing are compared, place(true) for a silent one by the game and place(false, true) for one
 * by the player. The storage slot at (5, -1), anti specks and mega specks follow rules of their
 * own, including a swap with a unit already stored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gridvale/entities/UnitFixture.h"
#include "gridvale/events/DisplayUpdateEvt.h"
#include "gridvale/events/EntityEvt.h"

namespace entitytest {
namespace {

using gridvale::events::DisplayUpdateEvt;
using gridvale::events::EntityEvt;
using gridvale::events::UICmdEvt;

class UnitPlacement : public UnitTest {
protected:
    // The base fixture is set up before the listeners are added. Tests compare the whole list of
    // heard events, so adding a type here can change what they expect.
    void SetUp() override {
        UnitTest::SetUp();
        listen({UICmdEvt::PLACING_UNIT, UICmdEvt::PLACED_UNIT, UICmdEvt::MAP_PLACED_UNIT, EntityEvt::UNIT_ACTIVE,
                UICmdEvt::DISALLOW_UNDO, UICmdEvt::PLACING_UNIT_SWAPPED, EntityEvt::VISENT_MOVED,
                DisplayUpdateEvt::REQ_LOWGRND_FORCETOPMOST});
    }
    // A speck being placed, standing on the tile.
    Unit* held(int kind, int x, int y) {
        // Creation may announce things or make a sound, so both lists are emptied afterwards. The
        // unit comes back still being placed and occupies no tile yet.
        Unit* u = make(kind, x, y, {{"autoInit", false}});
        heard.clear();
        sounds.clear();
        return u;
    }
    // Unwraps the references into plain pointers in their stored order, so that a test can compare
    // neighbours with one list.
    static std::vector<Unit*> joined(const Unit* u) {
        std::vector<Unit*> out;
        for (const auto& ref : u->connected()) out.push_back(ref.get());
        return out;
    }
};

TEST_F(UnitPlacement, ASilentPlacementStillCountsJoinsAndMapsTheSpeck) {
    Unit* left = make(UnitsData::SK_WISE, 1, 2);
    Unit* right = make(UnitsData::SK_WISE, 3, 2);
    // Neither this unit nor the next may be joined: one touches the tile but differs in kind, the
    // other matches in kind but touches only at a corner.
    make(UnitsData::SK_RANGED, 2, 1);  // another kind beside it
    make(UnitsData::SK_WISE, 3, 3);    // diagonal
    Unit* u = held(UnitsData::SK_WISE, 2, 2);
    LiveData::in_active_play = true;
    // Only the difference is checked, so turns counted earlier do not matter.
    const int turns = LiveData::total_turns_taken;
    EXPECT_TRUE(u->place(true));
    EXPECT_EQ(LiveData::total_turns_taken, turns + 1);
    EXPECT_EQ(joined(u), (std::vector<Unit*>{left, right}));
    // Joining works both ways: the neighbour lists the new speck as well, which is why leaving
    // play has to clear both sides.
    EXPECT_EQ(joined(left), std::vector<Unit*>{u});
    EXPECT_EQ(heardTypes(), (std::vector<std::string>{UICmdEvt::MAP_PLACED_UNIT, EntityEvt::UNIT_ACTIVE}));
    EXPECT_TRUE(sounds.empty());
    EXPECT_FALSE(u->isPlacing);
    EXPECT_FALSE(gridvale::mstrmnds::MstMndMapper::unitTileFree(2, 2));
    EXPECT_EQ(u->anim()->homeX(), u->display()->x());

    // Out of play it leaves its neighbours' lists.
    u->decommision();
    EXPECT_TRUE(u->connectedToNothing());
    EXPECT_TRUE(joined(left).empty());
    EXPECT_TRUE(gridvale::mstrmnds::MstMndMapper::unitTileFree(2, 2));
}

TEST_F(UnitPlacement, APlayersPlacementTakesTheUndoPointFirstAndIsAnnounced) {
    LiveData::can_capture_states = true;
    // Stays at -1 if the mapping event never comes, so a missing event cannot pass for a capture
    // count.
    int capturedBeforeMapping = -1;
    // Reads the capture counter at the moment the speck is mapped. A 1 there proves that the undo
    // state was taken before the board changed, which a check after place could not tell.
    Oper::evtAlways(nullptr, UICmdEvt::MAP_PLACED_UNIT, core::Callback::raw(0, [&](const core::List&) {
                        capturedBeforeMapping = gridvale::util::GameStateUtil::capturesTaken;
                        return Value();
                    }));
    Unit* u = held(UnitsData::SK_WISE, 4, 4);
    EXPECT_TRUE(u->place(false, true));
    EXPECT_EQ(capturedBeforeMapping, 1);
    EXPECT_EQ(heardTypes(),
              (std::vector<std::string>{UICmdEvt::MAP_PLACED_UNIT, EntityEvt::UNIT_ACTIVE, UICmdEvt::PLACED_UNIT}));
    EXPECT_EQ(heard.back().first, u);
    EXPECT_EQ(sounds, std::vector<std::string>{"common_placed"});
}

TEST_F(UnitPlacement, ANewAntiSpeckWaitsForItsConfirmation) {
    make(UnitsData::SK_ROGUE, 3, 1);
    Unit* anti = held(UnitsData::SK_ANTI, 0, 0);
    // It was asked for at (0, 0) but stands in the rogue's column, so a test that wants an anti
    // speck elsewhere has to move it after creation.
    ASSERT_EQ(anti->get_currTileX(), 3);
    // The first call only asks for confirmation: it returns false, leaves the speck in hand with
    // no tile occupied, and already forbids undo.
    EXPECT_FALSE(anti->place(false, true));
    EXPECT_TRUE(anti->antiSpeckConfd);
    EXPECT_TRUE(anti->anim()->confirmerVisible());
    EXPECT_TRUE(anti->isPlacing);
    EXPECT_EQ(anti->occupyingX, -1);
    EXPECT_EQ(sounds, std::vector<std::string>{"common_anti_conf"});
    EXPECT_EQ(heardTypes(), std::vector<std::string>{UICmdEvt::DISALLOW_UNDO});

    // Moved away, the confirmation starts over.
    anti->moveToTile(4, 1);
    EXPECT_FALSE(anti->antiSpeckConfd);
    EXPECT_FALSE(anti->anim()->confirmerVisible());
    // The earlier confirmation was lost with the move, so this call asks again, and it takes the
    // next one to place the speck on column 4.
    EXPECT_FALSE(anti->place(false, true));

    heard.clear();
    sounds.clear();
    EXPECT_TRUE(anti->place(false, true));
    EXPECT_FALSE(anti->antiSpeckConfd);
    EXPECT_EQ(anti->occupyingX, 4);
    EXPECT_TRUE(anti->connectedToNothing());  // a buff unit joins nothing and is not mapped
    EXPECT_EQ(heardTypes(), (std::vector<std::string>{UICmdEvt::DISALLOW_UNDO, UICmdEvt::PLACED_UNIT}));
    EXPECT_EQ(sounds, std::vector<std::string>{"common_placed"});
}

TEST_F(UnitPlacement, TheStorageSlot) {
    make(UnitsData::SK_ROGUE, 3, 1);
    struct Case {
        const char* what;
        int kind;
        bool byPlayer;
        std::vector<std::string> sounds;
        std::vector<std::string> events;
        gridvale::display::core::AnimatedEntityDisplay::AnimMode mode;
        int frame;
    };
    using M = gridvale::display::core::AnimatedEntityDisplay::AnimMode;
    // The anti speck is stored on the first call, without confirmation, and forbids undo twice on
    // the way. A placement by the game makes no sound and leaves out PLACED_UNIT, but still
    // forbids undo.
    const Case cases[] = {
        {"a speck by the player", UnitsData::SK_WISE, true, {"common_storage_placed", "common_placed"},
         {UICmdEvt::DISALLOW_UNDO, UICmdEvt::PLACED_UNIT}, M::Paused, 0},
        {"an anti speck, at once", UnitsData::SK_ANTI, true, {"common_storage_placed", "common_placed"},
         {UICmdEvt::DISALLOW_UNDO, UICmdEvt::DISALLOW_UNDO, UICmdEvt::PLACED_UNIT}, M::Paused, 3},
        {"a mega speck", UnitsData::SK_MEGA, true, {"common_storage_placed", "common_placed"},
         {UICmdEvt::DISALLOW_UNDO, UICmdEvt::PLACED_UNIT}, M::Paused, 0},
        {"a speck by the game", UnitsData::SK_WISE, false, {}, {UICmdEvt::DISALLOW_UNDO}, M::Paused, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Unit* u = held(c.kind, 5, -1);
        // Moved explicitly because an anti speck need not stand where it was created. The events
        // of the move are then dropped.
        u->moveToTile(5, -1);
        heard.clear();
        EXPECT_TRUE(c.byPlayer ? u->place(false, true) : u->place(true));
        EXPECT_TRUE(u->inStorage);
        EXPECT_EQ(LiveData::stored_unit.get(), u);
        EXPECT_EQ(u->occupyingX, 5);
        EXPECT_EQ(u->occupyingY, -1);
        // The slot has a position of its own. At 52 pixels a tile, with row 0 centred on 26, row
        // -1 would give -26.
        EXPECT_EQ(u->get_currPixelY(), 80);
        EXPECT_TRUE(u->connectedToNothing());
        EXPECT_EQ(sounds, c.sounds);
        EXPECT_EQ(heardTypes(), c.events);
        EXPECT_EQ(u->anim()->animMode(), c.mode);
        EXPECT_EQ(u->anim()->animFrame(), c.frame);
        // The tile just below the slot must stay free, since a stored unit takes no place in the
        // map.
        EXPECT_TRUE(gridvale::mstrmnds::MstMndMapper::unitTileFree(5, 0));
        // Empties the slot for the next case, which would otherwise meet a unit already stored
        // there.
        u->Destroy();
    }
}

TEST_F(UnitPlacement, MegaAndAntiSpecksJoinNothingAndAreNotMapped) {
    make(UnitsData::SK_WISE, 1, 1);
    make(UnitsData::SK_WISE, 3, 1);
    Unit* mega = held(UnitsData::SK_MEGA, 2, 1);
    // Unlike an anti speck, a mega speck is placed by the first call. The matching specks on both
    // sides show that it is not joined even where a common speck would be.
    EXPECT_TRUE(mega->place(false, true));
    EXPECT_TRUE(mega->connectedToNothing());
    EXPECT_EQ(heardTypes(), std::vector<std::string>{UICmdEvt::PLACED_UNIT});
    EXPECT_TRUE(gridvale::mstrmnds::MstMndMapper::unitTileFree(2, 1));
}

TEST_F(UnitPlacement, OnlyActionUnitsBecomeTargets) {
    // Goes through all six columns, so that being a target cannot depend on where a unit stands.
    for (int column = 0; column < 6; ++column) {
        Unit* character = make(UnitsData::HWM, column, 0);
        Unit* speck = make(UnitsData::SK_WISE, column, 1);
        EXPECT_TRUE(character->isQueryTargetable) << column;
        EXPECT_TRUE(character->get_actionTargetable()) << column;
        EXPECT_FALSE(speck->isQueryTargetable) << column;
    }
    Unit* stored = make(UnitsData::HWM, 5, -1);
    EXPECT_TRUE(stored->isQueryTargetable);
}

TEST_F(UnitPlacement, SwappingWithTheStoredSpeck) {
    Unit* stored = make(UnitsData::SK_MEGA, 5, -1);
    ASSERT_TRUE(stored->inStorage);
    Unit* u = held(UnitsData::SK_WISE, 1, 1);
    // The placer marks the speck for the slot, then moves it there.
    u->inStorage = true;
    // Moving onto the occupied slot is itself the swap: the unit in hand is stored without a call
    // to place, and the one stored before is in hand again.
    u->moveToTile(5, -1);
    EXPECT_EQ(LiveData::stored_unit.get(), u);
    EXPECT_TRUE(u->inStorage);
    EXPECT_EQ(u->occupyingY, -1);
    EXPECT_FALSE(u->isPlacing);
    EXPECT_TRUE(stored->isPlacing);
    EXPECT_EQ(stored->occupyingX, -1);
    // Row -1 is the slot's own, so a unit standing nowhere needs another value, here -2.
    EXPECT_EQ(stored->occupyingY, -2);
    EXPECT_TRUE(stored->inStorage);  // left as it was
    EXPECT_EQ(stored->anim()->animMode(), gridvale::display::core::AnimatedEntityDisplay::AnimMode::Looping);
    EXPECT_EQ(sounds, std::vector<std::string>{"common_storage_placed"});
    EXPECT_EQ(heardTypes(), (std::vector<std::string>{EntityEvt::VISENT_MOVED, UICmdEvt::DISALLOW_UNDO,
                                                      UICmdEvt::PLACING_UNIT_SWAPPED, EntityEvt::VISENT_MOVED}));
    EXPECT_EQ(heard[2].first, stored);

    // 100 ms later the speck back in hand, still in the slot's row, is drawn on top.
    heard.clear();
    frame(120);
    EXPECT_EQ(heardTypes(), std::vector<std::string>{DisplayUpdateEvt::REQ_LOWGRND_FORCETOPMOST});
    // The last child of a layer is drawn over the others.
    EXPECT_EQ(lowgrnd->getChildAt(lowgrnd->numChildren() - 1), stored->display());
}

TEST_F(UnitPlacement, ASwappedSpeckMovedAwayIsNotRaised) {
    Unit* stored = make(UnitsData::SK_WISE, 5, -1);
    Unit* u = held(UnitsData::SK_RANGED, 1, 1);
    stored->swapPlacability(u);
    // Leaves the slot's row before the 100 ms are up, so the delayed raise must find nothing to
    // do. The move announces itself, hence the clear after it.
    stored->moveToTile(2, 2);
    heard.clear();
    frame(120);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace entitytest
