/*
 * Checks how an Image keeps its area when its texture changes, goes away or is set again after
 * dispose, and how its colour tints it. The area follows a new texture only when readjustSize is
 * called.
 */
#include <gtest/gtest.h>

#include "platform/DisplayTestSupport.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"

using namespace platform;

TEST(Image, TextureSwapKeepsTheQuadsSizeAndPosition) {
    auto atlas = displaytest::loadAtlas();
    Sprite parent;
    auto img = std::make_shared<Image>(atlas->getTexture("box/red"));  // 16 x 16
    img->setX(5);
    img->setScale(2);
    parent.addChild(img);
    img->setTexture(atlas->getTexture("white"));  // 8 x 8, laid into the 16 x 16 area
    EXPECT_EQ(img->width(), 32);
    EXPECT_EQ(img->x(), 5);
    // Vertex positions are taken before scaling: the corner stays at 16 while the width reads 16 *
    // 2 = 32.
    EXPECT_FLOAT_EQ(img->getVertexPosition(3).x, 16);
    // A trimmed frame is laid in with its offsets scaled to the area.
    img->setTexture(atlas->getTexture("trim/dot"));
    // The trimmed picture fills 4 to 12 of the 16 wide area, with its empty border left free.
    EXPECT_FLOAT_EQ(img->getVertexPosition(0).x, 4);
    EXPECT_FLOAT_EQ(img->getVertexPosition(3).x, 12);
    img->readjustSize();
    EXPECT_EQ(img->width(), 32);  // the dot's frame is 16 as well
    img->setTexture(atlas->getTexture("white"));
    img->readjustSize();
    // Now the area takes the texture's 8, and the scale of 2 still applies.
    EXPECT_EQ(img->width(), 16);
}

TEST(Image, WithoutATextureItKeepsItsSizeAndCanBeShownAgainAfterDispose) {
    auto atlas = displaytest::loadAtlas();
    auto img = std::make_shared<Image>(atlas->getTexture("box/red"));
    img->setTexture(nullptr);
    EXPECT_EQ(img->width(), 16);
    img->dispose();
    EXPECT_EQ(img->texture(), nullptr);
    img->setTexture(atlas->getTexture("box/blue"));
    EXPECT_EQ(img->texture(), atlas->getTexture("box/blue"));
    EXPECT_EQ(img->width(), 16);
}

TEST(Image, ColorIsATintAndTweenable) {
    Image img(nullptr);
    EXPECT_EQ(img.color(), 0xFFFFFFu);
    // White leaves the texture's colours as they are, so it does not count as a tint.
    EXPECT_FALSE(img.tinted());
    img.setProperty("color", 0x00FF00);
    EXPECT_EQ(img.color(), 0x00FF00u);
    EXPECT_TRUE(img.tinted());
}
