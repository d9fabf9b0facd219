// The board's geometry has one home, the game's constants, and every part
// of the game that places something on a tile reads it there. Tile by tile
// over the whole board and the storage slot: the rules' centre of the tile,
// the tile a touch anywhere in it maps to (with the game root moved on the
// stage), where the speck in hand, its display, its touch area and the tile
// cursor stand, the coloured grid's tile, the strips of a line cast beside
// it, a strike's target on it and the tutorial's window over it are one and
// the same square.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GridVale.h"
#include "gridvale/conductors/TutorialConductor.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/display/BoardFixture.h"
#include "gridvale/display/core/AnimatedEntityDisplay.h"
#include "gridvale/display/indicative/LineGridLine.h"
#include "gridvale/entities/TileTarget.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/mstrmnds/MstMndUnitPlacer.h"
#include "gridvale/util/GameUtil.h"
#include "gridvale/uui/btns/SimpleBtn.h"
#include "platform/input/Touch.h"

namespace boardtest {
namespace {

using gridvale::consts::VUNDERTHEHOOD;
using gridvale::data::UnitsData;
using gridvale::entities::Unit;
using gridvale::events::UICmdEvt;
using gridvale::mstrmnds::MstMndUnitPlacer;
using gridvale::util::GameUtil;
using platform::Rectangle;

class BoardGeometryTest : public BoardTest {
protected:
    using Point = platform::Point;

    void SetUp() override {
        BoardTest::SetUp();
        LiveData::current_stage = 1;
        Oper::dis(gridvale::events::GameFlowEvt::LEVEL_ABOUTTOBEGIN);
        Oper::dis(UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW);
    }
    void TearDown() override {
        GridVale::xOffset = GridVale::yOffset = 0;
        BoardTest::TearDown();
    }
    // Where an object's own position lies in the game root.
    Point inRoot(const platform::DisplayObject& o) const {
        return o.parent()->getTransformationMatrix(root.get()).transformPoint(o.x(), o.y());
    }
    // The tile a touch at game-root point (x, y) maps to, the root moved by
    // (17, 39) on the stage.
    static std::pair<int, int> touchedTile(double x, double y) {
        GridVale::xOffset = 17;
        GridVale::yOffset = 39;
        platform::Touch t(1);
        t.setPosition(x + GridVale::xOffset, y + GridVale::yOffset);
        const std::pair<int, int> tile{MstMndUnitPlacer::touchPtToTilePt(t, true),
                                       MstMndUnitPlacer::touchPtToTilePt(t, false)};
        GridVale::xOffset = GridVale::yOffset = 0;
        return tile;
    }
    // Lays a line cast from the tile with the given strip lengths.
    static void cast(int c, int r, int right, int down) {
        LiveData::linecast_last_pos_x = c;
        LiveData::linecast_last_pos_y = r;
        LiveData::linecast_last_up = LiveData::linecast_last_left = 0;
        LiveData::linecast_last_right = right;
        LiveData::linecast_last_down = down;
        Oper::dis(UICmdEvt::LINE_CASTED);
    }
    static void expectSquare(const Rectangle& got, const Rectangle& want, const char* what) {
        EXPECT_NEAR(got.x, want.x, 1e-9) << what;
        EXPECT_NEAR(got.y, want.y, 1e-9) << what;
        EXPECT_NEAR(got.width, want.width, 1e-9) << what;
        EXPECT_NEAR(got.height, want.height, 1e-9) << what;
    }
    static Rectangle inset(const Rectangle& r, double by) {
        return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
    }
};

TEST_F(BoardGeometryTest, TheConstantsAreTheBoardsOwnNumbers) {
    EXPECT_EQ(VUNDERTHEHOOD::tilesize, 52);
    EXPECT_EQ(VUNDERTHEHOOD::tilesize_h, 26);
    EXPECT_EQ(VUNDERTHEHOOD::units_initadded_x, 4);
    EXPECT_EQ(VUNDERTHEHOOD::units_initadded_y, 106);
    EXPECT_EQ(VUNDERTHEHOOD::unitboard_tiles_pls1, 6);
    EXPECT_EQ(VUNDERTHEHOOD::unitboard_side, 312);
    EXPECT_EQ(lines->mask()->width(), 312);
    EXPECT_EQ(lines->mask()->height(), 312);
}

TEST_F(BoardGeometryTest, EveryTileIsOneSquareToTheRulesTheTouchTheDisplaysAndTheTutorial) {
    // The speck in hand, followed by the cursor, and a placed speck, which
    // has a touch area.
    Unit* hand = make(UnitsData::SK_WISE, 0, 0, {{"autoInit", false}});
    Unit* placed = make(UnitsData::SK_RANGED, 1, 0);
    ASSERT_TRUE(hand && placed);
    Oper::dis(UICmdEvt::PLACING_UNIT, core::makeList({core::Value(hand)}));
    ASSERT_TRUE(cursor->visible());
    auto* display = dynamic_cast<gridvale::display::core::AnimatedEntityDisplay*>(hand->display());
    auto* placedDisplay = dynamic_cast<gridvale::display::core::AnimatedEntityDisplay*>(placed->display());
    ASSERT_TRUE(display && placedDisplay);
    ASSERT_NE(placedDisplay->hitBtn(), nullptr);

    std::vector<std::pair<int, int>> tiles;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) tiles.emplace_back(c, r);
    tiles.emplace_back(5, -1);  // the storage slot
    for (const auto& [c, r] : tiles) {
        SCOPED_TRACE("tile " + std::to_string(c) + "," + std::to_string(r));
        const bool storage = r == -1;
        const Rectangle tile = GameUtil::tileArea(c, r);
        expectSquare(tile, Rectangle(4 + 52 * c, 106 + 52 * r, 52, 52), "the tile's square");
        const double cx = GameUtil::calcUnitPixelX(c), cy = GameUtil::calcUnitPixelY(r);
        EXPECT_EQ(cx, tile.x + 26);
        EXPECT_EQ(cy, tile.y + 26);

        // A touch at the corner, the centre and the far edge of the tile.
        for (const Point& p : {Point(tile.x, tile.y), Point(cx, cy), Point(tile.right() - 0.5, tile.bottom() - 0.5)})
            EXPECT_EQ(touchedTile(p.x, p.y), std::make_pair(c, r)) << "a touch at " << p.x << "," << p.y;
        if (!storage) {
            EXPECT_EQ(touchedTile(tile.x - 0.5, cy).first, c - 1) << "left of the tile";
            EXPECT_EQ(touchedTile(cx, tile.bottom()).second, r + 1) << "below the tile";
        }

        // The speck in hand, its display and the cursor; a speck's touch area.
        hand->moveToTile(c, r);
        EXPECT_EQ(hand->get_currTileX(), c);
        EXPECT_EQ(hand->get_currTileY(), r);
        EXPECT_EQ(hand->get_currPixelX(), cx);
        EXPECT_EQ(hand->get_currPixelY(), cy);
        const Point at = inRoot(*display);
        EXPECT_DOUBLE_EQ(at.x, cx);
        EXPECT_DOUBLE_EQ(at.y, cy);
        placed->moveToTile(c, r);
        expectSquare(placedDisplay->hitBtn()->getBounds(root.get()), inset(tile, VUNDERTHEHOOD::units_hitarea_offset),
                     "a placed speck's touch area");
        const Point cursorAt = inRoot(*cursor);
        EXPECT_DOUBLE_EQ(cursorAt.x, tile.x) << "the cursor";
        EXPECT_DOUBLE_EQ(cursorAt.y, tile.y) << "the cursor";

        // A strike aimed at the tile.
        const gridvale::entities::TileTarget target(c, r);
        EXPECT_EQ(target.get_currPixelX(), cx);
        EXPECT_EQ(target.get_currPixelY(), cy);

        if (storage) continue;
        // The coloured grid's tile, and the tutorial's window over the tile.
        ASSERT_NE(grid->tileAt(c, r), nullptr);
        expectSquare(grid->tileAt(c, r)->getBounds(root.get()), tile, "the coloured grid's tile");
        auto entry = core::makeRecord({{"type", "tile"}, {"tileX", c}, {"tileY", r}});
        expectSquare(gridvale::conductors::TutorialConductor::interactionArea(*entry), tile, "the tutorial's window");

        // A line cast from the tile lays its strips on the tiles beside it.
        cast(c, r, c < 5 ? 1 : 0, r < 5 ? 1 : 0);
        int strips = 0;
        for (int k = 0; k < lines->numChildren(); ++k) {
            auto* strip = dynamic_cast<gridvale::display::indicative::LineGridLine*>(lines->getChildAt(k));
            if (!strip || !strip->visible()) continue;
            ++strips;
            const Rectangle b = strip->getBounds(root.get());
            const Rectangle beside = b.x >= tile.x + 26 ? GameUtil::tileArea(c + 1, r) : GameUtil::tileArea(c, r + 1);
            expectSquare(b, beside, "a strip of the line cast");
        }
        EXPECT_EQ(strips, (c < 5) + (r < 5));
        Oper::dis(UICmdEvt::LINE_CAST_CLEAR);
    }
}

}  // namespace
}  // namespace boardtest
