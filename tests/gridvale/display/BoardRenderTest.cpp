// The board of a stage-2 level drawn by the GL ES renderer from the embedded
// atlas, compared with the pictures tools/artgen/board_reference.py composes
// on its own from the same frames and the board's geometry: the map, the
// resting checkerboard, three lineage tiles (the stage's own ROGUE, a tinted
// WISE under the speck in hand), a line cast cut at the board's edge and the
// cursor; then the same under the cover at 0.7; then the level's ground.
// Sampled nearest-neighbour, as the reference scales.

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/display/BoardFixture.h"
#include "gridvale/display/core/LvAnimInBg.h"
#include "gridvale/display/core/UnitDisplay.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "platform/DisplayTestSupport.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlContext.h"
#include "platform/render/Painter.h"
#include "platform/scene/Stage.h"
#include "platform/textures/TextureSmoothing.h"

namespace boardtest {
namespace {

using gridvale::data::UnitsData;
using gridvale::events::GameFlowEvt;
using gridvale::events::UICmdEvt;

constexpr int kW = 480, kH = 720;

class BoardRenderTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        platform::setDefaultTextureSmoothing(platform::TextureSmoothing::NONE);
        static const auto real = widgettest::embeddedAtlas("all", true);
        kv::ol::vor::kelvar::asset::KvAssetsCache::starlingAssetManager()->addAsset(
            "all", real, platform::AssetManager::AssetType::TextureAtlas);
    }
    void TearDown() override {
        platform::setDefaultTextureSmoothing(platform::TextureSmoothing::BILINEAR);
        BoardTest::TearDown();
    }
    static platform::DecodedImage reference(const std::string& name) {
        return displaytest::loadPngFile(std::string(GRIDVALE_TEST_DATA) + "/gridvale/display/" + name);
    }
    static void expectDrawnLike(platform::GlContext& gl, platform::Stage& stage, const std::string& name) {
        const platform::DecodedImage ref = reference("board_reference_" + name + ".png");
        ASSERT_EQ(ref.width, kW) << name;
        platform::GlBackend backend;
        platform::Painter painter(backend);
        painter.renderStage(stage, kW, kH);
        displaytest::expectFrameLike(gl.readPixels(), ref, "board_" + name + "_actual.png");
    }
};

TEST_F(BoardRenderTest, TheBoardTheCoverAndTheGroundDrawAsTheReferencesShowThem) {
    std::string why;
    auto gl = platform::GlContext::create(kW, kH, &why);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
    // The layers made before this test's atlas and sampling: fetched again.
    for (platform::Mesh* m : {static_cast<platform::Mesh*>(map.get()), static_cast<platform::Mesh*>(cursor.get()),
                              static_cast<platform::Mesh*>(cover.get())})
        m->setTextureSmoothing(platform::TextureSmoothing::NONE);
    cursor->showNormal(true);

    platform::Stage stage(kW, kH, 0x283048);
    stage.addChild(root);
    root->setX(48);
    root->setY(100);

    LiveData::current_stage = 2;
    Oper::dis(GameFlowEvt::LEVEL_SETSTAGEMAP);
    Oper::dis(GameFlowEvt::LEVEL_ABOUTTOBEGIN);
    *LiveData::colmodField("colmod_6") = 0x3366CC;
    // The specks colour the grid; their own figures are drawn (and compared)
    // by the entity displays' test, so they are hidden here.
    for (auto* u : {make(UnitsData::SK_ROGUE, 1, 1), make(UnitsData::SK_MAGICAL, 4, 4),
                    make(UnitsData::SK_WISE, 3, 2, {{"autoInit", false}})}) {
        ASSERT_NE(u, nullptr);
        if (u->anim()) u->anim()->setVisible(false);
    }
    LiveData::linecast_last_pos_x = 1;
    LiveData::linecast_last_pos_y = 4;
    LiveData::linecast_last_right = LiveData::linecast_last_up = 5;
    LiveData::linecast_last_down = LiveData::linecast_last_left = 0;
    Oper::dis(UICmdEvt::LINE_CASTED);
    expectDrawnLike(*gl, stage, "board");

    // The cover comes up while the strips pulse once round to full alpha.
    wait(500);
    Oper::dis(UICmdEvt::COVER_OVRGAME_SHOW);
    wait(300);
    ASSERT_NEAR(cover->alpha(), 0.7, 1e-9);
    ASSERT_DOUBLE_EQ(lines->line_right()->alpha(), 1);
    expectDrawnLike(*gl, stage, "cover");

    // The level's ground, at the bottom of the board container while the
    // level comes in.
    int level = 0;
    for (const auto& [id, record] : gridvale::data::LevelsData::levelsDataShim().rows())
        if (record->find("bg") && record->find("bg")->asInt() == 3) {
            level = id;
            break;
        }
    platform::Stage groundStage(kW, kH, 0x283048);
    auto board = std::make_shared<platform::Sprite>();
    board->setX(48);
    board->setY(100 - 400);
    auto ground = std::make_shared<gridvale::display::core::LvAnimInBg>(level);
    ground->set_smoothing(platform::TextureSmoothing::NONE);
    board->addChildAt(ground, 0);
    groundStage.addChild(board);
    expectDrawnLike(*gl, groundStage, "ground");

    stage.removeChild(root.get());
    starling->stage().addChild(root);
}

}  // namespace
}  // namespace boardtest
