// Protectee movement: the probability, the pick among free neighbours, the
// move itself and its facing, scares with the avoided tile and the swap,
// the blocked case with its fume, the replay after undo, line acts, the
// freeze and the tutorial switches.

#include <gtest/gtest.h>

#include "gridvale/data/LevelsData.h"
#include "gridvale/entities/CombatFixture.h"

namespace entitytest {
namespace {

using gridvale::data::LevelsData;
using gridvale::events::UICmdEvt;
using gridvale::mstrmnds::MstMndMapper;
using gridvale::mstrmnds::MstMndUnitPlacer;

class ProtecteeMoves : public CombatTest {
protected:
    // Tests here may change the shared level table, so it is rebuilt before the base class takes
    // the rest down.
    void TearDown() override {
        LevelsData::rebuild();
        CombatTest::TearDown();
    }
    // The tile it is heading for. It equals the current tile when no move was decided, which is
    // how the tests tell that a protectee stays.
    static std::pair<int, int> future(const Protectee* p) { return {p->get_futureTileX(), p->get_futureTileY()}; }
    // The tile it counts as standing on, which changes on arrival and not when the move is
    // decided.
    static std::pair<int, int> at(const Protectee* p) { return {p->get_currTileX(), p->get_currTileY()}; }
};

TEST_F(ProtecteeMoves, TheProbabilityIsSeventyPlusCelerityLessTarAtMostNinetySix) {
    Protectee* p = protectee(0, 2, 2);
    // 70 + 40 would be 110 and is cut to 96. There is no lower limit: 70 - 80 stays at -10, which
    // no roll can meet.
    const std::tuple<int, int, int> cases[] = {{0, 0, 70}, {20, 0, 90}, {40, 0, 96}, {0, 30, 40}, {0, 80, -10},
                                               {10, 5, 75}};
    for (const auto& [celerity, tar, probability] : cases) {
        p->celerityAmount = celerity;
        p->tarAmount = tar;
        EXPECT_EQ(p->get_movementProbability(), probability) << celerity << " " << tar;
    }
}

TEST_F(ProtecteeMoves, ItMovesOnRollsUpToItsProbability) {
    // The roll is handed in directly, so the boundary is exact: with the plain probability of 70,
    // a roll of 70 moves and 71 does not.
    for (const auto& [roll, moves] : {std::pair{1, true}, std::pair{70, true}, std::pair{71, false}}) {
        Protectee* p = protectee(0, 2, 2);
        // The scripted draw is used for the choice of tile; 0 takes the first free neighbour, (3,
        // 2).
        core::Random::game().script({0});
        p->doMovementActivity(roll);
        // Status 2 stands for a move under way, 1 for a turn on which it stays put.
        EXPECT_EQ(p->movementStatus, moves ? 2 : 1) << roll;
        EXPECT_EQ(future(p), (moves ? std::pair{3, 2} : std::pair{2, 2})) << roll;
        p->Destroy();
        // The map keeps its marks between rows, so it is cleared to give the next protectee the
        // same free neighbours.
        MstMndMapper::instance()->lvClear();
    }
}

TEST_F(ProtecteeMoves, FreeNeighboursAreListedRightLeftBelowAboveAndPickedEvenly) {
    Protectee* p = protectee(1, 2, 2);
    // The list is flat, two numbers to a tile: (3, 2), (1, 2), (2, 3), (2, 1).
    EXPECT_EQ(p->get_freeSurroundingTiles(), (std::vector<int>{3, 2, 1, 2, 2, 3, 2, 1}));
    p->Destroy();
    // In a corner each of the two ways out is an even draw.
    const std::pair<double, std::pair<int, int>> picks[] = {{0.0, {1, 0}}, {0.49, {1, 0}}, {0.5, {0, 1}}};
    for (const auto& [draw, tile] : picks) {
        MstMndMapper::instance()->lvClear();
        Protectee* corner = protectee(1, 0, 0);
        EXPECT_EQ(corner->get_freeSurroundingTiles(), (std::vector<int>{1, 0, 0, 1}));
        // The draw is scaled by the number of free tiles: 0.49 * 2 = 0.98 falls on the first tile,
        // 0.5 * 2 = 1 on the second.
        core::Random::game().script({draw});
        corner->doMovementActivity(1);
        EXPECT_EQ(future(corner), tile) << draw;
        corner->Destroy();
    }
}

TEST_F(ProtecteeMoves, AMoveTweensHalfASecondUpdatesTheMapAndFacesTheWayItGoes) {
    struct Case {
        int from, to;  // columns or rows
        bool horizontal;
        double draw;
        bool facingRight;  // while walking
        bool restRight;    // when it has arrived
    };
    // The facing flag is the display's: set while it is mirrored (facing left).
    // From (2, 2): right (3, 2), left (1, 2), below (2, 3), above (2, 1).
    const Case cases[] = {{2, 3, true, 0.0, false, true}, {2, 1, true, 0.25, true, false},
                          {2, 3, false, 0.5, true, false}, {2, 1, false, 0.75, false, false}};
    listen({UICmdEvt::MOVED_PROTECTEE});
    for (const Case& c : cases) {
        MstMndMapper::instance()->lvClear();
        Protectee* p = protectee(1, 2, 2);
        // The listener stays on for the whole test, so the events of the previous row have to go
        // before this one's are counted.
        heard.clear();
        // With four free neighbours, draws of 0, 0.25, 0.5 and 0.75 land on the first to the
        // fourth tile of the list.
        core::Random::game().script({c.draw});
        p->doMovementActivity(1);
        const std::pair<int, int> target = c.horizontal ? std::pair{c.to, 2} : std::pair{2, c.to};
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].args.at(1), Value(target.first));
        EXPECT_EQ(heard[0].args.at(2), Value(target.second));
        // The map changes when the move is decided: the target is taken and the old tile is free
        // while the protectee is still walking. Others that choose a tile in the meantime see the
        // target as occupied.
        EXPECT_EQ(MstMndMapper::tileColour(target.first, target.second), p->get_kindCol());
        EXPECT_EQ(MstMndMapper::tileColour(2, 2), MstMndMapper::FREE);
        EXPECT_EQ(p->get_anim()->animId(), "e/protectees/PRINCE/walk/");
        EXPECT_EQ(p->get_facingRight(), c.facingRight) << c.to;
        // The checks at 490 and 510 ms bracket the half second of the walk.
        wait(490);
        EXPECT_NE(p->get_anim()->animMode(), gridvale::display::core::AnimatedEntityDisplay::AnimMode::Paused);
        wait(20);
        EXPECT_EQ(at(p), target);
        EXPECT_EQ(p->get_anim()->animId(), "e/protectees/PRINCE/idle/");
        // The facing at rest is set on arrival and may differ from the one while walking: a step
        // to the right walks with the flag off and rests with it on.
        EXPECT_EQ(p->get_facingRight(), c.restRight) << c.to;
        // The display stands on the centre line of the new column, for column 3 at 52 * 3 + 30 =
        // 186.
        EXPECT_DOUBLE_EQ(p->display()->x(), 52 * target.first + 30);
        p->Destroy();
    }
}

TEST_F(ProtecteeMoves, ATargetHoldingASpeckOrItsOwnTileMeansNoMove) {
    Protectee* p = protectee(1, 2, 2);
    p->resetMvToTileX = 2;  // a replay to where it stands
    p->resetMvToTileY = 2;
    // The low roll would allow a move, but a replay to its own tile is no move. Both stored
    // targets go back to -1, so nothing is left over for a later turn.
    p->doMovementActivity(1);
    EXPECT_EQ(p->movementStatus, 1);
    EXPECT_EQ(p->mvToTileX, -1);
    EXPECT_EQ(p->resetMvToTileX, -1);
    EXPECT_EQ(at(p), (std::pair{2, 2}));
}

TEST_F(ProtecteeMoves, AScaredProtecteeAvoidsTheSpeckBeingPlacedOrSwapsWithIt) {
    Protectee* p = protectee(1, 0, 0);
    // This is the speck in the player's hand, held over (1, 0), one of the two ways out of the
    // corner.
    MstMndUnitPlacer::currPlacing = UnitTest::make(UnitsData::WZD, 1, 0, {{"autoInit", false}});
    core::Random::game().script({0.0, 0.0, 0.9});  // picks (1, 0), then again (1, 0), then (0, 1)
    p->forceMovement();
    EXPECT_EQ(future(p), (std::pair{0, 1}));
    // Together with the next wait this brackets the arrival between 340 and 360 ms.
    wait(340);
    EXPECT_NE(at(p), (std::pair{0, 1}));
    wait(20);
    EXPECT_EQ(at(p), (std::pair{0, 1}));  // a scare walks at 0.7 speed: 350 ms
    // The only way out holds the speck: the two swap places.
    fillBoardBut({{0, 1}, {1, 1}});
    MstMndUnitPlacer::currPlacing->moveToTile(1, 1);
    listen({UICmdEvt::PLACING_UNIT_REFRESH});
    p->forceMovement();
    EXPECT_EQ(future(p), (std::pair{1, 1}));
    // The speck takes the tile the protectee is leaving, and one refresh event tells listeners of
    // its new place.
    EXPECT_EQ(MstMndUnitPlacer::currPlacing->get_currTileX(), 0);
    EXPECT_EQ(MstMndUnitPlacer::currPlacing->get_currTileY(), 1);
    EXPECT_EQ(heardTypes(), std::vector<std::string>{UICmdEvt::PLACING_UNIT_REFRESH});
}

TEST_F(ProtecteeMoves, AScareWithoutASpeckInHandAvoidsNothing) {
    Protectee* p = protectee(1, 0, 0);
    // The draw of 0 picks (1, 0) as in the test above, but with nothing being placed the first
    // pick stands and no second draw is needed.
    core::Random::game().script({0.0});
    p->forceMovement();
    EXPECT_EQ(future(p), (std::pair{1, 0}));
}

TEST_F(ProtecteeMoves, ABlockedProtecteeFumesAndIsFuriousForATurn) {
    Protectee* p = protectee(3, 2, 2);
    fillBoardBut({{2, 2}});
    // Being blocked is not enough to fume: the roll must also be within the probability, so 70
    // fumes and 71 just stays.
    for (const auto& [roll, fumes] : {std::pair{70, true}, std::pair{71, false}}) {
        sounds.clear();
        takePopUps();
        p->doMovementActivity(roll);
        EXPECT_EQ(p->movementStatus, fumes ? 3 : 1) << roll;
        EXPECT_EQ(p->isFurious, fumes) << roll;
        const std::vector<std::string> fumeSounds{"common_protfume_male", "statuses_FURY"};
        EXPECT_EQ(sounds, fumes ? fumeSounds : std::vector<std::string>{});
        EXPECT_EQ(takePopUps(), fumes ? std::vector<std::string>{"FURY+"} : std::vector<std::string>{});
        if (fumes) {
            EXPECT_EQ(p->get_anim()->animId(), "e/protectees/KING/fume/");
        }
        // Outside endless mode the fume takes no hit points, so both rows find the same 6.
        EXPECT_EQ(p->get_hp(), 6);
        p->onGlobalTurn();  // the countdown of the next global turn
        EXPECT_FALSE(p->isFurious);
    }
}

TEST_F(ProtecteeMoves, InEndlessModeFumingCostsAHitPointAndCanKill) {
    LiveData::endless_mode = true;
    Protectee* p = protectee(0, 2, 2);
    fillBoardBut({{2, 2}});
    p->doMovementActivity(1);
    EXPECT_EQ(p->get_hp(), 7);
    // Leaves one hit point, so the next fume is deadly. The death comes in place of the fury, and
    // its sound is the only one heard.
    p->set_hp(1);
    sounds.clear();
    p->doMovementActivity(1);
    EXPECT_TRUE(p->isKilled);
    EXPECT_FALSE(p->isFurious);
    EXPECT_EQ(sounds, std::vector<std::string>{"common_protdeath_female"});
}

TEST_F(ProtecteeMoves, ABlockedProtecteeWaitsForANeighbourThatCanMakeRoom) {
    LiveData::current_level = 5;
    // Enters the numbers of the two protectees made below into the level's own list.
    LevelsData::levelsDataShim().add(5, "protectees", Value::list({0, 1}));
    Protectee* blocked = protectee(0, 0, 0);
    Protectee* neighbour = protectee(1, 1, 0);
    // Besides the two protectees' own tiles, (2, 0) stays open. The neighbour at (1, 0) can step
    // there; the one in the corner has no free tile.
    fillBoardBut({{0, 0}, {1, 0}, {2, 0}});
    ASSERT_TRUE(blocked->get_freeSurroundingTiles().empty());
    // The roll of 1 would be enough to fume, but the neighbour can still make room, so the status
    // is 1 and no fury comes.
    blocked->doMovementActivity(1);
    EXPECT_EQ(blocked->movementStatus, 1);
    EXPECT_FALSE(blocked->isFurious);
    // Once the neighbour has no room either, both are blocked.
    UnitTest::make(UnitsData::WZD, 2, 0);
    // The speck has closed (2, 0), so no room can be made any more and the same roll now ends in a
    // fume.
    blocked->doMovementActivity(1);
    EXPECT_EQ(blocked->movementStatus, 3);
    EXPECT_TRUE(neighbour->get_freeSurroundingTiles().empty());
}

TEST_F(ProtecteeMoves, AfterAnUndoTheNextTurnReplaysTheMoveWhateverTheRoll) {
    Protectee* p = protectee(1, 2, 2);
    core::Random::game().script({0.0});
    p->doMovementActivity(1);  // to (3, 2)
    // Longer than the walk of 500 ms, so the undo starts from a protectee that has arrived.
    wait(600);
    listen({UICmdEvt::MOVED_PROTECTEE});
    // Being set back from (3, 2) to (2, 2) makes it remember the tile it left as the target to
    // replay.
    p->setAtPosition(2, 2);  // the undo restore
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].args.size(), 4u);  // the old tile keeps its mark
    EXPECT_EQ(at(p), (std::pair{2, 2}));
    EXPECT_EQ(p->movementStatus, 2);
    EXPECT_EQ(p->resetMvToTileX, 3);
    // The undone move's mark may still lie on (3, 2), and a replay to a taken tile is dropped, so
    // the map is cleared first.
    MstMndMapper::instance()->lvClear();
    core::Random::game().script({0.99, 0.99});  // a roll of 100 and the last pick: above
    p->globalTurnProc();
    EXPECT_EQ(future(p), (std::pair{3, 2}));
    // A replay is good for one turn; once used, its target is back at -1.
    EXPECT_EQ(p->resetMvToTileX, -1);
}

TEST_F(ProtecteeMoves, AReplayToATileNowTakenStaysAndIsDropped) {
    // What stands on the tile it left in the undone turn: after an undo of
    // a turn in which one protectee stepped into the tile another left, the
    // second one's replay must not land on the first.
    enum class Taker { Speck, Protectee, Grave };
    const std::pair<const char*, Taker> cases[] = {
        {"a speck", Taker::Speck}, {"another protectee", Taker::Protectee}, {"a grave", Taker::Grave}};
    for (const auto& [name, taker] : cases) {
        Protectee* p = protectee(1, 2, 2);
        p->setAtPosition(2, 2);
        p->resetMvToTileX = 3;
        p->resetMvToTileY = 2;
        Unit* speck = taker == Taker::Speck ? UnitTest::make(UnitsData::WZD, 3, 2) : nullptr;
        Protectee* other = taker == Taker::Speck ? nullptr : protectee(2, 3, 2);
        // A damage of 99 kills the other protectee, and the grave it leaves must block the tile as
        // a living one does.
        if (taker == Taker::Grave) other->altarHp(99, true);
        // A roll of 100 rules out an ordinary move, so any step taken here could come from the
        // replay alone.
        p->doMovementActivity(100);
        EXPECT_EQ(future(p), (std::pair{2, 2})) << name;
        EXPECT_EQ(p->resetMvToTileX, -1) << name;
        // The running count of free tiles has to agree with a fresh count on the map. A replay
        // that was dropped halfway, after changing one of the two, would show here.
        EXPECT_EQ(MstMndMapper::freeTilesCount, MstMndMapper::countFreeOnMap()) << name;
        wait(600);
        if (speck) speck->Destroy();
        if (other) other->Destroy();
        p->Destroy();
        MstMndMapper::instance()->lvClear();
        // The count is set back by hand along with the map, so that the comparison in the next row
        // starts out even.
        MstMndMapper::freeTilesCount = 36;
    }
}

TEST_F(ProtecteeMoves, TarBeyondSeventyKeepsItStillEvenWhenScaredOrReplaying) {
    Protectee* p = protectee(1, 2, 2);
    // The probability is 70 - 80 = -10, below even the lowest roll, so neither the scare nor the
    // replay can bring about a move.
    p->tarAmount = 80;
    p->resetMvToTileX = 3;
    p->resetMvToTileY = 2;
    p->forceMovement();
    EXPECT_EQ(future(p), (std::pair{2, 2}));
    EXPECT_EQ(p->resetMvToTileX, 3);  // the replay waits for a turn that can move
}

TEST_F(ProtecteeMoves, FrozenDeadAndLineActTurnsDoNotMove) {
    drawsAll(0, 128);
    Protectee* frozen = protectee(1, 2, 2);
    frozen->effect_freeze(striker(StrikersData::E_MEDUSASPELL, frozen));
    frozen->doMovementActivity(1);
    // Frozen gives status 3, the same as a fume, while the dead protectee below gets 1. The status
    // alone therefore does not tell a fume from a freeze.
    EXPECT_EQ(frozen->movementStatus, 3);
    EXPECT_EQ(future(frozen), (std::pair{2, 2}));
    Protectee* dead = protectee(0, 4, 4);
    dead->altarHp(99, true);
    dead->doMovementActivity(1);
    EXPECT_EQ(dead->movementStatus, 1);
    EXPECT_EQ(future(dead), (std::pair{4, 4}));
    // A line act's action tiles: no move, no per-turn procs.
    Protectee* poisoned = protectee(2, 0, 5);
    poisoned->effect_poison(striker(StrikersData::ASN, poisoned));
    // Poison certain to strike and a forced move would both show on an ordinary turn. The
    // unchanged tile and hit points prove that the line act holds back both.
    poisoned->poisonPPTP = 100;
    LiveData::current_level = 305;
    LiveData::issue_actiontiles = 1;
    LiveData::tutorial_forceProtecteeToMove = true;
    globalTurn();
    EXPECT_EQ(future(poisoned), (std::pair{0, 5}));
    EXPECT_EQ(poisoned->get_hp(), 8);
    // These are shared values, put back so that the tear-down does not run in the middle of a line
    // act.
    LiveData::issue_actiontiles = -99;
    LiveData::current_level = 1;
}

TEST_F(ProtecteeMoves, EachGlobalTurnRunsPoisonThenTheMoveThenTheHealOverTime) {
    Protectee* p = protectee(1, 2, 2);
    p->poisonAmount = 2;
    p->poisonPPTP = 100;
    p->isPoisoned = true;
    p->hotPPTP = 100;
    LiveData::tutorial_forceProtecteeToMove = true;
    drawsAll(0);
    globalTurn();
    EXPECT_EQ(p->get_hp(), 10);  // 12 - 2 now, and + 1 once it stands on its new tile
    // It is still between tiles, and the heal waits for the arrival. That is why the heal of 1 is
    // missing at first and the 11 appears after 510 ms.
    EXPECT_FALSE(p->get_isPositionedCorrectly());
    wait(510);
    EXPECT_EQ(p->get_hp(), 11);
}

TEST_F(ProtecteeMoves, TutorialSwitchesForceOrForbidTheNextMove) {
    Protectee* p = protectee(1, 2, 2);
    // This switch works once: it stops a move that the roll of 1 would have made, and is cleared
    // by doing so.
    LiveData::tutorial_forceProtecteeToStatic = true;
    p->doMovementActivity(1);
    EXPECT_EQ(future(p), (std::pair{2, 2}));
    EXPECT_FALSE(LiveData::tutorial_forceProtecteeToStatic);
    LiveData::tutorial_forceProtecteeToMove = true;
    core::Random::game().script({0.0});
    // A roll of 100 would normally keep it still, so the step to (3, 2) comes from the switch.
    p->doMovementActivity(100);
    EXPECT_EQ(future(p), (std::pair{3, 2}));
    EXPECT_TRUE(LiveData::tutorial_forceProtecteeToMove);  // the protectee never clears it
    wait(600);
    // The value is a distance in rows, not a target row: from (3, 2) it leads two rows up to (3,
    // 0), past the usual single step. It overrides the draw of 0, which would pick a neighbour,
    // and goes back to 0 after use.
    LiveData::tutorial_forceProtecteeMoveY = -2;
    core::Random::game().script({0.0});
    p->doMovementActivity(1);
    EXPECT_EQ(future(p), (std::pair{3, 0}));
    EXPECT_EQ(LiveData::tutorial_forceProtecteeMoveY, 0);
}

TEST_F(ProtecteeMoves, ADecisionDuringAMoveFinishesThatMoveFirst) {
    Protectee* p = protectee(1, 2, 2);
    core::Random::game().script({0.0});
    p->doMovementActivity(1);  // toward (3, 2)
    // Stops the clock 200 ms into a walk of 500, with the protectee between two tiles.
    wait(200);
    core::Random::game().script({0.99});
    // The new decision first puts the protectee on the target of the running move, so that it
    // starts from a whole tile. This holds even though the new roll brings no move.
    p->doMovementActivity(100);  // no move this time
    EXPECT_EQ(at(p), (std::pair{3, 2}));
    EXPECT_DOUBLE_EQ(p->display()->x(), 52 * 3 + 30);
    // Goes past the time at which the first walk would have ended, so a tween left running or a
    // late arrival would show.
    wait(400);
    EXPECT_EQ(at(p), (std::pair{3, 2}));
}

}  // namespace
}  // namespace entitytest
