// The one-step undo: the snapshot a player's placement takes, the restore of
// specks, protectees and turn atoms (the score in the endless mode), the
// turn numbers in flight, and the refusals.

#include <gtest/gtest.h>

#include "gridvale/objpools/display/PLGlbTrnNumAnim.h"
#include "gridvale/util/LevelStateFixture.h"

namespace entitytest {
namespace {

using gridvale::display::indicative::GlbTrnNumAnim;

class Undo : public LevelStateTest {};

TEST_F(Undo, AMergedPlacementIsTakenBackWithTheSpeckBackInHand) {
    make(UnitsData::WZD, 0, 0);
    make(UnitsData::WZD, 1, 0);
    make(UnitsData::ObsStg1_ROCK, 4, 4);
    Protectee* p = protectee(3, 3, 3);
    Unit* placed = inHand(UnitsData::WZD, 2, 0);
    const std::vector<std::string> before = board();
    placeByPlayer();
    EXPECT_EQ(undoEvents, std::vector<std::string>{"allow"});
    // The placement merges the three into the next kind, the protectee is
    // struck and moves, and the next speck is issued (made while the placed
    // speck still lives, so the pool cannot hand the same object back
    // whatever earlier tests left in its free list).
    Unit* next = inHand(UnitsData::RNG, 3, 1);
    ASSERT_NE(next, placed);
    const int merged = UnitsData::upgradesTo(UnitsData::WZD);
    for (Unit* u : PLUnit::inUse())
        if (u->kind == UnitsData::WZD) u->Destroy();
    make(merged, 2, 0);
    p->setHp(1);
    p->setAtPosition(5, 5);

    ASSERT_TRUE(GameStateUtil::restoreCapturedState());
    EXPECT_EQ(undoEvents, (std::vector<std::string>{"allow", "disallow"}));
    EXPECT_EQ(board(), before) << "the merged result went, the two specks came back";
    std::vector<Unit*> hand = placing();
    ASSERT_EQ(hand.size(), 1u);
    EXPECT_EQ(hand[0]->kind, UnitsData::WZD);
    EXPECT_EQ(hand[0]->get_currTileX(), 2);
    EXPECT_EQ(hand[0]->get_currTileY(), 0);
    EXPECT_EQ(Placer::currPlacing.get(), hand[0]);
    EXPECT_EQ(LiveData::forceNextUnitToBe, UnitsData::RNG) << "the next issue repeats the kind offered";
    EXPECT_EQ(p->get_futureTileX(), 3);
    EXPECT_EQ(p->get_futureTileY(), 3);
    EXPECT_EQ(p->get_hp(), 6);
}

TEST_F(Undo, TurnNumbersInFlightAreNeitherLostNorDoubled) {
    // Atoms 40 with 3 still flying from the turn before; the placement's
    // turn lands them or not, and sends 5 more.
    for (bool landedBeforeUndo : {true, false}) {
        SCOPED_TRACE(landedBeforeUndo ? "old number landed" : "old number still flying");
        LiveData::set_turnatoms(40);
        GlbTrnNumAnim* old = gridvale::objpools::display::PLGlbTrnNumAnim::Create(core::makeRecord({{"x", 100}, {"y", 100}, {"amnt", 3}}));
        inHand(UnitsData::WZD, 1, 1);
        placeByPlayer();
        EXPECT_EQ(GameStateUtil::action_points, 43);
        if (landedBeforeUndo) old->finalizeThenDestroy();
        gridvale::objpools::display::PLGlbTrnNumAnim::Create(core::makeRecord({{"x", 100}, {"y", 100}, {"amnt", 5}}));
        inHand(UnitsData::RNG, 2, 2);
        ASSERT_TRUE(GameStateUtil::restoreCapturedState());
        EXPECT_EQ(LiveData::get_turnatoms(), 43);
        EXPECT_TRUE(LiveData::activeGlbTrnNumAnims->empty());
        for (Unit* u : PLUnit::inUse()) u->Destroy();
    }
}

TEST_F(Undo, InAShadowLevelTheNumbersInFlightLandOnTheLineActs) {
    LiveData::current_level = 305;
    LiveData::set_currLineActsNum(2);
    LiveData::set_turnatoms(20);
    inHand(UnitsData::WZD, 1, 1);
    gridvale::objpools::display::PLGlbTrnNumAnim::Create(core::makeRecord({{"x", 100}, {"y", 100}, {"amnt", 4}}));
    placeByPlayer();
    EXPECT_EQ(GameStateUtil::action_points, 20);
    inHand(UnitsData::RNG, 2, 2);
    ASSERT_TRUE(GameStateUtil::restoreCapturedState());
    EXPECT_EQ(LiveData::get_turnatoms(), 20);
    EXPECT_EQ(LiveData::get_currLineActsNum(), 6);
    EXPECT_TRUE(LiveData::activeGlbTrnNumAnims->empty());
    LiveData::current_level = 1;
}

TEST_F(Undo, TheEndlessModeRestoresTheScoreAndLeavesTheAtoms) {
    LiveData::endless_mode = true;
    LiveData::setHighscore(1200);
    LiveData::set_turnatoms(60);
    inHand(UnitsData::WZD, 1, 1);
    placeByPlayer();
    LiveData::setHighscore(1500);
    LiveData::set_turnatoms(80);
    inHand(UnitsData::RNG, 2, 2);
    ASSERT_TRUE(GameStateUtil::restoreCapturedState());
    EXPECT_EQ(LiveData::get_highscore(), 1200);
    EXPECT_EQ(LiveData::get_turnatoms(), 80);
}

TEST_F(Undo, IsRefusedWithoutSnapshotSpeckInHandQuietFlowOrItsProtectees) {
    struct Case {
        const char* what;
        std::function<void(Undo&)> spoil;
    };
    const Case cases[] = {
        {"no speck in hand", [](Undo&) { Placer::currPlacing->Destroy(); }},
        {"a flow running", [](Undo&) { LiveData::flowactivity_count = 1; }},
        {"an enemy acting", [](Undo&) { LiveData::enemy_actioning = true; }},
        {"a protectee gone", [](Undo&) { PLProtectee::inUse().front()->Destroy(); }},
        {"the level began again", [](Undo&) { LiveData::perlv_reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        protectee(3, 5, 5);
        make(UnitsData::WZD, 0, 0);
        inHand(UnitsData::THF, 1, 1);
        placeByPlayer();
        inHand(UnitsData::RNG, 2, 2);
        c.spoil(*this);
        const std::vector<std::string> before = board();
        undoEvents.clear();
        EXPECT_FALSE(GameStateUtil::restoreCapturedState());
        EXPECT_EQ(undoEvents, std::vector<std::string>{"disallow"});
        EXPECT_EQ(board(), before);
        LiveData::flowactivity_count = 0;
        LiveData::enemy_actioning = false;
        for (Unit* u : PLUnit::inUse()) u->Destroy();
        for (Protectee* p : PLProtectee::inUse()) p->Destroy();
    }
}

TEST_F(Undo, EachSnapshotHoldsItsOwnTurnAndNothingOfAnEarlierOne) {
    // The snapshot keeps its room from one turn to the next: a turn with
    // fewer specks or protectees, or specks without the hits an earlier one
    // had, brings back only its own.
    Protectee* stays = protectee(3, 5, 5);
    Protectee* goes = protectee(3, 5, 4);
    make(UnitsData::SCI, 0, 0);
    make(UnitsData::MGI, 1, 0);
    make(UnitsData::WZD, 2, 0);
    inHand(UnitsData::THF, 3, 3);
    placeByPlayer();
    EXPECT_EQ(GameStateUtil::capturedSpeckCount(), 4u) << "the three and the placed one";
    for (Unit* u : PLUnit::inUse()) u->Destroy();
    goes->Destroy();

    make(UnitsData::WZD, 0, 0);
    inHand(UnitsData::THF, 4, 4);
    const std::vector<std::string> before = board();
    placeByPlayer();
    EXPECT_EQ(GameStateUtil::capturedSpeckCount(), 2u);
    stays->setHp(1);
    inHand(UnitsData::RNG, 2, 2);
    ASSERT_TRUE(GameStateUtil::restoreCapturedState()) << "the protectee that went is not asked for";
    EXPECT_EQ(board(), before);
    EXPECT_EQ(stays->get_hp(), 6);
    for (Unit* u : PLUnit::inUse()) {
        EXPECT_FALSE(u->sciData_hits) << u->kind;
        EXPECT_FALSE(u->mgiData_hits) << u->kind;
    }

    // Restored twice, the snapshot makes the same specks again.
    inHand(UnitsData::RNG, 2, 2);
    ASSERT_TRUE(GameStateUtil::restoreCapturedState());
    EXPECT_EQ(board(), before);
    ASSERT_EQ(placing().size(), 1u);
    EXPECT_EQ(placing()[0]->kind, UnitsData::THF);
}

TEST_F(Undo, ACaptureWhileCapturesAreOffKeepsTheSnapshotAndOffersNothing) {
    make(UnitsData::WZD, 0, 0);
    inHand(UnitsData::THF, 1, 1);
    placeByPlayer();
    const std::size_t kept = GameStateUtil::capturedSpeckCount();
    LiveData::can_capture_states = false;
    undoEvents.clear();
    inHand(UnitsData::RNG, 2, 2);
    placeByPlayer();
    EXPECT_TRUE(undoEvents.empty());
    EXPECT_EQ(GameStateUtil::capturedSpeckCount(), kept);
}

}  // namespace
}  // namespace entitytest
