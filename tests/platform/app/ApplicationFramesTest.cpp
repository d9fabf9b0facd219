// The frame loop draws and swaps only frames that show something new: a
// still stage costs no drawing, a change is drawn in its frame, a window in
// the background draws nothing, and the back buffer read for a screenshot
// holds the picture on screen whatever the last frames drew.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/LeakCheck.h"
#include "platform/input/InputEvent.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Stage.h"

using namespace platform;

namespace {

struct Loop {
    // The software GL driver keeps allocations of its own (made from its
    // compiled shaders, so the checker cannot name their library) once it
    // has drawn into a window; the renderer's own allocations are checked by
    // the suites that draw without a window.
    LeakCheck::Pause driverAllocations;
    Application app;
    std::unique_ptr<Renderer> renderer;
    Stage stage{48, 72, 0x204060};
    std::shared_ptr<Quad> quad = std::make_shared<Quad>(8, 8, 0xFF0000);
    std::function<void()> eachFrame;

    static WindowConfig smallHiddenWindow() {
        WindowConfig c;
        c.width = 48;
        c.height = 72;
        c.hidden = true;
        return c;
    }
    Loop() : app(smallHiddenWindow()) {}
    bool start() {
        if (!app.init()) return false;
        renderer = std::make_unique<Renderer>();
        stage.addChild(quad);
        app.setFrameHandler([this] {
            if (eachFrame) eachFrame();
        });
        app.setRenderHandler([this] {
            int w = 0, h = 0;
            app.drawableSize(w, h);
            renderer->render(stage, w, h);
        });
        return true;
    }
    ~Loop() {
        stage.removeChildren(0, -1, true);
        renderer.reset();
    }
    std::uint64_t drawnOver(int frames) {
        const std::uint64_t before = app.framesDrawn();
        for (int i = 0; i < frames; ++i) app.runFrame();
        return app.framesDrawn() - before;
    }
    // The colour at a back-buffer pixel, 0xRRGGBB.
    std::uint32_t pixel(int x, int y) {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = app.readPixels(w, h);
        if (px.empty()) return 0xFFFFFFFF;
        const std::size_t at = (static_cast<std::size_t>(y) * w + x) * 4;
        return static_cast<std::uint32_t>(px[at]) << 16 | px[at + 1] << 8 | px[at + 2];
    }
};

}  // namespace

TEST(ApplicationFrames, AStillStageIsDrawnOnceAndEveryChangeInItsFrame) {
    Loop loop;
    if (!loop.start()) GTEST_SKIP() << "no window";
    EXPECT_EQ(loop.drawnOver(1), 1u) << "the first frame";
    EXPECT_EQ(loop.drawnOver(20), 0u) << "nothing changed";
    int moves = 0;
    loop.eachFrame = [&] {
        if (moves < 5) loop.quad->setX(++moves * 4);
    };
    EXPECT_EQ(loop.drawnOver(10), 5u) << "one frame for each move";
    EXPECT_EQ(loop.app.framesRun(), 31u) << "the loop's steps go on";
    EXPECT_EQ(loop.pixel(22, 2), 0xFF0000u) << "the back buffer read holds the picture on screen";
    EXPECT_EQ(loop.pixel(2, 2), 0x204060u);
}

TEST(ApplicationFrames, AWindowInTheBackgroundDrawsNothingAndDrawsAnewWhenBack) {
    Loop loop;
    if (!loop.start()) GTEST_SKIP() << "no window";
    loop.drawnOver(2);
    loop.app.inject(InputEvent::of(InputEvent::Kind::APP_DEACTIVATED));
    loop.eachFrame = [&] { loop.quad->setX(loop.quad->x() == 0 ? 4 : 0); };
    EXPECT_EQ(loop.drawnOver(10), 0u) << "changes in the background are not drawn";
    loop.eachFrame = nullptr;
    loop.app.inject(InputEvent::of(InputEvent::Kind::APP_ACTIVATED));
    EXPECT_EQ(loop.drawnOver(5), 1u) << "back in front: drawn once, whatever changed";
}

TEST(ApplicationFrames, DrawingForcedEveryFrameDrawsEveryFrame) {
    ::setenv("GRIDVALE_DRAW_EVERY_FRAME", "1", 1);
    Loop loop;
    const bool started = loop.start();
    ::unsetenv("GRIDVALE_DRAW_EVERY_FRAME");
    if (!started) GTEST_SKIP() << "no window";
    EXPECT_EQ(loop.drawnOver(12), 12u);
}
