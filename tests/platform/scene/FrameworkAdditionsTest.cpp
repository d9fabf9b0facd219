/*
 * Checks cached sizes, hit positions, restarting a clip, pausing a tween, a button's measured
 * width and the platform flags. Most tests build an object from a plain coloured texture, change
 * it, and compare with numbers worked out by hand. Order matters where a size is cached: the first
 * read fixes the value, so a scale set before it counts and one set after it does not.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/scene/Button.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/scene/Image.h"
#include "platform/scene/MovieClip.h"
#include "platform/scene/Sprite.h"
#include "platform/app/SystemUtil.h"
#include "platform/textures/Texture.h"
#include "platform/animation/Tween.h"

using platform::Image;
using platform::Texture;

namespace {
std::shared_ptr<Texture> tex(int w, int h) { return Texture::fromColor(w, h, 0xFFFFFFFF); }
}  // namespace

TEST(FrameworkAdditions, HalfSizesAreTakenAtTheFirstReadAndKept) {
    Image before(tex(52, 40));
    EXPECT_EQ(before.halfW(), 26);
    EXPECT_EQ(before.cachedH(), 40);
    before.setScale(2);
    EXPECT_EQ(before.halfW(), 26);
    EXPECT_EQ(before.halfH(), 20);
    EXPECT_EQ(before.cachedH(), 40);

    // The scale comes before the first read here, so the kept values are 52 * 2 / 2 = 52 and 40 *
    // 2 = 80.
    Image after(tex(52, 40));
    after.setScale(2);
    EXPECT_EQ(after.halfW(), 52);
    EXPECT_EQ(after.cachedH(), 80);
    after.setScale(1);
    EXPECT_EQ(after.halfW(), 52);

    // A 0 is kept like any other first value, so a sprite read while empty stays at 0 after a
    // child arrives.
    platform::Sprite empty;
    EXPECT_EQ(empty.halfW(), 0);
    empty.addChild(std::make_shared<Image>(tex(10, 10)));
    EXPECT_EQ(empty.halfW(), 0);
}

TEST(FrameworkAdditions, HitPositionAndDepthKey) {
    Image img(tex(10, 40));
    img.setY(100);
    img.setPivotY(20);
    img.setHitPosOffsetY(-5);
    img.setVisibleOffsetY(3);
    img.setX(7);
    img.setHitPosOffsetX(2);
    // The top is y less pivot plus offset: 100 - 20 - 5 = 75. The bottom adds the height 40 and
    // the visible offset 3, giving 118.
    EXPECT_EQ(img.hitPosY(), 75);
    EXPECT_EQ(img.hitPosBottomY(), 118);
    EXPECT_EQ(img.hitPosX(), 9);
    EXPECT_EQ(img.getProperty("hitPosY")->asFloat(), 75);
    EXPECT_TRUE(img.setProperty("hitPosOffsetX", core::Value(4)));
    EXPECT_EQ(img.hitPosOffsetX(), 4);
}

TEST(FrameworkAdditions, PivotCentreUsesTheCachedHalves) {
    Image img(tex(52, 40));
    img.pivotCentre();
    EXPECT_EQ(img.pivotX(), 26);
    EXPECT_EQ(img.pivotY(), 20);
    img.setScale(3);
    img.pivotCentre();  // the halves are kept: nothing moves
    EXPECT_EQ(img.pivotX(), 26);
    EXPECT_EQ(img.pivotY(), 20);
}

TEST(FrameworkAdditions, ResetterStartsTheClipOver) {
    std::vector<std::shared_ptr<Texture>> four{tex(4, 4), tex(4, 4), tex(4, 4), tex(4, 4)};
    platform::MovieClip clip(four, 10);
    clip.setFrameDuration(1, 5);
    clip.setCurrentFrame(3);
    clip.pause();
    clip.setLoop(false);
    std::vector<std::shared_ptr<Texture>> two{tex(8, 8), tex(8, 8)};
    clip.Resetter(two, 20);
    EXPECT_EQ(clip.currentFrame(), 0);
    EXPECT_EQ(clip.numFrames(), 2);
    EXPECT_TRUE(clip.isPlaying());
    EXPECT_TRUE(clip.loop());
    // The new rate gives 1 / 20 = 0.05 s; the 5 s set on frame 1 before the reset must not
    // survive.
    EXPECT_DOUBLE_EQ(clip.getFrameDuration(1), 0.05);
    EXPECT_EQ(clip.texture(), two[0]);
    EXPECT_THROW(clip.Resetter({}, 12), std::invalid_argument);
    EXPECT_THROW(clip.Resetter(four, 0), std::invalid_argument);
    EXPECT_EQ(clip.numFrames(), 2);  // a refused reset changes nothing
}

TEST(FrameworkAdditions, APausedTweenKeepsItsProgress) {
    platform::Sprite a, b;
    platform::Tween paused(&a, 1.0), running(&b, 1.0);
    paused.animate("x", 100);
    running.animate("x", 100);
    paused.pause();
    paused.advanceTime(0.5);
    EXPECT_EQ(a.x(), 0);
    paused.unpause();
    paused.advanceTime(0.5);
    // Time passed while paused is not made up, so both tweens now stand at 0.5 s.
    running.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(a.x(), b.x());
}

TEST(FrameworkAdditions, ButtonContentsWidthIsCutToWholeUnits) {
    platform::Button button(Texture::fromColor(1, 1, 0xFFFFFFFF));
    // The button's own contents go first, so that the body alone is measured. Its 99.9 must give
    // 99, where rounding would give 100.
    button.contents().removeChildren(0, -1, true);
    auto body = std::make_shared<Image>(tex(10, 10));
    body->setWidth(99.9);
    button.contents().addChild(body);
    EXPECT_EQ(button.contentsWidth(), 99);
}

TEST(FrameworkAdditions, ThePlatformIsThePhone) {
    // Decided while compiling: a wrong value stops the build and not just this test.
    static_assert(platform::SystemUtil::isSailfish());
    static_assert(!platform::SystemUtil::isDesktop());
}
