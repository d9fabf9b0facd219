/*
 * Checks how a unit is captured as a plain record and brought back, and how it leaves play.
 * cloneData writes the record directly, while cloneStateInto fills a reusable state from which
 * cloneRecord builds the same record later. readCloneRecord checks a stored record before make
 * turns it into a unit again. The remaining tests take units out through decommision, Destroy and
 * midRemoval, watching the counters, sounds and events that must change once at most.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Json.h"
#include "gridvale/data/StatusTypes.h"
#include "gridvale/entities/UnitFixture.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/events/GameFlowEvt.h"

namespace entitytest {
namespace {

using gridvale::data::StatusTypes;
using gridvale::events::FleetingObjEvt;
using gridvale::events::GameFlowEvt;
using gridvale::events::UICmdEvt;

class UnitClone : public UnitTest {
protected:
    // Adds one for each entry that reads as false, so it gives the number of misses in a
    // pre-rolled list.
    static int falses(const core::ListPtr& hits) {
        int n = 0;
        for (const Value& h : *hits) n += !h.asBool();
        return n;
    }
};

// A unit still being placed occupies no tile, and the record says so with the pair -1, -2, not
// with the tile it was asked for. Optional fields are left out rather than written empty: the id
// appears on request, petrifiedFor when the unit is petrified.
TEST_F(UnitClone, TheRecordOfAUnitOffTheBoardHasNoTile) {
    Unit* held = make(UnitsData::SK_WISE, 2, 3, {{"autoInit", false}});
    core::RecordPtr r = held->cloneData();
    EXPECT_EQ(r->get("tileX").asInt(), -1);
    EXPECT_EQ(r->get("tileY").asInt(), -2);
    EXPECT_TRUE(r->get("cln").asBool());
    EXPECT_FALSE(r->has("id"));
    EXPECT_FALSE(r->has("petrifiedFor"));
    EXPECT_EQ(held->cloneData(true)->get("id").asText(), held->getId());
}

TEST_F(UnitClone, PreRolledHitsAreGeneratedOnceAndCopiedIntoTheRecord) {
    Unit* mgi = make(UnitsData::MGI, 0, 0);
    ASSERT_TRUE(mgi->mgiData_hits);
    EXPECT_EQ(mgi->mgiData_hits->size(), 4u);
    EXPECT_EQ(falses(mgi->mgiData_hits), 2);
    EXPECT_EQ(mgi->mgiData_hitItr, 0);
    Unit* sci = make(UnitsData::SCI, 1, 0);
    ASSERT_TRUE(sci->sciData_hits);
    EXPECT_EQ(falses(sci->sciData_hits), 1);
    EXPECT_EQ(sci->sciData_hitItr, 0);
    EXPECT_FALSE(sci->mgiData_hits);

    core::RecordPtr r = sci->cloneData();
    const core::ListPtr copied = r->get("sciData_hits").asList();
    ASSERT_TRUE(copied);
    EXPECT_NE(copied, sci->sciData_hits);  // a copy: changing one leaves the other
    (*copied)[0] = false;
    (*copied)[1] = false;
    // The two entries changed above belong to the record's list, so the unit still has its single
    // miss.
    EXPECT_EQ(falses(sci->sciData_hits), 1);
    EXPECT_EQ(r->get("sciData_hitItr").asInt(), 0);

    // With both lists only the second pair is recorded.
    sci->mgiData_hits = core::makeList({true, true, false, false});
    r = sci->cloneData();
    EXPECT_TRUE(r->has("sciData_hits"));
    EXPECT_FALSE(r->has("mgiData_hits"));
}

TEST_F(UnitClone, ARoundTripRestoresTheUnitWithoutCountingIt) {
    Unit* u = make(UnitsData::SCI, 4, 2, {{"movesLeft", 1}, {"movesTotal", 4}});
    u->sciData_hitItr = 3;
    u->doPetrify(5, false);
    // One global turn passes before the capture, so the record must hold the 4 turns that remain
    // and not the 5 first given.
    Oper::dis(GameFlowEvt::GLOBAL_TURN_PROC);
    core::RecordPtr r = u->cloneData(true);
    EXPECT_EQ(r->get("petrifiedFor").asInt(), 4);
    // Copied by value, because the unit is about to go back to its pool and the comparison needs
    // the contents as they were.
    const core::List hits = *u->sciData_hits;
    // Read before the restore; the same figure afterwards shows that a restored unit is not
    // counted as newly made.
    const int made = gridvale::data::StoredData::getNum_createdUnit("SCI");
    u->Destroy();

    core::RecordPtr checked = Unit::readCloneRecord(Value(r));
    ASSERT_TRUE(checked);
    Unit* back = make(checked);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->kind, UnitsData::SCI);
    EXPECT_EQ(back->occupyingX, 4);
    EXPECT_EQ(back->occupyingY, 2);
    EXPECT_EQ(back->movesLeft, 1);  // below the kind's moves, as recorded
    EXPECT_EQ(back->movesTotal, 4);
    // Dereferenced to compare contents, whereas the last check of this test compares the lists
    // themselves: two records of one unit hold equal entries but separate lists.
    EXPECT_EQ(*back->sciData_hits, hits);
    EXPECT_EQ(back->sciData_hitItr, 3);
    EXPECT_TRUE(back->isPetrified);
    EXPECT_EQ(back->statusEffectLength(StatusTypes::PETRIFIED), 4);
    EXPECT_EQ(back->anim()->permaColour(), Unit::PETRIFIED_TINT);
    EXPECT_EQ(gridvale::data::StoredData::getNum_createdUnit("SCI"), made);
    EXPECT_NE(back->cloneData()->get("sciData_hits"), back->cloneData()->get("sciData_hits"));  // fresh each time
}

TEST_F(UnitClone, AStateGivesTheRecordOfItsMomentWhateverWasInItBefore) {
    // Serialising both records lets one comparison cover their fields and the nested hit list, and
    // shows a field that is present in one and absent from the other.
    auto text = [](const core::RecordPtr& r) { return core::Json::stringify(Value(r)); };
    Unit* plain = make(UnitsData::SK_WISE, 0, 0, {{"movesLeft", 1}, {"movesTotal", 3}});
    Unit* sci = make(UnitsData::SCI, 1, 0);
    sci->sciData_hitItr = 2;
    Unit* mgi = make(UnitsData::MGI, 2, 0);
    Unit* stone = make(UnitsData::SK_WISE, 3, 0);
    stone->doPetrify(3, false);
    Unit* held = make(UnitsData::SK_WISE, 4, 0, {{"autoInit", false}});
    // The five differ in their optional parts: plain moves, a scientist's hits, a magician's hits,
    // petrifaction and no tile. Something left over from the previous capture would therefore show
    // up in one of the 25 pairs.
    const std::vector<Unit*> units = {plain, sci, mgi, stone, held};
    // Every unit's state, taken into a state that held every other unit's
    // (and taken twice), gives its own record and nothing of the one before.
    for (Unit* before : units)
        for (Unit* u : units) {
            SCOPED_TRACE(std::to_string(before->kind) + " then " + std::to_string(u->kind));
            Unit::CloneState state;
            before->cloneStateInto(state);
            u->cloneStateInto(state);
            for (bool withId : {false, true})
                EXPECT_EQ(text(Unit::cloneRecord(state, withId)), text(u->cloneData(withId)));
        }

    // What the unit does afterwards (its hits used, it moves, it goes back to
    // its pool) leaves the state as it was.
    Unit::CloneState state;
    sci->cloneStateInto(state);
    const std::string taken = text(sci->cloneData(true));
    // Changes the entries in place, so a state that merely shared the unit's list would change
    // with them.
    for (Value& hit : *sci->sciData_hits) hit = false;
    sci->sciData_hitItr = 3;
    sci->movesLeft = 7;
    sci->Destroy();
    EXPECT_EQ(text(Unit::cloneRecord(state, true)), taken);
    // Each record has a list of its own.
    core::RecordPtr a = Unit::cloneRecord(state, false), b = Unit::cloneRecord(state, false);
    EXPECT_NE(a->get("sciData_hits"), b->get("sciData_hits"));
    EXPECT_NE(a->get("sciData_hits").asList(), state.hits);
}

TEST_F(UnitClone, AStoredRecordIsCheckedBeforeUse) {
    // Starts from a valid record and applies the row's changes, so a refusal can be put down to
    // the field named in that row.
    auto base = [](std::initializer_list<core::Record::Field> changes) {
        auto r = core::makeRecord({{"kind", UnitsData::SK_WISE}, {"tileX", 2}, {"tileY", 3}, {"cln", true},
                                   {"movesLeft", 0}, {"movesTotal", 0}});
        for (const auto& [k, v] : changes) r->set(k, v);
        return Value(r);
    };
    struct Case {
        const char* what;
        Value record;
        bool good;
    };
    // Three places pass: a board tile, the storage slot 5, -1, and the pair -1, -2 of a unit being
    // placed. Tile 3, -1 is refused although its row is the slot's. Values are not converted, so
    // hits given as 1 and 0 fail like a kind given as text. The bad position row supplies four
    // proper hits first, leaving -3 as its one defect.
    const Case cases[] = {
        {"as captured", base({}), true},
        {"in the storage slot", base({{"tileX", 5}, {"tileY", -1}}), true},
        {"being placed", base({{"tileX", -1}, {"tileY", -2}}), true},
        {"without moves", Value(core::makeRecord({{"kind", 1}, {"tileX", 0}, {"tileY", 0}})), true},
        {"with hits", base({{"kind", UnitsData::MGI}, {"mgiData_hits", core::makeList({true, false, true, false})}}),
         true},
        {"not a record", Value(core::makeList({1, 2})), false},
        {"nothing", Value(), false},
        {"unknown kind", base({{"kind", 12}}), false},
        {"kind as text", base({{"kind", "1"}}), false},
        {"fractional tile", base({{"tileX", 2.5}}), false},
        {"off the board", base({{"tileX", 6}}), false},
        {"above the board", base({{"tileX", 3}, {"tileY", -1}}), false},
        {"no tile", base({{"tileY", Value()}}), false},
        {"negative moves", base({{"movesLeft", -1}}), false},
        {"three hits", base({{"sciData_hits", core::makeList({true, true, false})}}), false},
        {"hits not flags", base({{"sciData_hits", core::makeList({1, 1, 0, 1})}}), false},
        {"bad position", base({{"sciData_hits", core::makeList({true, true, false, true})}, {"sciData_hitItr", -3}}),
         false},
        {"petrified as text", base({{"petrifiedFor", "2"}}), false},
        {"id as number", base({{"id", 7}}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(Unit::readCloneRecord(c.record) != nullptr, c.good) << c.what;
}

// decommision frees the tile, lowers the obstacle count and sends the event. Calling it again, or
// calling Destroy afterwards, must not repeat this, or the count would fall below zero.
TEST_F(UnitClone, TakingOutOfPlayCountsOnce) {
    listen({UICmdEvt::UNPLACED_UNIT});
    Unit* rock = make(UnitsData::ObsStg1_ROCK, 3, 3);
    EXPECT_EQ(LiveData::obstacles_active, 1);
    EXPECT_EQ(gridvale::mstrmnds::MstMndMapper::unitTileFree(3, 3), false);
    rock->decommision();
    rock->decommision();
    EXPECT_EQ(LiveData::obstacles_active, 0);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_TRUE(gridvale::mstrmnds::MstMndMapper::unitTileFree(3, 3));
    EXPECT_FALSE(rock->isQueryTargetable);
    EXPECT_EQ(rock->occupyingX, -1);
    EXPECT_TRUE(inCollection("u", rock));  // still there while its display may animate
    rock->Destroy();
    EXPECT_EQ(LiveData::obstacles_active, 0);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(UnitClone, AnAntiSpeckGoesWithASoundAndADustUnlessItIsBeingPlaced) {
    listen({FleetingObjEvt::OVRGAMEOBJ_CREATED});
    // A newly made anti speck needs a speck on the board to land on, or its creation is refused.
    make(UnitsData::SK_WISE, 0, 0);
    Unit* held = make(UnitsData::SK_ANTI, 1, 1, {{"autoInit", false}});
    sounds.clear();
    held->Destroy();
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(heard.empty());

    // The clone flag keeps the recorded tile, here the storage slot. This one is not being placed,
    // so its going is heard and raises one effect.
    Unit* stored = make(UnitsData::SK_ANTI, 5, -1, {{"cln", true}});
    sounds.clear();
    stored->Destroy();
    EXPECT_EQ(sounds, std::vector<std::string>{"common_anti_destr"});
    ASSERT_EQ(heard.size(), 1u);

    LiveData::total_game_interaction_disabled = true;
    make(UnitsData::SK_ANTI, 5, -1, {{"cln", true}})->Destroy();
    LiveData::total_game_interaction_disabled = false;
    // Still the one event from before: with interaction disabled, the third anti speck goes
    // without an effect.
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(UnitClone, ReplacedByAnObstacle) {
    listen({GameFlowEvt::UNITACTIONING_ENDED});
    LiveData::current_stage = 2;
    Unit* u = make(UnitsData::WZD, 2, 4);
    // Passing 0 and leaving the argument out must both pick an obstacle of the current stage, here
    // one of two kinds for stage 2.
    for (int kind : {0, -1}) {
        SCOPED_TRACE(kind);
        sounds.clear();
        heard.clear();
        LiveData::obstaclesCreatedThisTurn.clear();
        if (kind == 0) {
            u->midRemoval(2, 4, 0);
        } else {
            u->midRemoval(2, 4);
        }
        ASSERT_EQ(LiveData::obstaclesCreatedThisTurn.size(), 1u);
        Unit* rock = LiveData::obstaclesCreatedThisTurn[0].get();
        ASSERT_NE(rock, nullptr);
        EXPECT_TRUE(rock->kind == UnitsData::ObsStg2_ROCK || rock->kind == UnitsData::ObsStg2_ICE);
        EXPECT_EQ(rock->occupyingX, 2);
        EXPECT_EQ(rock->occupyingY, 4);
        EXPECT_EQ(sounds, std::vector<std::string>{"common_toobst"});
        // Brackets the delay of the end event: silent at 250 ms, sent by 350 ms.
        frame(250);
        EXPECT_TRUE(heard.empty());
        frame(100);
        EXPECT_EQ(heard.size(), 1u);
        // The obstacle now holds the tile, so it is the unit that the next removal replaces.
        u = rock;
    }
    sounds.clear();
    heard.clear();
    // An explicitly named kind is used whatever the stage. It has its own sound and sends no end
    // of action, which is why nothing is heard after 400 ms.
    u->midRemoval(2, 4, UnitsData::ObsStg4_CACTUS);
    EXPECT_EQ(LiveData::obstaclesCreatedThisTurn.back()->kind, UnitsData::ObsStg4_CACTUS);
    EXPECT_EQ(sounds, std::vector<std::string>{"common_toobst_spell"});
    frame(400);
    EXPECT_TRUE(heard.empty());
}

TEST_F(UnitClone, AnInstantKillIsNotForUnits) {
    Unit* u = make(UnitsData::SK_WISE, 1, 1);
    u->instaKillAndRemove(true);
    EXPECT_TRUE(u->live());
    EXPECT_FALSE(u->decommissioned);
}

}  // namespace
}  // namespace entitytest
