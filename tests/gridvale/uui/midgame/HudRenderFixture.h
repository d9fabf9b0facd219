#pragma once
// The HUD fixture for rendering tests: a GL ES context the size of a
// reference picture from tests/data/gridvale/uui/midgame/, the embedded
// atlas "all" with its real pixels (and "intro" on request) and its fonts,
// a 320-wide stage in the game's dark backdrop, and a comparison of the
// drawn stage with the reference. Without a GL ES context `context` gives
// null and the test skips.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestPaths.h"
#include "HudFixture.h"
#include "platform/DisplayTestSupport.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlContext.h"
#include "platform/render/Painter.h"
#include "platform/scene/Starling.h"

namespace hudtest {

class HudRenderFixture : public HudFixture {
protected:
    void TearDown() override {
        starling->stage().removeChildren(0, -1, true);
        platform::Starling::unpauseGame();
        HudFixture::TearDown();
    }
    // The reference and a context of its size; null when there is none.
    std::unique_ptr<platform::GlContext> context(const std::string& name, platform::DecodedImage& ref,
                                                 bool withIntro = false) {
        ref = displaytest::loadPngFile(std::string(GRIDVALE_TEST_DATA) + "/gridvale/uui/midgame/" + name);
        EXPECT_EQ(ref.width, 320) << name;
        std::string why;
        auto gl = platform::GlContext::create(ref.width, ref.height, &why);
        if (!gl) return nullptr;
        addAtlas("all", widgettest::embeddedAtlas("all", true));
        widgettest::registerFontsOf("all");
        if (withIntro) {
            addAtlas("intro", widgettest::embeddedAtlas("intro", true));
            widgettest::registerFontsOf("intro");
        }
        platform::Stage& stage = starling->stage();
        stage.setStageWidth(ref.width);
        stage.setStageHeight(ref.height);
        stage.setColor(0x283048);
        return gl;
    }
    void expectDrawn(platform::GlContext& gl, const platform::DecodedImage& ref, const std::string& actual) {
        platform::GlBackend backend;
        platform::Painter painter(backend);
        painter.renderStage(starling->stage(), ref.width, ref.height);
        displaytest::expectFrameLike(gl.readPixels(), ref, actual);
    }
};

}  // namespace hudtest
