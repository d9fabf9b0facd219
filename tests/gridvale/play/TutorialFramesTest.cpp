// The first tutorial's fourth step as the game window draws it (480 x 720,
// the real atlases decoded), 900 ms after the step is processed, and the
// same frame drawn again with the veil hidden: inside the hole over tile
// (1, 3) and the text panels the two agree, elsewhere the veiled frame is
// the other at half brightness (both within 3 per channel). With GRIDVALE_TUT_SHOTS naming a folder,
// both frames are written there (tut1-step4.png, tut1-step4-noveil.png).
// Skips without a GL ES context.

#include "TutorialPlayFixture.h"

#include <cstdlib>
#include <cstdio>

#include "gridvale/uui/tutorial/TutTextDisplay.h"
#include "gridvale/uui/tutorial/TutorialCover.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlContext.h"
#include "platform/render/Painter.h"

namespace tutorialplay {
namespace {

class TutorialFrames : public TutorialPlayThrough {
protected:
    static constexpr int kWidth = 480, kHeight = 720;
    static constexpr double kScale = kWidth / 320.0;

    void SetUp() override {
        TutorialPlayThrough::SetUp();
        GridVale::ForTests::atlasPage = nullptr;  // the real pages, decoded
    }
    std::vector<std::uint8_t> draw() {
        platform::GlBackend backend;
        platform::Painter painter(backend);
        painter.renderStage(starling->stage(), kWidth, kHeight);
        return gl->readPixels();
    }
    // A rectangle of the stage in window pixels, grown by `by` (shrunk when negative).
    struct Box {
        int x0, y0, x1, y1;
        bool has(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    };
    static Box box(const platform::Rectangle& r, int by) {
        return {static_cast<int>(r.x * kScale) - by, static_cast<int>(r.y * kScale) - by,
                static_cast<int>((r.x + r.width) * kScale) + by, static_cast<int>((r.y + r.height) * kScale) + by};
    }

    std::unique_ptr<platform::GlContext> gl;
};

TEST_F(TutorialFrames, StepFourOfTheFirstTutorialIsTheBoardAtHalfBrightnessBesideItsHoleAndText) {
    std::string why;
    gl = platform::GlContext::create(kWidth, kHeight, &why);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
    frameMs = 16;
    start(98);
    ASSERT_TRUE(playUntil([] { return TutorialConductor::currNodeIndex == 3; }, 60000)) << "step 4 not reached";
    // Processed once its delay has passed: the tile hole is cut then.
    ASSERT_TRUE(playUntil([] { return TutorialConductor::cover && !windows().empty(); }, 5000));
    wait(900);
    ASSERT_TRUE(TutorialConductor::cover && TutorialConductor::display);

    const auto veiled = draw();
    TutorialConductor::cover->setVisible(false);
    const auto bare = draw();
    TutorialConductor::cover->setVisible(true);
    ASSERT_EQ(veiled.size(), static_cast<std::size_t>(kWidth) * kHeight * 4);
    ASSERT_EQ(bare.size(), veiled.size());
    if (const char* dir = std::getenv("GRIDVALE_TUT_SHOTS"); dir && *dir) {
        EXPECT_TRUE(platform::GlContext::savePng(std::string(dir) + "/tut1-step4.png", kWidth, kHeight, veiled));
        EXPECT_TRUE(platform::GlContext::savePng(std::string(dir) + "/tut1-step4-noveil.png", kWidth, kHeight, bare));
    }

    // The hole over tile (1, 3), and the text panels on screen.
    const platform::Rectangle tile(4 + 52 * 1, 106 + 52 * 3, 52, 52);
    std::vector<platform::Rectangle> panels;
    for (const auto& text : TutorialConductor::display->inUse)
        if (text && text->visible()) panels.push_back(text->getBounds(&starling->stage()));
    ASSERT_FALSE(panels.empty()) << "step 4 shows its texts";
    // (Edges are left out: the hole's shape and the panels' rims are soft.)
    auto inside = [&](int x, int y) {
        if (box(tile, -8).has(x, y)) return true;
        for (const auto& p : panels)
            if (box(p, -8).has(x, y)) return true;
        return false;
    };
    auto near = [&](int x, int y) {
        if (box(tile, 8).has(x, y)) return true;
        for (const auto& p : panels)
            if (box(p, 4).has(x, y)) return true;
        return false;
    };
    int same = 0, halved = 0, badSame = 0, badHalved = 0;
    std::string firstBad;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool in = inside(x, y);
            if (!in && near(x, y)) continue;
            const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
            bool ok = true;
            for (int c = 0; c < 3; ++c) {
                const int v = veiled[i + c], b = bare[i + c];
                ok &= std::abs(v - (in ? b : b / 2.0)) <= 3;
            }
            (in ? same : halved) += 1;
            if (!ok) {
                (in ? badSame : badHalved) += 1;
                if (firstBad.empty()) {
                    char buf[128];
                    std::snprintf(buf, sizeof buf, "(%d, %d) veiled %d,%d,%d bare %d,%d,%d", x, y, veiled[i], veiled[i + 1],
                                  veiled[i + 2], bare[i], bare[i + 1], bare[i + 2]);
                    firstBad = buf;
                }
            }
        }
    EXPECT_GT(same, 50 * 50);
    EXPECT_GT(halved, kWidth * kHeight / 2);
    EXPECT_EQ(badSame, 0) << "first differing pixel " << firstBad;
    EXPECT_EQ(badHalved, 0) << "first differing pixel " << firstBad;
}

}  // namespace
}  // namespace tutorialplay
