// The information overlays drawn by the GL ES renderer from the embedded
// atlas and fonts, compared with the references that
// tests/data/gridvale/uui/midgame/infooverlays/make_overlay_refs.py composes
// from the same frames and glyph metrics at the overlay's positions: a
// speck with two statuses on its first and on its last page, an enemy, and
// a speck's action box in actioning mode with the confirm marker over the
// enemy it marked. Then the name in the title band, for dark and light
// names: all of it inside the band, at a contrast of at least 4.5 : 1
// against its rim. Skips without a GL ES context.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "TestPaths.h"
#include "OverlayFixture.h"
#include "gridvale/data/ActionTypes.h"
#include "gridvale/data/EnemiesData.h"
#include "gridvale/data/LineageTypes.h"
#include "gridvale/data/StatusTypes.h"
#include "gridvale/uui/fonts/Fnt11px18.h"
#include "platform/DisplayTestSupport.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlContext.h"
#include "platform/render/Painter.h"

using namespace overlaytest;
using gridvale::data::ActionTypes;
using gridvale::data::EnemiesData;
using gridvale::data::LineageTypes;
using gridvale::data::StatusTypes;
using gridvale::data::UnitsData;

namespace {

// Every case draws the overlays with the real atlas on a GL ES context of
// the stage's size; without one it is skipped.
class InfoOverlayRenderTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        std::string why;
        gl = platform::GlContext::create(320, 480, &why);
        if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
        useRealAtlas();
    }
    void expectLike(const std::string& reference) {
        SCOPED_TRACE(reference);
        const std::string path =
            std::string(GRIDVALE_TEST_DATA) + "/gridvale/uui/midgame/infooverlays/" + reference;
        const platform::DecodedImage ref = displaytest::loadPngFile(path);
        ASSERT_EQ(ref.width, 320) << path;
        displaytest::expectFrameLike(draw(), ref, "actual_" + reference);
    }
    std::vector<std::uint8_t> draw() {
        platform::GlBackend backend;
        platform::Painter painter(backend);
        painter.renderStage(starling->stage(), 320, 480);
        return gl->readPixels();
    }
    // The embedded atlas with its pixels in place of the white one, the
    // overlays reskinned from it, and the stage as the references draw it.
    void useRealAtlas() {
        widgettest::unregisterFontsOf("all");
        kv::ol::vor::kelvar::asset::KvAssetsCache::starlingAssetManager()->addAsset(
            "all", widgettest::embeddedAtlas("all", true), platform::AssetManager::AssetType::TextureAtlas);
        widgettest::registerFontsOf("all");
        Oper::dis(ev::UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW);  // the overlays take the new atlas's frames
        platform::Stage& stage = starling->stage();
        stage.removeChild(cover);  // the veil is not part of the pictures
        stage.setStageWidth(320);
        stage.setStageHeight(480);
        stage.setColor(0x283048);
    }
    std::unique_ptr<platform::GlContext> gl;
};

TEST_F(InfoOverlayRenderTest, TheOverlaysDrawAsTheReferencesShowThem) {
    LiveData::tutorial_mode = true;  // no move button on the pictures
    LiveData::tutorial_fullinteraction_enabled = true;

    Unit* u = make(UnitsData::WZD, 1, 3);
    // What the references were drawn with.
    ASSERT_EQ(u->get_displayName(), "WIZARD");
    ASSERT_EQ(u->get_kindCol(), 0x448CD2);
    ASSERT_EQ(u->abbr, "WZD");
    ASSERT_EQ(LineageTypes::abbr(u->lineage), "MAGICAL");
    u->movesLeft = 1;
    u->registerStatusEffect(StatusTypes::BLINDED, 1, {});
    u->registerStatusEffect(StatusTypes::POISONED, 3, {});
    open(ev::EntityEvt::UNITINFO_VIEW_SHOW, u);
    pass(900);
    expectLike("speck_page0.png");
    for (int k = 0; k < 3; ++k) {
        tapAt(100, 450);
        pass(600);
    }
    expectLike("speck_last.png");
    Oper::dis(ev::UICmdEvt::COVER_OVRGAME_HIDE);
    Oper::dis(ev::UICmdEvt::COVER_OVRGAME_HIDDEN);
    pass(300);

    Enemy* e = enemy(EnemiesData::BANDIT, 1);
    ASSERT_EQ(e->get_displayName(), "BANDIT");
    ASSERT_EQ(e->get_kindCol(), 0x1F70DB);
    ASSERT_EQ(e->get_infOvrAbbr(), "BANDIT");
    open(ev::EntityEvt::ENEMYINFO_VIEW_SHOW, e);
    pass(700);
    expectLike("enemy.png");
    LiveData::tutorial_mode = false;
}

TEST_F(InfoOverlayRenderTest, TheActionBoxAndTheConfirmMarkerOverATarget) {
    // The turn engine's first answer to the action button.
    record(ev::GameFlowEvt::FORCE_UNITACTIONING, [](const core::List&) { LiveData::unit_actioning = true; });
    Unit* u = make(UnitsData::WZD, 1, 4);
    u->movesLeft = 1;
    Enemy* e = enemy(EnemiesData::BANDIT, 3);
    e->isQueryTargetable = true;
    // What the reference was drawn with.
    ASSERT_EQ(u->abbr, "WZD");
    ASSERT_EQ(UnitsData::actionData(UnitsData::WZD)->get("type").asInt(), ActionTypes::TARGETS_ENEMY);
    ASSERT_EQ(e->get_currPixelX(), 218);
    ASSERT_EQ(e->get_currPixelY(), 36);
    LiveData::set_turnatoms(20);
    open(ev::EntityEvt::UNITINFO_VIEW_SHOW, u);
    pass(900);
    stageTap(160, 45);  // the action button
    pass(400);
    ASSERT_TRUE(LiveData::unit_actioning);
    Oper::dis(ev::UICmdEvt::OVRCOVER_ENEMY_CHOSEN, core::makeList({core::Value(e)}));
    pass(300);  // the marker's loop has reached its third frame
    expectLike("actioning.png");
    Oper::dis(ev::UICmdEvt::COVER_OVRGAME_HIDE);
    Oper::dis(ev::UICmdEvt::COVER_OVRGAME_HIDDEN);
    pass(300);
    LiveData::unit_actioning = false;
}

// The name drawn with and without itself and its rim: the pixels that
// change are the name's. They lie in the band (its 22 rows at the top), and
// those of the name's own colour stand against those of its rim at 4.5 : 1
// or more.
TEST_F(InfoOverlayRenderTest, TheNameStandsInsideItsBandAndReadsAgainstItsRim) {
    LiveData::tutorial_mode = true;  // no scare button on the pictures
    LiveData::tutorial_fullinteraction_enabled = true;
    struct Case {
        const char* what;
        std::function<gridvale::entities::VisualEntity*()> make;
        const char* event;
        UIActEntInfoOverlay* overlay;
    };
    const Case cases[] = {
        {"a blue enemy", [this] { return enemy(EnemiesData::BANDIT, 1); }, ev::EntityEvt::ENEMYINFO_VIEW_SHOW, enemyOv},
        {"a purple enemy", [this] { return enemy(EnemiesData::SHADE_NCR, 1); }, ev::EntityEvt::ENEMYINFO_VIEW_SHOW,
         enemyOv},
        {"a pale enemy", [this] { return enemy(EnemiesData::SKELETON, 1); }, ev::EntityEvt::ENEMYINFO_VIEW_SHOW, enemyOv},
        {"a red protectee", [] { return protectee(0, 2, 3); }, ev::EntityEvt::PROTECTEEINFO_VIEW_SHOW, protOv},
    };
    constexpr int kBand = 22, kW = 320, kH = 480;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gridvale::entities::VisualEntity* entity = c.make();
        open(c.event, entity);
        pass(700);
        const auto with = draw();
        ASSERT_EQ(with.size(), std::size_t(kW * kH * 4));
        c.overlay->title->setVisible(false);
        for (const auto& copy : c.overlay->titleRim) copy->setVisible(false);
        const auto without = draw();
        c.overlay->title->setVisible(true);
        for (const auto& copy : c.overlay->titleRim) copy->setVisible(true);
        const int colour = int(c.overlay->title->format().color);
        const int rim = UIActEntInfoOverlay::titleRimColour(colour);
        auto near = [](const std::uint8_t* p, int rgb) {
            int d = 0;
            for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(p[k]) - ((rgb >> (16 - 8 * k)) & 0xFF)));
            return d <= 8;
        };
        int outside = 0, fills = 0, rims = 0;
        double fill[3] = {0, 0, 0}, edge[3] = {0, 0, 0};
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const std::size_t i = std::size_t(y * kW + x) * 4;
                if (std::equal(&with[i], &with[i] + 3, &without[i])) continue;
                outside += y >= kBand;
                if (near(&with[i], colour)) {
                    ++fills;
                    for (int k = 0; k < 3; ++k) fill[k] += with[i + std::size_t(k)];
                } else if (near(&with[i], rim)) {
                    ++rims;
                    for (int k = 0; k < 3; ++k) edge[k] += with[i + std::size_t(k)];
                }
            }
        EXPECT_EQ(outside, 0) << "pixels of the name below the band";
        ASSERT_GT(fills, 40);
        ASSERT_GT(rims, 40);
        auto mean = [](const double* sum, int n) {
            int rgb = 0;
            for (int k = 0; k < 3; ++k) rgb = rgb << 8 | int(sum[k] / n + 0.5);
            return rgb;
        };
        EXPECT_GE(UIActEntInfoOverlay::contrastRatio(mean(fill, fills), mean(edge, rims)), 4.5)
            << std::hex << "name 0x" << mean(fill, fills) << " on 0x" << mean(edge, rims);
        Oper::dis(ev::UICmdEvt::COVER_OVRGAME_HIDE);
        Oper::dis(ev::UICmdEvt::COVER_OVRGAME_HIDDEN);
        pass(300);
    }
    LiveData::tutorial_mode = false;
}

}  // namespace
