/*
 * Checks what a unit is like once it has been created from a record. The record's kind selects the
 * data, a missing tile is filled in, and autoInit decides whether the unit is put on its tile at
 * once or held for the player to place. The cln field marks a restored unit, which skips creation
 * counts and buff effects. Several tests look at the shared side effects too: collections, pool
 * counter, LiveData tallies and the order of events. A refused creation must leave these as they
 * were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gridvale/data/StatusTypes.h"
#include "gridvale/data/UnitEntityBuffTypes.h"
#include "gridvale/data/UnitTypes.h"
#include "gridvale/entities/UnitFixture.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/events/GameFlowEvt.h"

namespace entitytest {
namespace {

using gridvale::data::StoredData;
using gridvale::data::UnitTypes;
using gridvale::display::core::AnimatedEntityDisplay;
using gridvale::events::EntityEvt;
using gridvale::events::GameFlowEvt;
using gridvale::events::UICmdEvt;

class UnitCreate : public UnitTest {};

TEST_F(UnitCreate, EveryKindFamilyComesUpWithItsKindData) {
    struct Case {
        const char* what;
        int kind;
        int type;
        int buffType;
        int lineage;
        int moves;
        const char* animId;
        AnimatedEntityDisplay::AnimMode mode;
    };
    using M = AnimatedEntityDisplay::AnimMode;
    // One row per family of kinds. Moves are non-zero just for the two action characters, and the
    // looping animations belong to the mega speck and the action tile.
    const Case cases[] = {
        {"level speck", UnitsData::SK_WISE, UnitTypes::SPECK, 0, 6, 0, "e/specks/SK_WISE", M::Paused},
        {"mega speck", UnitsData::SK_MEGA, UnitTypes::MEGASPECK, 1, 0, 0, "e/specks/mega/", M::Looping},
        {"obstacle", UnitsData::ObsStg1_TREE, UnitTypes::OBSTACLE, 0, 0, 0, "e/obstacles/ObsStg1_TREE", M::Paused},
        {"buff tile", UnitsData::BF_RNDLINEAGELOCK, UnitTypes::BUFF, 2, 0, 0, "e/buffs/BF_RNDLINEAGELOCK", M::Paused},
        {"action tile", UnitsData::LN_ACT, UnitTypes::OBSTACLE, 0, 0, 0, "e/actiontile/", M::Looping},
        {"lineage character", UnitsData::WZD, UnitTypes::ACTION, 0, 1, 1, "e/units/WZD/proc/", M::Paused},
        {"tier 5 character", UnitsData::SCI, UnitTypes::ACTION, 0, 6, 4, "e/units/SCI/proc/", M::Paused},
    };
    listen({EntityEvt::LOWGRNDOCCUPIER_CREATED});
    int x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        // Held units are used so that placement effects stay out of the way; the buff tile, for
        // one, would otherwise spend itself.
        Unit* u = make(c.kind, x, 2, {{"autoInit", false}});
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->type, c.type);
        EXPECT_EQ(u->isActionUnit, c.type == UnitTypes::ACTION);
        EXPECT_EQ(u->buffType, c.buffType);
        EXPECT_EQ(u->lineage, c.lineage);
        EXPECT_EQ(u->movesTotal, c.moves);
        EXPECT_EQ(u->movesLeft, c.moves);
        EXPECT_EQ(u->abbr, UnitsData::abbr(c.kind));
        ASSERT_NE(u->anim(), nullptr);
        EXPECT_EQ(u->anim()->animId(), c.animId);
        EXPECT_EQ(u->anim()->animMode(), c.mode);
        EXPECT_EQ(u->anim()->parent(), lowgrnd.get());
        // Tiles are 52 pixels apart from an origin at 30, 132. The fourth row has x = 3 and so
        // stands at 30 + 156 = 186, and row 2 gives 132 + 104 = 236.
        EXPECT_EQ(u->display()->x(), 30 + 52 * x);
        EXPECT_EQ(u->display()->y(), 132 + 104);
        EXPECT_TRUE(inCollection("u", u));
        EXPECT_TRUE(inCollection("bm", u));
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].first, u);
        EXPECT_EQ(heard[0].args.at(1).asText(), "bm");
        ++x;
    }
    // The anti speck lands on a speck on the board.
    Unit* anti = make(UnitsData::SK_ANTI, 5, 5, {{"autoInit", false}});
    ASSERT_NE(anti, nullptr);
    EXPECT_EQ(anti->type, UnitTypes::ANTISPECK);
    EXPECT_TRUE(anti->isAntiUnit);
    EXPECT_EQ(anti->anim()->animId(), "e/specks/anti/");
    EXPECT_EQ(anti->anim()->animMode(), M::Looping);
    EXPECT_TRUE(LiveData::placing_antiunit);
}

TEST_F(UnitCreate, AUnitTakenAgainStartsFromNothingBeforeItAnnouncesItself) {
    Unit* u = make(UnitsData::SK_WISE, 5, -1);  // into the storage slot
    ASSERT_TRUE(u->inStorage);
    // Dirties as much state as it can before the object goes back to the pool: merge flags, search
    // fields, petrifaction and a changed display.
    u->merging = u->isMergeCentre = u->mpAlt = u->antiSpeckConfd = true;
    u->megaspeckMergingKind = 3;
    u->conSearchIndex = 9;
    u->doPetrify(4, false);
    u->displayOverCover(0.5);
    u->Destroy();

    std::vector<std::string> wrong;
    // The event is sent from inside creation, so this listener sees the unit as other listeners
    // would. A field reset later than the event would still hold its old value here, even if it
    // looked right once make returned.
    Oper::evtAlways(nullptr, EntityEvt::LOWGRNDOCCUPIER_CREATED, core::Callback::raw(2, [&](const core::List& a) {
                        auto* v = a.at(1).asList()->at(0).as<Unit>();
                        // The asked tile is 2, 2, but the unit is announced before it is placed,
                        // so it must still report the no-tile pair.
                        if (v->occupyingX != -1 || v->occupyingY != -2) wrong.push_back("tile");
                        if (v->inStorage) wrong.push_back("storage");
                        if (v->merging || v->isMergeCentre || v->mpAlt) wrong.push_back("merge");
                        if (v->megaspeckMergingKind != -1 || v->conSearchIndex != 0) wrong.push_back("search");
                        if (!v->connectedToNothing()) wrong.push_back("joins");
                        if (!v->displayedNormally || v->antiSpeckConfd || v->isPetrified) wrong.push_back("display");
                        if (v->kind != UnitsData::WZD || v->abbr != "WZD") wrong.push_back("kind");
                        return Value();
                    }));
    Unit* again = make(UnitsData::WZD, 2, 2);
    // The test means something only if the pool gave back the same object; a fresh one would have
    // nothing to reset.
    ASSERT_EQ(again, u);
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
    EXPECT_EQ(again->anim()->animId(), "e/units/WZD/proc/");
    EXPECT_EQ(again->anim()->permaColour(), Unit::NO_TINT);
    EXPECT_EQ(again->statusEffectLength(gridvale::data::StatusTypes::PETRIFIED), 0);
    EXPECT_EQ(again->anim()->alpha(), 1);
    EXPECT_EQ(again->anim()->parent(), lowgrnd.get());
}

TEST_F(UnitCreate, ARecordWithoutATileTakesARandomFreeTileAndKeepsIt) {
    make(UnitsData::SK_WISE, 0, 0);
    core::Random::game().script({0.0});  // the first free tile in reading order: (1, 0)
    // Kept in a variable because creation writes the chosen tile and the pixel offsets back into
    // this same record.
    auto args = core::makeRecord({{"kind", UnitsData::SK_RANGED}});
    Unit* u = make(args);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(args->get("tileX").asInt(), 1);
    EXPECT_EQ(args->get("tileY").asInt(), 0);
    EXPECT_EQ(u->occupyingX, 1);
    EXPECT_EQ(u->lastTileX, 1);
    // Both offsets lie 26 pixels, half a tile, before the first tile's position at 30, 132. The
    // column adds nothing to them, although the unit stands in column 1.
    EXPECT_EQ(args->get("initAddedPixelX").asInt(), 4);
    EXPECT_EQ(args->get("initAddedPixelY").asInt(), 106);
}

TEST_F(UnitCreate, WithNoFreeTileCreateRefusesAndLeavesNothingBehind) {
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) ASSERT_NE(make(UnitsData::ObsStg1_ROCK, x, y), nullptr);
    EXPECT_EQ(gridvale::mstrmnds::MstMndMapper::freeTilesCount, 0);
    // Taken after the board is full, so the comparison below shows that the refused unit went back
    // to the pool.
    const int free = PLUnit::counter();
    const int obstacles = LiveData::obstacles_active;
    listen({EntityEvt::LOWGRNDOCCUPIER_CREATED, UICmdEvt::PLACING_UNIT});
    // The record names no tile and none of the 36 is free, so creation gives null. It must do so
    // before announcing the unit or raising the highest value, which stays 0 because obstacles do
    // not raise it.
    EXPECT_EQ(make(core::makeRecord({{"kind", UnitsData::WZD}, {"autoInit", false}})), nullptr);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(PLUnit::counter(), free);
    EXPECT_EQ(LiveData::obstacles_active, obstacles);
    EXPECT_EQ(LiveData::highest_createdunit_value, 0);
    EXPECT_EQ(Q::collectionLength("u"), 36);
}

TEST_F(UnitCreate, ANewAntiSpeckLandsOnASpeckAndWithoutOneRefusesCleanly) {
    listen({EntityEvt::LOWGRNDOCCUPIER_CREATED});
    EXPECT_EQ(make(UnitsData::SK_ANTI, 2, 3, {{"autoInit", false}}), nullptr);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(LiveData::placing_antiunit);
    EXPECT_TRUE(sounds.empty());

    // Two specks stand on the board so that the choice of victim can be told apart from simply
    // taking the one there is.
    make(UnitsData::SK_ROGUE, 4, 1);
    make(UnitsData::SK_MAGICAL, 1, 4);  // the lowest kind is chosen
    Unit* anti = make(UnitsData::SK_ANTI, 2, 3, {{"autoInit", false}});
    ASSERT_NE(anti, nullptr);
    EXPECT_EQ(anti->get_currTileX(), 1);
    EXPECT_EQ(anti->get_currTileY(), 4);
    // The asked tile 2, 3 is kept as the last tile, while the current one is the victim's at 1, 4.
    EXPECT_EQ(anti->lastTileX, 2);
    EXPECT_EQ(anti->lastTileY, 3);
    EXPECT_EQ(sounds, std::vector<std::string>{"common_created_anti"});

    // A cloned anti speck keeps its recorded tile and makes no sound.
    sounds.clear();
    Unit* clone = make(UnitsData::SK_ANTI, 0, 5, {{"autoInit", false}, {"cln", true}});
    EXPECT_EQ(clone->get_currTileX(), 0);
    EXPECT_EQ(clone->get_currTileY(), 5);
    EXPECT_TRUE(sounds.empty());
}

// The kind's own figure is 2 moves. With both fields the record wins and gives 1 of 5; with
// movesLeft alone the field is ignored and the unit starts at 2 of 2. A speck ignores even the
// full pair.
TEST_F(UnitCreate, AnActionUnitTakesItsMovesFromTheRecordOnlyWhenBothAreThere) {
    Unit* both = make(UnitsData::SOR, 0, 0, {{"movesTotal", 5}, {"movesLeft", 1}});
    EXPECT_EQ(both->movesTotal, 5);
    EXPECT_EQ(both->movesLeft, 1);
    Unit* one = make(UnitsData::SOR, 1, 0, {{"movesLeft", 1}});
    EXPECT_EQ(one->movesTotal, 2);
    EXPECT_EQ(one->movesLeft, 2);
    EXPECT_EQ(LiveData::highest_createdunit_value, UnitsData::getMergeValue(UnitsData::SOR));
    Unit* speck = make(UnitsData::SK_WISE, 2, 0, {{"movesTotal", 5}, {"movesLeft", 5}});
    EXPECT_EQ(speck->movesTotal, 0);
}

TEST_F(UnitCreate, BeingPlacedOrPlacedAtOnce) {
    listen({UICmdEvt::PLACING_UNIT, UICmdEvt::MAP_PLACED_UNIT, UICmdEvt::PLACED_UNIT});
    Unit* held = make(UnitsData::SK_WISE, 3, 3, {{"autoInit", false}, {"initAddedPixelX", 99}});
    EXPECT_EQ(held->occupyingX, -1);
    EXPECT_EQ(held->occupyingY, -2);
    EXPECT_TRUE(held->isPlacing);
    EXPECT_EQ(held->display()->x(), 30 + 3 * 52);  // the offsets are always the board's
    Unit* put = make(UnitsData::SK_WISE, 1, 1);
    EXPECT_EQ(put->occupyingX, 1);
    EXPECT_FALSE(put->isPlacing);
    // The two units send different events: the held one that placing has begun, the other that it
    // was put down by the map. PLACED_UNIT is listened for as well, so its absence is checked too.
    EXPECT_EQ(heardTypes(), (std::vector<std::string>{UICmdEvt::PLACING_UNIT, UICmdEvt::MAP_PLACED_UNIT}));
}

TEST_F(UnitCreate, OnlyAMadeBuffTilePlacedAtOnceAppliesItsBuff) {
    // A restored buff tile has to be inert, or bringing back a saved board would apply its buff
    // again.
    Unit* fromClone = make(UnitsData::BF_5THTIER, 0, 0, {{"cln", true}});
    Unit* held = make(UnitsData::BF_5THTIER, 1, 0, {{"autoInit", false}});
    EXPECT_FALSE(fromClone->isSpentBuff);
    EXPECT_FALSE(held->isSpentBuff);
    Unit* applied = make(UnitsData::BF_5THTIER, 2, 0);
    EXPECT_TRUE(applied->isSpentBuff);
    frame(20);  // the spent buff goes a moment later
    EXPECT_TRUE(PLUnit::isFree(applied));
    EXPECT_FALSE(PLUnit::isFree(fromClone));
    EXPECT_FALSE(PLUnit::isFree(held));
}

TEST_F(UnitCreate, AnAntiSpeckPutDownTakesTheSpeckUnderIt) {
    Unit* victim = make(UnitsData::SK_RANGED, 2, 2);
    Unit* anti = make(UnitsData::SK_ANTI, 0, 0, {{"autoInit", false}});
    EXPECT_EQ(anti->get_currTileX(), 2);
    // An anti speck needs two releases. The first asks for confirmation and answers false, the
    // second places it.
    EXPECT_FALSE(anti->place(false, true));  // first release: the confirmation
    EXPECT_TRUE(anti->place(false, true));
    anti->ifBuffDoProc();  // as the turn engine does after the placement
    EXPECT_TRUE(anti->isSpentBuff);
    // The spent anti speck and its victim go back to the pool after a short delay, so a frame must
    // pass before the pool is asked.
    frame(20);
    EXPECT_TRUE(PLUnit::isFree(victim));
    EXPECT_TRUE(PLUnit::isFree(anti));
}

TEST_F(UnitCreate, PetrifiedForOnlyAPositiveNumberPetrifies) {
    struct Case {
        Value petrifiedFor;
        int turns;
    };
    // Text is not read as a number, so "3" does nothing, while true counts as 1. Zero, negative
    // and null values leave the unit as it is.
    const Case cases[] = {{0, 0}, {-2, 0}, {"3", 0}, {Value(), 0}, {true, 1}, {5, 5}};
    int x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.petrifiedFor.toString());
        Unit* u = make(UnitsData::SK_WISE, x++, 0, {{"petrifiedFor", c.petrifiedFor}});
        EXPECT_EQ(u->isPetrified, c.turns > 0);
        EXPECT_EQ(u->statusEffectLength(gridvale::data::StatusTypes::PETRIFIED), c.turns);
        EXPECT_EQ(u->anim()->permaColour(), c.turns > 0 ? Unit::PETRIFIED_TINT : Unit::NO_TINT);
    }
    // The column equals the row's place in the table, so column 5 holds the unit petrified for
    // five turns. It must last through four turn events and be freed by the fifth.
    auto* five = dynamic_cast<Unit*>(Q::getObject("u", Q::_EQ("occupyingX", 5)));
    ASSERT_NE(five, nullptr);
    for (int i = 0; i < 4; ++i) Oper::dis(GameFlowEvt::GLOBAL_TURN_PROC);
    EXPECT_TRUE(five->isPetrified);
    Oper::dis(GameFlowEvt::GLOBAL_TURN_PROC);
    EXPECT_FALSE(five->isPetrified);
    EXPECT_EQ(five->anim()->permaColour(), Unit::NO_TINT);
}

// Neither 0 nor 999 has a row in the unit data, so creation stops before the collection gains an
// entry.
TEST_F(UnitCreate, AKindWithoutARowIsRefused) {
    EXPECT_EQ(make(0, 1, 1), nullptr);
    EXPECT_EQ(make(999, 1, 1), nullptr);
    EXPECT_EQ(Q::collectionLength("u"), 0);
}

// A unit in use must be destroyed before it is created again. The refused call leaves the kind
// alone and does not enter the unit in its collections twice.
TEST_F(UnitCreate, ASecondCreateOnALiveUnitIsRefused) {
    Unit* u = make(UnitsData::SK_WISE, 1, 1);
    EXPECT_FALSE(u->Create(core::makeRecord({{"kind", UnitsData::SK_RANGED}, {"tileX", 2}, {"tileY", 2}})));
    EXPECT_EQ(u->kind, UnitsData::SK_WISE);
    EXPECT_EQ(Q::collectionLength("u"), 1);
    EXPECT_EQ(Q::collectionLength("bm"), 1);
}

// Both a made and a restored unit of a kind are created, and the counters show 1, the made one.
TEST_F(UnitCreate, MadeUnitsAreCountedAndRestoredOnesAreNot) {
    make(UnitsData::MGI, 0, 0);
    make(UnitsData::MGI, 1, 0, {{"cln", true}});
    make(UnitsData::SK_MEGA, 2, 0);
    make(UnitsData::SK_MEGA, 3, 0, {{"cln", true}});
    make(UnitsData::SK_ANTI, 4, 0, {{"autoInit", false}});
    make(UnitsData::WRL, 5, 0);  // a tier-4 character has an achievement but no counter
    EXPECT_EQ(StoredData::getNum_createdUnit("MGI"), 1);
    EXPECT_EQ(StoredData::getNum_usedMegaspecks(), 1);
    EXPECT_EQ(StoredData::getNum_usedVoids(), 1);
    EXPECT_EQ(StoredData::getNum_createdUnit("WRL"), 0);

    // Units made in tutorial or puzzle mode are left out of the stored figures. Each flag is put
    // back straight away because it is shared with the code that follows.
    LiveData::tutorial_mode = true;
    make(UnitsData::SCI, 0, 1);
    LiveData::tutorial_mode = false;
    LiveData::puzzle_mode = true;
    make(UnitsData::SCI, 1, 1);
    LiveData::puzzle_mode = false;
    EXPECT_EQ(StoredData::getNum_createdUnit("SCI"), 0);
}

TEST_F(UnitCreate, AKindCountsAsActiveOnlyWhileASpeckOfItWasCounted) {
    Unit* held = make(UnitsData::SK_WISE, 5, -1);  // stored: never counted
    Unit* onBoard = make(UnitsData::SK_WISE, 0, 0);
    EXPECT_EQ(LiveData::kindsActive[UnitsData::SK_WISE], 1);
    // The stored speck never added to the tally, so destroying it must not take the board speck's
    // entry away; the figure stays at 1.
    held->Destroy();
    EXPECT_EQ(LiveData::kindsActive[UnitsData::SK_WISE], 1);
    onBoard->decommision();
    // The second call would bring the tally to -1 if leaving play were counted twice.
    onBoard->decommision();
    EXPECT_EQ(LiveData::kindsActive[UnitsData::SK_WISE], 0);
    Unit* mega = make(UnitsData::SK_MEGA, 1, 1);  // buff units never count
    mega->Destroy();
    // A kind with no entry is read as 0, so the check holds whether or not the mega speck left one
    // behind.
    EXPECT_EQ(LiveData::kindsActive.count(UnitsData::SK_MEGA) ? LiveData::kindsActive[UnitsData::SK_MEGA] : 0, 0);
}

TEST_F(UnitCreate, MovingAUnitBeingPlaced) {
    listen({UICmdEvt::PLACING_UNIT_MOVED, EntityEvt::VISENT_MOVED});
    Unit* u = make(UnitsData::SK_WISE, 2, 2, {{"autoInit", false}});
    u->moveToTile(2, 2);  // its own tile: nothing
    EXPECT_TRUE(heard.empty());
    u->moveToTile(4, 3);
    // The general move event comes before the placing one, and the comparison fixes that order.
    EXPECT_EQ(heardTypes(), (std::vector<std::string>{EntityEvt::VISENT_MOVED, UICmdEvt::PLACING_UNIT_MOVED}));
    EXPECT_EQ(u->lastTileX, 2);
    EXPECT_EQ(u->get_currTileX(), 4);
    // Row 3 gives 132 + 156 = 288.
    EXPECT_EQ(u->get_currPixelY(), 132 + 3 * 52);

    // In the storage slot it always moves; an action tile never goes there.
    u->moveToTile(5, -1);
    heard.clear();
    u->moveToTile(5, -1);
    // The target is the slot the unit is already in, yet both events are sent again, unlike a move
    // to its own tile on the board.
    EXPECT_EQ(heard.size(), 2u);
    Unit* tile = make(UnitsData::LN_ACT, 0, 0, {{"autoInit", false}});
    tile->moveToTile(5, -1);
    EXPECT_EQ(tile->get_currTileX(), 0);
}

TEST_F(UnitCreate, AnActionUnitFacesTheMiddleOfTheBoard) {
    // The facing flag is the display's: set while it is mirrored (facing
    // left), and the unit mirrors its action's offset by it.
    struct Case {
        int column;
        bool mirrored;
    };
    // Columns 2 and 3 lie on either side of the middle of the six, and 0 and 5 are the edges, so
    // the turning point is pinned between 2 and 3.
    for (const Case c : {Case{0, false}, Case{2, false}, Case{3, true}, Case{5, true}}) {
        Unit* u = make(UnitsData::NIN, c.column, 4);
        EXPECT_EQ(u->get_facingRight(), c.mirrored) << c.column;
        // The offset is read from the unit data, so the test checks the change of sign and not a
        // particular figure.
        const int procX = UnitsData::unitsDataShim().grabInt(UnitsData::NIN, "animProcX", 0);
        EXPECT_EQ(u->get_animProcX(), c.mirrored ? -procX : procX) << c.column;
        u->Destroy();
    }
}

}  // namespace
}  // namespace entitytest
