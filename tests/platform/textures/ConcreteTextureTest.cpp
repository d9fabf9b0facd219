#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "core/Log.h"
#include "platform/DisplayTestSupport.h"
#include "platform/text/BitmapFont.h"
#include "platform/text/TextField.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/Texture.h"

using namespace platform;

namespace {
std::shared_ptr<ConcreteTexture> uploaded(int w, int h) {
    auto t = Texture::fromColor(w, h, 0xFFFFFFFF);
    t->setGpuNames({7, 0, 0, 1, -1});  // as a renderer leaves it
    return t;
}
}  // namespace

// The statics that live for the whole run (the font registry, the asset
// cache) are often made before the queue of GPU names that freed textures
// go to; at the end of the process they go after it, and the textures they
// free still queue their names (and may log) without touching a freed static.
TEST(ConcreteTextureDeathTest, TexturesFreedAtTheEndOfTheProcessReachNoFreedStatic) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            {
                // Start-up: a font is registered (its registry is made now).
                auto page = uploaded(16, 16);
                TextField::registerCompositor(
                    std::make_shared<BitmapFont>(page, displaytest::readText("test_font.xml")), "late");
            }
            // Later a texture is freed (the queue is made now), and the log
            // gets a sink.
            uploaded(4, 4)->dispose();
            core::Log::setSink([](core::Log::Level, std::string_view) {});
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
