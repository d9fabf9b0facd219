// The board's tile layer follows the speck events: resting checkerboard,
// lineage looks by stage, colour-blind tints, the forced recolouring and
// the level start, driven through hub events and pooled specks.

#include <gtest/gtest.h>

#include "gridvale/display/BoardFixture.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"

namespace boardtest {
namespace {

using gridvale::data::UnitsData;
using gridvale::entities::Unit;
using gridvale::events::GameFlowEvt;
using gridvale::events::UICmdEvt;

// An empty Look has no frame, alpha 0 and tint 0, so it cannot match a look that names a frame. A
// tint of 0xFFFFFF multiplies by white and leaves the texture's own colours.
struct Look {
    std::string frame;
    double alpha;
    std::uint32_t tint;
};

class ColouredGridTest : public BoardTest {
protected:
    // The expectation does not stop the test, so the null check below it is needed. It returns an
    // empty Look, and the comparison then fails with the tile named instead of crashing on a null
    // pointer.
    Look lookAt(int x, int y) const {
        platform::Image* tile = grid->tileAt(x, y);
        EXPECT_NE(tile, nullptr);
        if (!tile) return {};
        return {frameName(tile->texture()), tile->alpha(), tile->color()};
    }
    // A texture does not carry its name here, so the name is found by comparing pointers against
    // the atlas entries under the lineage tile prefix. "?" marks a texture from elsewhere and
    // "none" a tile without one.
    static std::string frameName(const std::shared_ptr<platform::Texture>& texture) {
        auto atlas = kv::ol::vor::kelvar::asset::KvAssetsCache::getAtlasTexture("all");
        for (const std::string& name : atlas->getNames("e/lineagetiles/"))
            if (atlas->getTexture(name) == texture) return name;
        return texture ? "?" : "none";
    }
    void expectLook(int x, int y, const Look& want) const {
        // Many tests call this in loops, and the trace puts the tile's coordinates into the
        // failure message.
        SCOPED_TRACE("tile " + std::to_string(x) + "," + std::to_string(y));
        const Look got = lookAt(x, y);
        EXPECT_EQ(got.frame, want.frame);
        EXPECT_DOUBLE_EQ(got.alpha, want.alpha);
        EXPECT_EQ(got.tint, want.tint);
    }
    // The resting look of a tile on a stage.
    static Look resting(int x, int y, int stage) {
        // Slot 0 is filler so that stages 1 to 6 index the tables directly; callers must stay in
        // that range. Tile (2,3) on stage 2 has the odd sum 5, so it takes frame 1 and light[2],
        // which is 0.05.
        static const double dark[] = {0, 0.08, 0.05, 0.08, 0.05, 0.09, 0.05};
        static const double light[] = {0, 0.02, 0.05, 0.03, 0.05, 0.04, 0.05};
        const bool even = (x + y) % 2 == 0;
        return {even ? "e/lineagetiles/0" : "e/lineagetiles/1", even ? dark[stage] : light[stage], 0xFFFFFF};
    }
    // The stage is written before the dispatch because listeners run inside it and must see the
    // new value.
    void levelStart(int stage) {
        LiveData::current_stage = stage;
        Oper::dis(GameFlowEvt::LEVEL_ABOUTTOBEGIN);
    }
    // A speck being placed on the tile (the placer's speck in hand).
    Unit* inHand(int kind, int x, int y) {
        // The speck skips its automatic initialisation and is registered as the one being placed,
        // which is what the forced recolouring looks for. Callers use the returned pointer to drag
        // it.
        Unit* u = make(kind, x, y, {{"autoInit", false}});
        gridvale::mstrmnds::MstMndUnitPlacer::currPlacing = u;
        return u;
    }
};

// The neighbour at (1,0) is checked too, so colouring that spills past the speck's own tile fails.
TEST_F(ColouredGridTest, TheFirstPlacementOfAStage1LevelColoursItsTileOnly) {
    levelStart(1);
    expectLook(0, 0, resting(0, 0, 1));
    Unit* u = make(UnitsData::SK_MAGICAL, 0, 0);
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(u->lineage, 1);
    expectLook(0, 0, {"e/lineagetiles/MAGICAL", 0.21, 0xFFFFFF});
    expectLook(1, 0, {"e/lineagetiles/1", 0.02, 0xFFFFFF});
}

// Every lineage on every stage: the stage-specific frame where the atlas has
// one, the lineage's alpha on the stage, and the resting alphas around.
TEST_F(ColouredGridTest, TheLineageLookAndTheRestingAlphasFollowTheStage) {
    // The alpha array starts at stage 1, so a stage reads alpha[stage - 1].
    struct Lineage {
        int kind;
        const char* abbr;
        double alpha[6];
    };
    // The order matters: the row at index i must give lineage i + 1, which is asserted after each
    // speck is made.
    const Lineage lineages[] = {
        {UnitsData::SK_MAGICAL, "MAGICAL", {0.21, 0.22, 0.21, 0.3, 0.21, 0.3}},
        {UnitsData::SK_RANGED, "RANGED", {0.14, 0.3, 0.14, 0.12, 0.14, 0.13}},
        {UnitsData::SK_ROGUE, "ROGUE", {0.35, 0.24, 0.45, 0.4, 0.6, 0.4}},
        {UnitsData::SK_WARMONGER, "WARMONGER", {0.15, 0.34, 0.15, 0.2, 0.15, 0.19}},
        {UnitsData::SK_MACABRE, "MACABRE", {0.28, 0.16, 0.4, 0.21, 0.3, 0.22}},
        {UnitsData::SK_WISE, "WISE", {0.13, 0.27, 0.12, 0.15, 0.15, 0.13}},
        {UnitsData::SK_LAWMEN, "LAWMEN", {0.21, 0.22, 0.21, 0.22, 0.21, 0.22}},
        {UnitsData::SK_MUSICAL, "MUSICAL", {0.15, 0.34, 0.15, 0.2, 0.15, 0.2}},
    };
    for (int stage = 1; stage <= 6; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        // Each pass begins on an empty board, since the previous one destroyed its specks, so all
        // 36 tiles can be expected at rest.
        levelStart(stage);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) expectLook(x, y, resting(x, y, stage));
        std::vector<Unit*> placed;
        // Eight specks do not fit in a row of six, so they wrap from row 1 into row 2: index 5
        // lands on (5,1), index 6 on (0,2).
        for (int i = 0; i < 8; ++i) {
            const Lineage& l = lineages[i];
            Unit* u = make(l.kind, i % 6, 1 + i / 6);
            ASSERT_NE(u, nullptr);
            ASSERT_EQ(u->lineage, i + 1);
            placed.push_back(u);
            const std::string abbr = l.abbr;
            // Just three combinations expect a frame of their own. ROGUE on stage 2 uses
            // "specific/2/ROGUE", while on stage 3 it falls back to the shared "ROGUE" frame.
            const bool special = (stage == 1 && abbr == "ROGUE") || (stage == 2 && (abbr == "RANGED" || abbr == "ROGUE"));
            expectLook(i % 6, 1 + i / 6,
                       {special ? "e/lineagetiles/specific/" + std::to_string(stage) + "/" + abbr
                                : "e/lineagetiles/" + abbr,
                        l.alpha[stage - 1], 0xFFFFFF});
        }
        // Destroying a speck has to give its tile back its resting look, and it also clears the
        // board for the next stage.
        for (Unit* u : placed) u->Destroy();
        for (int i = 0; i < 8; ++i) expectLook(i % 6, 1 + i / 6, resting(i % 6, 1 + i / 6, stage));
    }
}

TEST_F(ColouredGridTest, DraggingTheSpeckInHandMovesItsColour) {
    levelStart(2);
    // WISE is lineage 6, so its tint comes from colmod_6. That field changes after the first tile
    // is coloured and before the move, which shows that the tint is read when a tile is coloured.
    Unit* u = inHand(UnitsData::SK_WISE, 2, 3);
    expectLook(2, 3, {"e/lineagetiles/WISE", 0.27, 0xFFFFFF});
    *LiveData::colmodField("colmod_6") = 0x3366CC;
    // One move must do two things: put the tile left behind back to rest and colour the tile
    // entered.
    u->moveToTile(3, 3);
    expectLook(2, 3, resting(2, 3, 2));
    expectLook(3, 3, {"e/lineagetiles/WISE", 0.27, 0x3366CC});
}

TEST_F(ColouredGridTest, APieceWithoutLineageChangesNothing) {
    levelStart(1);
    Unit* coloured = make(UnitsData::SK_MAGICAL, 1, 1);
    Unit* plain = make(UnitsData::SK_WISE, 4, 4);
    // The speck loses its lineage and claims the MAGICAL tile as its last one. If the grid handled
    // it like an ordinary speck, resetting that last tile would wipe the colour at (1,1).
    plain->lineage = 0;
    plain->lastTileX = 1;
    plain->lastTileY = 1;
    // Making the speck happened while it still had a lineage, so the event is sent again by hand
    // to reach the grid with lineage 0.
    Oper::dis(UICmdEvt::MAP_PLACED_UNIT, core::makeList({core::Value(plain)}));
    expectLook(1, 1, {"e/lineagetiles/MAGICAL", 0.21, 0xFFFFFF});
    (void)coloured;
}

TEST_F(ColouredGridTest, TheStorageRowIsNeverDrawn) {
    levelStart(1);
    Unit* u = inHand(UnitsData::SK_RANGED, 2, 2);
    expectLook(2, 2, {"e/lineagetiles/RANGED", 0.14, 0xFFFFFF});
    // Row -1 is the storage. Column 5 exists on the board, so a row clamped to 0 would wrongly
    // colour (5,0), which is checked below.
    u->moveToTile(5, -1);
    ASSERT_EQ(u->get_currTileY(), -1);
    // Leaving for the storage resets the tile left and colours none.
    expectLook(2, 2, resting(2, 2, 1));
    expectLook(5, 0, resting(5, 0, 1));
    // Taken off the board from the storage: nothing to reset.
    make(UnitsData::SK_MAGICAL, 5, 0);
    // The speck is still at (5,-1) while another one colours (5,0). A reset that ignored the
    // negative row would wipe the wrong tile.
    Oper::dis(UICmdEvt::UNPLACED_UNIT, core::makeList({core::Value(u)}));
    expectLook(5, 0, {"e/lineagetiles/MAGICAL", 0.21, 0xFFFFFF});
}

TEST_F(ColouredGridTest, ATintOnlyForAColourOtherThanWhiteAndNone) {
    const struct {
        int colmod;
        std::uint32_t tint;
    } cases[] = {{0x8040C0, 0x8040C0}, {0xFFFFFF, 0xFFFFFF}, {0, 0xFFFFFF}};
    // RANGED is lineage 2, so the field is colmod_2, set before the speck is made because
    // colouring reads it. Both white and 0 end as 0xFFFFFF; a literal tint of 0 would turn the
    // tile black.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colmod);
        levelStart(1);
        *LiveData::colmodField("colmod_2") = c.colmod;
        Unit* u = make(UnitsData::SK_RANGED, 3, 0);
        expectLook(3, 0, {"e/lineagetiles/RANGED", 0.14, c.tint});
        u->Destroy();
        // The resting look includes a white tint, so the first case also proves that 0x8040C0 is
        // taken off again.
        expectLook(3, 0, resting(3, 0, 1));
    }
}

TEST_F(ColouredGridTest, TheForcedRecolouringReadsItsFlag) {
    levelStart(1);
    // No speck in hand: nothing happens.
    Oper::dis(UICmdEvt::COLGRID_FORCE, core::makeList({true}));
    for (int x = 0; x < 6; ++x) expectLook(x, 4, resting(x, 4, 1));

    inHand(UnitsData::SK_MAGICAL, 1, 4);
    const Look coloured{"e/lineagetiles/MAGICAL", 0.21, 0xFFFFFF};
    // The cases share one tile and run in order. Each payload that should clear the colour follows
    // a state in which the tile was coloured, so doing nothing would fail. An empty list, a
    // missing list and the number 1 all count as false.
    const struct {
        const char* name;
        core::ListPtr payload;
        bool colours;
    } cases[] = {
        {"[false]", core::makeList({false}), false}, {"[true]", core::makeList({true}), true},
        {"[]", core::makeList(), false},             {"[true] again", core::makeList({true}), true},
        {"no list", nullptr, false},                 {"[true] once more", core::makeList({true}), true},
        {"[1], not a bool", core::makeList({1}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Oper::dis(UICmdEvt::COLGRID_FORCE, c.payload);
        expectLook(1, 4, c.colours ? coloured : resting(1, 4, 1));
    }
}

TEST_F(ColouredGridTest, ALevelStartResetsTheBoardAndRecoloursTheSpecksOnIt) {
    // Specks restored before the grid ever drew: nothing is drawn for them
    // and nothing is traced until the level starts.
    Unit* a = make(UnitsData::SK_ROGUE, 0, 5);
    Unit* b = make(UnitsData::SK_LAWMEN, 5, 5);
    // Making specks does not build the tiles, so tileAt has nothing to return yet.
    EXPECT_FALSE(grid->built());
    EXPECT_EQ(grid->tileAt(0, 5), nullptr);
    // This start builds the tiles and then colours them from the specks already on the board,
    // without new placement events.
    levelStart(2);
    expectLook(0, 5, {"e/lineagetiles/specific/2/ROGUE", 0.24, 0xFFFFFF});
    expectLook(5, 5, {"e/lineagetiles/LAWMEN", 0.22, 0xFFFFFF});
    // A tile coloured by hand goes back at the next start.
    grid->tileAt(3, 3)->setAlpha(1);
    b->Destroy();
    // No speck ever stood on (3,3), so only a reset of the whole board can undo its alpha of 1.
    // Its sum is even, which gives dark[3], 0.08. The surviving ROGUE moves from its stage 2 frame
    // to the shared one.
    levelStart(3);
    expectLook(3, 3, resting(3, 3, 3));
    expectLook(5, 5, resting(5, 5, 3));
    expectLook(0, 5, {"e/lineagetiles/ROGUE", 0.45, 0xFFFFFF});
    (void)a;
}

TEST_F(ColouredGridTest, ShowingTheGridFirstBuildsItsTilesAndHidingKeepsThem) {
    EXPECT_FALSE(grid->visible());
    EXPECT_FALSE(grid->touchable());
    EXPECT_EQ(grid->numChildren(), 0);
    Oper::dis(UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW);
    ASSERT_TRUE(grid->built());
    EXPECT_TRUE(grid->visible());
    ASSERT_EQ(grid->numChildren(), 36);
    // Children are added row by row, so index 8 is tile (2,1), at x 4 + 104 = 108 and y 106 + 52 =
    // 158.
    for (int i = 0; i < 36; ++i) {
        const int x = i % 6, y = i / 6;
        const platform::DisplayObject* child = grid->getChildAt(i);
        EXPECT_EQ(child, grid->tileAt(x, y));
        EXPECT_EQ(child->x(), 4 + 52 * x);
        EXPECT_EQ(child->y(), 106 + 52 * y);
        EXPECT_EQ(child->width(), 52);
    }
    EXPECT_EQ(lookAt(0, 0).frame, "e/lineagetiles/0");
    EXPECT_EQ(lookAt(1, 0).frame, "e/lineagetiles/1");
    // Hiding switches visibility off and keeps the 36 children, so showing the grid again need not
    // rebuild them.
    Oper::dis(UICmdEvt::GAMEDISPLAY_MEMBERS_HIDE);
    EXPECT_FALSE(grid->visible());
    EXPECT_EQ(grid->numChildren(), 36);
    // Coordinates outside 0 to 5 give null rather than a neighbouring tile; an unchecked index for
    // (6,0) would land on (0,1).
    EXPECT_EQ(grid->tileAt(6, 0), nullptr);
    EXPECT_EQ(grid->tileAt(0, -1), nullptr);
}

TEST_F(ColouredGridTest, BadPayloadsAndTilesOffTheBoardAreTracedOrIgnored) {
    levelStart(1);
    mapper.reset();  // it has warnings of its own
    traces.clear();
    // Four bad events give three warnings from the placement handler: one for the string, then one
    // each for the empty list and the missing list. The number sent with UNPLACED_UNIT adds none
    // under that name.
    Oper::dis(UICmdEvt::MAP_PLACED_UNIT, core::makeList({"not a speck"}));
    Oper::dis(UICmdEvt::PLACING_UNIT, core::makeList());
    Oper::dis(UICmdEvt::PLACING_UNIT_MOVED);
    Oper::dis(UICmdEvt::UNPLACED_UNIT, core::makeList({3}));
    std::vector<std::string> warnings;
    // Filtering by the handler's name keeps traces from other listeners out of the count.
    for (const auto& t : traces)
        if (t.find("onUnitPlacedEvent") != std::string::npos) warnings.push_back(t);
    // This must be an ASSERT, as the lines after it index into the vector.
    ASSERT_EQ(warnings.size(), 3u) << ::testing::PrintToString(warnings);
    EXPECT_NE(warnings[0].find("Warning: onUnitPlacedEvent received data that was not a Unit."), std::string::npos);
    EXPECT_NE(warnings[1].find("Warning: onUnitPlacedEvent received an event with invalid data."), std::string::npos);
    EXPECT_NE(warnings[2].find("Warning: onUnitPlacedEvent received an event with invalid data."), std::string::npos);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) expectLook(x, y, resting(x, y, 1));

    Unit* u = make(UnitsData::SK_WISE, 2, 2);
    // The pixel position puts the speck in column 7, beyond the last column 5. The traces are
    // cleared afterwards so that they hold just what the event below causes.
    u->setStagePos(u->calcPixelX(7), u->calcPixelY(2));
    ASSERT_EQ(u->get_currTileX(), 7);
    traces.clear();
    Oper::dis(UICmdEvt::MAP_PLACED_UNIT, core::makeList({core::Value(u)}));
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_NE(traces[0].find("7"), std::string::npos);
    EXPECT_NE(traces[1].find("BAD!"), std::string::npos);
}

TEST_F(ColouredGridTest, AStageOutsideTheTablesLeavesTilesAndLogsOnce) {
    levelStart(1);
    logged.clear();
    // The sink captures this, so it has to be removed before the fixture goes away. The checks in
    // this test are EXPECTs, which lets a failure still reach the removal at the end.
    core::Log::setSink([this](core::Log::Level, std::string_view m) { logged.emplace_back(m); });
    // The stage changes without a level start, so the tiles keep their stage 1 look while the
    // lookups meet a stage with no entry.
    LiveData::current_stage = 7;
    Unit* u = make(UnitsData::SK_MAGICAL, 0, 0);
    u->Destroy();
    expectLook(0, 0, resting(0, 0, 1));
    // Placing and destroying both touch the tile, yet they leave a single log line between them.
    EXPECT_EQ(logged.size(), 1u);
    core::Log::setSink(nullptr);
}

}  // namespace
}  // namespace boardtest
