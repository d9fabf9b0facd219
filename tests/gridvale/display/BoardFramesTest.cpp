// Every frame the board displays name is in the embedded atlas "all" at the
// size they draw it, and the frames whose texels they rely on hold them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gridvale/uui/WidgetFixture.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/SubTexture.h"

namespace boardtest {
namespace {

// The static local loads the atlas on the first call and keeps it for the whole run, so the tests
// here share one copy and must not dispose it.
std::shared_ptr<platform::TextureAtlas> realAll() {
    static const auto atlas = widgettest::embeddedAtlas("all", true);
    return atlas;
}

struct Sized {
    std::string name;
    int width, height;
};

std::vector<Sized> boardFrames() {
    std::vector<Sized> out;
    // These tiles are 26 by 26, half the board's tile side of 52.
    for (const char* n : {"0", "1", "MAGICAL", "RANGED", "ROGUE", "WARMONGER", "MACABRE", "WISE", "LAWMEN", "MUSICAL",
                          "specific/1/ROGUE", "specific/2/RANGED", "specific/2/ROGUE"})
        out.push_back({std::string("e/lineagetiles/") + n, 26, 26});
    out.push_back({"ui/exp/linegrid/line", 78, 13});
    out.push_back({"ui/misc/coverwh", 24, 36});
    out.push_back({"ui/misc/cursor", 60, 60});
    out.push_back({"ui/misc/cursor_alt", 60, 60});
    // Each stage from 1 to 6 needs its own map and tile. The map size given here is also the range
    // that the opacity check in TheFixedTexels walks.
    for (int s = 1; s <= 6; ++s) {
        out.push_back({"e/maps/" + std::to_string(s), 192, 296});
        out.push_back({"e/tiles/" + std::to_string(s), 24, 24});
    }
    for (int n = 1; n <= 40; ++n) out.push_back({"ui/nums/pluses/" + std::to_string(n), 92, 16});
    for (int n : {10, 100, 500, 2000, 10000, 25000}) out.push_back({"ui/nums/empluses/" + std::to_string(n), 92, 16});
    for (int n = 1; n <= 3; ++n) out.push_back({"ui/nums/exppluses/" + std::to_string(n), 96, 16});
    for (const char* k : {"0", "1", "2_1", "2_2", "2_3", "2_4", "2_5", "2_6", "3", "3_exp"}) {
        out.push_back({std::string("ui/stock/awards/") + k, 112, 74});
        out.push_back({std::string("ui/stock/awardswt/") + k, 112, 74});
    }
    return out;
}

TEST(BoardFrames, EveryFrameIsThereAtItsSize) {
    auto atlas = realAll();
    for (const Sized& f : boardFrames()) {
        auto t = atlas->getTexture(f.name);
        // A missing frame ends the test, because the size checks dereference the texture; a wrong
        // size is only recorded, so the remaining frames are still checked.
        ASSERT_TRUE(t) << f.name;
        EXPECT_EQ(t->frameWidth(), f.width) << f.name;
        EXPECT_EQ(t->frameHeight(), f.height) << f.name;
    }
}

TEST(BoardFrames, EveryEffectHasItsFramesAtTheirSize) {
    const struct {
        std::string prefix;
        std::size_t frames;
        int width, height;
    } effects[] = {
        {"e/effects/DUST/", 9, 64, 64},      {"e/effects/SPARKLE/", 14, 64, 56},
        {"e/effects/CURE/", 15, 64, 56},     {"e/effects/HAIL/", 9, 64, 64},
        {"e/effects/ANTI/", 9, 64, 64},      {"e/effects/CHEMICALS_RED/", 9, 64, 64},
        {"e/effects/DEFLECT_BUBBLE/", 5, 56, 56}, {"e/effects/LINEACT/", 1, 52, 54},
        {"e/effects/WHITEDUST/", 7, 64, 56},
    };
    auto atlas = realAll();
    auto check = [&](const std::string& prefix, std::size_t frames, int w, int h) {
        // The count must match exactly, so a surplus frame under the prefix fails as well as a
        // lost one. The closing slash in each prefix keeps out folders whose names merely begin
        // the same way.
        const auto names = atlas->getNames(prefix);
        EXPECT_EQ(names.size(), frames) << prefix;
        for (const auto& n : names) {
            EXPECT_EQ(atlas->getTexture(n)->frameWidth(), w) << n;
            EXPECT_EQ(atlas->getTexture(n)->frameHeight(), h) << n;
        }
    };
    for (const auto& e : effects) check(e.prefix, e.frames, e.width, e.height);
    for (const char* l : {"LAWMEN", "MACABRE", "MAGICAL", "MUSICAL", "RANGED", "ROGUE", "WARMONGER", "WISE"})
        check(std::string("e/effects/LineageSparkles/") + l + "/", 14, 64, 56);
}

// A texel of a frame as stored on the page (premultiplied RGBA).
std::uint32_t texel(const platform::SubTexture& t, int x, int y) {
    // Adding x and y to the region's origin is only right for a frame stored upright on the page.
    // This is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_FALSE(t.rotated());
    return t.root()->pixelAt(static_cast<int>(t.region().x) + x, static_cast<int>(t.region().y) + y);
}

// Every texel of the frame is `rgba`.
void expectUniform(const std::string& name, std::uint32_t rgba) {
    // The cast is needed for the region on the page; it gives null for a missing frame or another
    // texture type, which the next line catches.
    auto t = std::dynamic_pointer_cast<platform::SubTexture>(realAll()->getTexture(name));
    ASSERT_TRUE(t) << name;
    // Mismatches are counted and reported once, so a wrong frame gives one failure with a total
    // instead of one for each texel.
    int off = 0;
    for (int y = 0; y < static_cast<int>(t->height()); ++y)
        for (int x = 0; x < static_cast<int>(t->width()); ++x)
            if (texel(*t, x, y) != rgba) ++off;
    EXPECT_EQ(off, 0) << name;
}

TEST(BoardFrames, TheFixedTexels) {
    // Alpha is the lowest byte, so this is opaque black, not a transparent texel.
    expectUniform("e/lineagetiles/0", 0x000000FF);
    expectUniform("e/lineagetiles/1", 0xFFFFFFFF);
    expectUniform("ui/misc/coverwh", 0xFFFFFFFF);
    // 0xF7F7F7 at alpha 0x47, premultiplied.
    const std::uint32_t c = (0xF7 * 0x47 + 127) / 255;
    auto line = std::dynamic_pointer_cast<platform::SubTexture>(realAll()->getTexture("ui/exp/linegrid/line"));
    ASSERT_TRUE(line);
    // The first texel is checked against the expected colour, and then serves as the reference for
    // the whole strip.
    const std::uint32_t first = texel(*line, 0, 0);
    EXPECT_EQ(first & 0xFF, 0x47u);
    // The top byte is red. The expected value is (247 * 71 + 127) / 255 = 69, where adding 127
    // rounds to nearest; the tolerance of 1 allows for a page premultiplied with other rounding.
    EXPECT_NEAR(static_cast<double>(first >> 24), c, 1);
    expectUniform("ui/exp/linegrid/line", first);
    // The maps are opaque to the last texel.
    for (int s = 1; s <= 6; ++s) {
        auto map = std::dynamic_pointer_cast<platform::SubTexture>(realAll()->getTexture("e/maps/" + std::to_string(s)));
        ASSERT_TRUE(map);
        // Counts the texels that are not fully opaque among the 192 * 296 = 56832 of each map.
        int clear = 0;
        for (int y = 0; y < 296; ++y)
            for (int x = 0; x < 192; ++x)
                if ((texel(*map, x, y) & 0xFF) != 0xFF) ++clear;
        EXPECT_EQ(clear, 0) << s;
    }
}

}  // namespace
}  // namespace boardtest
