// The line grid shows a line cast as pulsing strips beside the casting
// tile, clipped to the board, and hides them when the cast is cleared.

#include <gtest/gtest.h>

#include <algorithm>

#include "gridvale/display/BoardFixture.h"
#include "gridvale/display/indicative/LineGridLine.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"

namespace boardtest {
namespace {

using gridvale::display::indicative::LineGridLine;
using gridvale::events::GameFlowEvt;
using gridvale::events::UICmdEvt;

class LineGridTest : public BoardTest {
protected:
    // The event carries no data, so the tile and the four lengths must be in LiveData before it is
    // sent. Lengths count tiles from the neighbour of the casting tile and may run past the board.
    void cast(int x, int y, int up, int right, int down, int left) {
        LiveData::linecast_last_pos_x = x;
        LiveData::linecast_last_pos_y = y;
        LiveData::linecast_last_up = up;
        LiveData::linecast_last_right = right;
        LiveData::linecast_last_down = down;
        LiveData::linecast_last_left = left;
        Oper::dis(UICmdEvt::LINE_CASTED);
    }
    // The area a strip covers in board coordinates once the mask cuts it;
    // empty when hidden.
    platform::Rectangle covered(const LineGridLine* line) const {
        // Bounds are taken in the layer's own coordinates, where the board spans 0 to 312, six
        // tiles of 52. They ignore the mask, so the cut is worked out here; a strip wholly outside
        // comes back empty.
        if (!line->visible()) return {};
        const platform::Rectangle b = line->getBounds(lines.get());
        const double l = std::max(0.0, b.x), t = std::max(0.0, b.y);
        const double r = std::min(312.0, b.x + b.width), d = std::min(312.0, b.y + b.height);
        if (r <= l || d <= t) return {};
        return {l, t, r - l, d - t};
    }
    // Columns and rows are inclusive. Columns 3 to 5 mean x from 156 to 312. A hidden strip fails,
    // because its right edge is 0.
    void expectCovers(const LineGridLine* line, int c0, int r0, int c1, int r1) const {
        const platform::Rectangle got = covered(line);
        EXPECT_NEAR(got.x, 52 * c0, 1e-9);
        EXPECT_NEAR(got.y, 52 * r0, 1e-9);
        EXPECT_NEAR(got.x + got.width, 52 * (c1 + 1), 1e-9);
        EXPECT_NEAR(got.y + got.height, 52 * (r1 + 1), 1e-9);
    }
};

TEST_F(LineGridTest, TheLayerSitsOnTheBoardUnderAMaskOfItsSize) {
    EXPECT_EQ(lines->x(), 4);
    EXPECT_EQ(lines->y(), 106);
    ASSERT_NE(lines->mask(), nullptr);
    EXPECT_EQ(lines->mask()->width(), 312);
    EXPECT_EQ(lines->mask()->height(), 312);
    // The index pins the layer's place in the drawing order among the board's children.
    EXPECT_EQ(gmBase->getChildAt(2), lines.get());
}

TEST_F(LineGridTest, ACastCoversTheTilesBesideTheCastingTileWithinTheBoard) {
    // Before any cast: a clear and a level start make nothing.
    Oper::dis(UICmdEvt::LINE_CAST_CLEAR);
    Oper::dis(GameFlowEvt::LEVEL_ABOUTTOBEGIN);
    EXPECT_FALSE(lines->built());
    EXPECT_EQ(lines->numChildren(), 0);

    // From (2,3), five tiles right reach column 7 and are cut after column 5; five tiles up reach
    // row -2 and are cut at row 0. Directions of length 0 stay hidden.
    cast(2, 3, 5, 5, 0, 0);
    ASSERT_TRUE(lines->built());
    ASSERT_EQ(lines->numChildren(), 4);
    EXPECT_EQ(lines->getChildAt(0), lines->line_up());
    EXPECT_EQ(lines->getChildAt(3), lines->line_left());
    expectCovers(lines->line_right(), 3, 3, 5, 3);
    expectCovers(lines->line_up(), 2, 0, 2, 2);
    EXPECT_FALSE(lines->line_down()->visible());
    EXPECT_FALSE(lines->line_left()->visible());

    // The opposite corner swaps the directions, so this cast must also hide the two strips shown
    // before.
    cast(5, 0, 0, 0, 5, 5);
    expectCovers(lines->line_left(), 0, 0, 4, 0);
    expectCovers(lines->line_down(), 5, 1, 5, 5);
    EXPECT_FALSE(lines->line_right()->visible());
    EXPECT_FALSE(lines->line_up()->visible());
    // Nothing needed cutting this time: the strips end at the board's edge.
    const platform::Rectangle left = lines->line_left()->getBounds(lines.get());
    // These are uncut bounds: five tiles of 52 make 260, ending exactly at the board's left edge.
    EXPECT_NEAR(left.x, 0, 1e-9);
    EXPECT_NEAR(left.width, 260, 1e-9);

    // Strips shorter than the board keep their length.
    cast(0, 0, 0, 2, 1, 0);
    expectCovers(lines->line_right(), 1, 0, 2, 0);
    expectCovers(lines->line_down(), 0, 1, 0, 1);

    Oper::dis(UICmdEvt::LINE_CAST_CLEAR);
    for (const LineGridLine* l : {lines->line_up(), lines->line_right(), lines->line_down(), lines->line_left()})
        EXPECT_FALSE(l->visible());
}

TEST_F(LineGridTest, AShownStripPulsesAndKeepsItsPhaseAcrossCasts) {
    cast(1, 1, 0, 5, 0, 0);
    LineGridLine* right = lines->line_right();
    EXPECT_DOUBLE_EQ(right->alpha(), 1);
    // The pulse takes 400 ms from 1 down to 0.7 and another 400 ms back, so 200 ms lies between
    // the two.
    wait(200);
    const double midway = right->alpha();
    EXPECT_GT(midway, 0.7);
    EXPECT_LT(midway, 1);
    // The same direction again: moved, not restarted.
    cast(2, 4, 0, 5, 0, 0);
    EXPECT_DOUBLE_EQ(right->alpha(), midway);
    // The strip is positioned by the casting tile, 2 * 52 and 4 * 52, although it covers tiles
    // starting one further on.
    EXPECT_EQ(right->x(), 104);
    EXPECT_EQ(right->y(), 208);
    wait(200);
    EXPECT_NEAR(right->alpha(), 0.7, 1e-3);
    wait(400);
    EXPECT_NEAR(right->alpha(), 1, 1e-3);
    wait(400);
    EXPECT_NEAR(right->alpha(), 0.7, 1e-3);
    // Hidden, then shown again: from 1.
    Oper::dis(UICmdEvt::LINE_CAST_CLEAR);
    // The alpha stays where it was when the strip was hidden, so the pulse does not run on unseen.
    // The next cast then restarts it from 1.
    wait(100);
    EXPECT_NEAR(right->alpha(), 0.7, 1e-3);
    cast(2, 4, 0, 5, 0, 0);
    EXPECT_DOUBLE_EQ(right->alpha(), 1);
    wait(400);
    EXPECT_NEAR(right->alpha(), 0.7, 1e-3);
}

TEST_F(LineGridTest, ALevelStartTakesTheAtlasFrameAgain) {
    // All four strips must exist before the atlas is swapped, so that they hold textures from the
    // old one.
    cast(1, 1, 5, 5, 5, 5);
    auto fresh = widgettest::embeddedAtlas("all", false);
    kv::ol::vor::kelvar::asset::KvAssetsCache::starlingAssetManager()->addAsset(
        "all", fresh, platform::AssetManager::AssetType::TextureAtlas);
    // Replacing the atlas alone does not reach strips already built; they keep the old texture
    // until the level start fetches the frame again.
    EXPECT_NE(lines->line_up()->inner().texture(), fresh->getTexture("ui/exp/linegrid/line"));
    Oper::dis(GameFlowEvt::LEVEL_ABOUTTOBEGIN);
    for (const LineGridLine* l : {lines->line_up(), lines->line_right(), lines->line_down(), lines->line_left()})
        EXPECT_EQ(l->inner().texture(), fresh->getTexture("ui/exp/linegrid/line"));
}

}  // namespace
}  // namespace boardtest
