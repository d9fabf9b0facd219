/*
 * Checks how a MovieClip turns passed time into frames, when it reports COMPLETE, and how frames
 * are added, removed and refused. Time comes from advanceTime, called directly or through a
 * Juggler, so each test sets the exact moment it looks at.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/DisplayTestSupport.h"
#include "core/Callback.h"
#include "platform/events/Event.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/animation/Juggler.h"
#include "platform/scene/MovieClip.h"

using namespace platform;
using core::Callback;

namespace {
// All n frames share one texture, so tests using this tell frames apart by index and not by
// picture.
std::vector<std::shared_ptr<Texture>> frames(int n) {
    std::vector<std::shared_ptr<Texture>> v;
    auto tex = Texture::fromColor(2, 2, 0xFFFFFFFF);
    for (int i = 0; i < n; ++i) v.push_back(tex);
    return v;
}
}  // namespace

TEST(MovieClip, CompletesOnceTheLastFrameHasShownItsFullTime) {
    auto clip = std::make_shared<MovieClip>(frames(9), 16);
    clip->setLoop(false);
    int completes = 0;
    clip->addEventListener(Event::COMPLETE, Callback::fn([&] { ++completes; }));
    Juggler j;
    j.add(clip);
    // Each frame lasts 1 / 16 = 0.0625 s, which a double holds exactly, so the sums have no
    // rounding. After eight steps the last frame has just begun; the ninth gives it its full time.
    for (int i = 0; i < 8; ++i) j.advanceTime(0.0625);  // 0.5 s: on the last frame
    EXPECT_EQ(clip->currentFrame(), 8);
    EXPECT_EQ(completes, 0);
    j.advanceTime(0.0625);  // 0.5625 s
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(clip->currentFrame(), 8);
    EXPECT_FALSE(clip->isPlaying());
    j.advanceTime(1);
    EXPECT_EQ(completes, 1);
}

TEST(MovieClip, LoopsFromFrameZeroAndReportsEachCycle) {
    auto clip = std::make_shared<MovieClip>(frames(3), 10);
    int completes = 0;
    clip->addEventListener(Event::COMPLETE, Callback::fn([&] { ++completes; }));
    // A cycle lasts 3 * 0.1 = 0.3 s. 0.25 falls in frame 2, and 0.35 is 0.05 into the next cycle.
    clip->advanceTime(0.25);
    EXPECT_EQ(clip->currentFrame(), 2);
    clip->advanceTime(0.1);  // 0.35: second cycle, frame 0
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_TRUE(clip->isPlaying());
}

TEST(MovieClip, PlayPauseStopAndFrameDurations) {
    auto clip = std::make_shared<MovieClip>(frames(4), 10);
    clip->advanceTime(0.15);
    EXPECT_EQ(clip->currentFrame(), 1);
    clip->pause();
    clip->advanceTime(1);
    EXPECT_EQ(clip->currentFrame(), 1);
    // Unlike pause, which holds frame 1, stop also goes back to frame 0.
    clip->stop();
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_FALSE(clip->isPlaying());
    clip->play();
    // The total becomes 0.5 + 3 * 0.1 = 0.8 s. At 0.45 the longer frame 0 still shows, and at 0.55
    // frame 1 has begun.
    clip->setFrameDuration(0, 0.5);
    EXPECT_DOUBLE_EQ(clip->totalTime(), 0.8);
    clip->advanceTime(0.45);
    EXPECT_EQ(clip->currentFrame(), 0);
    clip->advanceTime(0.1);
    EXPECT_EQ(clip->currentFrame(), 1);
}

TEST(MovieClip, AddAndRemoveFrames) {
    auto atlas = displaytest::loadAtlas();
    MovieClip clip(atlas->getTextures("anim/"), 12);
    EXPECT_EQ(clip.numFrames(), 3);
    // An index equal to the number of frames appends. With no duration given, the frame gets the
    // clip's own, 1 / 12 s.
    clip.addFrameAt(3, atlas->getTexture("white"));
    EXPECT_EQ(clip.numFrames(), 4);
    EXPECT_EQ(clip.getFrameTexture(3), atlas->getTexture("white"));
    EXPECT_DOUBLE_EQ(clip.getFrameDuration(3), 1.0 / 12);
    clip.setCurrentFrame(1);
    EXPECT_EQ(clip.texture(), atlas->getTexture("anim/02"));
    clip.removeFrameAt(0);
    EXPECT_EQ(clip.numFrames(), 3);
    EXPECT_THROW(clip.removeFrameAt(7), std::out_of_range);
}

TEST(MovieClip, RefusesEmptyFramesAndBadRates) {
    try {
        MovieClip clip({}, 12);
        // Reached if the constructor does not throw, so a missing refusal fails the test.
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Empty texture array");
    }
    try {
        MovieClip clip(frames(1), 0);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid fps: 0");
    }
    EXPECT_THROW(MovieClip(frames(1), -2.5), std::invalid_argument);
}
