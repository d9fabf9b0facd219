// Buttons of each kind at rest and pressed, a disabled one, the move
// button's count and a field of each text class, drawn by the GL ES
// renderer from the embedded atlases and fonts and compared with the
// reference that tests/data/gridvale/uui/make_widget_refs.py composes from
// the same frames and glyph metrics (the scene is built the same way there).

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "WidgetFixture.h"
#include "platform/DisplayTestSupport.h"
#include "gridvale/uui/btns/BtnUIRendMultiState.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "gridvale/uui/btns/KvBtnUIRendered.h"
#include "gridvale/uui/btns/MoverBtn.h"
#include "gridvale/uui/btns/SimpleBtn.h"
#include "gridvale/uui/fonts/Fnt11px18.h"
#include "gridvale/uui/fonts/Fnt11px3.h"
#include "gridvale/uui/fonts/FntEMTS.h"
#include "gridvale/uui/fonts/FntHighScore.h"
#include "gridvale/uui/fonts/FntHighScoreAM.h"
#include "gridvale/uui/fonts/FntKro65.h"
#include "gridvale/uui/fonts/FntLineActIn.h"
#include "gridvale/uui/fonts/FntTopScore.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlContext.h"
#include "platform/render/Painter.h"

using namespace gridvale::uui;
using core::Callback;
using gridvale::data::LiveData;
using platform::TouchPhase;

namespace {
class WidgetsRenderTest : public widgettest::WidgetFixture {};
}  // namespace

TEST_F(WidgetsRenderTest, EachWidgetDrawsAsTheReferenceShowsIt) {
    const std::string refPath = std::string(GRIDVALE_TEST_DATA) + "/gridvale/uui/widgets_reference.png";
    const platform::DecodedImage ref = displaytest::loadPngFile(refPath);
    ASSERT_GT(ref.width, 0) << refPath;
    const int w = ref.width, h = ref.height;
    std::string why;
    auto gl = platform::GlContext::create(w, h, &why);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;

    // The real pictures, and the fonts on their pages.
    addAtlas("all", widgettest::embeddedAtlas("all", true));
    addAtlas("intro", widgettest::embeddedAtlas("intro", true));
    widgettest::registerFontsOf("all");
    widgettest::registerFontsOf("intro");
    platform::Stage& stage = starling->stage();
    stage.setStageWidth(w);
    stage.setStageHeight(h);
    stage.setColor(0x283048);

    LiveData::active_spr_sheet = "all";
    for (int y : {40, 100}) {
        onStage(std::make_shared<btns::BtnUIRendered>(40, y, "menu"));
        onStage(std::make_shared<btns::KvBtnUIRendered>(100, y, "stock"));
    }
    onStage(std::make_shared<btns::MoverBtn>(190, 40, 3, "move", "l"));
    onStage(std::make_shared<btns::MoverBtn>(190, 100, 5, "scare", "r"));
    onStage(std::make_shared<btns::BtnUIRendered>(330, 40, "menu"))->setEnabled(false);
    auto hit = std::make_shared<btns::SimpleBtn>(frame("all", "ui/hitareas/unit"), Callback(), Callback(), Callback());
    hit->setX(380);
    hit->setY(18);
    onStage(hit);
    LiveData::active_spr_sheet = "intro";
    for (int y : {40, 100})
        onStage(std::make_shared<btns::BtnUIRendMultiState>(270, y, "lvsel_2", Callback(), nullptr));
    LiveData::active_spr_sheet = "all";
    int id = 1;
    for (double x : {40, 100, 190, 270}) touch(TouchPhase::BEGAN, x, 100, id++);  // the lower row pressed

    onStage(std::make_shared<fonts::FntHighScore>(106, 150))->update(1234567);
    onStage(std::make_shared<fonts::FntHighScoreAM>(106, 184))->update("WAVE 12.50");
    auto* info = onStage(std::make_shared<fonts::Fnt11px18>(200, "Move 2 tiles", 0xFFD43D));
    info->setX(220);
    info->setY(140);
    auto* wave = onStage(std::make_shared<fonts::FntKro65>(120, "WAVE 3 OF 5", 0xBAEF6E));
    wave->setX(220);
    wave->setY(170);
    onStage(std::make_shared<fonts::FntLineActIn>(380, 130))->setText("3/5");
    auto* acts = onStage(std::make_shared<fonts::Fnt11px3>(40, "12", 0x9FE8FF));
    acts->setX(380);
    acts->setY(170);
    onStage(std::make_shared<fonts::FntTopScore>(10, 200))->update(core::makeList({15300, 2000}));
    LiveData::current_stage = 2;
    auto* tops = onStage(std::make_shared<fonts::FntEMTS>(1200, 300));
    tops->setX(150);
    tops->setY(200);

    {
        platform::GlBackend backend;
        platform::Painter painter(backend);
        painter.renderStage(stage, w, h);
        displaytest::expectFrameLike(gl->readPixels(), ref, "widgets_actual.png");
    }
    stage.removeChildren(0, -1, true);
}
