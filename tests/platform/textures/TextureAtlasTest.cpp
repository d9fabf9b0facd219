/*
 * Checks how a texture atlas hands out named frames and how an asset manager searches several
 * atlases. The atlas tests load the shared fixture atlas, look frames up by name or prefix, and
 * read the result through an Image or straight from the root texture's pixels. The manager test
 * adds a small second atlas built by hand, so that a name can be found in either one, then removes
 * the first while an image still shows one of its frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DisplayTestSupport.h"
#include "core/Log.h"
#include "platform/textures/AssetManager.h"
#include "platform/scene/Image.h"
#include "platform/textures/SubTexture.h"

using namespace platform;

// Order follows the character codes, so digits come before B, B before the underscore and the
// underscore before a. Numbers are not compared by value: pt/10 precedes pt/2 because 1 is less
// than 2.
TEST(TextureAtlas, NamesSortByCharacterCodeShorterFirst) {
    auto atlas = displaytest::loadAtlas();
    EXPECT_EQ(atlas->getNames("pt/"),
              (std::vector<std::string>{"pt/0", "pt/1", "pt/10", "pt/2", "pt/B", "pt/_", "pt/a"}));
    EXPECT_EQ(atlas->getNames("anim/"), (std::vector<std::string>{"anim/01", "anim/02", "anim/03"}));
    // The prefix is plain text, not cut at a separator.
    EXPECT_EQ(atlas->getNames("box/"), (std::vector<std::string>{"box/blue", "box/green", "box/red"}));
    EXPECT_EQ(atlas->getNames("bo").size(), 3u);
    EXPECT_TRUE(atlas->getNames("zzz").empty());
    auto textures = atlas->getTextures("anim/");
    ASSERT_EQ(textures.size(), 3u);
    // Textures come back in the order of getNames, and these compare pointers: asking again for a
    // name must give the same object.
    EXPECT_EQ(textures[1], atlas->getTexture("anim/02"));
    EXPECT_EQ(atlas->getTexture("box/red"), atlas->getTexture("box/red"));
}

TEST(TextureAtlas, MissingFrameGivesNoTextureAndLogsOnce) {
    auto atlas = displaytest::loadAtlas();
    std::vector<std::string> lines;
    core::Log::setSink([&](core::Log::Level, std::string_view m) { lines.emplace_back(m); });
    EXPECT_EQ(atlas->getTexture("no/such"), nullptr);
    EXPECT_EQ(atlas->getTexture("no/such"), nullptr);
    // The sink holds a reference to the local lines, so it is taken out before they go; the lookup
    // below is therefore not counted.
    core::Log::setSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no/such"), std::string::npos);
    Image img(atlas->getTexture("no/such"));
    EXPECT_EQ(img.width(), 0);
}

TEST(TextureAtlas, TrimmedFramesKeepTheFullFrameSize) {
    auto atlas = displaytest::loadAtlas();
    auto dot = atlas->getTexture("trim/dot");
    EXPECT_EQ(dot->width(), 8);
    EXPECT_EQ(dot->frameWidth(), 16);
    Image img(dot);
    EXPECT_EQ(img.width(), 16);
    EXPECT_EQ(img.height(), 16);
    // The stored pixels sit 4 in from the frame's corner.
    EXPECT_FLOAT_EQ(img.getVertexPosition(0).x, 4);
    // 4 of offset plus 8 stored rows gives 12.
    EXPECT_FLOAT_EQ(img.getVertexPosition(3).y, 12);
    img.setScale(2);
    EXPECT_EQ(img.width(), 32);
}

TEST(TextureAtlas, RotatedRegionsMapBackToTheUprightPicture) {
    auto atlas = displaytest::loadAtlas();
    auto strip = atlas->getTexture("rot/strip");
    EXPECT_EQ(strip->width(), 8);
    EXPECT_EQ(strip->height(), 4);
    auto* root = strip->root();
    auto sample = [&](double u, double v) {
        // Maps a place in the upright strip to the root, where fractions times the root's size
        // give the texel.
        Point p = strip->uvToRoot().transformPoint(u, v);
        return root->pixelAt(static_cast<int>(p.x * root->pixelWidth()), static_cast<int>(p.y * root->pixelHeight()));
    };
    EXPECT_EQ(sample(0.1, 0.5), 0xFFFF00FFu);  // yellow on the left
    EXPECT_EQ(sample(0.9, 0.5), 0x00FFFFFFu);  // cyan on the right
}

TEST(AssetManager, LooksTexturesUpAcrossAtlasesAndRemovesAtlases) {
    AssetManager am(1);
    auto a = displaytest::loadAtlas();
    auto b = std::make_shared<TextureAtlas>(Texture::fromColor(4, 4, 0xFFFFFFFF), "");
    b->addRegion("zz/only", Rectangle(0, 0, 2, 2));
    am.addAsset("all", a, AssetManager::AssetType::TextureAtlas);
    am.addAsset("intro", b, AssetManager::AssetType::TextureAtlas);
    EXPECT_EQ(am.getTexture("box/red"), a->getTexture("box/red"));
    EXPECT_EQ(am.getTexture("zz/only"), b->getTexture("zz/only"));
    EXPECT_EQ(am.getTextureAtlas("intro"), b);
    EXPECT_EQ(am.getTextureAtlas("tut"), nullptr);
    EXPECT_EQ(am.getTextures("anim/").size(), 3u);
    EXPECT_THROW(am.addAsset("x", a, AssetManager::AssetType::BitmapFont), std::invalid_argument);

    // An image still showing a frame of a removed atlas stays valid and
    // draws nothing.
    Image shown(am.getTexture("box/red"));
    // Removal itself ends the texture's life, since a still holds the atlas here.
    am.removeTextureAtlas("all");
    EXPECT_EQ(am.getTextureAtlas("all"), nullptr);
    EXPECT_EQ(am.getTexture("box/red"), nullptr);
    EXPECT_FALSE(shown.texture()->alive());
    EXPECT_EQ(shown.width(), 16);
}
