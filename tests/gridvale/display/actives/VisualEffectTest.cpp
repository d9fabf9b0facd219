// The one-shot effects over the board: what they show, where, for how long,
// their leaving "ovrgame" and their disposal, and the effects that have no
// frames.

#include <gtest/gtest.h>

#include "gridvale/display/BoardFixture.h"
#include "gridvale/display/actives/BespokeVisualEffect.h"
#include "gridvale/display/actives/VisualEffect.h"

namespace boardtest {
namespace {

using gridvale::display::actives::BespokeVisualEffect;
using gridvale::display::actives::VisualEffect;

// Runs on the board fixture with the log sink redirected and the layer's two events recorded.
// Tests hold effects through weak pointers and step the clock with wait(), so an expired pointer
// shows that nothing owns the effect any longer.
class VisualEffectTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        core::Log::setSink([this](core::Log::Level, std::string_view m) { logged.emplace_back(m); });
        // Only the types: a recorded payload would hold the effects.
        for (const char* type : {"FleetingObjEvt-ogoc", "FleetingObjEvt-ogod"})
            Oper::evtAlways(nullptr, type, core::Callback::raw(1, [this](const core::List& a) {
                                types.push_back(a.at(0).as<kv::ol::vor::core::KvEvt>()->type());
                                return core::Value();
                            }));
    }
    // Event types in order of arrival; a recorded type is a plain string, so this list keeps no
    // effect alive.
    std::vector<std::string> types;
};

TEST_F(VisualEffectTest, PlaysItsFramesOnceThenLeavesAndIsDisposed) {
    // Only a weak pointer outlives the inner block, so the effect has to be kept alive by the
    // display side and not by the test.
    std::weak_ptr<VisualEffect> watch;
    {
        auto effect = VisualEffect::create(5, 100, 150, 18, 0xFFFFFF);
        ASSERT_NE(effect, nullptr);
        watch = effect;
        EXPECT_EQ(effect->numFrames(), 9);
        EXPECT_EQ(effect->texture(), frameOf("e/effects/ANTI/01"));
        EXPECT_TRUE(contains(*ovrgame, effect.get()));
        // Centred on its point: the frame is 64 x 64.
        const platform::Rectangle b = effect->getBounds(ovrgame.get());
        // With a 64-pixel frame centred on (100, 150), the box starts at (68, 118).
        EXPECT_EQ(b.x + b.width / 2, 100);
        EXPECT_EQ(b.y + b.height / 2, 150);
        EXPECT_EQ(b.width, 64);
    }
    // Nine frames at 18 a second last 500 ms. At 250 ms, 4.5 frames have gone by, so the fifth is
    // showing.
    wait(250);
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(watch.lock()->texture(), frameOf("e/effects/ANTI/05"));
    // Up to 499 ms the effect is still on the layer; the next millisecond ends the last frame and
    // takes it off.
    wait(249);
    EXPECT_EQ(ovrgame->numChildren(), 1);
    wait(1);
    EXPECT_EQ(ovrgame->numChildren(), 0);
    EXPECT_EQ(types, (std::vector<std::string>{"FleetingObjEvt-ogoc", "FleetingObjEvt-ogod"}));
    ASSERT_FALSE(watch.expired());
    // Leaving the layer and disposal are separate steps 10 ms apart: at 509 ms the effect still
    // exists undisposed, at 510 ms it is gone.
    wait(9);
    ASSERT_FALSE(watch.expired());
    EXPECT_FALSE(watch.lock()->isDisposed());
    wait(1);
    EXPECT_TRUE(watch.expired());  // disposed and owned by nobody
}

TEST_F(VisualEffectTest, WhiteIsNoTintWhetherGivenOrNot) {
    auto plain = VisualEffect::create(1, 10, 10);
    auto white = VisualEffect::create(1, 10, 10, 12, 0xFFFFFF);
    auto green = VisualEffect::create(1, 10, 10, 12, 0x40FF40);
    EXPECT_EQ(plain->color(), 0xFFFFFFu);
    EXPECT_EQ(white->color(), 0xFFFFFFu);
    EXPECT_EQ(green->color(), 0x40FF40u);
    // No rate was passed here, so this pins the default of 12 frames a second.
    EXPECT_NEAR(plain->fps(), 12, 1e-9);
    // The three trailing arguments change nothing.
    auto extra = VisualEffect::create(1, 10, 10, 12, 0xFFFFFF, -6, -4, false);
    EXPECT_EQ(extra->getBounds(ovrgame.get()).x, plain->getBounds(ovrgame.get()).x);
}

TEST_F(VisualEffectTest, APrefixGivesTheFramesOfItsKind) {
    auto byKind = VisualEffect::create(3, 0, 0);
    auto byPrefix = VisualEffect::create(core::Value("effects/CURE/"), 0, 0);
    ASSERT_TRUE(byKind && byPrefix);
    EXPECT_EQ(byKind->numFrames(), 15);
    ASSERT_EQ(byPrefix->numFrames(), byKind->numFrames());
    // Compares the texture pointers, so both routes must give the same frames in the same order,
    // not just equally many.
    for (int i = 0; i < byKind->numFrames(); ++i) EXPECT_EQ(byPrefix->getFrameTexture(i), byKind->getFrameTexture(i));
    auto sparkles = VisualEffect::create(core::Value("effects/LineageSparkles/ROGUE/"), 0, 0, 12, 0x436749);
    ASSERT_NE(sparkles, nullptr);
    EXPECT_EQ(sparkles->numFrames(), 14);
}

TEST_F(VisualEffectTest, AnEffectWithoutFramesShowsNothingAndLogs) {
    for (const core::Value& effect : {core::Value(99), core::Value(""), core::Value("effects/NOSUCH/")}) {
        SCOPED_TRACE(effect.toString());
        logged.clear();
        EXPECT_EQ(VisualEffect::create(effect, 5, 5), nullptr);
        EXPECT_EQ(BespokeVisualEffect::create(effect, 5, 5), nullptr);
        // One line from each of the two calls; the list is cleared at the start of every round.
        EXPECT_EQ(logged.size(), 2u);
    }
    // Neither event was sent, so a refused effect never reaches the layer at all.
    EXPECT_TRUE(types.empty());
    EXPECT_EQ(ovrgame->numChildren(), 0);
}

TEST_F(VisualEffectTest, TheLineActionMarkerShrinksAndFadesOverItsOwnTime) {
    // The returned pointer dies with this statement, so the next check fails unless something else
    // already owns the marker.
    std::weak_ptr<BespokeVisualEffect> watch = BespokeVisualEffect::create(8, 200, 300);
    ASSERT_FALSE(watch.expired());
    auto marker = watch.lock();
    EXPECT_EQ(marker->numFrames(), 1);
    EXPECT_FALSE(marker->isPlaying());
    EXPECT_TRUE(contains(*ovrgame, marker.get()));
    const platform::Rectangle b = marker->getBounds(ovrgame.get());
    EXPECT_EQ(b.x + b.width / 2, 200);
    EXPECT_EQ(b.y + b.height / 2, 300);
    wait(300);
    // The fade is linear over 600 ms: half of it leaves alpha at 0.5, while the eased scale is
    // already below one half.
    EXPECT_NEAR(marker->alpha(), 0.5, 1e-9);
    EXPECT_GT(marker->scaleX(), 0.01);
    EXPECT_LT(marker->scaleX(), 0.5);  // "easeOut": past half way
    EXPECT_DOUBLE_EQ(marker->scaleX(), marker->scaleY());
    wait(299);
    EXPECT_TRUE(contains(*ovrgame, marker.get()));
    wait(1);
    EXPECT_FALSE(contains(*ovrgame, marker.get()));
    // This local pointer would itself keep the marker alive, so it must go before the expiry check
    // 10 ms later.
    marker.reset();
    wait(10);
    EXPECT_TRUE(watch.expired());

    // Several frames loop at 12 a second while it fades.
    auto looping = BespokeVisualEffect::create(1, 0, 0);
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_TRUE(looping->loop());
    EXPECT_NEAR(looping->fps(), 12, 1e-9);
}

TEST_F(VisualEffectTest, HundredsMadeAndForgottenAllGo) {
    std::vector<std::weak_ptr<VisualEffect>> made;
    // Every third effect is a marker; the others take kinds 2, 3, 5, 6, 8 and 9 at 17 to 24 frames
    // a second, so their endings are spread out.
    for (int i = 0; i < 300; ++i) {
        if (i % 3 == 0) made.push_back(BespokeVisualEffect::create(8, i, i));
        else made.push_back(VisualEffect::create(1 + i % 9, i, i, 16 + i % 9));
        // Runs six times, 42 ms in all, too short for even the first marker with its 600 ms to
        // finish before the check below.
        if (i % 50 == 0) wait(7);
    }
    for (const auto& w : made) EXPECT_FALSE(w.expired());
    // Outlasts the slower cases: kind 3 has 15 frames and gets 18 a second here, about 833 ms,
    // plus the 10 ms before disposal.
    wait(1200);
    EXPECT_EQ(ovrgame->numChildren(), 0);
    for (const auto& w : made) EXPECT_TRUE(w.expired());
}

// Effects still playing when the level's screen goes are freed with it.
TEST_F(VisualEffectTest, EffectsLeftPlayingDieWithTheScreen) {
    std::weak_ptr<VisualEffect> playing = VisualEffect::create(2, 0, 0);
    std::weak_ptr<VisualEffect> ending = VisualEffect::create(7, 0, 0, 60);
    // The wait has to land in the 10 ms between leaving the layer and disposal; a longer one would
    // free the effect before the teardown under test.
    wait(90);  // the bubble has left its layer and waits for disposal
    ASSERT_FALSE(playing.expired());
    ASSERT_FALSE(ending.expired());
    // Destroying the layer cannot release the ending effect, which is no longer its child, so the
    // framework is dropped too before either pointer is checked.
    ovrgame->Destroy();
    starling.reset();
    EXPECT_TRUE(playing.expired());
    EXPECT_TRUE(ending.expired());
    // Puts a framework back in the fixture for whatever runs after the test body.
    starling = std::make_unique<platform::Starling>();
}

}  // namespace
}  // namespace boardtest
