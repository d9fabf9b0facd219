// The tutorial drawn by the GL ES renderer from the embedded atlases "tut"
// and "all", compared with what
// tests/data/gridvale/uui/tutorial/make_tutorial_refs.py composes from the
// same frames at the positions the game's layout gives (the scenes are built
// the same way there): the veil's texture after one set of holes of every
// type, read back as an alpha mask, and one tutorial page (two text panels,
// the next prompt and the veil at half darkness with a tile hole) over a
// flat background.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "Oper.h"
#include "Q.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/entities/VisualEntity.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/mstrmnds/MstMndUnitPlacer.h"
#include "gridvale/uui/WidgetFixture.h"
#include "gridvale/uui/tutorial/TutPromptNext.h"
#include "gridvale/uui/tutorial/TutTextDisplay.h"
#include "gridvale/uui/tutorial/TutorialCover.h"
#include "platform/DisplayTestSupport.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlContext.h"
#include "platform/render/Painter.h"
#include "platform/scene/Image.h"
#include "platform/scene/Stage.h"

using core::makeList;
using core::makeRecord;
using gridvale::data::LiveData;
using gridvale::events::UICmdEvt;
namespace tut = gridvale::uui::tutorial;

namespace {

// What stands on a tile for the holes that follow the board: the speck in
// hand and the protectee, each fixed to one tile.
template <class Base>
struct OnTile : Base {
    OnTile(int x, int y) : tx(x), ty(y) {}
    int get_currTileX() const override { return tx; }
    int get_currTileY() const override { return ty; }
    int tx, ty;
};

class TutorialRender : public widgettest::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        addAtlas("all", widgettest::embeddedAtlas("all", true));
        addAtlas("tut", widgettest::embeddedAtlas("tut", true));
        LiveData::tutorial_lv = 2;
        LiveData::tutorial_mode = true;
        adoptOverlays(&layer_);  // the overlay layer adopts the cover
    }
    void TearDown() override {
        if (cover) cover->Destroy();
        gridvale::mstrmnds::MstMndUnitPlacer::currPlacing = nullptr;
        if (protectee) Q::removeFromCollection("p", protectee.get());
        Oper::evtRmvAllFromClass(&layer_);
        LiveData::tutorial_lv = 0;
        WidgetFixture::TearDown();
    }
    void makeCover() {
        cover = std::make_shared<tut::TutorialCover>();
        cover->init();
    }
    // Renders `stage` into a context of its size and reads the frame back.
    static std::vector<std::uint8_t> render(platform::GlContext& gl, platform::Stage& stage, int w, int h) {
        platform::GlBackend backend;
        platform::Painter painter(backend);
        painter.renderStage(stage, w, h);
        return gl.readPixels();
    }
    static platform::DecodedImage reference(const std::string& name) {
        return displaytest::loadPngFile(std::string(GRIDVALE_TEST_DATA) + "/gridvale/uui/tutorial/" + name);
    }
    // The veil's texture over white: each pixel's grey is 255 less its alpha.
    std::vector<int> veilAlpha(platform::GlContext& gl) {
        platform::Stage white(384, 568, 0xFFFFFF);
        white.addChild(std::make_shared<platform::Image>(cover->tex));
        const auto px = render(gl, white, 384, 568);
        white.removeChildren(0, -1, false);
        std::vector<int> alpha(px.size() / 4);
        for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = 255 - px[i * 4];
        return alpha;
    }

    std::shared_ptr<tut::TutorialCover> cover;
    std::shared_ptr<gridvale::entities::VisualEntity> protectee;

private:
    core::Object layer_;
};

TEST_F(TutorialRender, TheVeilHoldsAHoleOfEveryTypeUntilARepaint) {
    std::string why;
    auto gl = platform::GlContext::create(384, 568, &why);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
    const platform::DecodedImage mask = reference("veil_mask.png");
    ASSERT_EQ(mask.width, 384);
    ASSERT_EQ(mask.height, 568);
    makeCover();
    auto inHand = std::make_shared<OnTile<gridvale::entities::Unit>>(4, 2);
    gridvale::mstrmnds::MstMndUnitPlacer::currPlacing = inHand.get();
    protectee = std::make_shared<OnTile<gridvale::entities::VisualEntity>>(2, 4);
    Q::putIntoCollection("p", protectee.get());

    // (type, tileX, tileY); the rest stand where the layout puts them.
    struct Hole {
        const char* type;
        int tx, ty;
    };
    const Hole holes[] = {
        {"tile", 1, 1},      {"tile", 5, -1},         {"enemy", 0, 0},          {"actbtn", 0, 0},
        {"place", 0, 0},     {"actions", 0, 0},       {"protectee", 0, 0},      {"protectee_hp", 0, 0},
        {"enemy_hp", 2, 0},  {"enemy_turncount", 1, 0}, {"enemy_turncount2", 3, 0}, {"actinfo", 0, 0},
        {"acts1", 0, 3},     {"acts2", 1, 3},         {"acts3", 2, 3},          {"acts4", 3, 3},
        {"menubtn", 0, 0},   {"stockitem", 0, 0},     {"shopbtn", 0, 0},        {"minibtn", 0, 0},
        {"wvs", 0, 0},       {"status", 0, 0},        {"statusturns", 0, 0},    {"activate", 0, 0},
        {"targs", 0, 0},
    };
    auto entries = makeList({});
    for (const Hole& h : holes) entries->push_back(makeRecord({{"type", h.type}, {"tileX", h.tx}, {"tileY", h.ty}}));
    Oper::dis(UICmdEvt::TUTCOVER_UNCOVERERS, entries);
    ASSERT_EQ(cover->activeFaders.size(), std::size(holes)) << "every hole was drawn";

    const std::vector<int> alpha = veilAlpha(*gl);
    int bad = 0, worst = 0;
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        const int d = std::abs(alpha[i] - (255 - mask.rgba[i * 4]));
        worst = std::max(worst, d);
        bad += d > 2;
    }
    EXPECT_EQ(bad, 0) << "worst difference " << worst;
    auto at = [&](int x, int y) { return alpha[y * 384 + x]; };
    // Inside the tile hole at (1, 1), (56, 156) on the stage, and inside the
    // one at (5, -1), (262, 52): fully transparent.
    EXPECT_EQ(at(32 + 56 + 28, 44 + 156 + 28), 0);
    EXPECT_EQ(at(32 + 262 + 28, 44 + 52 + 28), 0);
    EXPECT_EQ(at(5, 5), 255);

    Oper::dis(UICmdEvt::TUTCOVER_RESET_TOBLACK_IMMEDIATE);
    for (int a : veilAlpha(*gl)) {
        ASSERT_EQ(a, 255) << "a repaint closes every hole";
    }
}

TEST_F(TutorialRender, APageOfTwoTextsAPromptAndTheVeilWithATileHole) {
    const platform::DecodedImage ref = reference("page_reference.png");
    ASSERT_EQ(ref.width, 320);
    std::string why;
    auto gl = platform::GlContext::create(ref.width, ref.height, &why);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
    platform::Stage& stage = starling->stage();
    stage.setStageWidth(ref.width);
    stage.setStageHeight(ref.height);
    stage.setColor(0x6890B8);
    makeCover();
    Oper::dis(UICmdEvt::TUTCOVER_SHOW);
    // The presenter's part, above the veil: two texts and the next prompt.
    auto upper = onStage(std::make_shared<tut::TutTextDisplay>());
    auto lower = onStage(std::make_shared<tut::TutTextDisplay>());
    auto prompt = onStage(std::make_shared<tut::TutPromptNext>(0));
    upper->show(14, 100, 0, false);
    lower->show(15, 300, 0, false);
    prompt->show(420, 0);
    wait(360);
    // The hole's fader waits 500 ms, then clears in 240: gone at 1100 ms.
    Oper::dis(UICmdEvt::TUTCOVER_UNCOVERERS, makeList({makeRecord({{"type", "tile"}, {"tileX", 2}, {"tileY", 2}})}));
    wait(740);
    const std::vector<std::uint8_t> frame = render(*gl, stage, ref.width, ref.height);
    int bad = 0, worst = 0;
    for (std::size_t i = 0; i < frame.size(); i += 4)
        for (int c = 0; c < 3; ++c) {
            const int d = std::abs(int(frame[i + c]) - int(ref.rgba[i + c]));
            worst = std::max(worst, d);
            bad += d > 2;
        }
    if (bad) platform::GlContext::savePng(::testing::TempDir() + "tutorial_page_actual.png", ref.width, ref.height, frame);
    EXPECT_EQ(bad, 0) << "worst difference " << worst;
    prompt->Destroy();
}

// Two tile holes side by side overlap by two texels of their shapes, and so
// do their faders. The veil with its faders must darken the screen as one
// sheet: the strip where the neighbours overlap as dark as the holes around
// it, while the veil fades in over opaque faders and while the faders
// breathe.
TEST_F(TutorialRender, NeighbouringHolesDarkenAsOneSheetWhileTheyFade) {
    std::string why;
    auto gl = platform::GlContext::create(320, 480, &why);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
    platform::Stage& stage = starling->stage();
    stage.setStageWidth(320);
    stage.setStageHeight(480);
    stage.setColor(0xFFFFFF);
    makeCover();
    Oper::dis(UICmdEvt::TUTCOVER_SHOW);
    Oper::dis(UICmdEvt::TUTCOVER_UNCOVERERS, makeList({makeRecord({{"type", "tile"}, {"tileX", 1}, {"tileY", 1}}),
                                                       makeRecord({{"type", "tile"}, {"tileX", 2}, {"tileY", 1}})}));
    // The holes' shapes span x 54-110 and 106-162 at y 154-210.
    struct Moment {
        int after;         // ms since the last moment
        double darkness;   // of the veil and of each hole, 0 to 1
        const char* what;
    };
    const Moment moments[] = {
        {250, 0.25, "the veil half way in, the faders opaque"},
        {1090, 0.5 * 0.2, "the veil in, the faders half way up their breath"},
    };
    for (const Moment& m : moments) {
        wait(m.after);
        const std::vector<std::uint8_t> px = render(*gl, stage, 320, 480);
        auto dark = [&](int x, int y) { return 255 - int(px[(y * 320 + x) * 4]); };
        const int expected = int(m.darkness * 255 + 0.5);
        for (int y : {160, 182, 204}) {
            EXPECT_NEAR(dark(80, y), expected, 3) << m.what << ": inside the first hole at y " << y;
            EXPECT_NEAR(dark(108, y), expected, 3) << m.what << ": where the holes overlap at y " << y;
            EXPECT_NEAR(dark(136, y), expected, 3) << m.what << ": inside the second hole at y " << y;
        }
        if (m.darkness == 0.25) {
            EXPECT_NEAR(dark(10, 10), expected, 3) << m.what << ": the veil away from the holes";
        }
    }
}

}  // namespace
