/*
 * Drives an animated clip on the virtual clock and checks its playback, callbacks, frame events,
 * tweens and render hook. A clip moves only when the juggler advances it, so frames(ms) is what
 * makes time pass, in steps of 10 ms. With frames of 100 ms, the expected frame follows from the
 * time elapsed since the clip last started. Play, loop, pause and stop all act on that one
 * position and on the single completion callback the clip holds, and Destroy ends whatever tweens
 * are still running.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../KelvarFixture.h"
#include "platform/textures/ConcreteTexture.h"
#include "kv/ol/vor/kelvar/display/KvAnimatedSprite.h"
#include "platform/render/Painter.h"
#include "platform/render/RecordingBackend.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"
#include "platform/textures/Texture.h"

using core::Callback;
using kv::ol::vor::kelvar::display::KvAnimatedSprite;

namespace {

class KvAnimatedSpriteTest : public kelvar_test::KelvarFixture {
protected:
    // Four frames of 10 fps (100 ms each), 52 x 40.
    std::shared_ptr<KvAnimatedSprite> make(int frames = 4, bool inJuggler = true) {
        KvAnimatedSprite::Textures t;
        for (int i = 0; i < frames; ++i) t.push_back(kelvar_test::texture(52, 40));
        auto s = std::make_shared<KvAnimatedSprite>(t, 10);
        // Outside the juggler the clip's time stands still, and its frame changes only when set by
        // hand.
        if (inJuggler) starling->juggler().add(s);
        return s;
    }
};

}  // namespace

TEST_F(KvAnimatedSpriteTest, ConstructionRefusesWhatTheClipRefuses) {
    EXPECT_THROW(KvAnimatedSprite(KvAnimatedSprite::Textures{}), std::invalid_argument);
    KvAnimatedSprite::Textures one{kelvar_test::texture(4, 4)};
    try {
        KvAnimatedSprite bad(one, 0);
        FAIL();
    } catch (const std::exception& e) {
        // With a start position of 0, rfind can match only at the beginning, so a result of 0
        // means the message starts with this prefix.
        EXPECT_EQ(std::string(e.what()).rfind("Invalid fps: ", 0), 0u);
    }
    auto s = make();
    EXPECT_EQ(s->id().size(), 6u);
    // The pivot is the centre of the 52 x 40 frame.
    EXPECT_EQ(s->pivotX(), 26);
    EXPECT_EQ(s->pivotY(), 20);
}

TEST_F(KvAnimatedSpriteTest, LoopsFromConstructionAndPlaysOnceOnDoPlay) {
    auto s = make();
    // 250 ms falls in frame 2. Another 200 ms makes 450, past the 400 ms length, so the loop is
    // back in frame 0.
    frames(250);
    EXPECT_EQ(s->currentFrame(), 2);
    frames(200);
    EXPECT_EQ(s->currentFrame(), 0);  // looped
    int done = 0;
    std::vector<std::string> got;
    // The list supplies the callback's arguments, so 2 and "b" arrive as n and t and give "2b".
    s->doPlay(false, Callback::fn([&](int n, std::string t) { got.push_back(std::to_string(n) + t); ++done; }),
              std::make_shared<core::List>(core::List{2, "b"}));
    EXPECT_EQ(s->currentFrame(), 0);
    // One step short of the 400 ms a full play takes; the next 30 ms carry it past the end.
    frames(390);
    EXPECT_EQ(done, 0);
    frames(30);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(got, std::vector<std::string>{"2b"});
    EXPECT_EQ(s->currentFrame(), 3);
    EXPECT_FALSE(s->isPlaying());
    // Finished: playing on from the current frame neither moves nor calls back.
    s->doPlay(true, Callback::fn([&] { ++done; }));
    frames(500);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(s->currentFrame(), 3);
}

TEST_F(KvAnimatedSpriteTest, OnlyTheLatestCallbackRunsAndStopDropsIt) {
    auto s = make();
    std::vector<std::string> calls;
    s->doPlay(false, Callback::fn([&] { calls.push_back("A"); }));
    frames(100);
    // Replaces A and restarts the clip. The 500 ms that follow cover a whole play, so A would show
    // up if it were still held.
    s->doPlay(false, Callback::fn([&] { calls.push_back("B"); }));
    frames(500);
    EXPECT_EQ(calls, std::vector<std::string>{"B"});
    s->doPlay(false, Callback::fn([&] { calls.push_back("C"); }));
    // Rewinds to frame 0 and forgets C, so looping on for 1000 ms calls nothing.
    s->stop();
    EXPECT_EQ(s->currentFrame(), 0);
    s->doLoop();
    frames(1000);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(KvAnimatedSpriteTest, LoopAndPauseKeepOrMoveTheFrame) {
    auto s = make();
    frames(210);
    s->doPause();
    EXPECT_EQ(s->currentFrame(), 2);
    // Without an argument the loop goes on from the current frame; with false it starts again at
    // frame 0.
    s->doLoop();
    EXPECT_EQ(s->currentFrame(), 2);
    s->doLoop(false);
    EXPECT_EQ(s->currentFrame(), 0);
    s->doPause(3);
    EXPECT_EQ(s->currentFrame(), 3);
    frames(300);
    EXPECT_EQ(s->currentFrame(), 3);
    // A negative frame pauses the clip where it stands.
    s->doPause(-1);
    EXPECT_EQ(s->currentFrame(), 3);
    EXPECT_THROW(s->doPlayBackwards(), std::logic_error);
}

TEST_F(KvAnimatedSpriteTest, FrameChangesAreAnnouncedOnceAsked) {
    auto s = make();
    std::vector<int> heard;
    // The sprite's id ends the event type, so each clip announces under a type of its own.
    const std::string type = std::string("KvDisplayObjEvent-kvanfrup") + s->id();
    Oper::evtAlways(Oper::Caller(nullptr), type, Callback::fn([&](platform::Event* e) {
                        heard.push_back((*e->passedArgs())[0].asInt());
                    }));
    frames(200);
    EXPECT_TRUE(heard.empty());
    // Asking for the type is what switches the announcements on; the 200 ms before it passed in
    // silence. From frame 2 the next 200 ms bring frame 3 and then the wrap to 0.
    EXPECT_EQ(s->evtFrameChanged(), type);
    frames(200);
    EXPECT_EQ(heard, (std::vector<int>{3, 0}));
}

TEST_F(KvAnimatedSpriteTest, PositionComplexCallsBackWhenTheLongerTweenEnds) {
    struct Case {
        int msX, msY, callAt;
    };
    // The longer tween is once x and once y. With equal lengths both end together, and the
    // callback must still run just once.
    for (const Case& c : {Case{300, 500, 500}, Case{500, 300, 500}, Case{400, 400, 400}}) {
        auto s = make(1);
        int done = 0;
        s->toPositionComplex(10, 20, c.msX, c.msY, "", "", Callback::fn([&] { ++done; }));
        frames(c.callAt - 10);
        EXPECT_EQ(done, 0) << c.msX << "/" << c.msY;
        frames(20);
        EXPECT_EQ(done, 1) << c.msX << "/" << c.msY;
        s->Destroy();
    }
}

TEST_F(KvAnimatedSpriteTest, BounceScalesUpThenDown) {
    auto s = make(1);
    s->bounce(1.2, 1, 100, 150, "easeOut", "easeIn");
    frames(100);
    EXPECT_DOUBLE_EQ(s->scaleX(), 1.2);
    frames(160);  // the down tween starts on the frame after the up one ends
    EXPECT_DOUBLE_EQ(s->scaleX(), 1);
    EXPECT_DOUBLE_EQ(s->scaleY(), 1);
}

TEST_F(KvAnimatedSpriteTest, DestroyDuringTheUpPhaseEndsTheBounce) {
    auto s = make(1);
    s->bounce(2, 0.5, 100, 100, "", "");
    // Halfway up. Destroy leaves the scale between 1 and 2, and the down phase never starts.
    frames(50);
    s->Destroy();
    frames(300);
    EXPECT_GT(s->scaleX(), 1);
    EXPECT_LT(s->scaleX(), 2);
    s->Destroy();  // a second time does nothing
}

TEST_F(KvAnimatedSpriteTest, ASpriteMayDestroyItselfFromItsOwnTweenCompletion) {
    auto holder = std::make_shared<platform::Sprite>();
    auto s = make();
    holder->addChild(s);
    std::weak_ptr<KvAnimatedSprite> weak = s;
    KvAnimatedSprite* raw = s.get();
    // The raw pointer adds no owner, so the callback does not itself keep the sprite alive.
    s->toAlpha(0, 100, "", Callback::bound(raw, [raw, &holder] {
                   raw->Destroy();
                   holder->removeChild(raw, false);  // the last owner lets go
               }));
    s->toPosition(50, 50, 300);  // would outlive the sprite's life
    // Drops the test's own reference, so the sprite now lives only through the holder and whatever
    // still runs it.
    s.reset();
    frames(400);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(holder->numChildren(), 0);
}

TEST_F(KvAnimatedSpriteTest, TheModifierRunsBeforeEveryRender) {
    platform::Stage stage(100, 100);
    auto s = make(2, false);
    stage.addChild(s);
    std::vector<int> seen;
    s->setModCall(Callback::fn([&](KvAnimatedSprite* clip) {
        seen.push_back(clip->currentFrame());
        clip->setColor(0xFF0000);  // a tint applied just before drawing
    }));
    platform::RecordingBackend backend;
    platform::Painter painter(backend);
    // The hook runs within the render and sees the frame about to be drawn: 0 now, 1 after the
    // change below.
    painter.renderStage(stage, 100, 100);
    s->setCurrentFrame(1);
    painter.renderStage(stage, 100, 100);
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    EXPECT_EQ(s->color(), 0xFF0000u);
    s->setVisible(false);
    painter.renderStage(stage, 100, 100);
    EXPECT_EQ(seen.size(), 2u);  // not drawn: not called
}

// A clip in the juggler that does not play skips its advance: it keeps its
// frame, tells no frame change, and a clip played again goes on from where
// its time stood, as if the skipped advances had run.
TEST_F(KvAnimatedSpriteTest, AClipThatDoesNotPlayStaysPutAndGoesOnWhenPlayedAgain) {
    struct Case {
        const char* name;
        std::function<void(KvAnimatedSprite&)> still;   // leaves the clip not playing
        std::function<void(KvAnimatedSprite&)> resume;  // plays it again
        int frameWhileStill;
        int frameAfter;  // 150 ms after the resume
    };
    // The clip stands at 150 ms when each case begins. Paused on frame 2 it resumes from 200 and
    // reaches 350, frame 3; paused in place it goes from 150 to 300, also frame 3. After a stop,
    // or a fresh play, it counts from 0 to 150, frame 1.
    const Case cases[] = {
        {"paused on frame 2", [](KvAnimatedSprite& s) { s.doPause(2); }, [](KvAnimatedSprite& s) { s.doLoop(); }, 2,
         3},
        {"paused where it stood", [](KvAnimatedSprite& s) { s.doPause(); }, [](KvAnimatedSprite& s) { s.doLoop(); },
         1, 3},
        {"stopped", [](KvAnimatedSprite& s) { s.stop(); }, [](KvAnimatedSprite& s) { s.doLoop(); }, 0, 1},
        {"a play run to its end", [](KvAnimatedSprite& s) { s.doPlay(true); },
         [](KvAnimatedSprite& s) { s.doPlay(false); }, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = make();
        std::vector<int> told;
        Oper::evtAlways(Oper::Caller(nullptr), s->evtFrameChanged(), Callback::fn([&](platform::Event* e) {
                            told.push_back((*e->passedArgs())[0].asInt());
                        }));
        frames(150);  // looping from construction: frame 1
        ASSERT_EQ(s->currentFrame(), 1);
        c.still(*s);
        // Only the play case is still running here. It continues from 150 ms, so 400 ms is more
        // than the 250 it has left.
        if (s->isPlaying()) frames(400);  // the play runs out first
        // Forgets the changes told while the clip looped or moved to its resting frame, so the
        // check below covers only the still second.
        told.clear();
        const int before = s->currentFrame();
        EXPECT_EQ(before, c.frameWhileStill);
        frames(1000);
        EXPECT_EQ(s->currentFrame(), before);
        EXPECT_TRUE(told.empty());
        c.resume(*s);
        frames(150);
        EXPECT_EQ(s->currentFrame(), c.frameAfter);
        EXPECT_FALSE(told.empty());
        s->Destroy();
    }
}
