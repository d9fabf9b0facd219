// A frame of the window reaches the screen through the window system's own
// calls, with only the rectangles it changed where the window system can
// take them: each rectangle in the window system's coordinates, and what
// the screen shows, frame after frame, is what a frame drawn whole shows.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/DisplayTestSupport.h"
#include "platform/app/LeakCheck.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlContext.h"
#include "platform/render/Painter.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShineFilter.h"
#include "platform/render/WindowPresenter.h"
#include "platform/scene/Image.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"

using namespace platform;
using Way = WindowPresenter::Way;

namespace {

// What a presenter sent, one call a line.
struct SentCalls {
    std::vector<std::string> calls;
    // Whether the window system refuses the next copies.
    bool refuse = false;
    WindowPresenter presenter(Way way) {
        WindowPresenter::Calls c;
        c.copyRefused = [this] { return std::exchange(refuse, false); };
        c.swap = [this] { calls.push_back("swap"); };
        c.swapWithDamage = [this](const std::vector<std::int32_t>& rects) {
            std::string line = "damage";
            for (std::int32_t v : rects) line.append(" ").append(std::to_string(v));
            calls.push_back(line);
        };
        c.copySubBuffer = [this](int x, int y, int w, int h) {
            calls.push_back("copy " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
                            std::to_string(h));
        };
        return WindowPresenter(way, std::move(c));
    }
};

// The screen of a window: what the window system took of the back buffer,
// rows top to bottom. A copy of a part takes that part; a swap takes all of
// the back buffer, and one that names what changed must name every pixel
// that differs from what the screen showed.
struct SimulatedScreen {
    int width, height;
    std::vector<std::uint8_t> pixels;
    // The rectangles named or copied in the last frame (top-left origin),
    // and the pixels a swap changed outside those it named.
    std::vector<Rectangle> taken;
    int untold = 0;
    SimulatedScreen(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4) {}
    // A rectangle of the back buffer, from its bottom left, onto the screen.
    void take(int x, int y, int w, int h) {
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        for (int r = 0; r < h; ++r)
            std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(r) * w * 4, w * 4,
                        pixels.begin() + (static_cast<std::ptrdiff_t>(height - 1 - (y + r)) * width + x) * 4);
    }
    void swapNaming(const std::vector<std::int32_t>& r) {
        const std::vector<std::uint8_t> before = pixels;
        take(0, 0, width, height);
        for (std::size_t i = 0; i < r.size(); i += 4) taken.emplace_back(r[i], height - (r[i + 1] + r[i + 3]), r[i + 2], r[i + 3]);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
                if (std::equal(before.begin() + at, before.begin() + at + 3, pixels.begin() + at)) continue;
                untold += std::none_of(taken.begin(), taken.end(),
                                       [&](const Rectangle& t) { return t.contains(x + 0.5, y + 0.5); });
            }
    }
    WindowPresenter presenter(Way way) {
        WindowPresenter::Calls c;
        c.swap = [this] { take(0, 0, width, height); };
        c.swapWithDamage = [this](const std::vector<std::int32_t>& r) { swapNaming(r); };
        c.copySubBuffer = [this](int x, int y, int w, int h) {
            take(x, y, w, h);
            taken.emplace_back(x, height - (y + h), w, h);
        };
        return WindowPresenter(way, std::move(c));
    }
};

// A stage of 32 x 48 drawn at twice its size and brought to a window of one
// and a half times it, as the game's window is: images, a quad, and a group
// under a shine whose band moves every frame, as the menu's button does.
struct ShiningScene {
    std::shared_ptr<TextureAtlas> atlas = displaytest::loadAtlas();
    Stage stage{32, 48, 0x102030};
    std::vector<std::shared_ptr<Image>> images;
    std::shared_ptr<Quad> quad = std::make_shared<Quad>(3, 3, 0xFFFFFF);
    std::shared_ptr<Sprite> shining = std::make_shared<Sprite>();
    std::shared_ptr<ShineFilter> shine = std::make_shared<ShineFilter>();

    ShiningScene() {
        images.push_back(displaytest::addImage(stage, *atlas, "box/red", 1, 1));
        images.push_back(displaytest::addImage(stage, *atlas, "box/blue", 2, 28));
        quad->setX(20), quad->setY(40);
        stage.addChild(quad);
        displaytest::addImage(*shining, *atlas, "box/green", 0, 0);
        shining->setX(12), shining->setY(18);
        shining->setFilter(shine);
        stage.addChild(shining);
    }
    ~ShiningScene() { stage.removeChildren(0, -1, true); }
};

constexpr int kScreenW = 48, kScreenH = 72;

std::unique_ptr<GlContext> presenterContext(std::string& why) {
    LeakCheck::Pause pause;
    return GlContext::create(kScreenW, kScreenH, &why);
}

// The stage drawn whole into the back buffer, as a fresh painter draws it.
struct WholeWindowFrame {
    Renderer::Placement place =
        Renderer::placementOf(32, 48, Rectangle(0, 0, kScreenW, kScreenH), kScreenW, kScreenH, kScreenW, kScreenH);
    GlBackend backend;
    Painter painter{backend};
    WholeWindowFrame() {
        backend.setPlacement(
            GlBackend::Placement{place.backWidth, place.backHeight, place.x, place.y, place.width, place.height});
        painter.setRetaining(false);
    }
    std::vector<std::uint8_t> draw(Stage& stage, GlContext& gl) {
        painter.renderStage(stage, place.stageWidth, place.stageHeight);
        return gl.readPixels();
    }
};

int screenPixelsApart(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int off = 0;
    for (std::size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4)
        off += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return off + static_cast<int>(std::max(a.size(), b.size()) - std::min(a.size(), b.size())) / 4;
}

}  // namespace

TEST(WindowPresenter, SendsEachChangedRectangleInTheWindowSystemsCoordinates) {
    // A back buffer of 48 x 72; rectangles top-left origin, the window
    // system's from the bottom left.
    struct Case {
        const char* what;
        Way way;
        std::vector<Rectangle> changed;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"nothing named: all of it", Way::CopySubBuffer, {}, {"copy 0 0 48 72"}},
        {"a rectangle to whole pixels, outwards", Way::CopySubBuffer, {Rectangle(10.5, 20.25, 5, 5)},
         {"copy 10 46 6 6"}},
        {"each rectangle", Way::CopySubBuffer, {Rectangle(0, 0, 4, 2), Rectangle(40, 70, 8, 2)},
         {"copy 0 70 4 2", "copy 40 0 8 2"}},
        {"only what lies inside", Way::CopySubBuffer, {Rectangle(-5, -5, 10, 10), Rectangle(46, 60, 10, 20)},
         {"copy 0 67 5 5", "copy 46 0 2 12"}},
        {"nothing inside: nothing", Way::CopySubBuffer, {Rectangle(50, 0, 10, 10)}, {}},
        {"one swap naming them all", Way::SwapWithDamage, {Rectangle(0, 0, 4, 2), Rectangle(40, 70, 8, 2)},
         {"damage 0 70 4 2 40 0 8 2"}},
        {"a swap with nothing named", Way::SwapWithDamage, {}, {"swap"}},
        {"a swap when nothing named lies inside", Way::SwapWithDamage, {Rectangle(-9, 0, 9, 9)}, {"swap"}},
        {"a plain swap", Way::Swap, {Rectangle(0, 0, 4, 2)}, {"swap"}},
    };
    for (const Case& c : cases) {
        SentCalls sent;
        WindowPresenter presenter = sent.presenter(c.way);
        presenter.present(c.changed, 48, 72);
        EXPECT_EQ(sent.calls, c.sent) << c.what;
    }
}

TEST(WindowPresenter, AfterAResizeOrARefusedCopyTheFrameIsSwappedWholeAndTheNextDrawnWhole) {
    const std::vector<Rectangle> part{Rectangle(0, 0, 4, 2)};
    SentCalls sent;
    WindowPresenter copying = sent.presenter(Way::CopySubBuffer);
    struct Step {
        const char* what;
        std::function<void()> before;
        std::vector<std::string> sent;
        bool backBufferHolds;
    };
    const Step steps[] = {
        {"a part copied", [] {}, {"copy 0 70 4 2"}, true},
        {"resized: swapped whole", [&] { copying.resized(); }, {"swap"}, false},
        {"then copied again", [] {}, {"copy 0 70 4 2"}, true},
        {"a copy refused: swapped whole", [&] { sent.refuse = true; }, {"copy 0 70 4 2", "swap"}, false},
        {"and copied again", [] {}, {"copy 0 70 4 2"}, true},
    };
    for (const Step& step : steps) {
        sent.calls.clear();
        step.before();
        EXPECT_EQ(copying.present(part, 48, 72), step.backBufferHolds) << step.what;
        EXPECT_EQ(sent.calls, step.sent) << step.what;
    }
    // A swap takes the window's size as it goes.
    WindowPresenter swapping = sent.presenter(Way::SwapWithDamage);
    sent.calls.clear();
    swapping.resized();
    EXPECT_TRUE(swapping.present(part, 48, 72));
    EXPECT_EQ(sent.calls, std::vector<std::string>{"damage 0 70 4 2"});
}

TEST(WindowPresenter, AShineThatMovesSendsOnlyTheShiningObjectsRectangle) {
    std::string why;
    auto gl = presenterContext(why);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
    ShiningScene s;
    Renderer renderer;
    renderer.setViewPort(Rectangle(0, 0, kScreenW, kScreenH), kScreenW, kScreenH);
    SentCalls sent;
    WindowPresenter presenter = sent.presenter(Way::CopySubBuffer);
    auto frame = [&] {
        Renderer::beginWindowFrame(false);
        renderer.render(s.stage, kScreenW, kScreenH);
        std::vector<Rectangle> changed;
        if (!Renderer::endWindowFrame(&changed)) presenter.present(changed, kScreenW, kScreenH);
    };
    frame();
    frame();
    EXPECT_EQ(sent.calls, std::vector<std::string>{"copy 0 0 48 72"}) << "the first frame all of it, then nothing";
    // The shining group (16 x 16 units at 12, 18) is 32 x 32 pixels at
    // (24, 36) of the stage's picture, a pixel more each way, brought to
    // three quarters of that with 2 pixels more each way: (15, 24) to
    // (45, 54), 18 rows from the bottom.
    for (double position : {-0.25, -0.5, -1.0}) {
        sent.calls.clear();
        s.shine->setPosition(position);
        frame();
        EXPECT_EQ(sent.calls, std::vector<std::string>{"copy 15 18 30 30"}) << "position " << position;
    }
    // The quad (3 x 3 units at 20, 40) in another colour: (27, 57) to
    // (38, 68) of the window, beside the shine.
    sent.calls.clear();
    s.quad->setColor(0xFF8000);
    s.shine->setIntensity(2);
    frame();
    EXPECT_EQ(sent.calls, (std::vector<std::string>{"copy 27 4 11 11", "copy 15 18 30 30"}));
}

TEST(WindowPresenter, ThroughRandomChangesTheScreenShowsWhatAWholeFrameShows) {
    std::string why;
    auto gl = presenterContext(why);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
    struct Case {
        const char* what;
        Way way;
        // Whether the back buffer holds its picture once shown; when it
        // does not, it is spoilt after each frame is shown.
        bool keeps;
    };
    const Case cases[] = {
        {"parts of the back buffer copied to the window", Way::CopySubBuffer, true},
        {"a swap naming what changed, the back buffer kept", Way::SwapWithDamage, true},
        {"a swap naming what changed, the back buffer lost", Way::SwapWithDamage, false},
    };
    for (const Case& c : cases) {
        ShiningScene s;
        std::mt19937 random(20261218);
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const char* frames[] = {"box/red", "box/green", "box/blue", "anim/01"};
        const std::vector<std::function<void()>> changes = {
            [&] { s.images[pick(2)]->setX(pick(30) - 4 + pick(2) * 0.5); },
            [&] { s.images[pick(2)]->setY(pick(44) - 4); },
            [&] { s.images[pick(2)]->setTexture(s.atlas->getTexture(frames[pick(4)])); },
            [&] { s.images[pick(2)]->setVisible(pick(4) != 0); },
            [&] { s.quad->setColor(pick(2) ? 0xFFFFFF : 0xFF8000); },
            [&] { s.shining->setX(8 + pick(8)); },
            [] {},
        };
        SimulatedScreen screen(kScreenW, kScreenH);
        WindowPresenter presenter = screen.presenter(c.way);
        WholeWindowFrame whole;
        // The window's frame as the application runs it: drawn where it
        // changed, what it changed sent.
        Renderer renderer;
        renderer.setViewPort(Rectangle(0, 0, kScreenW, kScreenH), kScreenW, kScreenH);
        // A back end that knows its back buffer is lost once shown, with a
        // painter of the window's frames over it.
        GlBackend losing;
        losing.setPlacement(whole.backend.placement());
        losing.setBackBufferKept(false);
        Painter painter(losing);
        painter.setSkipUnchanged(true);
        // What the frame changed; none: it drew nothing.
        // and the part of the stage's picture it drew anew.
        std::optional<Rectangle> redrawn;
        auto frame = [&]() -> std::optional<std::vector<Rectangle>> {
            std::vector<Rectangle> changed;
            if (c.keeps) {
                Renderer::beginWindowFrame(false);
                renderer.render(s.stage, kScreenW, kScreenH);
                redrawn = renderer.redrawnPart();
                if (Renderer::endWindowFrame(&changed)) return std::nullopt;
                return changed;
            }
            painter.renderStage(s.stage, whole.place.stageWidth, whole.place.stageHeight);
            redrawn = painter.redrawnPart();
            GlBackend::BackChanges back;
            losing.takeBackChanges(back);
            if (painter.skippedFrame()) return std::nullopt;
            if (!back.whole) changed = back.rects;
            return changed;
        };
        int inParts = 0;
        double shineAt = 0;
        for (int step = 0; step < 120; ++step) {
            // The band moves every frame, and now and then something else.
            s.shine->setPosition(shineAt -= 0.05);
            s.shine->setIntensity(3 - step % 30 * 0.1);
            if (pick(3) == 0) changes[static_cast<std::size_t>(pick(static_cast<int>(changes.size())))]();
            screen.taken.clear();
            screen.untold = 0;
            const std::optional<std::vector<Rectangle>> changed = frame();
            if (changed) presenter.present(*changed, kScreenW, kScreenH);
            if (changed && !changed->empty()) {
                // Only what was drawn anew, brought to the window (three
                // quarters of the stage's pixels, with what linear
                // filtering reaches of their neighbours).
                ++inParts;
                ASSERT_TRUE(redrawn.has_value()) << c.what << ", step " << step;
                Rectangle around(redrawn->x * 0.75, redrawn->y * 0.75, redrawn->width * 0.75, redrawn->height * 0.75);
                around.inflate(3, 3);
                double area = 0;
                for (const Rectangle& r : screen.taken) {
                    EXPECT_EQ(r.intersection(around), r) << c.what << ", step " << step;
                    area += r.width * r.height;
                }
                EXPECT_LT(area, kScreenW * kScreenH) << c.what << ", step " << step;
            }
            EXPECT_EQ(screen.untold, 0) << c.what << ", step " << step << ": pixels changed that the swap did not name";
            const std::vector<std::uint8_t> expected = whole.draw(s.stage, *gl);
            const int off = screenPixelsApart(screen.pixels, expected);
            if (off) {
                GlContext::savePng(::testing::TempDir() + "window_presenter_screen.png", kScreenW, kScreenH,
                                   screen.pixels);
                GlContext::savePng(::testing::TempDir() + "window_presenter_whole.png", kScreenW, kScreenH, expected);
                FAIL() << c.what << ", step " << step << ": " << off << " pixels differ from a whole frame";
            }
            if (!c.keeps) {
                // What a swap that does not keep the back buffer leaves there.
                glDisable(GL_SCISSOR_TEST);
                glClearColor(1, 0, 1, 1);
                glClear(GL_COLOR_BUFFER_BIT);
            }
        }
        EXPECT_GT(inParts, 60) << c.what << ": frames that sent only what they changed";
    }
}
