// The merge preview: the chain drawn from the odd places of the turn
// engine's list, the payloads that change nothing, and visibility.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../midgame/HudFixture.h"
#include "gridvale/data/UnitTypes.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/informational/MergeResultDisplay.h"
#include "platform/scene/Image.h"

using gridvale::data::UnitsData;
using gridvale::events::GameFlowEvt;
using gridvale::events::UICmdEvt;
using gridvale::uui::informational::MergeResultDisplay;

namespace {

// The display is driven only by events, as in the game, and judged by its children: how many there
// are, where they stand and in what order. Each test puts its own display on the stage and keeps
// it in strip before it calls places().
class MergeResultDisplayTest : public hudtest::HudFixture {
protected:
    core::ListPtr list(const std::vector<int>& kinds) {
        auto l = core::makeList();
        for (int k : kinds) l->push_back(core::Value(speckOf(k)));
        return l;
    }
    // Wraps the value as the event's first argument, so a chain travels as a list inside the
    // argument list. An event with no arguments at all is a different payload and has to be sent
    // directly.
    void define(const core::Value& v) { Oper::dis(UICmdEvt::DEFINE_MERGE_RESULT, core::makeList({v})); }
    // Positions come in child order, which is also drawing order, so comparing them checks what
    // lies on top of what.
    std::vector<std::pair<double, double>> places() const {
        std::vector<std::pair<double, double>> out;
        for (int i = 0; i < strip->numChildren(); ++i)
            out.emplace_back(strip->getChildAt(i)->x(), strip->getChildAt(i)->y());
        return out;
    }

    MergeResultDisplay* strip = nullptr;
};

}  // namespace

TEST_F(MergeResultDisplayTest, AChainOfTwoTiersReadsAsOneStrip) {
    strip = onStage(std::make_shared<MergeResultDisplay>());
    EXPECT_EQ(strip->x(), 32);
    EXPECT_EQ(strip->y(), 77);
    EXPECT_FALSE(strip->touchable());
    const int a = UnitsData::SK_MAGICAL;
    const int b = UnitsData::upgradesTo(a);
    // The chain needs two upgrades in a row; the assertions stop the test here if the unit data
    // does not provide them.
    ASSERT_GT(b, 0);
    const int c = UnitsData::upgradesTo(b);
    ASSERT_GT(c, 0);
    // The group of three A, then the group of three B it makes.
    define(core::Value(list({a, a, a, b, b, b})));
    using P = std::vector<std::pair<double, double>>;
    // Each step adds three children: the source, the arrow 10 lower and the result 32 to the
    // right. The second step starts where the first one ended, so (32, 0) appears twice, once as
    // the result of A and once as the source for B.
    EXPECT_EQ(places(), (P{{0, 0}, {0, 10}, {32, 0}, {32, 0}, {32, 10}, {64, 0}}));
    auto* arrow = dynamic_cast<platform::Image*>(strip->getChildAt(1));
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->texture(), frame("all", "ui/misc/mergeovr"));
    auto* resultC = dynamic_cast<platform::Image*>(strip->getChildAt(5));
    // Kinds whose display scale is 1 are drawn at half size, the others at full size.
    EXPECT_EQ(resultC->scaleX(), UnitsData::displayScale(c) == 1 ? 0.5 : 1.0);
    EXPECT_TRUE(resultC->texture());
}

TEST_F(MergeResultDisplayTest, OnlyOddPlacesOfNewKindsAddSteps) {
    strip = onStage(std::make_shared<MergeResultDisplay>());
    const int a = UnitsData::SK_MAGICAL;
    const int b = UnitsData::SK_RANGED;
    // A step is added when an odd place holds a kind not yet seen. {a, a, b, b} has a at place 1
    // and b at place 3, which makes two steps of three children. The two kinds need not be linked
    // by an upgrade.
    const struct {
        std::vector<int> kinds;
        int children;
    } cases[] = {
        {{}, 0},
        {{a}, 0},            // place 0 is never read
        {{a, a, a, a}, 3},   // one kind, read twice
        {{b, a, b, a}, 3},   // the odd places hold one kind
        {{a, a, b, b}, 6},
    };
    for (const auto& c : cases) {
        // The same strip takes every case in turn, so the counts also show that a new definition
        // replaces the old one: the two cases with 3 children would otherwise add up.
        define(core::Value(list(c.kinds)));
        EXPECT_EQ(strip->numChildren(), c.children) << c.kinds.size();
    }
    // Payloads that are no list, or empty, keep the strip.
    Oper::dis(UICmdEvt::DEFINE_MERGE_RESULT);
    // Both events lack a first argument and leave the six children of the last case in place.
    Oper::dis(UICmdEvt::DEFINE_MERGE_RESULT, core::makeList());
    EXPECT_EQ(strip->numChildren(), 6);
    // A null as the first argument, in contrast, is taken as a definition and empties the strip.
    define(core::Value());
    EXPECT_EQ(strip->numChildren(), 0);
}

TEST_F(MergeResultDisplayTest, VisibilityFollowsTheLevelAndTheBumping) {
    strip = onStage(std::make_shared<MergeResultDisplay>());
    const int a = UnitsData::SK_MAGICAL;
    define(core::Value(list({a, a, a})));
    // Bumping only toggles visibility: the children defined before it are still there when the
    // strip shows again.
    Oper::dis(UICmdEvt::BUMPING_CEASE);
    EXPECT_FALSE(strip->visible());
    Oper::dis(UICmdEvt::BUMPING_CHECK);
    EXPECT_TRUE(strip->visible());
    EXPECT_EQ(strip->numChildren(), 3);
    Oper::dis(UICmdEvt::GAMEDISPLAY_MEMBERS_HIDE);
    // A new definition must not bring back a strip that was hidden together with the game display.
    define(core::Value(list({a, a, a})));
    EXPECT_FALSE(strip->visible());
    // Clearing the level empties the strip, and the next level's start makes it visible again
    // without a new definition.
    Oper::dis(GameFlowEvt::LEVEL_CLEARPREVIOUS);
    EXPECT_EQ(strip->numChildren(), 0);
    Oper::dis(GameFlowEvt::LEVEL_BEGIN);
    EXPECT_TRUE(strip->visible());
}
