// Buttons of each kind at rest and pressed, a disabled one, the move
// button's count and a field of each text class, drawn by the GL ES
// renderer from the embedded atlases and fonts and compared with the
// reference that tests/data/gridvale/uui/make_widget_refs.py composes from
// the same frames and glyph metrics (the scene is built the same way there).

#include <gtest/gtest.h>

#include <algorithm>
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
#include "gridvale/uui/controls/UISoundOpts.h"
#include "gridvale/uui/fonts/Fnt11px18.h"
#include "gridvale/uui/fonts/Fnt11px3.h"
#include "gridvale/uui/fonts/FntEMTS.h"
#include "gridvale/uui/fonts/FntHighScore.h"
#include "gridvale/uui/fonts/FntHighScoreAM.h"
#include "gridvale/uui/fonts/FntKro65.h"
#include "gridvale/uui/fonts/FntLineActIn.h"
#include "gridvale/uui/fonts/FntTopScore.h"
#include "gridvale/uui/intromenu/UIMiniSectTopScores.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlContext.h"
#include "platform/render/Painter.h"

using namespace gridvale::uui;
using core::Callback;
using gridvale::data::LiveData;
using platform::TouchPhase;

namespace {
class WidgetsRenderTest : public widgettest::WidgetFixture {
protected:
    // A GL ES context and a stage of w x h in one colour, with the named
    // atlases and their fonts; null (the reason in `why`) without GL ES.
    std::unique_ptr<platform::GlContext> glStage(int w, int h, std::uint32_t colour,
                                                 std::initializer_list<const char*> atlases, std::string& why) {
        auto gl = platform::GlContext::create(w, h, &why);
        if (!gl) return gl;
        for (const char* name : atlases) {
            addAtlas(name, widgettest::embeddedAtlas(name, true));
            widgettest::registerFontsOf(name);
        }
        platform::Stage& stage = starling->stage();
        stage.setStageWidth(w);
        stage.setStageHeight(h);
        stage.setColor(colour);
        return gl;
    }
};

// A frame drawn by the GL ES renderer, read back: its pixels by colour.
struct Drawn {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    const std::uint8_t* at(int x, int y) const { return &px[(std::size_t(y) * w + x) * 4]; }
    bool white(int x, int y) const {
        const std::uint8_t* p = at(x, y);
        return p[0] > 220 && p[1] > 220 && p[2] > 220;
    }
    // Light grey to white, whatever its edges' blending left of a stroke.
    bool light(int x, int y) const {
        const std::uint8_t* p = at(x, y);
        return p[0] > 150 && p[1] > 150 && p[2] > 150;
    }
    bool yellow(int x, int y) const {
        const std::uint8_t* p = at(x, y);
        return p[0] > 200 && p[1] > 180 && p[2] < 140;
    }
    // The runs of rows between y0 and y1 that hold a pixel of the kind
    // within columns x0 to x1 (ends excluded), runs less than `gap` rows
    // apart taken as one: (first row, last row).
    template <typename Is>
    std::vector<std::pair<int, int>> rows(int x0, int x1, int y0, int y1, Is is, int gap = 1) const {
        std::vector<std::pair<int, int>> runs;
        for (int y = y0; y < y1; ++y) {
            bool any = false;
            for (int x = x0; x < x1 && !any; ++x) any = is(x, y);
            if (!any) continue;
            if (!runs.empty() && runs.back().second >= y - gap)
                runs.back().second = y;
            else
                runs.push_back({y, y});
        }
        return runs;
    }
};

Drawn draw(platform::Stage& stage, const platform::GlContext& gl, int w, int h) {
    platform::GlBackend backend;
    platform::Painter painter(backend);
    painter.renderStage(stage, w, h);
    return {w, h, gl.readPixels()};
}
}  // namespace

TEST_F(WidgetsRenderTest, EachWidgetDrawsAsTheReferenceShowsIt) {
    const std::string refPath = std::string(GRIDVALE_TEST_DATA) + "/gridvale/uui/widgets_reference.png";
    const platform::DecodedImage ref = displaytest::loadPngFile(refPath);
    ASSERT_GT(ref.width, 0) << refPath;
    const int w = ref.width, h = ref.height;
    std::string why;
    // The real pictures, and the fonts on their pages.
    auto gl = glStage(w, h, 0x283048, {"all", "intro"}, why);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
    platform::Stage& stage = starling->stage();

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

// The move and scare buttons carry their caption beside the count of uses
// left, which the button draws over its face at one end or the other: no
// letter of the caption lies under the count, on either side, in ordinary
// and shadow levels ("MOVE" once read "MOV" and the count). Each button is
// drawn with its count hidden on a black stage; within the count's box no
// pixel may be caption white.
TEST_F(WidgetsRenderTest, TheMoveButtonsCaptionStandsClearOfItsCount) {
    const int w = 128, h = 64;
    std::string why;
    auto gl = glStage(w, h, 0x000000, {"all"}, why);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
    platform::Stage& stage = starling->stage();
    LiveData::active_spr_sheet = "all";
    struct Row {
        const char* name;
        const char* side;
        bool shadow;
    };
    const Row rows[] = {{"move", "l", false},    {"move", "r", false},    {"scare", "l", false},
                        {"scare", "r", false},   {"expmove", "l", true},  {"expmove", "r", true},
                        {"expscare", "l", true}, {"expscare", "r", true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + "_" + r.side);
        LiveData::current_level = r.shadow ? 305 : 12;
        auto* b = onStage(std::make_shared<btns::MoverBtn>(w / 2, h / 2, 3, r.name, r.side));
        b->count->setVisible(false);
        const Drawn d = draw(stage, *gl, w, h);
        // The button's pivot is its centre: its face starts 48 and 20 to the
        // upper left of its position.
        const int x0 = w / 2 - 48 + int(b->count->x()), y0 = h / 2 - 20 + int(b->count->y());
        int white = 0;
        for (int y = std::max(0, y0); y < std::min(h, y0 + 20); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x0 + 20); ++x) {
                white += d.white(x, y);
            }
        EXPECT_EQ(white, 0) << "caption pixels under the count at (" << x0 << ", " << y0 << ")";
        b->Destroy();
        stage.removeChildren(0, -1, true);
    }
}

// The sound options say both their choices at one size: the longer label
// ("MUTE SOUND FX") once came out smaller than "MUTE MUSIC" below it.
TEST_F(WidgetsRenderTest, BothSoundOptionsReadAtOneSize) {
    const int w = 320, h = 240;
    std::string why;
    auto gl = glStage(w, h, 0x283048, {"intro"}, why);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
    platform::Stage& stage = starling->stage();
    LiveData::active_spr_sheet = "intro";
    auto* panel = controls::UISoundOpts::get_i();
    panel->setY(82);
    stage.addChild(panel);
    const Drawn d = draw(stage, *gl, w, h);
    // The labels stand right of the boxes (26 to 58 units into the panel at
    // x 46) in the rows of the two boxes, 26 and 82 units down.
    std::vector<int> heights;
    for (int top : {26, 82}) {
        const auto runs = d.rows(46 + 60, 46 + 228, 82 + top, 82 + top + 32, [&](int x, int y) { return d.white(x, y); });
        ASSERT_EQ(runs.size(), 1u) << "the label beside the box at " << top;
        heights.push_back(runs[0].second - runs[0].first + 1);
    }
    EXPECT_EQ(heights[0], heights[1]) << "MUTE SOUND FX against MUTE MUSIC";
    EXPECT_GE(heights[1], 10) << "capitals a player reads at a glance";
    stage.removeChildren(0, -1, false);
}

// The ranks of the endless top scores stand on the lines of the scores
// beside them: the ranks once came 14 units apart beside lines 27 apart,
// and later the ranks' picture (15 x 113 at y 113) held four ranks at that
// pitch, the fifth line none. All five lines now stand within it.
TEST_F(WidgetsRenderTest, TheTopScoresRanksStandOnTheirScoresLines) {
    const int w = 320, h = 300;
    std::string why;
    auto gl = glStage(w, h, 0x283048, {"intro"}, why);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
    platform::Stage& stage = starling->stage();
    LiveData::active_spr_sheet = "intro";
    auto list = std::make_shared<intromenu::UIMiniSectTopScores>(0, 0, "endless");
    onStage(list);
    list->setVisible(true);
    // Numbers below 1,000: no comma reaches below the line.
    list->scores->update(core::makeList({999, 888, 777, 666, 555}));
    const Drawn d = draw(stage, *gl, w, h);
    // The scores are drawn at 18/16 of their glyphs' size: a stroke may
    // come out a row lower or higher than a rank's drawn at its own size.
    const auto ranks = d.rows(60, 75, 113, 226, [&](int x, int y) { return d.yellow(x, y); }, 3);
    const auto lines = d.rows(92, 216, 116, 260, [&](int x, int y) { return d.light(x, y); }, 3);
    ASSERT_EQ(ranks.size(), 5u) << "five ranks";
    ASSERT_EQ(lines.size(), 5u) << "the score lines";
    for (std::size_t k = 0; k < ranks.size(); ++k) {
        SCOPED_TRACE("rank " + std::to_string(k + 1));
        EXPECT_NEAR(ranks[k].second, lines[k].second, 1) << "the rank's lowest ink against its line's";
    }
    list->Destroy();
    stage.removeChildren(0, -1, true);
}
