// The stage drawn into its viewport (the one touches map through): where a
// touch lands is where the picture shows the same point of the stage, every stage pixel is drawn
// whole (a block of one colour around its centre, however the window scales
// it), and the rest of the window is the stage's colour.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/TouchProcessor.h"
#include "platform/render/GlContext.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Stage.h"

using namespace platform;

namespace {
constexpr std::uint32_t kStageColour = 0x102030;

std::uint32_t colourOfCell(int i, int j) { return (i + j) % 2 ? 0xFF0000 : 0x00FF00; }

int channelGap(std::uint32_t p, std::uint32_t q) {
    int gap = 0;
    for (int shift : {16, 8, 0})
        gap = std::max(gap, std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)));
    return gap;
}
}  // namespace

TEST(StagePlacement, TouchesLandWhereTheStageShowsAndItsPixelsStayWhole) {
    struct Case {
        const char* what;
        int windowWidth, windowHeight;
        Rectangle viewPort;  // as the screen set-up gives it
    };
    // A 32 × 48 stage: a window of its shape at a whole scale, one at 1.5 ×,
    // a taller one (letterboxed above and below) and a wider one.
    const Case cases[] = {
        {"twice the stage", 64, 96, Rectangle(0, 0, 64, 96)},
        {"one and a half times", 48, 72, Rectangle(0, 0, 48, 72)},
        {"taller than the stage", 108, 192, Rectangle(0, 15, 108, 162)},
        {"wider than the stage", 200, 120, Rectangle(60, 0, 80, 120)},
    };
    for (const Case& c : cases) {
        std::string why;
        auto gl = GlContext::create(c.windowWidth, c.windowHeight, &why);
        if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
        Stage stage(32, 48, kStageColour);
        // An 8 × 8 checkerboard of stage pixels.
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i) {
                auto cell = std::make_shared<Quad>(1, 1, colourOfCell(i, j));
                cell->setX(12 + i);
                cell->setY(20 + j);
                stage.addChild(cell);
            }
        TouchProcessor touches(stage);
        touches.setWindowSize(c.windowWidth, c.windowHeight);
        touches.setViewport(c.viewPort);
        std::vector<std::uint8_t> frame;
        {
            Renderer renderer;
            renderer.setViewPort(c.viewPort, c.windowWidth, c.windowHeight);
            renderer.render(stage, c.windowWidth, c.windowHeight);
            frame = gl->readPixels();
        }
        auto at = [&](int x, int y) {
            const std::size_t k = (static_cast<std::size_t>(y) * c.windowWidth + x) * 4;
            return static_cast<std::uint32_t>(frame[k]) << 16 | frame[k + 1] << 8 | frame[k + 2];
        };
        const Rectangle& vp = c.viewPort;
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i) {
                // The window point over the cell's centre.
                const double wx = vp.x + (12 + i + 0.5) * vp.width / 32, wy = vp.y + (20 + j + 0.5) * vp.height / 48;
                const Point onStage = touches.windowToStage(wx, wy);
                EXPECT_NEAR(onStage.x, 12 + i + 0.5, 1e-9) << c.what;
                EXPECT_NEAR(onStage.y, 20 + j + 0.5, 1e-9) << c.what;
                const std::uint32_t shown = at(static_cast<int>(wx), static_cast<int>(wy));
                EXPECT_LE(channelGap(shown, colourOfCell(i, j)), 8)
                    << c.what << ": cell " << i << "," << j << " shows " << std::hex << shown;
            }
        // Outside the viewport: the stage's colour, edge to edge.
        int outside = 0, wrong = 0;
        for (int y = 0; y < c.windowHeight; ++y)
            for (int x = 0; x < c.windowWidth; ++x) {
                if (vp.containsPoint(Point{x + 0.5, y + 0.5})) continue;
                ++outside;
                wrong += at(x, y) != kStageColour;
            }
        EXPECT_EQ(wrong, 0) << c.what << ": " << outside << " pixels outside the viewport";
        stage.removeChildren(0, -1, true);
    }
}

TEST(StagePlacement, TheStageIsDrawnAtTheSmallestWholeMultipleThatCoversItsPlace) {
    struct Case {
        int windowWidth, windowHeight;
        Rectangle viewPort;
        int multiple;
    };
    const Case cases[] = {
        {480, 720, Rectangle(0, 0, 480, 720), 2},       // the default window: 1.5 ×
        {640, 960, Rectangle(0, 0, 640, 960), 2},       // exactly 2 ×
        {1080, 1920, Rectangle(0, 150, 1080, 1620), 4},  // a full-HD phone: 3.375 ×
        {320, 480, Rectangle(), 1},                     // no viewport: the whole window
        {1000, 480, Rectangle(), 4},                     // stretched: the wider side decides
    };
    for (const Case& c : cases) {
        const Renderer::Placement p =
            Renderer::placementOf(320, 480, c.viewPort, c.windowWidth, c.windowHeight, c.windowWidth, c.windowHeight);
        EXPECT_EQ(p.stageWidth, 320 * c.multiple) << c.windowWidth << " x " << c.windowHeight;
        EXPECT_EQ(p.stageHeight, 480 * c.multiple) << c.windowWidth << " x " << c.windowHeight;
        const Rectangle expected = c.viewPort.isEmpty() ? Rectangle(0, 0, c.windowWidth, c.windowHeight) : c.viewPort;
        EXPECT_EQ(p.x, expected.x);
        EXPECT_EQ(p.y, expected.y);
        EXPECT_EQ(p.width, expected.width);
        EXPECT_EQ(p.height, expected.height);
    }
}

TEST(StagePlacement, AStageOfNothingButItsColourIsClearedStraightIntoTheWindow) {
    // No offscreen picture is made or brought over (no draw at all: the
    // first frame of a start costs no program), and nothing of the frame
    // before stays behind.
    struct Case {
        const char* what;
        int windowWidth, windowHeight;
        Rectangle viewPort;
    };
    const Case cases[] = {
        {"one and a half times", 48, 72, Rectangle(0, 0, 48, 72)},
        {"taller than the stage", 108, 192, Rectangle(0, 15, 108, 162)},
        {"the stage's own size", 32, 48, Rectangle(0, 0, 32, 48)},
    };
    for (const Case& c : cases) {
        std::string why;
        auto gl = GlContext::create(c.windowWidth, c.windowHeight, &why);
        if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
        Stage stage(32, 48, kStageColour);
        auto wrongPixels = [&] {
            const std::vector<std::uint8_t> frame = gl->readPixels();
            int wrong = 0;
            for (std::size_t k = 0; k + 3 < frame.size(); k += 4)
                wrong += (static_cast<std::uint32_t>(frame[k]) << 16 | frame[k + 1] << 8 | frame[k + 2]) != kStageColour;
            return wrong;
        };
        Renderer renderer;
        renderer.setViewPort(c.viewPort, c.windowWidth, c.windowHeight);
        renderer.render(stage, c.windowWidth, c.windowHeight);
        EXPECT_EQ(renderer.drawCount(), 0) << c.what;
        EXPECT_EQ(wrongPixels(), 0) << c.what << ": the first frame";
        auto cell = std::make_shared<Quad>(4, 4, 0xFF0000);
        cell->setX(10);
        cell->setY(10);
        stage.addChild(cell);
        renderer.render(stage, c.windowWidth, c.windowHeight);
        EXPECT_GT(wrongPixels(), 0) << c.what << ": the cell shows";
        stage.removeChild(cell.get());
        renderer.render(stage, c.windowWidth, c.windowHeight);
        EXPECT_EQ(renderer.drawCount(), 0) << c.what;
        EXPECT_EQ(wrongPixels(), 0) << c.what << ": after the cell went";
    }
}
