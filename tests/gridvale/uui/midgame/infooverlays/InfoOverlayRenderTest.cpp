// The information overlays drawn by the GL ES renderer from the embedded
// atlas and fonts, compared with the references that
// tests/data/gridvale/uui/midgame/infooverlays/make_overlay_refs.py composes
// from the same frames and glyph metrics at the overlay's positions: a
// speck with two statuses on its first and on its last page, an enemy, and
// a speck's action box in actioning mode with the confirm marker over the
// enemy it marked. Skips without a GL ES context.

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "OverlayFixture.h"
#include "gridvale/data/ActionTypes.h"
#include "gridvale/data/EnemiesData.h"
#include "gridvale/data/LineageTypes.h"
#include "gridvale/data/StatusTypes.h"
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

class InfoOverlayRenderTest : public OverlayTest {
protected:
    void expectLike(const std::string& reference) {
        SCOPED_TRACE(reference);
        const std::string path =
            std::string(GRIDVALE_TEST_DATA) + "/gridvale/uui/midgame/infooverlays/" + reference;
        const platform::DecodedImage ref = displaytest::loadPngFile(path);
        ASSERT_EQ(ref.width, 320) << path;
        platform::GlBackend backend;
        platform::Painter painter(backend);
        painter.renderStage(starling->stage(), 320, 480);
        displaytest::expectFrameLike(gl->readPixels(), ref, "actual_" + reference);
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
    std::string why;
    gl = platform::GlContext::create(320, 480, &why);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
    useRealAtlas();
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
    std::string why;
    gl = platform::GlContext::create(320, 480, &why);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
    useRealAtlas();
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

}  // namespace
