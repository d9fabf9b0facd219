#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/textures/ConcreteTexture.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlContext.h"
#include "platform/scene/Image.h"
#include "platform/app/LeakCheck.h"
#include "platform/render/Painter.h"
#include "platform/render/ShineFilter.h"
#include "platform/scene/Stage.h"
#include "platform/textures/Texture.h"
#include "platform/animation/Tween.h"

using platform::ShineFilter;
using platform::ShineFilterEffect;

TEST(ShineFilter, DefaultsAndTint) {
    ShineFilter f;
    EXPECT_EQ(f.intensity(), 1);
    EXPECT_EQ(f.position(), 0);
    EXPECT_EQ(f.rgbTint(), (std::vector<double>{1, 1, 1}));
    auto copy = f.rgbTint();
    copy[0] = 5;
    EXPECT_EQ(f.rgbTint()[0], 1);  // a copy
    int changes = 0;
    f.addEventListener("change", core::Callback::fn([&] { ++changes; }));
    f.setRgbTint({0.5, 0.25, 0.125, 9});
    EXPECT_EQ(f.rgbTint(), (std::vector<double>{0.5, 0.25, 0.125}));
    auto* effect = static_cast<ShineFilterEffect*>(f.effect().get());
    EXPECT_EQ(effect->vColor()[3], 0);
    EXPECT_TRUE(f.setProperty("position", core::Value(-1.0)));
    EXPECT_EQ(f.getProperty("position")->asFloat(), -1);
    EXPECT_EQ(effect->vOffset()[1], -1);
    EXPECT_EQ(changes, 2);
}

TEST(ShineFilter, PerFragmentResult) {
    const ShineFilterEffect::Vec4 tint{1, 1, 1, 0};
    auto at = [&](std::array<double, 4> c, double u, double v, double intensity, double position) {
        return ShineFilterEffect::shade(c, u, v, {intensity, position, -0.005, 0}, tint);
    };
    // No intensity: colour times alpha.
    EXPECT_DOUBLE_EQ(at({0.4, 0.6, 0.8, 1}, 0.3, 0.2, 0, 0)[0], 0.4);
    EXPECT_DOUBLE_EQ(at({0.4, 0.6, 0.8, 0.5}, 0.3, 0.2, 0, 0)[1], 0.3);
    // Defaults: the top-left texel doubles, texels past u + v of 0.18 hardly change.
    EXPECT_DOUBLE_EQ(at({0.25, 0.25, 0.25, 1}, 0, 0, 1, 0)[0], 0.5);
    EXPECT_LT(at({0.5, 0.5, 0.5, 1}, 0.1, 0.09, 1, 0)[0], 0.5 * 1.01);
    // Position -1, intensity 3: four times on u + v = 1, two and a half at 1.0707.
    EXPECT_DOUBLE_EQ(at({0.2, 0.2, 0.2, 1}, 0.5, 0.5, 3, -1)[2], 0.8);
    EXPECT_NEAR(at({0.2, 0.2, 0.2, 1}, 0.5, 0.5 + std::sqrt(0.005), 3, -1)[2], 0.5, 1e-12);
    EXPECT_EQ(at({0.2, 0.2, 0.2, 0.7}, 0.5, 0.5, 3, -1)[3], 0.7);
}

namespace {

// Renders a 64 x 64 grey image under the filter and reads the frame back.
std::vector<std::uint8_t> frame(platform::GlContext& gl, platform::Stage& stage) {
    platform::LeakCheck::Pause pause;
    platform::GlBackend backend;
    platform::Painter painter(backend);
    painter.renderStage(stage, gl.width(), gl.height());
    return gl.readPixels();
}

int brightestColumn(const std::vector<std::uint8_t>& rgba, int width, int row) {
    int best = 0, bestValue = -1;
    for (int x = 0; x < width; ++x) {
        int v = rgba[(static_cast<std::size_t>(row) * width + x) * 4];
        if (v > bestValue) bestValue = v, best = x;
    }
    return best;
}

}  // namespace

TEST(ShineFilter, TheBandMovesAcrossTheImageAsThePositionTweens) {
    std::string why;
    std::unique_ptr<platform::GlContext> gl;
    {
        platform::LeakCheck::Pause pause;
        gl = platform::GlContext::create(64, 64, &why);
    }
    if (!gl) GTEST_SKIP() << "no GL ES context: " << why;
    platform::Stage stage(64, 64, 0xFF000000);
    auto image = std::make_shared<platform::Image>(platform::Texture::fromColor(64, 64, 0xFF404040));
    auto filter = std::make_shared<ShineFilter>();
    image->setFilter(filter);
    stage.addChild(image);

    filter->setPosition(-0.5);  // the band on u + v = 0.5
    platform::Tween sweep(filter.get(), 1.0);
    sweep.animate("position", -1.5);  // to u + v = 1.5
    auto first = frame(*gl, stage);
    sweep.advanceTime(1.0);
    EXPECT_DOUBLE_EQ(filter->position(), -1.5);
    auto second = frame(*gl, stage);
    EXPECT_NE(first, second);
    const int row = 16;  // v = 0.25: the band crosses at u = 0.25, then at 1.25 (off the image)
    EXPECT_NEAR(brightestColumn(first, 64, row), 16, 2);
    EXPECT_GT(first[(row * 64 + 16) * 4], 0x70);   // about doubled
    EXPECT_LT(first[(row * 64 + 60) * 4], 0x48);   // outside the band
    const int low = 48;  // v = 0.75: the second band crosses at u = 0.75
    EXPECT_NEAR(brightestColumn(second, 64, low), 48, 2);
    EXPECT_LT(second[(row * 64 + 16) * 4], 0x48);
}
