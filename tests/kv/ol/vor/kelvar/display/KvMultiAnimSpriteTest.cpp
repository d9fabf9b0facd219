/*
 * Drives a sprite that holds several animation clips, keyed by texture name prefix, and shows at
 * most one of them. Asking for another clip hands the display over: the old clip is reset and
 * leaves the juggler, and the new one takes its place. The tests follow that switch through
 * visibility, frame position, pending callbacks and frame listeners, then check the hit area. At
 * 10 frames a second each frame lasts 100 ms, which is why the waits are slightly over multiples
 * of 100.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../KelvarFixture.h"
#include "kv/ol/vor/kelvar/display/KvMultiAnimSprite.h"

using core::Callback;
using kv::ol::vor::kelvar::display::KvMultiAnimSprite;
using kv::ol::vor::kelvar::ntrfaces::KvHitRect;

namespace {

class KvMultiAnimSpriteTest : public kelvar_test::KelvarFixture {
protected:
    // The names form two groups by prefix, three idle frames and two walk frames. Tests rely on
    // these counts for their timing: one idle pass takes 300 ms and one walk pass 200 ms.
    void SetUp() override {
        KelvarFixture::SetUp();
        atlas = kelvar_test::atlas({"e/x/idle/01", "e/x/idle/02", "e/x/idle/03", "e/x/walk/01", "e/x/walk/02"}, 52, 40);
    }
    std::shared_ptr<KvMultiAnimSprite> make() {
        return std::make_shared<KvMultiAnimSprite>(*atlas, std::vector<std::string>{"e/x/idle/", "e/x/walk/"}, 0, 0,
                                                   "", 10);
    }
    // Held by the fixture, so it outlives the sprites that a test body makes from it.
    std::shared_ptr<platform::TextureAtlas> atlas;
};

}  // namespace

TEST_F(KvMultiAnimSpriteTest, ShowsNothingUntilAskedAndOneClipAtATime) {
    auto s = make();
    EXPECT_EQ(s->currVisible(), nullptr);
    EXPECT_FALSE(s->clip("e/x/idle/")->visible());
    EXPECT_EQ(s->clip("e/x/idle/")->numFrames(), 3);
    s->loop("e/x/idle/");
    frames(110);
    EXPECT_EQ(s->clip("e/x/idle/")->currentFrame(), 1);
    s->clip("e/x/idle/")->setAlpha(0.4);
    s->showAnim("e/x/idle/");  // already on show: nothing changes
    EXPECT_EQ(s->clip("e/x/idle/")->currentFrame(), 1);
    s->showAnim("e/x/walk/");
    auto* idle = s->clip("e/x/idle/");
    auto* walk = s->clip("e/x/walk/");
    // The alpha set on the outgoing clip moves to the incoming one, so a fade survives the switch.
    // The outgoing clip goes back to alpha 1 and frame 0, ready to be shown afresh.
    EXPECT_DOUBLE_EQ(walk->alpha(), 0.4);
    EXPECT_TRUE(walk->visible());
    EXPECT_FALSE(idle->visible());
    EXPECT_DOUBLE_EQ(idle->alpha(), 1);
    EXPECT_EQ(idle->currentFrame(), 0);
    EXPECT_FALSE(idle->isPlaying());
    EXPECT_FALSE(starling->juggler().contains(idle));
    EXPECT_TRUE(starling->juggler().contains(walk));
    s->Destroy();
}

TEST_F(KvMultiAnimSpriteTest, UnknownIdsGiveTheClearError) {
    auto s = make();
    // Each entry names a clip that isn't there, except the last: stop() without an id acts on the
    // clip on show, and with none on show it must raise the same error.
    for (auto op : std::vector<std::function<void()>>{
             [&] { s->showAnim("nope"); }, [&] { s->play("nope"); }, [&] { s->loop("nope"); },
             [&] { s->pause("nope"); }, [&] { s->stop("nope"); }, [&] { s->getAnimFPS("nope"); },
             [&] { s->setAnimFPS("nope", 3); }, [&] { s->setFrameDuration("nope", 0, 5); },
             [&] { s->listenOnceForFrame("nope", 1, Callback::fn([] {})); }, [&] { s->stop(); }}) {
        try {
            op();
            ADD_FAILURE() << "no error";
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find("] doesnt exist in this KvMultiAnimSprite."), std::string::npos);
        }
    }
    // The failed calls must leave no clip selected, so an id has to be looked up before the
    // display changes.
    EXPECT_EQ(s->currVisible(), nullptr);
    s->Destroy();
}

TEST_F(KvMultiAnimSpriteTest, SwitchingAwayDropsThePendingCallback) {
    auto s = make();
    int done = 0;
    s->play("e/x/idle/", false, Callback::fn([&] { ++done; }));
    // Only 100 of the 300 ms have run when the switch comes, so the callback is still pending. The
    // 1000 ms after it would let it fire if the switch had kept it.
    frames(100);
    s->showAnim("e/x/walk/");
    frames(1000);
    EXPECT_EQ(done, 0);
    s->play("e/x/walk/", false, Callback::fn([&] { ++done; }));
    frames(210);
    EXPECT_EQ(done, 1);
    s->Destroy();
}

TEST_F(KvMultiAnimSpriteTest, FrameListenerFiresOnItsFrameAndIsReplacedPerAnimation) {
    auto s = make();
    std::vector<std::string> heard;
    s->listenOnceForFrame("e/x/idle/", 2, Callback::fn([&](std::string t) { heard.push_back(t); }),
                          std::make_shared<core::List>(core::List{"first"}));
    s->listenOnceForFrame("e/x/idle/", 2, Callback::fn([&](std::string t) { heard.push_back(t); }),
                          std::make_shared<core::List>(core::List{"second"}));
    s->loop("e/x/idle/");
    // Frame 2 is reached at about 200 ms and again at about 500 ms, so the remaining listener is
    // heard once in each of two passes. Had the first listener stayed, there would be four
    // entries.
    frames(610);
    EXPECT_EQ(heard, (std::vector<std::string>{"second", "second"}));
    s->Destroy();
    frames(600);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(KvMultiAnimSpriteTest, HitAreaNumbers) {
    auto s = make();
    s->alterHitPosOffsets(-26, -26);
    s->setHitArea(52, 52);
    EXPECT_EQ(s->hitPosOffsetX(), -26);
    EXPECT_EQ(s->hitPosOffsetY(), -26);
    // Any non-zero value makes the call replace both offsets, so x really becomes 0 here. A call
    // with two zeros changes nothing, which is why y is still 5 afterwards.
    s->alterHitPosOffsets(0, 5);
    EXPECT_EQ(s->hitPosOffsetX(), 0);
    EXPECT_EQ(s->hitPosOffsetY(), 5);
    s->alterHitPosOffsets(0, 0);
    EXPECT_EQ(s->hitPosOffsetY(), 5);
    // The width 52.9 is cut to 52, and the true flag centres the area: -52 / 2 = -26 and -40 / 2 =
    // -20. These offsets replace the earlier 0 and 5. At x = 100 the left edge becomes 100 - 26 =
    // 74.
    s->generateRectangularHitArea(KvHitRect{0, 0, 52.9, 40}, true);
    EXPECT_EQ(s->getHitArea()->width, 52);
    EXPECT_EQ(s->getHitArea()->height, 40);
    EXPECT_EQ(s->hitPosOffsetX(), -26);
    EXPECT_EQ(s->hitPosOffsetY(), -20);
    auto* first = s->getHitArea();
    s->setX(100);
    EXPECT_EQ(s->getHitArea(), first);
    EXPECT_EQ(first->x, 74);
    auto other = make();
    EXPECT_FALSE(s->kvHitTest(other.get()));  // the other has no hit area
    s->clearHitArea();
    EXPECT_EQ(s->getHitArea(), nullptr);
    s->Destroy();
    other->Destroy();
}

TEST_F(KvMultiAnimSpriteTest, LoopPauseAndStopOnTheClipOnShow) {
    auto s = make();
    auto* idle = s->clip("e/x/idle/");
    s->loop("e/x/idle/");
    frames(110);
    s->loop("e/x/idle/");  // already playing: nothing happens
    EXPECT_EQ(idle->currentFrame(), 1);
    s->pause("e/x/idle/");
    EXPECT_EQ(idle->currentFrame(), 1);
    EXPECT_FALSE(idle->isPlaying());
    s->loop("e/x/idle/");  // keeps the frame by default
    EXPECT_EQ(idle->currentFrame(), 1);
    // Pausing a clip that is already paused still moves it to the frame given, so the second call
    // must win with frame 2.
    s->pause("e/x/idle/", 0);
    s->pause("e/x/idle/", 2);
    EXPECT_EQ(idle->currentFrame(), 2);
    s->loop("e/x/idle/", false);
    EXPECT_EQ(idle->currentFrame(), 0);
    frames(110);
    // Stopping rewinds to frame 0 but hides nothing: the clip stays visible and remains the
    // current one.
    s->stop();
    EXPECT_EQ(idle->currentFrame(), 0);
    EXPECT_FALSE(idle->isPlaying());
    EXPECT_TRUE(idle->visible());
    EXPECT_EQ(s->currVisible(), idle);
    EXPECT_DOUBLE_EQ(s->setuniformFPS(5), 5);
    EXPECT_DOUBLE_EQ(s->getAnimFPS("e/x/walk/"), 5);
    s->Destroy();
    // A repeated Destroy must be harmless.
    s->Destroy();
}
