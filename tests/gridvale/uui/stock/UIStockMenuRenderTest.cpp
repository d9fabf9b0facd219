// The stock menu drawn by the GL ES renderer from the embedded atlas and
// font, compared with the references that
// tests/data/gridvale/uui/stock/make_stock_refs.py composes from the same
// frames and glyph metrics at the menu's positions: the item page on a
// normal level and in puzzle mode, and the confirm page of the stage
// obstacle on stage 1. Skips without a GL ES context.

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "StockFixture.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/stock/UIStockMenu.h"
#include "platform/DisplayTestSupport.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlContext.h"
#include "platform/render/Painter.h"

using gridvale::data::LiveData;
using gridvale::events::UICmdEvt;
using gridvale::uui::stock::UIStockMenu;

namespace {

class UIStockMenuRenderTest : public stocktest::StockFixture {};

TEST_F(UIStockMenuRenderTest, TheMenuDrawsAsTheReferencesShowIt) {
    struct Case {
        const char* reference;
        int level;
        bool puzzle;
        int obstacleItem;  // -1: stay on the item page
    } cases[] = {{"stock_items.png", 1, false, -1},
                 {"stock_items_puzzle.png", 4, true, -1},
                 {"stock_confirm_obstacle.png", 1, false, 2}};
    const int w = 320, h = 480;
    std::string why;
    auto gl = platform::GlContext::create(w, h, &why);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
    addAtlas("all", widgettest::embeddedAtlas("all", true));
    widgettest::registerFontsOf("all");
    platform::Stage& stage = starling->stage();
    stage.setStageWidth(w);
    stage.setStageHeight(h);
    stage.setColor(0x283048);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        const std::string refPath = std::string(GRIDVALE_TEST_DATA) + "/gridvale/uui/stock/" + c.reference;
        const platform::DecodedImage ref = displaytest::loadPngFile(refPath);
        ASSERT_EQ(ref.width, w) << refPath;
        LiveData::current_level = c.level;
        LiveData::current_stage = 1;
        LiveData::puzzle_mode = c.puzzle;
        auto* menu = onStage(std::make_shared<UIStockMenu>());
        Oper::dis(UICmdEvt::REQ_SHOW_STOCKMENU);
        wait(500);
        if (c.obstacleItem >= 0) {
            Oper::dis(UICmdEvt::REQ_SHOW_STOCKITEM, core::makeList({c.obstacleItem}));
            wait(450);
        }
        {
            platform::GlBackend backend;
            platform::Painter painter(backend);
            painter.renderStage(stage, w, h);
            displaytest::expectFrameLike(gl->readPixels(), ref, std::string("actual_") + c.reference);
        }
        stage.removeChild(menu, true);
        platform::Starling::unpauseGame();
    }
    LiveData::puzzle_mode = false;
}

}  // namespace
