// The speck display: clip and rate per piece family, the touch target and
// pips a landing puts on (and a second landing replaces), taps, the action
// timing, the merge animations with their callback moments and the bump.

#include <gtest/gtest.h>

#include "gridvale/data/UnitsData.h"
#include "gridvale/display/DisplayFixture.h"
#include "gridvale/display/core/UnitDisplay.h"
#include "gridvale/display/indicative/MovesLeftIndicator.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/objpools/display/PLMovesLeftIndicator.h"
#include "gridvale/uui/btns/SimpleBtn.h"

namespace displaytest {
namespace {

using gridvale::data::LiveData;
using gridvale::data::UnitsData;
using gridvale::data::UnitTypes;
using gridvale::display::core::UnitDisplay;
using gridvale::objpools::display::PLMovesLeftIndicator;

// Displays keep a raw pointer to their unit, so in each test the unit is made first and outlives
// the use of its display. Tests about construction or timing hold the display as a local, while
// those that need taps or animation put it on stage through shown() and move time forward with
// frames(). Landing, that is registerHomePosition(), comes before the taps, the slide and the
// bump, which rely on the target or the home it sets up.
class SpeckDisplays : public DisplayTest {
protected:
    // Returns a plain pointer; the local shared_ptr ends here, so the display lives on through
    // what onStage keeps.
    UnitDisplay* shown(const std::shared_ptr<gridvale::entities::Unit>& u, double x = 130, double y = 158) {
        auto d = std::make_shared<UnitDisplay>(u.get(), x, y);
        return onStage(d);
    }
    // Advances in 10 ms steps and rounds a remainder up to a whole step. Callers stop a step short
    // of a deadline or run a step past it, for example 290 and then 310 ms around 300, so that
    // summed floating-point steps cannot tip a check.
    void frames(int ms) {
        for (int t = 0; t < ms; t += 10) starling->advanceTime(0.01);
    }
};

TEST_F(SpeckDisplays, EachFamilyGetsItsClipAndRate) {
    struct Case {
        int kind, type, buff;
        const char* abbr;
        const char* id;
        double fps;
    };
    const Case cases[] = {
        {UnitsData::SK_MAGICAL, UnitTypes::SPECK, 0, "SK_MAGICAL", "e/specks/SK_MAGICAL", 8},
        {UnitsData::SK_MEGA, UnitTypes::MEGASPECK, 0, "SK_MEGA", "e/specks/mega/", 10},
        {UnitsData::SK_ANTI, UnitTypes::ANTISPECK, 0, "SK_ANTI", "e/specks/anti/", 8},
        {UnitsData::ObsStg1_ROCK, UnitTypes::OBSTACLE, 0, "ObsStg1_ROCK", "e/obstacles/ObsStg1_ROCK", 8},
        {UnitsData::BF_5THTIER, UnitTypes::BUFF, 1, "BF_5THTIER", "e/buffs/BF_5THTIER", 8},
        {UnitsData::WZD, UnitTypes::ACTION, 0, "WZD", "e/units/WZD/proc/", 8},
    };
    for (const Case& c : cases) {
        auto u = unit(c.kind, c.type, UnitsData::abbr(c.kind));
        // Set before the display is built, because the clip list is read right after construction.
        u->buffType = c.buff;
        UnitDisplay d(u.get());
        ASSERT_EQ(d.animIds(), std::vector<std::string>{c.id}) << c.abbr;
        EXPECT_DOUBLE_EQ(d.getAnimFPS(c.id), c.fps) << c.abbr;
        EXPECT_GT(d.clip(c.id)->numFrames(), 0);
        EXPECT_TRUE(d.clip(c.id)->getFrameTexture(0)) << c.abbr;  // the atlas has its frames
        EXPECT_DOUBLE_EQ(d.clip(c.id)->scaleX(), UnitsData::displayScale(c.kind));
        // Antispecks alone among these families get a confirmer, and it starts hidden.
        EXPECT_EQ(static_cast<bool>(d.confirmer()), c.type == UnitTypes::ANTISPECK);
        if (d.confirmer()) {
            EXPECT_FALSE(d.confirmer()->visible());
        }
        d.Destroy();
    }
    // An action tile (a line action) plays "e/actiontile/" at 10 fps.
    for (int kind = 0; kind < 200; ++kind) {
        // The type passed is SPECK, as for SK_MAGICAL above, so the action tile clip has to follow
        // from the unit's own get_isLiner(). The first such kind is enough and ends the search.
        auto u = unit(kind, UnitTypes::SPECK, UnitsData::abbr(kind));
        if (!u->get_isLiner()) continue;
        UnitDisplay d(u.get());
        EXPECT_EQ(d.animIds(), std::vector<std::string>{"e/actiontile/"});
        EXPECT_DOUBLE_EQ(d.getAnimFPS("e/actiontile/"), 10);
        d.Destroy();
        break;
    }
}

TEST_F(SpeckDisplays, ALandingPutsOnTheTargetAndPipsAndASecondReplacesThem) {
    auto u = unit(UnitsData::WZD, UnitTypes::ACTION, "WZD");
    u->movesTotal = 3;
    u->movesLeft = 2;
    UnitDisplay* d = shown(u);
    // Before the first landing there is no touch target.
    EXPECT_FALSE(d->hitBtn());
    d->registerHomePosition();
    ASSERT_TRUE(d->movesLeft());
    // The frame name is built as total_left: movesTotal 3 and movesLeft 2 give "3_2".
    EXPECT_EQ(d->movesLeft()->frameName(), "indicator_mvsleft/3_2");
    EXPECT_DOUBLE_EQ(d->movesLeft()->x(), 14);
    EXPECT_DOUBLE_EQ(d->hitBtn()->x(), 4);
    EXPECT_DOUBLE_EQ(d->hitBtn()->pivotX(), 26);
    EXPECT_DOUBLE_EQ(d->hitBtn()->alpha(), 0);
    // The target must be the topmost child, above the clip and the pips.
    EXPECT_EQ(d->getChildIndex(d->hitBtn()), d->numChildren() - 1);
    const int children = d->numChildren();
    auto* firstPips = d->movesLeft();
    // Facing left mirrors the pips and their offset, 14 becoming -14, and the second landing below
    // has to keep that side.
    d->faceLeft();
    EXPECT_DOUBLE_EQ(d->movesLeft()->scaleX(), -1);
    EXPECT_DOUBLE_EQ(d->movesLeft()->x(), -14);
    d->registerHomePosition();
    EXPECT_EQ(d->numChildren(), children);  // never two targets or two pips
    // The pips come from a pool, so the second landing may be handed the very object it has just
    // given back; either outcome is right.
    EXPECT_TRUE(PLMovesLeftIndicator::isFree(firstPips) || d->movesLeft() == firstPips);
    EXPECT_DOUBLE_EQ(d->movesLeft()->x(), -14);  // placed for the facing
    // The display is told of the new count by movesLeftChanged(), which has to come after the
    // unit's field is set.
    u->movesLeft = 1;
    d->movesLeftChanged();
    EXPECT_EQ(d->movesLeft()->frameName(), "indicator_mvsleft/3_1");
    // Fetched again because the second landing may have changed the object, and before Destroy
    // gives it back.
    auto* pips = d->movesLeft();
    d->Destroy();
    EXPECT_TRUE(PLMovesLeftIndicator::isFree(pips));
}

TEST_F(SpeckDisplays, ATapReachesTheGameOnlyFromAPlacedPieceOutsideAnAntiPlacement) {
    struct Case {
        bool inStorage, placingAnti;
        int events;
    };
    // A placed piece reports its tap once; being in storage, or an anti placement being under way,
    // is each enough to silence it.
    for (const Case c : {Case{false, false, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
        auto u = unit(UnitsData::SK_WISE, UnitTypes::SPECK, "SK_WISE");
        u->inStorage = c.inStorage;
        UnitDisplay* d = shown(u);
        d->registerHomePosition();
        LiveData::placing_antiunit = c.placingAnti;
        auto heardTaps = std::make_shared<int>(0);
        Oper::evtArb(d, gridvale::events::UICmdEvt::PLACED_UNIT_TOUCHED,
                     core::Callback::fn([heardTaps, who0 = u.get()](const core::Value& who) {
                         if (who.asObject() == who0) ++*heardTaps;
                     }));
        tap(130, 158);
        EXPECT_EQ(*heardTaps, c.events) << c.inStorage << c.placingAnti;
        // This flag is static and would otherwise leak into the tests that follow.
        LiveData::placing_antiunit = false;
        d->Destroy();
        // All cases use the same spot, so the old display has to leave the stage before the next
        // one is tapped.
        starling->stage().removeChildren();
    }
}

// One frame's length is cut to whole milliseconds first, then multiplied and rounded. At 12 fps a
// frame is 83.33 ms, cut to 83, and 3 x 83 = 249 where the uncut value would give 250. At 8 fps
// 2.5 x 125 = 312.5, which rounds up to 313.
TEST_F(SpeckDisplays, ActionTimingDropsTheFractionOfAFrameThenRounds) {
    struct Case {
        int fps;
        double frames;
        int ms;
    };
    for (const Case c : {Case{12, 3, 249}, Case{8, 2.5, 313}, Case{8, 0, 0}, Case{10, 3, 300}}) {
        auto u = unit(UnitsData::WZD, UnitTypes::ACTION, "WZD");
        UnitDisplay d(u.get(), 0, 0, c.fps);
        EXPECT_EQ(d.getProcAnimFrameMs(c.frames), c.ms) << c.fps << " " << c.frames;
        d.Destroy();
    }
}

// Three animations of one merge: a piece slides to the centre and vanishes, a replaced piece
// shrinks where it is, and the product fades in. The callbacks capture locals by reference, which
// works because they fire within the frames run here.
TEST_F(SpeckDisplays, MergesSlideShrinkAndFadeIn) {
    auto centre = unit(UnitsData::SK_WISE, UnitTypes::SPECK, "SK_WISE");
    centre->occupyingX = 3;
    centre->occupyingY = 2;
    auto u = unit(UnitsData::SK_WISE, UnitTypes::SPECK, "SK_WISE");
    UnitDisplay* d = shown(u, 130, 158);
    d->registerHomePosition();
    d->setX(140);  // nudged: the slide starts from home
    int slid = 0;
    d->mergeAnim(centre.get(), core::Callback::fn([&slid] { ++slid; }));
    // The nudge is undone at once, before any time passes.
    EXPECT_DOUBLE_EQ(d->x(), 130);
    frames(290);
    EXPECT_EQ(slid, 0);
    frames(20);
    EXPECT_EQ(slid, 1);
    EXPECT_DOUBLE_EQ(d->x(), centre->get_currPixelX());
    EXPECT_DOUBLE_EQ(d->y(), centre->get_currPixelY());
    EXPECT_DOUBLE_EQ(d->alpha(), 0);

    auto replaced = unit(UnitsData::SK_WISE, UnitTypes::SPECK, "SK_WISE");
    UnitDisplay* r = shown(replaced);
    int shrunk = 0;
    r->mergedAnim(core::Callback::fn([&shrunk] { ++shrunk; }));
    frames(310);
    EXPECT_EQ(shrunk, 1);
    // The shrink ends at a tenth of the size rather than at 0; alpha 0 is what hides the piece.
    EXPECT_DOUBLE_EQ(r->scaleX(), 0.1);
    EXPECT_DOUBLE_EQ(r->alpha(), 0);

    auto product = unit(UnitsData::SK_WISE, UnitTypes::SPECK, "SK_WISE");
    UnitDisplay* p = shown(product);
    p->animInFromMerged();
    EXPECT_DOUBLE_EQ(p->alpha(), 0);
    // The product stays hidden for at least the first 100 ms and is fully opaque by 410 ms.
    frames(100);
    EXPECT_DOUBLE_EQ(p->alpha(), 0);
    frames(310);
    EXPECT_DOUBLE_EQ(p->alpha(), 1);
    d->Destroy();
    r->Destroy();
    p->Destroy();
}

TEST_F(SpeckDisplays, TheBumpNudgesFourUnitsTowardTheTileAndEndsAtHome) {
    struct Case {
        int tileX, tileY;
        double dx, dy;  // at the peak
    };
    // The nudge is 4 units per axis in the direction of the tile. From (2, 2), tile (1, 2) gives
    // -4 and 0, and the diagonal (3, 3) gives 4 on both axes, not shortened to a length of 4. The
    // unit's own tile gives no movement.
    for (const Case c : {Case{1, 2, -4, 0}, Case{3, 3, 4, 4}, Case{2, 2, 0, 0}, Case{2, 1, 0, -4}}) {
        auto u = unit(UnitsData::SK_WISE, UnitTypes::SPECK, "SK_WISE");
        u->occupyingX = 2;
        u->occupyingY = 2;
        UnitDisplay* d = shown(u);
        d->registerHomePosition();
        d->beginBumping(c.tileX, c.tileY);
        // If this call took effect, the peak would lie at +4, +4 whatever the case.
        d->beginBumping(5, 5);  // ignored while one runs
        frames(300);
        EXPECT_DOUBLE_EQ(d->x(), 130 + c.dx);
        EXPECT_DOUBLE_EQ(d->y(), 158 + c.dy);
        frames(150);
        d->ceaseBumping();
        // The flag clears immediately, while the display may still need time to get back home.
        EXPECT_FALSE(d->doingBumpAnim);
        frames(310);
        EXPECT_DOUBLE_EQ(d->x(), 130);
        EXPECT_DOUBLE_EQ(d->y(), 158);
        d->ceaseBumping();  // nothing runs: nothing happens
        d->Destroy();
    }
    auto u = unit(UnitsData::SK_WISE, UnitTypes::SPECK, "SK_WISE");
    u->occupyingX = 2;
    UnitDisplay d(u.get(), 130, 158);
    d.registerHomePosition();
    d.bumpX = -1;
    // The offset is direction x ratio x 4, added to the home position: 130 + (-1 x 0.5 x 4) = 128.
    d.set_bumpr(0.5);
    EXPECT_DOUBLE_EQ(d.x(), 128);
    d.Destroy();
}

}  // namespace
}  // namespace displaytest
