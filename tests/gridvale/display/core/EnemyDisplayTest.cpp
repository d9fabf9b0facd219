// The enemy display and its turn-count badge: clip sets and rates, the
// layout for ordinary enemies, the chicken and bosses facing either way,
// taps, and the badge's refresh and alert (timings, sizes, sounds, reuse
// from its pool, digits that stay readable on a mirrored enemy).

#include <gtest/gtest.h>

#include "core/Num.h"
#include "gridvale/data/EnemiesData.h"
#include "gridvale/display/DisplayFixture.h"
#include "gridvale/display/core/EnemyDisplay.h"
#include "gridvale/display/indicative/HPDots.h"
#include "gridvale/display/indicative/StatusEffectsDisplay.h"
#include "gridvale/display/indicative/TurnNumDisplay.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/ntrfaces/IHPDisplay.h"
#include "gridvale/objpools/display/PLTurnNumDisplay.h"
#include "gridvale/uui/btns/SimpleBtn.h"

namespace displaytest {
namespace {

using gridvale::display::core::EnemyDisplay;
using gridvale::display::indicative::TurnNumDisplay;
using gridvale::objpools::display::PLTurnNumDisplay;

class EnemyDisplays : public DisplayTest {
protected:
    // Time advances in 5 ms steps so that animations update along the way, as they would over real
    // frames, rather than in one jump.
    void frames(int ms) {
        for (int t = 0; t < ms; t += 5) wait(5);
    }
    // The badge's size at each 10 ms over a span.
    double peakOver(TurnNumDisplay& badge, int ms) {
        // The height is sampled because scaleX is negative on a mirrored badge and would hide the
        // peak. Steps of 5 ms are fine enough, since the badge holds its largest size for a while.
        double peak = 0;
        for (int t = 0; t < ms; t += 5) {
            wait(5);
            peak = std::max(peak, badge.scaleY());
        }
        return peak;
    }
};

TEST_F(EnemyDisplays, ClipSetsAndRates) {
    struct Case {
        bool caster;
        std::size_t clips;
    };
    // A caster has four more clips than an ordinary enemy, the "in" and "out" ones among them. The
    // flag is set before the display is constructed, so the constructor already sees it.
    for (const Case c : {Case{false, 3}, Case{true, 7}}) {
        auto e = enemy("GOBLIN");
        e->caster = c.caster;
        EnemyDisplay d(e.get());
        EXPECT_EQ(d.animIds().size(), c.clips);
        EXPECT_EQ(d.animIds().front(), "e/enemies/GOBLIN/proc/");
        const double fps = d.getAnimFPS("e/enemies/GOBLIN/idle/");
        const core::Value kindFps = gridvale::data::EnemiesData::grab(e->kind, "animFps", core::Value());
        // A kind without a positive animFps falls back to 30.
        EXPECT_DOUBLE_EQ(fps, kindFps.isNumber() && kindFps.asInt() > 0 ? kindFps.asInt() : 30);
        // The action's timing: whole ms a frame (fraction dropped), rounded.
        const double procFps = d.getAnimFPS("e/enemies/GOBLIN/proc/");
        EXPECT_EQ(d.getProcAnimFrameMs(0), 0);
        // The fraction is dropped before multiplying. At 30 frames a second a frame counts as 33
        // ms, so seven frames take 231 ms and not 233.
        EXPECT_EQ(d.getProcAnimFrameMs(7), core::Num::round(7 * core::Num::toInt(1000 / procFps)));
        if (c.caster) {
            // The caster's "in" and "out" clips run at a fixed 16, whatever the kind's own rate.
            EXPECT_DOUBLE_EQ(d.getAnimFPS("e/enemies/GOBLIN/in/"), 16);
            EXPECT_DOUBLE_EQ(d.getAnimFPS("e/enemies/GOBLIN/out/"), 16);
        }
        d.Destroy();
    }
}

TEST_F(EnemyDisplays, LayoutForEachKindAndFacing) {
    // Facing left negates the badge's x and scaleX. For a boss it also flips the tag's x and sets
    // a pivot of -52, which the status row offsets with +52. The bar's height and the tap target
    // are the same both ways.
    struct Case {
        const char* what;
        bool boss, chicken, left;
        double badgeX, badgeY, badgeScale, barY, tagX, pivot, rowPivot;
        double targetX, targetY;
    };
    const Case cases[] = {
        {"ordinary right", false, false, false, 20, 19, 1, -35, 0, 0, 0, -2, -10},
        {"ordinary left", false, false, true, -20, 19, -1, -35, 0, 0, 0, -2, -10},
        {"chicken", false, true, false, 20, 19, 1, -21, 0, 0, 0, -2, -10},
        {"boss right", true, false, false, 10, 25, 1, 45, -40, 0, 0, -58, -10},
        {"boss left", true, false, true, -10, 25, -1, 45, 40, -52, 52, -58, -10},
    };
    for (const Case& c : cases) {
        auto e = enemy("GOBLIN");
        e->boss = c.boss;
        e->chicken = c.chicken;
        EnemyDisplay d(e.get(), 200, 80);
        // Turning left and back first makes the right-facing rows prove that a turn is fully
        // undone. Offsets that add up with each turn would fail here.
        d.faceLeft();
        d.faceRight();
        if (c.left) d.faceLeft();
        EXPECT_DOUBLE_EQ(d.turnDisplay()->x(), c.badgeX) << c.what;
        EXPECT_DOUBLE_EQ(d.turnDisplay()->y(), c.badgeY) << c.what;
        EXPECT_DOUBLE_EQ(d.turnDisplay()->scaleX(), c.badgeScale) << c.what;
        EXPECT_DOUBLE_EQ(d.hpDisplay()->get_y(), c.barY) << c.what;
        // The target is placed relative to the display, not to its position 200,80. Its x plus
        // width is 54 for both sizes: -2 + 56 and -58 + 112, so a boss's target grows to the left.
        EXPECT_DOUBLE_EQ(d.hitBtn()->x(), c.targetX) << c.what;
        EXPECT_DOUBLE_EQ(d.hitBtn()->y(), c.targetY) << c.what;
        EXPECT_DOUBLE_EQ(d.pivotX(), c.pivot) << c.what;
        EXPECT_DOUBLE_EQ(d.statusDisplay()->pivotX(), c.rowPivot) << c.what;
        if (c.boss) {
            ASSERT_TRUE(d.tag());
            EXPECT_DOUBLE_EQ(d.tag()->x(), c.tagX) << c.what;
            EXPECT_DOUBLE_EQ(d.tag()->y(), 38);
            // The tag and the health bar take the same pivot as the display itself, so one
            // expected value serves all three.
            EXPECT_DOUBLE_EQ(d.tag()->pivotX(), c.pivot);
            EXPECT_DOUBLE_EQ(d.hpDisplay()->get_pivotX(), c.pivot);
            EXPECT_DOUBLE_EQ(d.hitBtn()->width(), 112);
        } else {
            EXPECT_FALSE(d.tag());
            EXPECT_DOUBLE_EQ(d.hitBtn()->width(), 56);
        }
        d.Destroy();
    }
}

TEST_F(EnemyDisplays, ATapSendsTheEnemyOnce) {
    auto e = enemy("GOBLIN");
    auto d = std::make_shared<EnemyDisplay>(e.get(), 200, 80);
    onStage(d);
    // The counter is shared with the callback, which keeps it alive however long the listener
    // holds on to it.
    auto taps = std::make_shared<int>(0);
    Oper::evtArb(d.get(), gridvale::events::UICmdEvt::ENEMY_TOUCHED,
                 core::Callback::fn([taps, who0 = e.get()](const core::Value& who) {
                     // A tap counts when the event carries this very enemy, compared by pointer.
                     if (who.asObject() == who0) ++*taps;
                 }));
    tap(200, 80);
    EXPECT_EQ(*taps, 1);
    EXPECT_EQ(sounds, (std::vector<std::string>{"common_entitytouch_down", "common_entitytouch_up"}));
    d->Destroy();
}

TEST_F(EnemyDisplays, TheBadgeAlertsAtFiveTurnsOrFewer) {
    // Here k works out as (6 - n) / 5, halved for a silent alert. Five turns give k 0.2: peak 1.6,
    // grow 360, hold 100. One silent turn gives k 0.5: peak 2.5, grow 300, hold 175.
    struct Case {
        int n;
        bool silent;
        double peak;
        int grow, hold;
    };
    // Full: peak 1 + 3k, grow 200 + 200 (1 - k), hold 250 k + 50.
    const Case cases[] = {{0, false, 4.6, 160, 350}, {1, false, 4.0, 200, 300}, {2, false, 3.4, 240, 250},
                          {3, false, 2.8, 280, 200}, {4, false, 2.2, 320, 150}, {5, false, 1.6, 360, 100},
                          {1, true, 2.5, 300, 175},  {5, true, 1.3, 380, 75}};
    for (const Case& c : cases) {
        auto e = enemy("GOBLIN");
        // Nine is above the alert threshold and differs from every n in the table, so the later
        // refresh is a real change.
        e->turns = core::Value(9);
        // A badge that never charged (a pooled one may have served a caster).
        auto fresh = std::make_shared<TurnNumDisplay>();
        TurnNumDisplay* badge = fresh.get();
        badge->Create(core::makeRecord({{"unit", Value(static_cast<core::Object*>(e.get()))}}));
        EXPECT_EQ(badge->frameName(), "nums/tc/9");
        sounds.clear();
        e->turns = core::Value(c.n);
        badge->turnCountModified(c.silent);
        EXPECT_EQ(badge->frameName(), "nums/tc/" + std::to_string(c.n));
        // Zero turns still grows the badge, the largest alert of all, but plays no sound even when
        // it is not silent.
        const bool sound = !c.silent && c.n > 0;
        EXPECT_EQ(sounds, sound ? std::vector<std::string>{"common_turnalert_" + std::to_string(c.n)}
                                : std::vector<std::string>{})
            << c.n;
        // The samples straddle the edges of the phases. With grow 160 and hold 350 they fall at
        // 155 ms, still growing, at 165 ms, at the peak, and at 505 ms, 5 ms before the hold ends.
        // The last wait covers the rest of the hold and the shrinking.
        frames(c.grow - 5);
        EXPECT_LT(badge->scaleY(), c.peak);
        frames(10);
        EXPECT_NEAR(badge->scaleY(), c.peak, 1e-9) << c.n;
        frames(c.hold - 10);
        EXPECT_NEAR(badge->scaleY(), c.peak, 1e-9) << c.n;  // still holding
        frames(20 + 400);
        EXPECT_DOUBLE_EQ(badge->scaleY(), 1) << c.n;
        badge->Destroy();
    }
}

TEST_F(EnemyDisplays, BadgeRefreshesOnlyOnChangeAndChargingHalvesLaterAlerts) {
    auto e = enemy("GOBLIN");
    e->turns = core::Value(7);
    TurnNumDisplay* badge = PLTurnNumDisplay::Create(core::makeRecord({{"unit", Value(static_cast<core::Object*>(e.get()))}}));
    sounds.clear();
    // Six turns is a change, so the frame is redrawn, but it lies above five and neither sounds
    // nor grows.
    e->turns = core::Value(6);
    badge->turnCountModified();
    EXPECT_EQ(badge->frameName(), "nums/tc/6");
    EXPECT_TRUE(sounds.empty());
    badge->turnCountModified();  // nothing changed: nothing happens
    EXPECT_DOUBLE_EQ(badge->alertScale(), 1);
    e->turns = core::Value(3);
    // Charging swaps to the "tc_c" frames and alerts at full strength: k is 0.6 for three turns,
    // giving 1 + 1.8 = 2.8.
    badge->turnCountCharging();
    EXPECT_EQ(badge->frameName(), "nums/tc_c/3");
    EXPECT_EQ(sounds, std::vector<std::string>{"common_turnalert_3"});
    EXPECT_NEAR(peakOver(*badge, 1000), 2.8, 1e-9);
    sounds.clear();
    // Once a badge has charged, k is halved to 0.3 and the peak falls to 1.9, without a sound.
    badge->turnCountNormal();
    EXPECT_EQ(badge->frameName(), "nums/tc/3");
    EXPECT_TRUE(sounds.empty());
    EXPECT_NEAR(peakOver(*badge, 1000), 1.9, 1e-9);
    badge->turnCountModified();  // after a charge every refresh redraws and alerts
    EXPECT_NEAR(peakOver(*badge, 1000), 1.9, 1e-9);
    // Negative counts: an unforced refresh stops, a forced one draws (no frame) and alerts.
    e->turns = core::Value(-1);
    badge->refresh();
    EXPECT_EQ(badge->frameName(), "nums/tc/3");
    badge->refresh(false, true);
    EXPECT_EQ(badge->frameName(), "nums/tc/-1");
    // The frame name records what was asked for, so it reads -1 even though no texture was found
    // for it.
    EXPECT_FALSE(badge->texture());
    badge->Destroy();
}

TEST_F(EnemyDisplays, ABadgeFromThePoolStartsAfreshButKeepsItsChargingAndAMirroredOneStaysReadable) {
    auto caster = enemy("GOBLIN");
    caster->turns = core::Value(2);
    auto d = std::make_shared<EnemyDisplay>(caster.get(), 200, 80);
    // The enemy is mirrored before the alert starts, so the animation has to keep the sign of
    // scaleX while it changes the size.
    d->faceLeft();
    TurnNumDisplay* badge = d->turnDisplay();
    d->turnCountCharging();
    // Two turns take 240 ms to grow, so 100 ms falls inside the growth. The next 1200 ms outlast
    // the hold and the shrinking.
    frames(100);  // the alert runs
    EXPECT_LT(badge->scaleX(), -1);  // growing, still mirrored like its enemy
    frames(1200);
    EXPECT_DOUBLE_EQ(badge->scaleX(), -1);  // ends mirrored: digits readable on screen
    EXPECT_DOUBLE_EQ(badge->scaleY(), 1);
    d->turnCountNormal();
    // The display is destroyed with the badge partly grown and mirrored, so leftovers of size,
    // direction or a running animation would show on its next use.
    frames(50);  // an alert in the middle when the enemy goes
    d->Destroy();
    EXPECT_TRUE(PLTurnNumDisplay::isFree(badge));
    EXPECT_FALSE(badge->visible());

    auto next = enemy("GOBLIN");
    next->turns = core::Value(4);
    sounds.clear();
    TurnNumDisplay* again = PLTurnNumDisplay::Create(core::makeRecord({{"unit", Value(static_cast<core::Object*>(next.get()))}}));
    // The checks below mean something only if the pool hands back this same badge.
    EXPECT_EQ(again, badge);
    EXPECT_FALSE(again->isCharging);
    EXPECT_TRUE(again->wasCharging) << "the badge remembers that it charged";
    EXPECT_EQ(again->frameName(), "nums/tc/4");
    EXPECT_TRUE(sounds.empty()) << "its alerts stay silent";
    // Four turns would peak at 2.2 in full; half of k 0.4 gives 1.6.
    EXPECT_NEAR(peakOver(*again, 1500), 1.6, 1e-9) << "and halved";
    EXPECT_DOUBLE_EQ(again->scaleX(), 1);
    again->Destroy();
}

}  // namespace
}  // namespace displaytest
