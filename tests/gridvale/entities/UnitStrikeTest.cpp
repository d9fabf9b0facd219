/*
 * Checks what a striker does to a unit: whether it hits, whether its added effect takes hold and
 * when, and how petrifying and transmuting run their course. Chance is scripted, with the first
 * draw deciding the hit, the second the effect and a third the obstacle where one is picked.
 * Effects may land some time after the strike, so tests step time with advance and count turns
 * with globalTurn. Several tests end a unit's life in between, because a delayed effect must not
 * reach whatever stands there next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gridvale/entities/ActionFixture.h"

namespace entitytest {
namespace {

class UnitStrike : public ActionTest {
protected:
    // Draws for the hit roll, then the effect roll (a whole number 1-100 from the fraction).
    static void rolls(double hit, double effect, double more = 0.0) {
        // The spare draws at the end keep the script from running out if a strike asks for more
        // than two.
        core::Random::game().script({hit, effect, more, more, more, more, more, more});
    }
    // For n = 50 this gives 0.491, which times 100, rounded down and plus 1 is 50 again. The added
    // 0.001 keeps the fraction off the exact boundary, where rounding could give 49.
    static double percentRoll(int n) { return (n - 1) / 100.0 + 0.001; }  // randRange(1, 100) gives n
    // Finds whatever unit is in play on the tile, of any kind, or null when there is none. Callers
    // check the kind themselves.
    Unit* obstacleOn(int x, int y) const {
        for (Unit* u : PLUnit::inUse())
            if (u->live() && !u->decommissioned && u->occupyingX == x && u->occupyingY == y) return u;
        return nullptr;
    }
};

TEST_F(UnitStrike, TheHitIsRolledAgainstTheAccuracyAndAMergingUnitIsNeverHit) {
    struct Case {
        const char* name;
        bool merging;
        int inaccuracy;  // off the spell's 100
        double draw;
        bool hit;
    };
    // Accuracy is 100 less the inaccuracy, and a draw equal to it still hits: at 50, a draw of 0.5
    // hits and 0.51 misses. The merging unit faces an accuracy of 200 and the lowest draw, so only
    // its merging can cause the miss.
    const Case cases[] = {
        {"a sure hit", false, 0, 0.99, true},
        {"a draw above the accuracy", false, 50, 0.51, false},
        {"a draw at the accuracy", false, 50, 0.5, true},
        {"merging", true, -100, 0.0, false},
    };
    int x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* u = make(UnitsData::SK_WISE, x++, 0);
        u->merging = c.merging;
        AStriker* s = striker(StrikersData::E_RAVENSPELL, u);
        s->addedInaccuracyP = c.inaccuracy;
        rolls(c.draw, percentRoll(100));
        EXPECT_EQ(u->struck(s), c.hit);
        // A hit shows no pop-up yet, because this spell's effect comes later.
        EXPECT_EQ(takePopUps(), c.hit ? std::vector<std::string>{} : std::vector<std::string>{"MISS"});
        EXPECT_EQ(u->anim()->hitsTaken().size(), c.hit ? 1u : 0u);
        // The flag was set by hand with no merge behind it, so it is taken off again.
        u->merging = false;
    }
}

TEST_F(UnitStrike, TheEffectLandsWithItsChanceAndLaterOnlyInThisLife) {
    Unit* u = make(UnitsData::SK_WISE, 2, 2);
    AStriker* s = striker(StrikersData::E_RAVENSPELL, u);
    // The chance is 100: a roll of 100 still lands, 550 ms later.
    rolls(0.0, percentRoll(100));
    EXPECT_TRUE(u->struck(s));
    advance(540);
    EXPECT_FALSE(u->isPetrified);
    // Brings the total to 560 ms, just past the moment of landing.
    advance(20);
    EXPECT_TRUE(u->isPetrified);
    EXPECT_EQ(takePopUps(), std::vector<std::string>{"PETRIFIED+"});
    EXPECT_EQ(u->statusEffectLength(StatusTypes::PETRIFIED), StrikersData::grab(StrikersData::E_RAVENSPELL, "addedEffectLastsFor", 0).asInt());

    // A unit gone before the effect lands: its next life never sees it.
    Unit* v = make(UnitsData::SK_WISE, 3, 3);
    rolls(0.0, percentRoll(1));
    EXPECT_TRUE(v->struck(striker(StrikersData::E_RAVENSPELL, v)));
    v->Destroy();
    // The pool may hand out the same object for this unit, so the pending effect has to be tied to
    // the life it was meant for, not to the pointer.
    Unit* again = make(UnitsData::SK_WISE, 3, 3);
    advance(600);
    EXPECT_FALSE(again->isPetrified);
    EXPECT_TRUE(takePopUps().empty());
}

TEST_F(UnitStrike, AStrikerWithoutEffectOnAUnitIsAnError) {
    Unit* u = make(UnitsData::SK_WISE, 2, 2);
    AStriker* s = striker(StrikersData::WZD, u);
    ASSERT_EQ(s->get_addedEffect(), "");
    // Draws of 0 make the strike hit, so that it gets as far as looking for the effect.
    drawsAll(0);
    try {
        u->struck(s);
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "All current strikers targetting units have added effects");
    }
}

TEST_F(UnitStrike, PetrificationTintsCountsDownAndStartsOverWhenRepeated) {
    Unit* u = make(UnitsData::SK_WISE, 1, 1);
    u->doPetrify(2, true);
    EXPECT_TRUE(u->isPetrified);
    EXPECT_EQ(takePopUps(), std::vector<std::string>{"PETRIFIED+"});
    // The pop-up comes at once but the tint follows later, within 110 ms.
    EXPECT_EQ(u->anim()->permaColour(), Unit::NO_TINT);
    advance(110);
    EXPECT_EQ(u->anim()->permaColour(), Unit::PETRIFIED_TINT);
    globalTurn();
    // One turn of the first two is left here. Keeping the old count would end it after one more
    // turn, and adding the two would make four, so ending on exactly the third shows a fresh
    // start.
    u->doPetrify(3, true);  // starts over
    globalTurn();
    globalTurn();
    EXPECT_TRUE(u->isPetrified);
    EXPECT_EQ(u->anim()->permaColour(), Unit::PETRIFIED_TINT);
    globalTurn();
    EXPECT_FALSE(u->isPetrified);
    EXPECT_EQ(u->anim()->permaColour(), Unit::NO_TINT);

    // Restored petrified: tinted at once, no pop-up, over after its turns.
    takePopUps();
    Unit* r = make(UnitsData::SK_WISE, 4, 4, {{"petrifiedFor", 5}});
    EXPECT_EQ(r->anim()->permaColour(), Unit::PETRIFIED_TINT);
    EXPECT_TRUE(takePopUps().empty());
    for (int i = 0; i < 4; ++i) globalTurn();
    EXPECT_TRUE(r->isPetrified);
    globalTurn();
    EXPECT_FALSE(r->isPetrified);

    // A unit out of play ignores the effect.
    Unit* gone = make(UnitsData::SK_WISE, 0, 5);
    gone->decommision();
    // The effect is applied directly, without a hit roll, so it is the effect itself that must
    // refuse.
    gone->effect_petrify(striker(StrikersData::E_RAVENSPELL, gone));
    EXPECT_FALSE(gone->isPetrified);
}

TEST_F(UnitStrike, TransmuteTurnsTheUnitIntoAnObstacleUnlessItResists) {
    struct Case {
        const char* name;
        int striker;
        int unitKind;
        double pick;  // below 0.75: the stage's first obstacle
        bool resists;
        int obstacle;
    };
    LiveData::current_stage = 1;
    const Case cases[] = {
        {"a low tier by the wizard shade", StrikersData::E_SHADE_WZD, UnitsData::SOR, 0.5, false, UnitsData::ObsStg1_ROCK},
        {"a high tier resists the wizard shade", StrikersData::E_SHADE_WZD, UnitsData::WRL, 0.5, true, 0},
        {"the necromancer shade takes any tier", StrikersData::E_SHADE_NCR, UnitsData::MGI, 0.8, false,
         UnitsData::ObsStg1_TREE},
    };
    int x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* u = make(c.unitKind, x, 2);
        // Follows this life of the unit, so the check further down can tell a unit that resisted
        // from one that has been destroyed.
        const core::WeakRef<Unit> life(u);
        AStriker* s = striker(c.striker, u);
        // The draws are used in this order: 0.0 hits, a roll of 1 lets the effect in, and the
        // third picks the obstacle.
        core::Random::game().script({0.0, percentRoll(1), c.pick, 0.0, 0.0, 0.0});
        effects.clear();
        EXPECT_TRUE(u->struck(s));  // instant
        if (c.resists) {
            // The strike itself hit and returned true. This pop-up comes from the resisted effect.
            EXPECT_EQ(takePopUps(), std::vector<std::string>{"MISS"});
            advance(100);
            EXPECT_TRUE(life.get() && !u->decommissioned);
        } else {
            EXPECT_EQ(takePopUps(), std::vector<std::string>{"TRANSMUTED+"});
            EXPECT_TRUE(u->decommissioned);
            EXPECT_EQ(effects, std::vector<std::string>{"effects/DUST/"});
            // The tile is empty for a moment: the unit leaves play at once, and its obstacle
            // appears within the next 60 ms.
            EXPECT_EQ(obstacleOn(x, 2), nullptr);
            advance(60);
            Unit* o = obstacleOn(x, 2);
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->kind, c.obstacle);
        }
        ++x;
    }
    EXPECT_EQ(ended, 0);  // no unit action was running
}

TEST_F(UnitStrike, ATransmutedUnitGoneBeforeItsReplacementIsLeftAlone) {
    LiveData::current_stage = 1;
    Unit* u = make(UnitsData::SOR, 3, 3);
    drawsAll(0);
    u->doTransmute();
    u->Destroy();
    Unit* again = make(UnitsData::SOR, 3, 3);
    // Longer than the obstacle needs to appear, so a replacement still pending would have shown
    // itself by now.
    advance(100);
    EXPECT_TRUE(again->live() && !again->decommissioned);
    int onTile = 0;
    // Counts units of any kind, so an obstacle put on top of the new unit would make two.
    for (Unit* other : PLUnit::inUse()) onTile += other->occupyingX == 3 && other->occupyingY == 3;
    EXPECT_EQ(onTile, 1);
}

}  // namespace
}  // namespace entitytest
