// The first tutorial's fourth step as the game window draws it (480 x 720,
// the real atlases decoded), 900 ms after the step is processed, and the
// same frame drawn again with the veil hidden: inside the hole over tile
// (1, 3) and the text panels the two agree, elsewhere the veiled frame is
// the other at half brightness (both within 3 per channel). With GRIDVALE_TUT_SHOTS naming a folder,
// both frames are written there (tut1-step4.png, tut1-step4-noveil.png).
// Then the end panels of tutorials 2 and 3, each battle won by the bot.
// Skips without a GL ES context.

#include "TutorialPlayFixture.h"

#include <cstdlib>
#include <cstdio>

#include "gridvale/uui/controls/ScreenTex.h"
#include "gridvale/uui/controls/UIWinScrnOpts.h"
#include "gridvale/uui/tutorial/TutTextDisplay.h"
#include "gridvale/uui/tutorial/TutorialCover.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlContext.h"
#include "platform/render/Painter.h"
#include "platform/scene/Image.h"
#include "platform/textures/Texture.h"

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

    // Tutorial `level` played by the bot to its win, handed the board at
    // `freeStep`; then its end panel once its bands are home: the two
    // captions of the option row are the frames named, each drawn whole
    // inside the window and on top (hiding one changes most of its
    // rectangle). With GRIDVALE_TUT_SHOTS, the frame is written there as `shot`.
    void endPanelReads(int level, int freeStep, const char* left, const char* right, const char* shot) {
        std::string why;
        gl = platform::GlContext::create(kWidth, kHeight, &why);
        if (!gl) {
            GTEST_SKIP() << "no GL ES 2 context: " << why;
        }
        onStep = [&](int step) { fighting |= step == freeStep; };
        start(level);
        ASSERT_EQ(playUntilStuck(12000, 600000), freeStep) << describe();
        ASSERT_TRUE(playUntil([] { return LiveData::level_over; }, 600000)) << "the battle is not won\n" << boardKinds();
        // Drawn as the window draws (a flash steps on as it is drawn).
        for (int i = 0; i < 60; ++i) {
            wait(100);
            draw();
        }
        auto* row = gridvale::uui::controls::UIWinScrnOpts::get_inst();
        ASSERT_TRUE(row && row->stage()) << "no end panel";
        const auto frame = draw();
        if (const char* dir = std::getenv("GRIDVALE_TUT_SHOTS"); dir && *dir) {
            EXPECT_TRUE(platform::GlContext::savePng(std::string(dir) + "/" + shot, kWidth, kHeight, frame));
        }
        const std::pair<platform::Image*, const char*> captions[] = {{row->nfoLvSel.get(), left},
                                                                     {row->nfoNextLv.get(), right}};
        for (const auto& [caption, name] : captions) {
            SCOPED_TRACE(name);
            const auto wanted = gridvale::uui::controls::ScreenTex::ui(name);
            ASSERT_TRUE(caption->texture() && caption->texture()->root() == wanted->root());
            EXPECT_EQ(caption->texture()->uvToRoot().tx, wanted->uvToRoot().tx);
            EXPECT_EQ(caption->texture()->uvToRoot().ty, wanted->uvToRoot().ty);
            const Box b = box(caption->getBounds(&starling->stage()), 0);
            EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= kWidth && b.y1 <= kHeight)
                << b.x0 << "," << b.y0 << " to " << b.x1 << "," << b.y1;
            caption->setVisible(false);
            const auto without = draw();
            caption->setVisible(true);
            int changed = 0, all = 0;
            for (int y = std::max(b.y0, 0); y < std::min(b.y1, kHeight); ++y)
                for (int x = std::max(b.x0, 0); x < std::min(b.x1, kWidth); ++x, ++all) {
                    const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
                    changed += frame[i] != without[i] || frame[i + 1] != without[i + 1] || frame[i + 2] != without[i + 2];
                }
            EXPECT_GT(all, 0);
            EXPECT_GE(changed * 4, all) << changed << " of " << all << " pixels are the caption's";
        }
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

TEST_F(TutorialFrames, TheEndPanelOfTheSecondTutorialOffersTheSelectAndTheNextTutorial) {
    frameMs = 16;
    endPanelReads(97, 55, "misc/nfo_tutsel", "misc/nfo_nexttut", "tut2-end.png");
}

TEST_F(TutorialFrames, TheEndPanelOfTheThirdTutorialOffersTheLevelsAndTheGame) {
    frameMs = 16;
    readMs = 600;
    endPanelReads(96, 67, "misc/pmenu_nfo_lvsel", "misc/nfo_begingame", "tut3-end.png");
}

}  // namespace
}  // namespace tutorialplay
