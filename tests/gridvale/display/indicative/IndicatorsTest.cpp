// The small indicators: hit-point dots, the status row, moves-left pips,
// the confirm marker, damage numbers and status pop-ups (timelines through
// the real "ovrallgame" layer, colours, reuse from their pools, an atlas
// loaded again), and every frame these displays name present in the
// embedded atlas at its size.

#include <gtest/gtest.h>

#include "gridvale/data/StatusTypes.h"
#include "gridvale/data/StrikerTypes.h"
#include "gridvale/display/DisplayFixture.h"
#include "gridvale/display/indicative/HPDots.h"
#include "gridvale/display/indicative/HPNumAnim.h"
#include "gridvale/display/indicative/IndicatorConfirm.h"
#include "gridvale/display/indicative/MovesLeftIndicator.h"
#include "gridvale/display/indicative/StatusAnim.h"
#include "gridvale/display/indicative/StatusEffectsDisplay.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/objpools/display/PLHPNumAnim.h"
#include "gridvale/objpools/display/PLMovesLeftIndicator.h"
#include "gridvale/objpools/display/PLStatusAnim.h"
#include "gridvale/objpools/display/PLTurnNumDisplay.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "platform/text/TextField.h"

namespace displaytest {
namespace {

using gridvale::data::StatusTypes;
using gridvale::data::StrikerTypes;
using namespace gridvale::display::indicative;
using namespace gridvale::objpools::display;

class Indicators : public DisplayTest {
protected:
    // The search covers direct children only and compares pointers without reading through o, so
    // it can also be asked about a display that has already gone back to its pool.
    bool adopted(const platform::DisplayObject* o) const {
        for (int i = 0; i < ovrallgame->numChildren(); ++i)
            if (ovrallgame->getChildAt(i) == o) return true;
        return false;
    }
};

TEST_F(Indicators, HitPointDotsRoundTheDotsLost) {
    struct Case {
        int orig;
        double fraction;
        int shown;
    };
    // The dots lost are rounded, not the dots left. With 10 dots at 0.25, 7.5 are lost, which
    // rounds to 8 and leaves 2; rounding 2.5 half up would have left 3. At 0.26, 7.4 are lost,
    // which rounds to 7 and leaves 3.
    const Case cases[] = {{10, 0.25, 2}, {10, 0.26, 3}, {10, 1, 10}, {10, 0, 0}, {4, 0.5, 2}, {20, 0.33, 7}};
    for (const Case& c : cases) {
        HPDots bar(c.orig, c.orig);
        bar.setAsFraction(c.fraction);
        EXPECT_EQ(bar.currHp(), c.shown) << c.orig << " " << c.fraction;
        EXPECT_EQ(frameOf(bar.texture()), "hps/" + std::to_string(c.orig) + "/" + std::to_string(c.shown));
        EXPECT_DOUBLE_EQ(bar.width(), 98);
    }
    HPDots bar(10, 10);
    bar.set_y(-28);
    // The value does not read back as it was set: -28 comes back as -35, so a y() that was saved
    // earlier cannot simply be passed to set_y again.
    EXPECT_DOUBLE_EQ(bar.y(), -35);
    bar.setAsFraction(1.5);  // not clamped: no such frame, nothing drawn, size kept
    // The same sum without a limit: 10 * (1 - 1.5) is -5 dots lost, and 10 - (-5) gives 15.
    EXPECT_EQ(bar.currHp(), 15);
    EXPECT_FALSE(bar.texture());
    EXPECT_DOUBLE_EQ(bar.width(), 98);
}

TEST_F(Indicators, TheStatusRowFadesIconsInAndOutAndSettles) {
    StatusEffectsDisplay row;
    // Joins each icon's name and its x, cut to a whole number, in child order, so that one
    // comparison checks count, order and place together.
    auto names = [&row] {
        std::vector<std::string> out;
        for (int i = 0; i < row.numChildren(); ++i)
            out.push_back(row.getChildAt(i)->name() + "@" + std::to_string(static_cast<int>(row.getChildAt(i)->x())));
        return out;
    };
    row.add(StatusTypes::POISONED);
    row.add(StatusTypes::FROZEN);
    // Adding a status that is already shown does not reuse its icon. The old POISONED starts to
    // leave at x 0 while a new one joins the end at -14, so three children exist for a time.
    row.add(StatusTypes::POISONED);
    EXPECT_EQ(names(), (std::vector<std::string>{"POISONED@0", "FROZEN@-7", "POISONED@-14"}));
    wait(210);
    // The old icon is gone after its 200 ms fade, and the two left have each moved up one place of
    // 7.
    EXPECT_EQ(names(), (std::vector<std::string>{"FROZEN@0", "POISONED@-7"}));
    // 310 ms since the adds, just past the 300 ms fade in, so the new icon must be fully opaque.
    wait(100);
    EXPECT_DOUBLE_EQ(row.getChildAt(1)->alpha(), 1);
    // Two removals inside 200 ms: the icon leaves once.
    row.rmv(StatusTypes::FROZEN);
    wait(100);
    row.rmv(StatusTypes::FROZEN);
    wait(150);
    // The second removal starts the 200 ms again. The icon is still there 250 ms after the first
    // removal, and it is gone at 310 ms, which is 210 ms after the second.
    EXPECT_EQ(names().size(), 2u);
    wait(60);
    EXPECT_EQ(names(), std::vector<std::string>{"POISONED@0"});
    // Added and removed inside 300 ms: the fade out starts where the fade in got.
    row.add(StatusTypes::TAR);
    wait(150);
    row.rmv(StatusTypes::TAR);
    // Read before any more time passes, so this is the alpha from which the fade out begins. Half
    // of the 300 ms fade in has run, hence a value around the middle; a fade out that began from
    // full opacity would break the upper bound.
    const double from = row.getChildAt(1)->alpha();
    EXPECT_GT(from, 0.3);
    EXPECT_LT(from, 0.7);
    wait(210);
    EXPECT_EQ(names(), std::vector<std::string>{"POISONED@0"});
    // A status without an icon shows nothing; clear leaves no fade behind.
    row.add(StatusTypes::NONE);
    EXPECT_EQ(names().size(), 1u);
    row.rmv(StatusTypes::POISONED);
    row.clear();
    EXPECT_EQ(row.numChildren(), 0);
    // Nothing is expected after this wait. It runs the clock past the 200 ms fade that rmv began
    // just before clear, so a fade still holding the icon would act inside this test.
    wait(300);
}

TEST_F(Indicators, MovesLeftFrames) {
    struct Case {
        int total, left;
        const char* frame;
        bool exists;
    };
    // A total of 1 names its frame by the moves left alone; the other totals use total and left,
    // as in 3_2. The last two cases show that the name is built without checking the numbers, and
    // the texture is then empty.
    const Case cases[] = {{1, 0, "indicator_mvsleft/0", true},   {1, 1, "indicator_mvsleft/1", true},
                          {3, 2, "indicator_mvsleft/3_2", true}, {4, 4, "indicator_mvsleft/4_4", true},
                          {0, 0, "indicator_mvsleft/0_0", false}, {2, 3, "indicator_mvsleft/2_3", false}};
    for (const Case& c : cases) {
        MovesLeftIndicator* pips =
            PLMovesLeftIndicator::Create(core::makeRecord({{"movesTotal", c.total}, {"movesLeft", c.left}}));
        EXPECT_EQ(pips->frameName(), c.frame);
        EXPECT_EQ(static_cast<bool>(pips->texture()), c.exists) << c.frame;
        EXPECT_FALSE(pips->touchable());
        pips->Destroy();
        EXPECT_TRUE(PLMovesLeftIndicator::isFree(pips));
    }
}

TEST_F(Indicators, TheConfirmMarkerShowsCentredAndListensUntilDestroyed) {
    auto marker = std::make_shared<IndicatorConfirm>();
    onStage(marker);
    EXPECT_FALSE(marker->visible());
    EXPECT_EQ(marker->numFrames(), 6);
    marker->show(100, 200);
    // Both coordinates end up 26 less than the point given: 100 becomes 74 and 200 becomes 174.
    EXPECT_DOUBLE_EQ(marker->x(), 74);
    EXPECT_DOUBLE_EQ(marker->y(), 174);
    EXPECT_TRUE(marker->visible());
    EXPECT_TRUE(marker->isPlaying());
    // Long enough to leave the first frame, so that a second show which restarted the clip would
    // be noticed by the frame number.
    wait(260);
    const int frame = marker->currentFrame();
    EXPECT_EQ(frame, 2);
    marker->show(50, 50);  // moves, keeps running
    EXPECT_EQ(marker->currentFrame(), frame);
    EXPECT_DOUBLE_EQ(marker->x(), 24);
    marker->hide();
    EXPECT_FALSE(marker->visible());
    marker->hide();
    Oper::dis(gridvale::events::UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW);
    EXPECT_EQ(marker->numFrames(), 6);
    // The shared pointer still holds the marker after Destroy, so the event below is sent while
    // the object exists and only its listening has ended.
    marker->Destroy();
    Oper::dis(gridvale::events::UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW);  // reaches nothing
}

TEST_F(Indicators, ADamageNumberLivesSeventeenHundredMilliseconds) {
    HPNumAnim* n = PLHPNumAnim::Create(core::makeRecord({{"x", 100}, {"y", 200}, {"dmg", 5.0}}));
    ASSERT_TRUE(adopted(n));
    EXPECT_EQ(n->hitNum()->text(), "5");
    // It starts 20 below its resting place, which is 200 - 6 = 194, and rises to it.
    EXPECT_DOUBLE_EQ(n->y(), 200 - 6 + 20);
    EXPECT_DOUBLE_EQ(n->alpha(), 0);
    wait(210);
    EXPECT_DOUBLE_EQ(n->alpha(), 1);
    wait(500);
    EXPECT_DOUBLE_EQ(n->y(), 194);  // settled
    // 210 + 500 + 980 makes 1690 ms, 10 short of the full life. The number has already faded out
    // but is still on the layer; 20 ms more takes it to 1710 and back to the pool.
    wait(980);
    EXPECT_TRUE(adopted(n));
    EXPECT_NEAR(n->alpha(), 0, 1e-9);
    wait(20);
    EXPECT_FALSE(adopted(n));
    EXPECT_TRUE(PLHPNumAnim::isFree(n));
}

TEST_F(Indicators, DamageNumberColoursPlacesAndLabel) {
    // Read from the striker data, so that the expected colour follows the table.
    const int critCol = StrikerTypes::grab(StrikerTypes::DAMAGER_CRIT, "hitNumCol", 0).asInt();
    struct Case {
        core::RecordPtr args;
        std::uint32_t colour;
        bool label;
        double y;  // the place it settles at
    };
    // Striker type 2 brings the critical colour and the label, and settles at y + 4 instead of y -
    // 6; notEnemy moves that up to y - 20. The last case passes words: the damage text is
    // accepted, while a colour that is not a number ends as black.
    const Case cases[] = {
        {core::makeRecord({{"y", 100}, {"dmg", 9}, {"strikerType", 2}}), static_cast<std::uint32_t>(critCol), true,
         104},
        {core::makeRecord({{"y", 100}, {"dmg", 9}, {"col", 0x4B8040}}), 0x4B8040, false, 94},
        {core::makeRecord({{"y", 100}, {"dmg", 9}, {"strikerType", 2}, {"notEnemy", true}}),
         static_cast<std::uint32_t>(critCol), true, 80},
        {core::makeRecord({{"y", 100}, {"dmg", "HEAL"}, {"col", "green"}}), 0x000000, false, 94},
    };
    for (const Case& c : cases) {
        HPNumAnim* n = PLHPNumAnim::Create(c.args);
        EXPECT_EQ(n->hitNum()->format().color, c.colour);
        EXPECT_EQ(n->criticalTxt()->visible(), c.label);
        // Read straight after Create, when the number is still 20 below the place where it
        // settles: the first case gives 104 + 20 = 124.
        EXPECT_DOUBLE_EQ(n->y(), c.y + 20);
        n->Destroy();
    }
}

TEST_F(Indicators, AStatusPopUpsTimelineAndItsStrongerEntrance) {
    struct Case {
        core::Value fx1;
        bool strong;
    };
    const Case cases[] = {{core::Value(1), true}, {core::Value(true), true}, {core::Value(0), false},
                          {core::Value(), false}};
    for (const Case& c : cases) {
        auto args = core::makeRecord({{"statusType", StatusTypes::FROZEN}, {"x", 60}, {"y", 100}});
        // For the null case the field is left out of the record altogether, so the default for a
        // missing fx1 is what gets tested.
        if (!c.fx1.isNull()) args->set("fx1", c.fx1);
        sounds.clear();
        StatusAnim* s = PLStatusAnim::Create(args);
        EXPECT_EQ(sounds, std::vector<std::string>{"statuses_FROZEN"});
        EXPECT_EQ(frameOf(s->texture()), "statuses/FROZEN");
        ASSERT_TRUE(adopted(s));
        EXPECT_DOUBLE_EQ(s->y(), 81);
        EXPECT_DOUBLE_EQ(s->scaleX(), c.strong ? 2 : 1);
        wait(210);
        EXPECT_DOUBLE_EQ(s->alpha(), 1);
        EXPECT_DOUBLE_EQ(s->scaleX(), 1);
        const int life = c.strong ? 1700 : 1300;
        // With the 210 ms above, this stops 10 ms before the end of the life: for 1300 it waits
        // 1080 and reaches 1290. The next 20 ms pass the end.
        wait(life - 220);
        EXPECT_TRUE(adopted(s));
        wait(20);
        EXPECT_FALSE(adopted(s)) << c.strong;
        EXPECT_TRUE(PLStatusAnim::isFree(s));
    }
}

TEST_F(Indicators, PooledNumbersAndPopUpsTakeTheNewAtlasAfterASwap) {
    HPNumAnim* n = PLHPNumAnim::Create(core::makeRecord({{"y", 0}, {"dmg", 1}, {"strikerType", 2}}));
    StatusAnim* s = PLStatusAnim::Create(core::makeRecord({{"statusType", StatusTypes::MISS}}));
    // Both go back before the atlas is dropped, so the Creates below hand out the same two
    // objects, which took their pictures from the old atlas.
    n->Destroy();
    s->Destroy();
    // The menus drop "all"; the next level loads it again.
    kv::ol::vor::kelvar::asset::KvAssetsCache::disposeAtlasTexture("all");
    addAtlas("all", widgettest::embeddedAtlas("all", false));
    auto fresh = kv::ol::vor::kelvar::asset::KvAssetsCache::getAtlasTexture("all");
    HPNumAnim* n2 = PLHPNumAnim::Create(core::makeRecord({{"y", 0}, {"dmg", 1}, {"strikerType", 2}}));
    StatusAnim* s2 = PLStatusAnim::Create(core::makeRecord({{"statusType", StatusTypes::MISS}}));
    auto e = enemy("GOBLIN");
    e->turns = core::Value(12);
    // The record carries a plain pointer to the enemy; e keeps it alive until the badge is
    // destroyed below.
    auto* badge = PLTurnNumDisplay::Create(core::makeRecord({{"unit", Value(static_cast<core::Object*>(e.get()))}}));
    auto* pips = PLMovesLeftIndicator::Create(core::makeRecord({{"movesTotal", 2}, {"movesLeft", 1}}));
    EXPECT_EQ(n2, n);
    EXPECT_EQ(s2, s);
    // Compared with textures taken from the new atlas, because a frame name alone would read the
    // same for a picture left over from the old one.
    EXPECT_EQ(n2->criticalTxt()->texture(), fresh->getTexture("ui/statuses/CRITICAL"));
    EXPECT_EQ(s2->texture(), fresh->getTexture("ui/statuses/MISS"));
    EXPECT_EQ(badge->texture(), fresh->getTexture("ui/nums/tc/12"));
    EXPECT_EQ(pips->texture(), fresh->getTexture("ui/indicator_mvsleft/2_1"));
    n2->Destroy();
    s2->Destroy();
    badge->Destroy();
    pips->Destroy();
    // The white atlas shared by the other tests comes back.
    kv::ol::vor::kelvar::asset::KvAssetsCache::disposeAtlasTexture("all");
    addAtlas("all", whiteAtlas("all"));
}

TEST_F(Indicators, EveryFrameTheseDisplaysNameIsInTheAtlasAtItsSize) {
    auto atlas = kv::ol::vor::kelvar::asset::KvAssetsCache::getAtlasTexture("all");
    // An ASSERT inside the lambda leaves only the lambda, so one missing frame is reported by name
    // and the loops go on to the next.
    auto expectFrame = [&](const std::string& name, double w, double h) {
        auto t = atlas->getTexture(name);
        ASSERT_TRUE(t) << name;
        EXPECT_DOUBLE_EQ(t->frameWidth(), w) << name;
        EXPECT_DOUBLE_EQ(t->frameHeight(), h) << name;
    };
    expectFrame("ui/hitareas/unit", 44, 44);
    expectFrame("ui/hitareas/enemy", 56, 80);
    expectFrame("ui/hitareas/boss", 112, 80);
    expectFrame("ui/misc/boss", 27, 9);
    expectFrame("ui/statuses/CRITICAL", 82, 32);
    expectFrame("ui/statuses/blank", 82, 32);
    // The zero is part of the text, so this way of building the name holds for single digits only.
    for (int i = 1; i <= 6; ++i) expectFrame("ui/indicator_confirm/0" + std::to_string(i), 64, 64);
    for (int n = 1; n <= 99; ++n) expectFrame("ui/nums/tc/" + std::to_string(n), 18, 10);
    for (int n = 1; n <= 20; ++n) expectFrame("ui/nums/tc_c/" + std::to_string(n), 18, 10);
    // Both ends count, the empty row and the full one: a total of 10 needs 11 frames, 10/0 to
    // 10/10.
    for (int orig : {2, 4, 6, 8, 10, 12, 14, 16, 20, 32, 64})
        for (int curr = 0; curr <= orig; ++curr)
            expectFrame("ui/hps/" + std::to_string(orig) + "/" + std::to_string(curr), 98, 16);
    for (int left = 0; left <= 1; ++left) expectFrame("ui/indicator_mvsleft/" + std::to_string(left), 10, 10);
    // From a total of 2 the name carries both numbers, so a total of 3 needs 3_0 to 3_3.
    for (int total = 2; total <= 4; ++total)
        for (int left = 0; left <= total; ++left)
            expectFrame("ui/indicator_mvsleft/" + std::to_string(total) + "_" + std::to_string(left), 10, 10);
    for (const char* abbr : {"BLINDED", "CELERITY", "DEFLECT", "EXPOSED", "FROZEN", "FURY", "HOT", "NIGHTMARE",
                             "PETRIFIED", "PLAGUED", "POISONED", "PROTECT", "TAR", "TRANSFIXED", "VULNERABLE"})
        expectFrame(std::string("ui/ministfx/") + abbr, 9, 9);
    for (const char* abbr : {"BLINDED", "CHARGING", "MISS", "NO_EFFECT", "PLUSHP", "STUNNED", "TURNCOUNT_MINUS",
                             "TURNCOUNT_PLUS_1", "TURNCOUNT_PLUS_6", "UNCLOAKED", "VANISH", "INVISIBLE"})
        expectFrame(std::string("ui/statuses/") + abbr, 82, 32);
}

}  // namespace
}  // namespace displaytest
