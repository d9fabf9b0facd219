/*
 * Checks the targets that stand for a board tile instead of a combatant: the values strikers read
 * from them and what a strike makes on the tile. A plain target makes nothing, one kind clones a
 * protectee and the other places the stage's obstacle. Most strike tests prepare the board, fix
 * the random draws, call struck directly without any flight, and then compare its result with the
 * creation events and pop-ups recorded by the fixture. Those records are shared state, so whatever
 * a test places itself has to be cleared from them before the strike.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "gridvale/entities/UnitBoard.h"
#include "gridvale/entities/CombatFixture.h"
#include "gridvale/entities/ObstacleMakingTileTarget.h"
#include "gridvale/entities/ProtecteeMakingTileTarget.h"
#include "gridvale/entities/TileTarget.h"

namespace entitytest {
namespace {

using gridvale::entities::ObstacleMakingTileTarget;
using gridvale::entities::ProtecteeMakingTileTarget;
using gridvale::entities::TileTarget;

// Turns the creation events into short readable entries, so one comparison checks what was made,
// how many and in which order.
class TileTargets : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // Two channels are needed: effects are announced on the second, units and protectees on
        // the first.
        listen({EntityEvt::LOWGRNDOCCUPIER_CREATED, FleetingObjEvt::OVRGAMEOBJ_CREATED});
    }
    // What the strike made, in order: "effect", "unit <kind>", "protectee <kind>".
    std::vector<std::string> made() const {
        std::vector<std::string> out;
        for (const Heard& h : heard) {
            // An effect is told by its event type, the other two by the class of the object that
            // came with the event. An event that fits none of them adds nothing.
            if (h.type == FleetingObjEvt::OVRGAMEOBJ_CREATED) out.push_back("effect");
            if (auto* u = dynamic_cast<Unit*>(h.first)) out.push_back("unit " + std::to_string(u->kind));
            if (auto* p = dynamic_cast<Protectee*>(h.first)) out.push_back("protectee " + std::to_string(p->kind));
        }
        return out;
    }
};

// Tile centres lie 52 pixels apart, counted from (30, 132). Tile (2, 4) gives 30 + 2 * 52 = 134
// and 132 + 4 * 52 = 340.
TEST_F(TileTargets, ATargetStandsForItsTileCentreWithNeutralValues) {
    struct Tile {
        int x, y, px, py;
    };
    for (const Tile t : {Tile{0, 0, 30, 132}, Tile{5, 5, 290, 392}, Tile{2, 4, 134, 340}}) {
        TileTarget target(t.x, t.y);
        EXPECT_EQ(target.get_currPixelX(), t.px);
        EXPECT_EQ(target.get_futurePixelX(), t.px);
        EXPECT_EQ(target.get_currPixelY(), t.py);
        EXPECT_EQ(target.get_currTileX(), t.x);
        EXPECT_EQ(target.get_currTileY(), t.y);
        // The same point a speck on that tile is drawn at.
        Unit* u = make(UnitsData::SK_WISE, t.x, t.y);
        EXPECT_EQ(u->get_currPixelX(), t.px);
        EXPECT_EQ(u->get_currPixelY(), t.py);
        u->Destroy();
    }
    // Two targets on the same tile must still have different ids, so the tile alone cannot serve
    // as the id.
    TileTarget a(3, 3);
    TileTarget b(3, 3);
    EXPECT_NE(a.getId(), b.getId());
    EXPECT_EQ(a.getId().size(), 8u);
    // The cast matters because isalnum is undefined for negative char values.
    for (char ch : a.getId()) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch))) << a.getId();
    EXPECT_EQ(a.get_grabId(), a.getId());
    EXPECT_EQ(a.grabId, a.getId());
    EXPECT_TRUE(a.get_actionTargetable());
    EXPECT_EQ(a.get_evasion() + a.get_addedCritChanceP() + a.get_hp() + a.get_hpOrig(), 0);
    EXPECT_FALSE(a.get_deflectHeals() || a.get_isCaster());

    // Read and written by name, as the striker code reads it.
    EXPECT_EQ(a.getProperty("grabId")->toString(), a.getId());
    // hp and hpOrig are both 0, yet the fraction must read 0 and not the NaN of a division by
    // zero.
    EXPECT_DOUBLE_EQ(a.getProperty("hpFraction")->asFloat(), 0.0);
    EXPECT_TRUE(a.getProperty("isQueryTargetable")->asBool());
    EXPECT_EQ(a.getProperty("currPixelY")->asInt(), 288);
    // The pixel follows the tile when it is read: row 3 gave 132 + 3 * 52 = 288, row 0 gives 132.
    EXPECT_TRUE(a.setProperty("tileY", 0));
    EXPECT_EQ(a.get_currPixelY(), 132);
    EXPECT_FALSE(a.setProperty("currPixelY", 5));  // computed, not stored

    // Removing a tile target leaves its position readable, unlike a pooled combatant that may be
    // handed out again.
    a.instaKillAndRemove();
    EXPECT_EQ(a.get_currTileX(), 3);
}

TEST_F(TileTargets, EachClassIsMadeByItsFullName) {
    EXPECT_NE(dynamic_cast<ProtecteeMakingTileTarget*>(
                  TileTarget::createByName("gridvale.entities.ProtecteeMakingTileTarget", 1, 2).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<ObstacleMakingTileTarget*>(
                  TileTarget::createByName("gridvale.entities.ObstacleMakingTileTarget", 1, 2).get()),
              nullptr);
    auto plain = TileTarget::createByName("gridvale.entities.TileTarget", 4, 1);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->tileX, 4);
    // A class that is not a tile target yields null, so callers have to check the result.
    EXPECT_EQ(TileTarget::createByName("gridvale.entities.Unit", 0, 0), nullptr);
}

TEST_F(TileTargets, APlainTargetCountsAsAHitAndMakesNothing) {
    auto target = std::make_shared<TileTarget>(2, 2);
    EXPECT_TRUE(target->struck(striker(StrikersData::E_SHADE_THF, target.get())));
    EXPECT_TRUE(made().empty());
    EXPECT_TRUE(takePopUps().empty());
}

// One strike of the green frog. Its accuracy is 90 less the inaccuracy, in percent, and the draw
// is a fraction from 0 to 1.
struct CloneCase {
    const char* name;
    bool tutorial;
    int inaccuracy;  // taken off the frog's 90
    double draw;
    bool hits;
};

class CloneStrikes : public TileTargets, public ::testing::WithParamInterface<CloneCase> {};

TEST_P(CloneStrikes, HitOrMissByTheDrawAgainstTheAccuracy) {
    const CloneCase& c = GetParam();
    Protectee* model = protectee(2, 0, 0);
    ASSERT_NE(model, nullptr);
    // The clone is later checked for this current hp and, separately, for the model's hpOrig, so
    // both values have to be carried over.
    model->set_hp(3);
    // Making the model was recorded too; without this it would appear in made() as if the strike
    // had produced it.
    heard.clear();
    LiveData::tutorial_mode = c.tutorial;
    auto target = std::make_shared<ProtecteeMakingTileTarget>(4, 3);
    AStriker* s = striker(StrikersData::E_FROG_GREEN, target.get());
    s->addedInaccuracyP = c.inaccuracy;
    // The first draw decides between hit and miss. The zeros after it feed whatever else the
    // strike draws, so the case's value affects nothing but the hit.
    std::vector<double> draws(16, 0.0);
    draws[0] = c.draw;
    core::Random::game().script(draws);
    EXPECT_EQ(target->struck(s), c.hits);
    if (!c.hits) {
        EXPECT_TRUE(made().empty());
        EXPECT_EQ(takePopUps(), std::vector<std::string>{"MISS"});
        return;
    }
    EXPECT_EQ(made(), (std::vector<std::string>{"effect", "protectee 2"}));
    EXPECT_EQ(effects, std::vector<std::string>{"effects/WHITEDUST/"});
    EXPECT_EQ(takePopUps(), std::vector<std::string>{"DOPPELGANGER"});
    // The strike does not return the clone, so it is found as the protectee in use that is not the
    // model.
    Protectee* clone = nullptr;
    for (Protectee* p : PLProtectee::inUse())
        if (p != model) clone = p;
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->get_hp(), 3);
    EXPECT_EQ(clone->get_hpOrig(), model->get_hpOrig());
    EXPECT_EQ(clone->get_currTileX(), 4);
    EXPECT_EQ(clone->get_currTileY(), 3);
    EXPECT_FALSE(gridvale::mstrmnds::MstMndMapper::unitTileFree(4, 3));
}

// The comparison includes the limit: at 90 percent a draw of 0.9 hits and 0.91 misses, and at 90 -
// 90 = 0 only 0.0 hits. The tutorial case has accuracy 0 and a draw of 0.99, so nothing but the
// tutorial rule can make it hit.
const CloneCase kCloneCases[] = {
    {"tutorial always hits", true, 90, 0.99, true},
    {"draw at the accuracy hits", false, 0, 0.9, true},
    {"draw above the accuracy misses", false, 0, 0.91, false},
    {"no accuracy hits only a zero draw", false, 90, 0.0, true},
    {"no accuracy misses any other draw", false, 90, 0.01, false},
};

// Test names may hold only letters, digits and underscores, so the spaced case names go through
// caseName.
INSTANTIATE_TEST_SUITE_P(Draws, CloneStrikes, ::testing::ValuesIn(kCloneCases),
                         [](const auto& info) { return caseName(info.param.name); });

// In stage 1 a draw of 0.2 picks the rock and 0.7 the tree, while the tutorial gives the rock even
// at 0.7.
TEST_F(TileTargets, AnObstacleStrikeAlwaysLandsWithTheStagesObstacle) {
    struct Case {
        bool tutorial;
        double draw;  // the obstacle's pick
        int kind;
    };
    LiveData::current_stage = 1;
    int column = 0;
    for (const Case c : {Case{false, 0.2, UnitsData::ObsStg1_ROCK}, Case{false, 0.7, UnitsData::ObsStg1_TREE},
                         Case{true, 0.7, UnitsData::ObsStg1_ROCK}}) {
        LiveData::tutorial_mode = c.tutorial;
        auto target = std::make_shared<ObstacleMakingTileTarget>(column, 5);
        AStriker* s = striker(StrikersData::E_SHADE_THF, target.get());
        s->addedInaccuracyP = 100;  // the striker is not consulted
        // Every draw has the same value, so the pick does not depend on how many draws come before
        // it.
        core::Random::game().script(std::vector<double>(8, c.draw));
        heard.clear();
        EXPECT_TRUE(target->struck(s));
        EXPECT_EQ(made(), (std::vector<std::string>{"effect", "unit " + std::to_string(c.kind)}));
        EXPECT_FALSE(gridvale::mstrmnds::MstMndMapper::unitTileFree(column, 5));
        // Each strike fills its tile, so the next case needs a fresh column or it would miss.
        ++column;
    }
    EXPECT_TRUE(takePopUps().empty());
}

TEST_F(TileTargets, AStrikeOnATileTakenMeanwhileMisses) {
    // With a protectee to copy and draws of 0, the frog's strike would otherwise land, which
    // leaves the taken tile as the reason for its miss.
    ASSERT_NE(protectee(1, 0, 0), nullptr);
    make(UnitsData::SK_WISE, 2, 2);
    auto frogTarget = std::make_shared<ProtecteeMakingTileTarget>(2, 2);
    auto shadeTarget = std::make_shared<ObstacleMakingTileTarget>(2, 2);
    heard.clear();
    drawsAll(0);
    EXPECT_FALSE(frogTarget->struck(striker(StrikersData::E_FROG_GREEN, frogTarget.get())));
    EXPECT_FALSE(shadeTarget->struck(striker(StrikersData::E_SHADE_THF, shadeTarget.get())));
    EXPECT_TRUE(made().empty());
    EXPECT_EQ(takePopUps(), (std::vector<std::string>{"MISS", "MISS"}));

    // The same target struck twice (a volley that found no other tile): the second strike misses.
    auto twice = std::make_shared<ObstacleMakingTileTarget>(3, 3);
    EXPECT_TRUE(twice->struck(striker(StrikersData::E_SHADE_THF, twice.get())));
    EXPECT_FALSE(twice->struck(striker(StrikersData::E_SHADE_THF, twice.get())));
    int onTile = 0;
    // Each comparison adds 0 or 1, so the sum counts the units on the tile. It must be 1: the
    // second strike neither stacks another obstacle nor removes the first.
    for (Unit* u : PLUnit::inUse()) onTile += u->occupyingX == 3 && u->occupyingY == 3;
    EXPECT_EQ(onTile, 1);
}

// A draw of 0 passes the accuracy check, so the miss comes from having no model to copy. The tile
// must stay free afterwards.
TEST_F(TileTargets, ACloneStrikeWithNoProtecteeLeftMisses) {
    auto target = std::make_shared<ProtecteeMakingTileTarget>(1, 1);
    drawsAll(0);
    EXPECT_FALSE(target->struck(striker(StrikersData::E_FROG_GREEN, target.get())));
    EXPECT_TRUE(made().empty());
    EXPECT_EQ(takePopUps(), std::vector<std::string>{"MISS"});
    EXPECT_TRUE(gridvale::mstrmnds::MstMndMapper::unitTileFree(1, 1));
}

}  // namespace
}  // namespace entitytest
