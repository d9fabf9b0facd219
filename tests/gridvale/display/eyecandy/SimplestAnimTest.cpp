// The timer-driven frame animation, and the level's ground background.

#include <gtest/gtest.h>

#include <stdexcept>

#include "gridvale/data/LevelsData.h"
#include "gridvale/display/BoardFixture.h"
#include "gridvale/display/core/LvAnimInBg.h"
#include "gridvale/display/eyecandy/SimplestAnim.h"

namespace boardtest {
namespace {

using gridvale::display::core::LvAnimInBg;
using gridvale::display::eyecandy::SimplestAnim;

// Frames are numbered tiles, so a run of the animation can be written as a list of integers. The
// tests move time with wait(), read the tile on show, and compare platform::Timers::count() with
// an earlier value to prove that a timer was replaced or released.
class SimplestAnimTest : public BoardTest {
protected:
    static SimplestAnim::Textures tiles(std::initializer_list<int> numbers) {
        SimplestAnim::Textures out;
        for (int n : numbers) out.push_back(frameOf("e/tiles/" + std::to_string(n)));
        return out;
    }
    // Finds the tile number by comparing textures, and gives 0 when the animation shows none of
    // tiles 1 to 6.
    int shown(const SimplestAnim& anim) const {
        for (int n = 1; n <= 6; ++n)
            if (anim.texture() == frameOf("e/tiles/" + std::to_string(n))) return n;
        return 0;
    }
    // The tile shown at each of `steps` ticks of `ms`.
    std::vector<int> sequence(const SimplestAnim& anim, int ms, int steps) {
        // The tile on show before any wait comes first, so the result has steps + 1 entries.
        std::vector<int> out{shown(anim)};
        for (int i = 0; i < steps; ++i) {
            wait(ms);
            out.push_back(shown(anim));
        }
        return out;
    }
};

TEST_F(SimplestAnimTest, ShowsItsFramesInTurnOnTheIntervalTimer) {
    // Five ticks over four frames wrap around once: 1, 2, 3, 4, then 1 and 2 again.
    auto started = std::make_shared<SimplestAnim>(tiles({1, 2, 3, 4}), 250, 10, 20, true);
    EXPECT_EQ(sequence(*started, 250, 5), (std::vector<int>{1, 2, 3, 4, 1, 2}));
    EXPECT_FALSE(started->touchable());
    EXPECT_EQ(started->pivotX(), 12);  // centred on the 24 x 24 frame
    EXPECT_EQ(started->x(), 10);

    // Built without starting and without centring, so the pivot stays at 0 and the first frame
    // holds until loop() is called.
    auto waiting = std::make_shared<SimplestAnim>(tiles({1, 2}), 250, 0, 0, false, false);
    EXPECT_EQ(waiting->pivotX(), 0);
    EXPECT_EQ(sequence(*waiting, 250, 3), (std::vector<int>{1, 1, 1, 1}));
    waiting->loop(100);
    EXPECT_EQ(sequence(*waiting, 100, 2), (std::vector<int>{1, 2, 1}));
}

TEST_F(SimplestAnimTest, OneTimerAtATime) {
    auto anim = std::make_shared<SimplestAnim>(tiles({1, 2, 3}), 100);
    const std::size_t before = platform::Timers::count();
    anim->loop(100);
    // The second loop() replaces the first timer. Had the 100 ms one survived, the tile would have
    // changed long before 299 ms.
    anim->loop(300);
    EXPECT_EQ(platform::Timers::count(), before + 1);
    wait(299);
    EXPECT_EQ(shown(*anim), 1);
    wait(1);
    EXPECT_EQ(shown(*anim), 2);

    // New frames without restart: stopped on the new first frame.
    anim->replaceFrames(tiles({5, 6}), 50);
    // A cbid of -1 means that no timer is held.
    EXPECT_EQ(anim->cbid(), -1);
    EXPECT_EQ(sequence(*anim, 300, 2), (std::vector<int>{5, 5, 5}));
    // With restart: the new frames at the new interval.
    anim->replaceFrames(tiles({4, 3, 2}), 50, true);
    EXPECT_EQ(sequence(*anim, 50, 3), (std::vector<int>{4, 3, 2, 4}));
    // Without frames: logged, the frames on show stay and keep running.
    core::Log::setSink([this](core::Log::Level, std::string_view m) { logged.emplace_back(m); });
    // The refused call must not take over its interval either: the next frame still comes after 50
    // ms, from 4 to 3.
    anim->replaceFrames({}, 10, true);
    EXPECT_EQ(logged.size(), 1u);
    EXPECT_EQ(sequence(*anim, 50, 1), (std::vector<int>{4, 3}));

    anim->stop();
    // Stepping by hand works without a timer and goes on from the current frame, so 3 is followed
    // by 2.
    anim->nextFrame();
    EXPECT_EQ(shown(*anim), 2);
    EXPECT_EQ(sequence(*anim, 100, 1), (std::vector<int>{2, 2}));
    EXPECT_EQ(platform::Timers::count(), before);
}

TEST_F(SimplestAnimTest, AnEmptyFrameListIsRefused) {
    EXPECT_THROW(SimplestAnim(SimplestAnim::Textures{}, 100), std::invalid_argument);
}

TEST_F(SimplestAnimTest, GlidesLinearlyWithAnEmptyCurveName) {
    auto anim = std::make_shared<SimplestAnim>(tiles({1}), 100);
    root->addChild(anim);
    // Linear means 200 x 100 / 400 = 50 after a quarter of the time. The y glide, started later
    // with no curve given, behaves alike: -40 x 100 / 200 = -20. The two overlap without
    // disturbing each other.
    anim->toX(200, 400, "");
    wait(100);
    EXPECT_NEAR(anim->x(), 50, 1e-9);
    anim->toY(-40, 200);
    wait(100);
    EXPECT_NEAR(anim->y(), -20, 1e-9);
    wait(300);
    EXPECT_EQ(anim->x(), 200);
}

// Both ways of ending drop the timer and the textures, and either may be called again afterwards.
// Once torn down, nextFrame() and loop() do nothing, so the loop(10) below must not raise the
// timer count.
TEST_F(SimplestAnimTest, DestroyAndDisposeAreOneTeardown) {
    const std::size_t before = platform::Timers::count();
    for (bool byDispose : {false, true}) {
        SCOPED_TRACE(byDispose);
        auto anim = std::make_shared<SimplestAnim>(tiles({1, 2}), 50, 0, 0, true);
        root->addChild(anim);
        wait(50);
        const auto last = anim->texture();
        if (byDispose) anim->dispose();
        else anim->Destroy();
        EXPECT_EQ(anim->cbid(), -1);
        EXPECT_TRUE(anim->textures().empty());
        EXPECT_EQ(platform::Timers::count(), before);
        wait(200);
        anim->Destroy();
        anim->dispose();
        anim->nextFrame();
        anim->loop(10);
        wait(50);
        EXPECT_EQ(platform::Timers::count(), before);
        EXPECT_TRUE(contains(*root, anim.get()));  // the owner takes it off
        root->removeChild(anim.get());
        (void)last;
    }
}

TEST_F(SimplestAnimTest, TheLevelGroundRepeatsItsTileBelowTheBoard) {
    int level = 0;
    // Looks for the first level whose record has background 3, which should then show tile 3. A
    // level of 0 stands for none found and stops the test.
    for (const auto& [id, record] : gridvale::data::LevelsData::levelsDataShim().rows())
        if (record->find("bg") && record->find("bg")->asInt() == 3) {
            level = id;
            break;
        }
    ASSERT_NE(level, 0);
    auto ground = std::make_shared<LvAnimInBg>(level);
    gmBase->addChildAt(ground, 0);
    EXPECT_EQ(ground->get_texture(), frameOf("e/tiles/3"));
    EXPECT_EQ(ground->x(), -32);
    EXPECT_EQ(ground->y(), 480);
    EXPECT_EQ(ground->width(), 384);
    EXPECT_EQ(ground->height(), 300);
    EXPECT_EQ(ground->blendModeName(), "none");
    // The batch has to be brought up to date before its vertices are counted.
    ground->validate();
    // 16 columns by 13 rows, the last row cut to half a tile.
    EXPECT_EQ(ground->batch().numVertices(), 16 * 13 * 4);
    const platform::Rectangle b = ground->batch().getBounds(ground.get());
    EXPECT_EQ(b.width, 384);
    EXPECT_EQ(b.height, 300);

    core::Log::setSink([this](core::Log::Level, std::string_view m) { logged.emplace_back(m); });
    // A level without a record falls back to tile 1 and logs one message; the sink is set first in
    // order to catch it.
    auto unknown = std::make_shared<LvAnimInBg>(555);
    EXPECT_EQ(unknown->get_texture(), frameOf("e/tiles/1"));
    EXPECT_EQ(logged.size(), 1u);
}

}  // namespace
}  // namespace boardtest
