// The information overlays drawn by the GL ES renderer from the embedded
// atlas and fonts, compared with the references that
// tests/data/gridvale/uui/midgame/infooverlays/make_overlay_refs.py composes
// from the same frames and glyph metrics at the overlay's positions: a
// speck with two statuses on its first and on its last page, an enemy, and
// a speck's action box in actioning mode with the confirm marker over the
// enemy it marked. Then the name in the title band, for dark and light
// names: all of it inside the band, at a contrast of at least 4.5 : 1
// against its rim; and every name an overlay can show as the game's window
// shows it, its letters apart with the band between them. Skips without a
// GL ES context.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "TestPaths.h"
#include "OverlayFixture.h"
#include "gridvale/data/ActionTypes.h"
#include "gridvale/data/EnemiesData.h"
#include "gridvale/data/LineageTypes.h"
#include "gridvale/data/ProtecteesData.h"
#include "gridvale/data/StatusTypes.h"
#include "gridvale/data/UnitTypes.h"
#include "gridvale/uui/fonts/Fnt11px18.h"
#include "platform/DisplayTestSupport.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlContext.h"
#include "platform/render/Painter.h"
#include "platform/render/Renderer.h"
#include "platform/text/BitmapFont.h"
#include "platform/textures/TextureSmoothing.h"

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
        gl = platform::GlContext::create(pixelWidth, pixelHeight, &why);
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
        painter.renderStage(starling->stage(), pixelWidth, pixelHeight);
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
    // The size the stage is drawn at.
    int pixelWidth = 320, pixelHeight = 480;
    std::unique_ptr<platform::GlContext> gl;
};

// The pixels of the name's own colour (`fills` of them, their channels
// summed in `fill`) and of its rim's are there, and the one stands against
// the other at 4.5 : 1 or more.
void expectNameOnRim(const double* fill, int fills, const double* edge, int rims) {
    ASSERT_GT(fills, 40);
    ASSERT_GT(rims, 40);
    auto mean = [](const double* sum, int n) {
        int rgb = 0;
        for (int k = 0; k < 3; ++k) rgb = rgb << 8 | int(sum[k] / n + 0.5);
        return rgb;
    };
    EXPECT_GE(UIActEntInfoOverlay::contrastRatio(mean(fill, fills), mean(edge, rims)), 4.5)
        << std::hex << "name 0x" << mean(fill, fills) << " on 0x" << mean(edge, rims);
}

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
        expectNameOnRim(fill, fills, edge, rims);
        Oper::dis(ev::UICmdEvt::COVER_OVRGAME_HIDE);
        Oper::dis(ev::UICmdEvt::COVER_OVRGAME_HIDDEN);
        pass(300);
    }
    LiveData::tutorial_mode = false;
}

// The overlays as the game shows them in its 480 x 720 window: textures
// sampled at their nearest texel (as the game root sets it), the stage drawn
// at 2 pixels a unit and brought down to the window by the renderer.
class InfoOverlayWindowTest : public InfoOverlayRenderTest {
protected:
    void SetUp() override {
        pixelWidth = 480, pixelHeight = 720;
        platform::setDefaultTextureSmoothing(platform::TextureSmoothing::NONE);
        InfoOverlayRenderTest::SetUp();
    }
    // What the window shows of the stage (its pages all sent up first, as
    // outside the window's loop).
    std::vector<std::uint8_t> draw() {
        platform::Renderer renderer;
        renderer.setViewPort(platform::Rectangle(0, 0, pixelWidth, pixelHeight), pixelWidth, pixelHeight);
        renderer.render(starling->stage(), pixelWidth, pixelHeight);
        return gl->readPixels();
    }
};

// Every name an overlay can show (each speck kind that acts, each enemy,
// each protectee), drawn with and without itself and its rim: the pixels
// that change are the name's. Between the middles of two neighbouring
// letters at least one column of the band shows with nothing of the name
// on it, so no two letters run together; no letter pixel borders the band
// (the rim goes all round each letter); the letters stand against their rim
// at 4.5 : 1 or more; and the name keeps to one line inside the band.
TEST_F(InfoOverlayWindowTest, EveryNameKeepsTheBandBetweenItsLettersAndReadsAgainstItsRim) {
    LiveData::tutorial_mode = true;  // no buttons over the band
    LiveData::tutorial_fullinteraction_enabled = true;
    struct Case {
        std::string what;
        std::function<gridvale::entities::VisualEntity*()> make;
        const char* event;
        UIActEntInfoOverlay* overlay;
    };
    std::vector<Case> cases;
    const auto& specks = UnitsData::unitsDataShim();
    for (int kind : specks.ids())
        if (specks.grabInt(kind, "type", -1) == gridvale::data::UnitTypes::ACTION)
            cases.push_back({"speck " + specks.grabText(kind, "abbr"), [kind] { return make(kind, 2, 3); },
                             ev::EntityEvt::UNITINFO_VIEW_SHOW, unitOv});
    for (int kind : EnemiesData::EnemiesDataShim().ids())
        cases.push_back({"enemy " + EnemiesData::abbr(kind), [kind] { return enemy(kind, 1); },
                         ev::EntityEvt::ENEMYINFO_VIEW_SHOW, enemyOv});
    for (int kind : gridvale::data::ProtecteesData::all)
        cases.push_back({"protectee " + gridvale::data::ProtecteesData::abbr(kind),
                         [kind] { return protectee(kind, 2, 3); }, ev::EntityEvt::PROTECTEEINFO_VIEW_SHOW, protOv});
    ASSERT_GE(cases.size(), 70u);

    constexpr int kW = 480, kH = 720;
    constexpr double kPx = kW / 320.0;       // pixels a unit
    constexpr int kBand = int(22 * kPx);     // the band's rows
    for (const Case& c : cases) {
        gridvale::entities::VisualEntity* entity = c.make();
        open(c.event, entity);
        pass(560);  // the top box is home 550 ms after the opening
        gridvale::uui::fonts::Fnt11px18& title = *c.overlay->title;
        SCOPED_TRACE(c.what + " \"" + title.text() + "\"");
        const auto with = draw();
        ASSERT_EQ(with.size(), std::size_t(kW * kH * 4));
        title.setVisible(false);
        for (const auto& copy : c.overlay->titleRim) copy->setVisible(false);
        const auto without = draw();
        title.setVisible(true);
        for (const auto& copy : c.overlay->titleRim) copy->setVisible(true);

        auto at = [](int x, int y) { return std::size_t(y * kW + x) * 4; };
        auto ofName = [&](int x, int y) {
            return !std::equal(&with[at(x, y)], &with[at(x, y)] + 3, &without[at(x, y)]);
        };
        const int colour = int(title.format().color);
        const int rim = UIActEntInfoOverlay::titleRimColour(colour);
        auto is = [&](int x, int y, int rgb) {
            for (int k = 0; k < 3; ++k)
                if (std::abs(int(with[at(x, y) + std::size_t(k)]) - ((rgb >> (16 - 8 * k)) & 0xFF)) > 8) return false;
            return true;
        };
        int outside = 0, fills = 0, rims = 0, bordering = 0;
        double fill[3] = {0, 0, 0}, edge[3] = {0, 0, 0};
        std::vector<bool> column(kW, false);  // a column with something of the name
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (!ofName(x, y)) continue;
                if (y >= kBand) {
                    ++outside;
                    continue;
                }
                column[std::size_t(x)] = true;
                if (is(x, y, colour)) {
                    ++fills;
                    for (int k = 0; k < 3; ++k) fill[k] += with[at(x, y) + std::size_t(k)];
                    const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                    for (const auto& [nx, ny] : around)
                        bordering += nx >= 0 && nx < kW && ny >= 0 && ny < kBand && !ofName(nx, ny);
                } else if (is(x, y, rim)) {
                    ++rims;
                    for (int k = 0; k < 3; ++k) edge[k] += with[at(x, y) + std::size_t(k)];
                }
            }
        EXPECT_EQ(outside, 0) << "pixels of the name below the band";
        EXPECT_EQ(bordering, 0) << "letter pixels beside the band, not the rim";
        expectNameOnRim(fill, fills, edge, rims);

        // The letters where the font sets them, and the band's columns
        // between each one's middle and the next one's.
        auto font = platform::TextField::getCompositor(title.format().font);
        ASSERT_TRUE(font);
        const auto letters = font->arrangeChars(title.width(), title.height(), title.text(), title.format(),
                                                title.autoScale(), title.wordWrap());
        ASSERT_EQ(letters.size(), std::size_t(std::count_if(title.text().begin(), title.text().end(),
                                                            [](char ch) { return ch != ' '; })));
        int fewest = kW;
        std::string pair;
        for (std::size_t i = 0; i + 1 < letters.size(); ++i) {
            auto middle = [&](const platform::CharLocation& l) {
                return title.localToGlobal(platform::Point(l.x + l.ch->width * l.scale / 2, 0)).x * kPx;
            };
            int free = 0;
            for (int x = int(std::ceil(middle(letters[i]))); x < middle(letters[i + 1]) && x < kW; ++x)
                free += x >= 0 && !column[std::size_t(x)];
            if (free < fewest) {
                fewest = free;
                pair = {title.text()[std::size_t(letters[i].index)], title.text()[std::size_t(letters[i + 1].index)]};
            }
        }
        EXPECT_GE(fewest, 1) << "no column of the band between " << pair;

        Oper::dis(ev::UICmdEvt::COVER_OVRGAME_HIDE);
        Oper::dis(ev::UICmdEvt::COVER_OVRGAME_HIDDEN);
        pass(250);
        entity->Destroy();
    }
    LiveData::tutorial_mode = false;
}

}  // namespace
