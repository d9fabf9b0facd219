// The stock item won mid-level: its picture, its stages and their timing,
// where it flies, a reused award, and the level reset while it waits.

#include <gtest/gtest.h>

#include "gridvale/display/BoardFixture.h"
#include "gridvale/display/indicative/MidGameLootAward.h"
#include "gridvale/objpools/display/PLMidGameLootAward.h"

namespace boardtest {
namespace {

using gridvale::display::indicative::MidGameLootAward;
using gridvale::objpools::display::PLMidGameLootAward;

class MidGameLootAwardTest : public BoardTest {
protected:
    static MidGameLootAward* award(int kind, bool withText, int flyOutX = 0, double x = 120, double y = 250) {
        return PLMidGameLootAward::Create(
            core::makeRecord({{"x", x}, {"y", y}, {"kind", kind}, {"withText", withText}, {"flyOutX", flyOutX}}));
    }
    // Looks for this very object in the live list, which tells whether the award is still running,
    // apart from whether it is on the layer.
    static bool listed(const MidGameLootAward* a) {
        for (const auto& v : *LiveData::activeMidGameLootAwards)
            if (v.asObject() == a) return true;
        return false;
    }
};

TEST_F(MidGameLootAwardTest, ThePictureFollowsKindCaptionStageAndLevel) {
    // The caption chooses the folder, awards or awardswt. Kind 2 adds the stage, so stage 4 gives
    // 2_4. Kind 3 adds _exp at level 305 but not at 205, and kinds 0 and 1 add nothing here.
    const struct {
        int kind;
        bool withText;
        int stage, level;
        const char* frame;
    } cases[] = {
        {0, false, 1, 1, "ui/stock/awards/0"},    {1, true, 1, 1, "ui/stock/awardswt/1"},
        {2, false, 4, 12, "ui/stock/awards/2_4"}, {2, true, 4, 12, "ui/stock/awardswt/2_4"},
        {3, false, 2, 205, "ui/stock/awards/3"},  {3, false, 2, 305, "ui/stock/awards/3_exp"},
        {3, true, 2, 305, "ui/stock/awardswt/3_exp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        // Stage and level are set before the award is made, because its picture is checked
        // straight after Create.
        LiveData::current_stage = c.stage;
        LiveData::current_level = c.level;
        sounds.clear();
        MidGameLootAward* a = award(c.kind, c.withText);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->texture(), frameOf(c.frame));
        EXPECT_EQ(sounds, std::vector<std::string>{"common_stockitem_awarded"});
        EXPECT_TRUE(contains(*ovrallgame, a));
        EXPECT_FALSE(a->touchable());
        a->Destroy();
        EXPECT_FALSE(listed(a));
        EXPECT_FALSE(contains(*ovrallgame, a));
    }
}

TEST_F(MidGameLootAwardTest, PopsInWaitsFliesToTheStockButtonAndShrinks) {
    const struct {
        const char* name;
        bool withText;
        int flyOutX;
        int version;
        int arrival;
        int tx, ty;
    } cases[] = {
        {"with caption", true, 0, -1, 2650, 286, 448},
        {"without caption", false, 0, -1, 2150, 286, 448},
        {"drifting left", true, -40, -1, 2650, 286, 448},
        {"layout 21", false, 0, 21, 2150, 286, 472},
        {"layout 22", false, 0, 22, 2150, 303, 472},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GridVale::specificVersion = c.version;
        MidGameLootAward* a = award(1, c.withText, c.flyOutX);
        // At the start x is as given and y is 6 more, 250 becoming 256, with the picture at a
        // twentieth of its size and hidden for the first 200 ms.
        EXPECT_EQ(a->x(), 120);
        EXPECT_EQ(a->y(), 256);
        EXPECT_DOUBLE_EQ(a->scaleX(), 0.05);
        wait(199);
        EXPECT_FALSE(a->visible());
        wait(1);
        EXPECT_TRUE(a->visible());
        wait(700);
        EXPECT_EQ(a->x(), 120 + c.flyOutX);
        wait(50);
        EXPECT_DOUBLE_EQ(a->scaleX(), 1);
        // 950 ms have passed, so this stops 700 ms before the arrival. With a caption it waits
        // 1000 and reaches 1950, the flight ends at 2650 and the award is gone at 3150. Without
        // one it waits 500, and each of those times comes 500 ms sooner.
        wait(c.arrival - 700 - 950);
        EXPECT_EQ(a->x(), 120 + c.flyOutX);  // still waiting
        wait(700);
        EXPECT_EQ(a->x(), c.tx);
        EXPECT_EQ(a->y(), c.ty);
        wait(499);
        EXPECT_TRUE(listed(a));
        wait(1);
        EXPECT_FALSE(listed(a));
        EXPECT_TRUE(PLMidGameLootAward::isFree(a));
        EXPECT_FALSE(contains(*ovrallgame, a));
    }
}

TEST_F(MidGameLootAwardTest, AReusedAwardIsDrawnLikeANewOne) {
    MidGameLootAward* first = award(1, true);
    const auto texture = first->texture();
    const platform::Rectangle atStart = first->getBounds(root.get());
    // A captioned award lasts 3150 ms, so after 4000 it has gone back to the pool by itself.
    wait(4000);
    ASSERT_TRUE(PLMidGameLootAward::isFree(first));
    MidGameLootAward* second = award(1, true);
    EXPECT_EQ(second, first);  // the pool holds one
    EXPECT_EQ(second->texture(), texture);
    EXPECT_FALSE(second->visible());
    // The bounds are measured in the root's space, so a scale, pivot or position left over from
    // the first flight and its shrinking would show here.
    const platform::Rectangle again = second->getBounds(root.get());
    EXPECT_EQ(again.x, atStart.x);
    EXPECT_EQ(again.y, atStart.y);
    EXPECT_EQ(again.width, atStart.width);
    EXPECT_EQ(again.height, atStart.height);
    wait(950);
    EXPECT_TRUE(second->visible());
    EXPECT_EQ(second->width(), 112);
    EXPECT_EQ(second->height(), 74);
}

TEST_F(MidGameLootAwardTest, TheLevelResetDuringAWaitEndsTheAwardForGood) {
    // At 100 ms the award is still hidden, as it appears at 200; at 1500 it stands at full size,
    // since a captioned one leaves at 1950.
    for (int resetAt : {100, 1500}) {  // during the start, during the wait
        SCOPED_TRACE(resetAt);
        MidGameLootAward* a = award(0, true);
        wait(resetAt);
        // Place and visibility are noted before the reset and compared 4000 ms later, longer than
        // a whole award takes, so a step still scheduled would show as a change.
        const double x = a->x();
        const bool visible = a->visible();
        LiveData::perlv_reset();
        EXPECT_TRUE(LiveData::activeMidGameLootAwards->empty());
        EXPECT_TRUE(PLMidGameLootAward::isFree(a));
        EXPECT_FALSE(contains(*ovrallgame, a));
        // Cleared after the reset, so that only events sent later count.
        heard.clear();
        listen({"FleetingObjEvt-oaged"});
        wait(4000);
        EXPECT_EQ(a->x(), x);
        EXPECT_EQ(a->visible(), visible);
        EXPECT_TRUE(heard.empty());
        // Taking out an award that is not listed does nothing.
        a->Destroy();
        EXPECT_TRUE(PLMidGameLootAward::isFree(a));
    }
}

}  // namespace
}  // namespace boardtest
