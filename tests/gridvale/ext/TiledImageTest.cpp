// The tiled image: its layout of whole and cut tiles, when it rebuilds, its
// errors, hits and bounds, and the level background drawn from the real
// atlas in one draw call against a picture tiled independently.

#include "gridvale/ext/TiledImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "ErrorOf.h"
#include "core/Log.h"
#include "platform/DisplayTestSupport.h"
#include "platform/app/Assets.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlContext.h"
#include "platform/render/Painter.h"
#include "platform/render/RecordingBackend.h"
#include "platform/scene/Stage.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/SubTexture.h"
#include "platform/textures/TextureAtlas.h"

using gridvale::ext::TiledImage;
using platform::Rectangle;
using platform::Texture;

namespace {

// One quad of the batch. x, y, w and h are in the image's own units; u and v are the texture
// coordinates at the bottom right corner, so a whole tile reads 1, 1 and a tile cut to half its
// height reads v 0.5.
struct Tile {
    double x, y, w, h, u, v;
};

// The tiles of the batch, read back from its vertices (four per tile:
// top left, top right, bottom left, bottom right).
std::vector<Tile> tilesOf(TiledImage& image) {
    // A change of size or scale is laid out at the next validate, so without this call the
    // vertices would still describe the previous layout.
    image.validate();
    std::vector<Tile> tiles;
    const auto& v = image.batch().vertices();
    // The bound is written as i + 3 < size because size is unsigned: with an empty batch, size - 3
    // would wrap to a huge number and the loop would read past the end.
    for (std::size_t i = 0; i + 3 < v.size(); i += 4)
        tiles.push_back({v[i].x, v[i].y, v[i + 3].x - v[i].x, v[i + 3].y - v[i].y, v[i + 3].u, v[i + 3].v});
    return tiles;
}

// Builds a new texture on each call, so a test that needs the very same texture twice keeps the
// pointer. The side of 24 is repeated as a plain number in the expectations below.
std::shared_ptr<Texture> tile24() { return Texture::fromColor(24, 24, 0xFF336699); }

TEST(TiledImageTest, LaysWholeTilesAndCutsTheLastColumnAndRow) {
    struct Case {
        const char* what;
        double width, height, scale;
        std::size_t tiles;
        std::vector<double> firstRowWidths;  // all of the first row
        double lastHeight, lastU, lastV;      // of the last tile
    };
    // The counts follow from whole tiles plus one cut tile per axis. 50 over 24 gives 24 + 24 + 2,
    // and the last tile shows 2/24 of the texture. The level background has 384 / 24 = 16 columns
    // and 300 / 24 = 12.5, hence 13 rows: 208 tiles, the last row 12 high with v 0.5.
    const Case cases[] = {
        {"no area", 0, 0, 1, 0, {}, 0, 0, 0},
        {"no height", 100, 0, 1, 0, {}, 0, 0, 0},
        {"an exact multiple", 48, 24, 1, 2, {24, 24}, 24, 1, 1},
        {"50 over 24", 50, 24, 1, 3, {24, 24, 2}, 24, 2.0 / 24, 1},
        {"scale 2 over 100", 100, 48, 2, 3, {48, 48, 4}, 48, 4.0 / 48, 1},
        {"the level background", 384, 300, 1, 208, std::vector<double>(16, 24), 12, 1, 0.5},
        {"a tile size of 0", 100, 100, 0, 0, {}, 0, 0, 0},
        {"a negative tile size", 100, 100, -1, 0, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TiledImage image(tile24(), c.scale);
        image.setSize(c.width, c.height);
        const std::vector<Tile> tiles = tilesOf(image);
        ASSERT_EQ(tiles.size(), c.tiles) << c.what;
        // The area is kept even where no tile can be laid: with a tile size of 0 the image still
        // reports 100 by 100.
        EXPECT_EQ(image.width(), c.width) << c.what;
        EXPECT_EQ(image.height(), c.height) << c.what;
        if (tiles.empty()) continue;
        std::vector<double> widths;
        for (const Tile& t : tiles) {
            // The top row starts at exactly 0, so an exact comparison picks it out, and its widths
            // arrive in order from left to right.
            if (t.y == 0) widths.push_back(t.w);
            // Nothing outside the area, and every tile's texture cut in
            // proportion to the part of the tile it shows.
            EXPECT_LE(t.x + t.w, c.width + 1e-9) << c.what;
            EXPECT_LE(t.y + t.h, c.height + 1e-9) << c.what;
            // 24 * scale is the drawn size of a whole tile. At scale 2 over 100 the last tile is 4
            // wide, so its u must be 4 / 48: the texture is cut, not squeezed.
            EXPECT_NEAR(t.u, t.w / (24 * c.scale), 1e-6) << c.what;
            EXPECT_NEAR(t.v, t.h / (24 * c.scale), 1e-6) << c.what;
        }
        EXPECT_EQ(widths, c.firstRowWidths) << c.what;
        EXPECT_NEAR(tiles.back().h, c.lastHeight, 1e-6) << c.what;
        EXPECT_NEAR(tiles.back().u, c.lastU, 1e-6) << c.what;
        EXPECT_NEAR(tiles.back().v, c.lastV, 1e-6) << c.what;
    }
}

TEST(TiledImageTest, ATileIsTheFrameOfATrimmedRegionOrTheTexturesOwnSize) {
    // Untrimmed, like the background tiles: its own size.
    TiledImage plain(tile24());
    // Without a setSize call the image is as large as one tile, and so lays exactly one.
    EXPECT_EQ(plain.width(), 24);
    EXPECT_EQ(plain.height(), 24);
    EXPECT_EQ(tilesOf(plain).size(), 1u);
    // Trimmed: the frame's size, at the texture scale.
    auto trimmed = std::make_shared<platform::SubTexture>(Texture::fromColor(32, 32, 0xFFFFFFFF),
                                                          Rectangle(0, 0, 20, 10), Rectangle(-2, -3, 30, 16));
    TiledImage framed(trimmed, 0.5);
    // The frame of 30 by 16 at scale 0.5 gives 15 by 8. The 20 by 10 region inside the frame plays
    // no part in the tile size, so an area 45 wide holds 45 / 15 = 3 tiles.
    EXPECT_EQ(framed.width(), 15);
    EXPECT_EQ(framed.height(), 8);
    framed.setSize(45, 8);
    EXPECT_EQ(tilesOf(framed).size(), 3u);
    // Too many tiles for one batch: none, and a log line.
    std::vector<std::string> log;
    // The sink writes into the local list by reference, so it has to be replaced before the test
    // returns. Keep checks that return early, such as ASSERT, out of the lines between the two
    // setSink calls.
    core::Log::setSink([&](core::Log::Level, std::string_view m) { log.emplace_back(m); });
    // A tile is 24 * 0.001 = 0.024 wide, so an area of 1e6 by 1e6 would need over 41 million tiles
    // along each side.
    TiledImage huge(tile24(), 0.001);
    huge.setSize(1e6, 1e6);
    EXPECT_TRUE(tilesOf(huge).empty());
    core::Log::setSink(nullptr);
    EXPECT_EQ(log.size(), 1u);
}

TEST(TiledImageTest, ChangesRebuildOnceAtTheNextValidate) {
    auto texture = tile24();
    TiledImage image(texture);
    image.setSize(50, 24);
    image.validate();
    // validate clears both marks; the checks that follow depend on starting from this clean state.
    EXPECT_FALSE(image.propertiesChanged() || image.layoutChanged());
    // Same values mark nothing, but the same smoothing does.
    image.set_color(0xFFFFFF);
    image.set_useSeparateBatch(true);
    image.set_textureScale(1);
    image.setSize(50, 24);
    image.set_texture(texture);
    EXPECT_FALSE(image.propertiesChanged() || image.layoutChanged());
    image.set_smoothing(image.get_smoothing());
    EXPECT_TRUE(image.propertiesChanged());
    // Clears the mark left by the smoothing, so that the next expectation can be met by the colour
    // alone.
    image.validate();
    // A colour is a property; the batch takes it into every tile.
    image.set_color(0xFF0000);
    EXPECT_TRUE(image.propertiesChanged());
    EXPECT_FALSE(image.layoutChanged());
    // The two flags are opposites: giving up the separate batch makes the batch batchable, and
    // this too reaches the batch at the next validate.
    image.set_useSeparateBatch(false);
    image.validate();
    EXPECT_EQ(image.batch().vertices().front().color, 0xFF0000u);
    EXPECT_TRUE(image.batch().batchable);
    // A new scale keeps the area and changes the tiles.
    image.set_textureScale(2);
    // Tiles are now 48 wide over an area of 50 by 24: a whole column and one of 2, both in a
    // single row cut to half height, hence two tiles.
    EXPECT_TRUE(image.layoutChanged());
    EXPECT_EQ(image.width(), 50);
    EXPECT_EQ(tilesOf(image).size(), 2u);
    // By name, as tweens and queries reach it.
    EXPECT_TRUE(image.setProperty("color", core::Value(0x00FF00)));
    EXPECT_EQ(image.getProperty("color")->asInt(), 0x00FF00);
    EXPECT_TRUE(image.setProperty("width", core::Value(72.0)));
    EXPECT_EQ(image.width(), 72);
    // Setting the width changes the tiled area instead of stretching the image, so the scale stays
    // at 1.
    EXPECT_EQ(image.scaleX(), 1);
}

TEST(TiledImageTest, ErrorsLeaveTheImageAsItWas) {
    EXPECT_EQ(errorOf([] { TiledImage image(nullptr); }), "Texture cannot be null");
    auto texture = tile24();
    TiledImage image(texture);
    EXPECT_EQ(errorOf([&] { image.set_texture(nullptr); }), "Texture cannot be null");
    // The setter has to refuse the null before it stores anything; the old texture is still in
    // place after the error.
    EXPECT_EQ(image.get_texture(), texture);
    image.set_smoothing("trilinear");
    EXPECT_EQ(errorOf([&] { image.set_smoothing("blurry"); }), "Invalid smoothing mode: blurry");
    EXPECT_EQ(image.get_smoothing(), platform::TextureSmoothing::TRILINEAR);
    // Setting by name goes through the same check as the setter and gives the same message. The
    // capital letter keeps this name from being accepted.
    EXPECT_EQ(errorOf([&] { image.setProperty("smoothing", core::Value("Bilinear")); }),
              "Invalid smoothing mode: Bilinear");
    EXPECT_TRUE(image.setProperty("smoothing", core::Value("none")));
    EXPECT_EQ(image.getProperty("smoothing")->asText(), "none");
    // A new image takes the framework's default of the moment.
    platform::setDefaultTextureSmoothing(platform::TextureSmoothing::NONE);
    EXPECT_EQ(TiledImage(texture).get_smoothing(), platform::TextureSmoothing::NONE);
    // The default is shared by the whole process and must be set back for later tests. The check
    // above is an EXPECT, so this line still runs when it fails.
    platform::setDefaultTextureSmoothing(platform::TextureSmoothing::BILINEAR);
}

TEST(TiledImageTest, TheWholeRectangleIsHitAndBoundsAreItsOwn) {
    platform::Stage stage(320, 480);
    auto image = std::make_shared<TiledImage>(Texture::fromColor(24, 24, 0x00000000));  // fully transparent
    image->setSize(100, 40);
    image->setX(10);
    image->setY(20);
    image->setScale(2);
    stage.addChild(image);
    // hitTest takes a point in the image's own coordinates, before its position and scale: x 99 is
    // inside a width of 100 and x 101 is outside, although the image covers 200 on the stage.
    EXPECT_EQ(image->hitTest({99, 39}), image.get());
    EXPECT_EQ(image->hitTest({101, 10}), nullptr);
    EXPECT_EQ(image->hitTest({-1, 10}), nullptr);
    const Rectangle own = image->getBounds(image.get());
    EXPECT_EQ(own.x, 0);
    EXPECT_EQ(own.width, 100);
    EXPECT_EQ(own.height, 40);
    // Seen from the stage, the position and the scale of 2 are applied: 100 by 40 at 10, 20
    // becomes 200 by 80.
    const Rectangle onStage = image->getBounds(&stage);
    EXPECT_EQ(onStage.x, 10);
    EXPECT_EQ(onStage.y, 20);
    EXPECT_EQ(onStage.width, 200);
    EXPECT_EQ(onStage.height, 80);
    image->setTouchable(false);
    EXPECT_EQ(image->hitTest({5, 5}), nullptr);
}

TEST(TiledImageTest, TheLevelBackgroundIsOneDrawCallAndTilesTheTileExactly) {
    const char* atlasPng = "assets/atlases/gridvale.consts.Kv_SPRSH_ALL_all.png";
    const char* atlasXml = "assets/atlases/gridvale.consts.Kv_SPRSH_ALL_all.xml";
    constexpr int W = 360, H = 300;
    platform::Stage stage(W, H, 0x000000);
    auto atlas = std::make_shared<platform::TextureAtlas>(Texture::fromAsset(atlasPng),
                                                          platform::Assets::getText(atlasXml));
    auto tile = atlas->getTexture("e/tiles/3");
    ASSERT_TRUE(tile);
    auto image = std::make_shared<TiledImage>(tile);
    image->setSize(384, 300);
    // Shifted 8 to the left, the image spans -8 to 376 and still covers the 360 columns of the
    // stage, with the first tile starting outside the view.
    image->setX(-8);
    // Without smoothing each screen pixel takes a single texel, and without blending the black
    // stage does not mix in, so the pixels can be compared with the atlas picture.
    image->set_smoothing("none");
    image->setBlendMode("none");
    stage.addChild(image);

    // The recording backend needs no graphics context, so the draw call is counted even on
    // machines where the skip below ends the test.
    platform::RecordingBackend recorder;
    platform::Painter(recorder).renderStage(stage, W, H);
    EXPECT_EQ(recorder.drawCount(), 1);

    std::string why;
    auto gl = platform::GlContext::create(W, H, &why);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
    {
        platform::GlBackend backend;
        platform::Painter(backend).renderStage(stage, W, H);
        EXPECT_EQ(backend.drawCount(), 1);
        const std::vector<std::uint8_t> actual = gl->readPixels();
        // The reference: the tile's texels from the atlas picture, repeated.
        const auto picture = displaytest::loadSourcePng(atlasPng);
        ASSERT_GT(picture->width, 0);
        // The cast to a reference throws if the tile is not a region of the atlas. The region
        // gives the tile's top left corner in the atlas picture.
        const Rectangle region = dynamic_cast<platform::SubTexture&>(*tile).region();
        int bad = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // x + 8 undoes the shift of -8: screen column 0 shows texel column 8, and column
                // 16 starts the next tile because (16 + 8) % 24 is 0. Rows are not shifted, so row
                // 24 is texel row 0 again.
                const int tx = static_cast<int>(region.x) + (x + 8) % 24, ty = static_cast<int>(region.y) + y % 24;
                const std::size_t want = (static_cast<std::size_t>(ty) * picture->width + tx) * 4;
                const std::size_t got = (static_cast<std::size_t>(y) * W + x) * 4;
                // Compares red, green and blue but not alpha, and allows a difference of 2 for
                // rounding. The break counts a pixel once, however many of its channels differ.
                for (int c = 0; c < 3; ++c)
                    if (std::abs(int(actual[got + c]) - int(picture->rgba[want + c])) > 2) {
                        ++bad;
                        break;
                    }
            }
        if (bad) platform::GlContext::savePng(::testing::TempDir() + "actual_level_background.png", W, H, actual);
        EXPECT_EQ(bad, 0) << "pixels differ from the tiled reference";
    }
    // gl is declared outside the block above, so the context still exists while the stage gives up
    // its children.
    stage.removeChildren(0, -1, true);
}

}  // namespace
