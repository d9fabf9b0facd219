// Rendering tests: scenes drawn with the GL ES 2 back end into an offscreen
// context, read back and compared with reference pictures drawn
// independently (tests/data/platform/make_test_data.py).

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>
#include <memory>
#include <string>

#include "platform/DisplayTestSupport.h"
#include "core/Callback.h"
#include "platform/text/BitmapFont.h"
#include "platform/render/FilterEffect.h"
#include "platform/render/FragmentFilter.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlContext.h"
#include "platform/scene/Image.h"
#include "platform/scene/MovieClip.h"
#include "platform/render/Painter.h"
#include "platform/scene/Quad.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

using namespace platform;

namespace {
struct GlFixture : ::testing::Test {
    std::unique_ptr<GlContext> gl;
    std::unique_ptr<GlBackend> backend;
    std::shared_ptr<TextureAtlas> atlas;
    Stage stage{64, 64, 0x000000};

    void SetUp() override {
        std::string why;
        gl = GlContext::create(64, 64, &why);
        if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
        backend = std::make_unique<GlBackend>();
        atlas = displaytest::loadAtlas();
    }
    void TearDown() override {
        stage.removeChildren(0, -1, true);
        backend.reset();
        gl.reset();
    }
    std::shared_ptr<Image> add(const char* frame, double x, double y) {
        return displaytest::addImage(stage, *atlas, frame, x, y);
    }
    int render() {
        Painter painter(*backend);
        painter.renderStage(stage, 64, 64);
        return backend->drawCount();
    }
    // Compares the frame with a reference: at most 1 % of the pixels may
    // differ by more than a small tolerance in any channel.
    void expectMatches(const std::string& reference) {
        auto actual = gl->readPixels();
        auto expected = displaytest::loadPng(reference);
        ASSERT_EQ(expected.width, 64);
        int bad = 0;
        for (std::size_t i = 0; i < actual.size(); i += 4)
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(actual[i + c]) - int(expected.rgba[i + c])) > 12) {
                    ++bad;
                    break;
                }
        if (bad > 64 * 64 / 100) {
            GlContext::savePng(::testing::TempDir() + "actual_" + reference, 64, 64, actual);
            ADD_FAILURE() << reference << ": " << bad << " pixels differ (frame saved as actual_" << reference << ")";
        }
    }
};
}  // namespace

TEST_F(GlFixture, AnImage) {
    add("box/red", 10, 10);
    render();
    expectMatches("ref_image.png");
}

TEST_F(GlFixture, ATintedImageAndATrimmedFrame) {
    auto img = add("white", 4, 4);
    img->setScale(2);
    img->setColor(0x00FF00);
    add("trim/dot", 30, 30);
    render();
    expectMatches("ref_tinted.png");
}

TEST_F(GlFixture, AMovieClipShowsItsCurrentFrame) {
    auto clip = std::make_shared<MovieClip>(atlas->getTextures("anim/"), 10);
    clip->setX(20);
    clip->setY(20);
    stage.addChild(clip);
    clip->advanceTime(0.1);
    render();
    expectMatches("ref_clip.png");
}

TEST_F(GlFixture, MaskedSpritesThroughScissorAndStencil) {
    auto red = std::make_shared<Quad>(40, 40, 0xFF0000);
    auto rectMask = std::make_shared<Quad>(20, 20);
    rectMask->setX(10);
    rectMask->setY(10);
    red->setMask(rectMask);
    stage.addChild(red);
    auto holder = std::make_shared<Sprite>();
    holder->setX(32);
    holder->setY(32);
    auto blue = std::make_shared<Quad>(40, 40, 0x0000FF);
    auto shape = std::make_shared<Sprite>();
    shape->addChild(std::make_shared<Quad>(8, 24));
    shape->addChild(std::make_shared<Quad>(24, 8));
    blue->setMask(shape);
    holder->addChild(blue);
    stage.addChild(holder);
    render();
    expectMatches("ref_masked.png");
}

TEST_F(GlFixture, ARenderTextureWithAnErasedHole) {
    stage.addChild(std::make_shared<Quad>(64, 64, 0x0000FF));
    auto rt = std::make_shared<RenderTexture>(32, 32);
    Quad veil(32, 32, 0x000000);
    rt->draw(veil);
    Image hole(atlas->getTexture("white"));
    hole.setX(12);
    hole.setY(12);
    hole.setBlendMode("erase");
    rt->draw(hole);
    auto shown = std::make_shared<Image>(rt);
    shown->setX(16);
    shown->setY(16);
    stage.addChild(shown);
    render();
    expectMatches("ref_render_texture.png");
    EXPECT_FALSE(rt->hasPending());
    render();  // the content persists
    expectMatches("ref_render_texture.png");
}

TEST_F(GlFixture, ATextField) {
    TextField::registerCompositor(displaytest::loadFont(*atlas), "TestFont");
    auto field = std::make_shared<TextField>(40, 20, "AB", TextFormat("TestFont", 8, 0xFFFFFF, HorizontalAlign::LEFT, VerticalAlign::TOP));
    field->setX(4);
    field->setY(4);
    stage.addChild(field);
    render();
    expectMatches("ref_text.png");
    TextField::unregisterCompositor("TestFont");
}

TEST_F(GlFixture, FiveHundredImagesFromOneAtlasTakeOneDrawCall) {
    for (int i = 0; i < 500; ++i) add(i % 2 ? "box/red" : "anim/02", i % 48, i % 40);
    EXPECT_EQ(render(), 1);
}

// A page over lasting bytes larger than one upload band goes up band by
// band: every band lands where it belongs.
TEST_F(GlFixture, ALargePageOverLastingBytesGoesUpWhole) {
    constexpr int kW = 1024, kH = 512, kStripe = kH / 4;
    const std::uint32_t stripes[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};  // ABGR in memory
    static std::vector<std::uint8_t> lasting;
    lasting.assign(static_cast<std::size_t>(kW) * kH * 4, 0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) std::memcpy(&lasting[(static_cast<std::size_t>(y) * kW + x) * 4], &stripes[y / kStripe], 4);
    auto page = std::make_shared<ConcreteTexture>(kW, kH, std::span<const std::uint8_t>(lasting));
    ASSERT_TRUE(page->pixelsReleasable());
    auto img = std::make_shared<Image>(page);
    img->setTextureSmoothing(TextureSmoothing::NONE);
    img->setWidth(64);
    img->setHeight(64);
    stage.addChild(img);
    render();
    const auto px = gl->readPixels();
    for (int s = 0; s < 4; ++s) {
        const int y = s * 16 + 8;
        std::uint32_t got;
        std::memcpy(&got, &px[(static_cast<std::size_t>(y) * 64 + 32) * 4], 4);
        EXPECT_EQ(got | 0xFF000000, stripes[s]) << "stripe " << s;
    }
}

namespace {
// Turns everything it covers red, keeping its alpha.
class RedEffect : public FilterEffect {
public:
    std::string fragmentSource() const override {
        return "precision mediump float;\n"
               "uniform sampler2D uTexture;\n"
               "uniform vec4 uTint;\n"
               "varying vec2 vTexCoord;\n"
               "varying vec4 vColor;\n"
               "void main() { vec4 c = texture2D(uTexture, vTexCoord); gl_FragColor = vec4(uTint.rgb * c.a, c.a) * vColor; }\n";
    }
    void uniforms(std::vector<Uniform>& out) const override { out.push_back({"uTint", {1, 0, 0, 1}}); }
};
class RedFilter : public FragmentFilter {
protected:
    std::shared_ptr<FilterEffect> createEffect() override { return std::make_shared<RedEffect>(); }
};
}  // namespace

TEST_F(GlFixture, AFilterDrawsTheObjectThroughItsProgram) {
    auto img = add("box/green", 10, 10);
    img->setFilter(std::make_shared<RedFilter>());
    render();
    expectMatches("ref_image.png");
}

// The offscreen target of a filter is made once and kept from frame to
// frame: steady frames free no GPU object.
TEST_F(GlFixture, TheRendererKeepsItsFilterTargetsAcrossFrames) {
    auto img = add("box/green", 10, 10);
    img->setFilter(std::make_shared<RedFilter>());
    Renderer renderer;
    renderer.render(stage, 64, 64);
    ConcreteTexture::takeReleased();  // whatever the set-up left behind
    for (int i = 0; i < 3; ++i) {
        renderer.render(stage, 64, 64);
        EXPECT_TRUE(ConcreteTexture::takeReleased().empty()) << "frame " << i;
    }
    expectMatches("ref_image.png");
}
