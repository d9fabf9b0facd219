// A frame of the stage in the window's loop is worked out before it is
// drawn: marks that change nothing draw nothing, and a frame that differs
// draws anew only around what differs (where it was and where it is), over
// the picture the back end still holds; what the window shows is what a
// frame drawn whole shows.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/DisplayTestSupport.h"
#include "platform/render/GlContext.h"
#include "platform/render/Painter.h"
#include "platform/render/RecordingBackend.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Image.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"

using namespace platform;

namespace {

struct Board {
    std::shared_ptr<TextureAtlas> atlas = displaytest::loadAtlas();
    Stage stage{64, 64, 0x102030};
    std::shared_ptr<Image> red = image("box/red", 4, 4), green = image("box/green", 40, 40);
    std::shared_ptr<Quad> cyan = std::make_shared<Quad>(6, 6, 0x00FFFF);

    Board() {
        cyan->setX(40);
        cyan->setY(4);
        stage.addChild(cyan);
    }
    ~Board() { stage.removeChildren(0, -1, true); }
    std::shared_ptr<Image> image(const char* frame, double x, double y) {
        return displaytest::addImage(stage, *atlas, frame, x, y);
    }
};

// A painter of the window's frames over a recorder, the board's first
// frames drawn and settled (nothing left to draw).
struct Settled {
    RecordingBackend backend;
    Painter painter{backend};
    Settled(Stage& stage, bool holdsLastFrame) {
        backend.setHoldsLastFrame(holdsLastFrame);
        painter.setSkipUnchanged(true);
        for (int i = 0; i < 3; ++i) painter.renderStage(stage, 64, 64);
    }
};

// The batches a frame handed on, vertices included, as a comparable text.
std::string drawnText(const RecordingBackend& recorder) {
    std::string out;
    for (const RenderBatch* b : recorder.drawCalls()) {
        out += std::to_string(reinterpret_cast<std::uintptr_t>(b->texture.get())) + ":";
        for (const BatchVertex& v : b->vertices)
            out += std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.u) + "," +
                   std::to_string(v.r) + std::to_string(v.a) + ";";
        out += "|";
    }
    return out;
}

bool covers(const Rectangle& outer, const Rectangle& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.right() >= inner.right() &&
           outer.bottom() >= inner.bottom();
}

}  // namespace

TEST(PartRedraw, MarksThatChangeNothingDrawNothing) {
    struct Case {
        const char* what;
        std::function<void(Board&)> change;
        bool draws;
    };
    const Case cases[] = {
        {"moved", [](Board& b) { b.red->setX(20); }, true},
        {"moved and moved back", [](Board& b) { b.red->setX(20), b.red->setX(4); }, false},
        {"shown half and whole again", [](Board& b) { b.red->setAlpha(0.5), b.red->setAlpha(1); }, false},
        {"another region", [](Board& b) { b.red->setTexture(b.atlas->getTexture("box/blue")); }, true},
        {"the colour it has", [](Board& b) { b.cyan->setColor(0x00FFFF); }, false},
        {"another colour", [](Board& b) { b.cyan->setColor(0xFFFF00); }, true},
        {"a corner where it stands", [](Board& b) { b.cyan->setVertexPosition(3, 6, 6); }, false},
        {"put first and back in its place",
         [](Board& b) {
             b.stage.setChildIndex(b.green.get(), 0);
             b.stage.setChildIndex(b.green.get(), 1);
         },
         false},
    };
    for (const Case& c : cases) {
        Board b;
        Settled settled(b.stage, false);
        RecordingBackend& backend = settled.backend;
        Painter& painter = settled.painter;
        ASSERT_TRUE(painter.skippedFrame()) << c.what;
        const int frames = backend.frames();
        c.change(b);
        ASSERT_TRUE(b.stage.requiresRedraw() || b.stage.descendantChanged()) << c.what << ": the change marks the stage";
        painter.renderStage(b.stage, 64, 64);
        EXPECT_EQ(!painter.skippedFrame(), c.draws) << c.what;
        EXPECT_EQ(backend.frames() - frames, c.draws ? 1 : 0) << c.what;
        EXPECT_FALSE(b.stage.requiresRedraw() || b.stage.descendantChanged()) << c.what << ": the frame took the marks";
        painter.renderStage(b.stage, 64, 64);
        EXPECT_TRUE(painter.skippedFrame()) << c.what << ": and the next frame draws nothing";
    }
}

TEST(PartRedraw, AFrameThatDiffersDrawsAroundWhereItWasAndWhereItIs) {
    const Rectangle redAt(4, 4, 16, 16), greenAt(40, 40, 16, 16), cyanAt(40, 4, 6, 6);
    struct Case {
        const char* what;
        std::function<void(Board&)> change;
        Rectangle mustCover;
        std::vector<Rectangle> untouched;  // what stands as it stood
        bool holds = true;                 // the back end still holds the last picture
        bool masked = false;               // a stencil mask on the stage: the frame draws whole
    };
    const Case cases[] = {
        {"moved right", [](Board& b) { b.red->setX(20); }, Rectangle(4, 4, 32, 16), {greenAt, cyanAt}},
        {"recoloured", [](Board& b) { b.cyan->setColor(0xFF00FF); }, cyanAt, {redAt, greenAt}},
        {"another region", [](Board& b) { b.red->setTexture(b.atlas->getTexture("box/blue")); }, redAt,
         {greenAt, cyanAt}},
        {"taken off", [](Board& b) { b.stage.removeChild(b.green.get()); }, greenAt, {redAt}},
        {"put behind the others", [](Board& b) { b.stage.setChildIndex(b.cyan.get(), 0); }, cyanAt, {}},
        {"one more image", [](Board& b) { b.image("box/blue", 4, 40); }, Rectangle(4, 40, 16, 16),
         {redAt, greenAt, cyanAt}},
        {"moved, nothing held", [](Board& b) { b.red->setX(20); }, Rectangle(), {}, false},
        {"moved beside a mask", [](Board& b) { b.red->setX(20); }, Rectangle(), {}, true, true},
    };
    for (const Case& c : cases) {
        Board b;
        // Drawn through the stencil (a quad's mask is a scissor).
        if (c.masked) b.green->setMask(std::make_shared<Image>(b.atlas->getTexture("box/blue")));
        Settled settled(b.stage, c.holds);
        RecordingBackend& backend = settled.backend;
        Painter& painter = settled.painter;
        c.change(b);
        backend.clear();
        painter.renderStage(b.stage, 64, 64);
        ASSERT_FALSE(painter.skippedFrame()) << c.what;
        // Every batch still goes to the back end: the part only clips them.
        RecordingBackend wholeBackend;
        Painter whole(wholeBackend);
        whole.setRetaining(false);
        whole.renderStage(b.stage, 64, 64);
        EXPECT_EQ(drawnText(backend), drawnText(wholeBackend)) << c.what;
        const bool partOnly = c.holds && !c.masked;
        ASSERT_EQ(backend.part().has_value(), partOnly) << c.what;
        EXPECT_EQ(painter.redrawnPart().has_value(), partOnly) << c.what;
        if (!partOnly) continue;
        const Rectangle part = *backend.part();
        EXPECT_TRUE(covers(part, c.mustCover)) << c.what;
        for (const Rectangle& still : c.untouched)
            EXPECT_TRUE(part.intersection(still).isEmpty())
                << c.what << ": part " << part.x << "," << part.y << " " << part.width << "x" << part.height;
    }
}

TEST(PartRedraw, TheWindowShowsWhatAFrameDrawnWholeShows) {
    // A 32 x 48 stage in a window of one and a half times its size: drawn
    // offscreen at twice its size and brought to the window smoothly.
    std::string why;
    auto gl = GlContext::create(48, 72, &why);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
    auto atlas = displaytest::loadAtlas();
    Stage stage(32, 48, 0x102030);
    auto red = displaytest::addImage(stage, *atlas, "box/red", 2, 2);
    auto green = displaytest::addImage(stage, *atlas, "box/green", 14, 2);
    auto blue = displaytest::addImage(stage, *atlas, "box/blue", 2, 26);
    auto dot = std::make_shared<Quad>(3, 3, 0xFFFFFF);
    auto group = std::make_shared<Sprite>();
    group->addChild(dot);
    group->setX(20);
    group->setY(30);
    stage.addChild(group);
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"moved", [&] { red->setX(6); }},
        {"moved inside a group", [&] { dot->setX(5); }},
        {"another region", [&] { green->setTexture(atlas->getTexture("anim/02")); }},
        {"half shown", [&] { blue->setAlpha(0.5); }},
        {"taken off", [&] { stage.removeChild(green.get()); }},
        {"the group moved", [&] { group->setY(20); }},
        {"nothing at all", [] {}},
        {"moved off the stage", [&] { red->setX(40); }},
        // A frame of nothing but the stage's colour goes straight to the
        // window: the stage's own picture no longer holds the last frame.
        {"everything taken off", [&] { stage.removeChild(group.get()), stage.removeChild(blue.get()), stage.removeChild(red.get()); }},
        {"back again", [&] { stage.addChild(blue), stage.addChild(group); }},
        {"moved after coming back", [&] { dot->setX(1); }},
    };
    std::vector<std::uint8_t> shown;
    int parts = 0;
    {
        Renderer renderer;
        renderer.setViewPort(Rectangle(0, 0, 48, 72), 48, 72);
        auto frame = [&] { displaytest::windowFrame(renderer, stage, *gl); };
        frame();
        frame();
        for (const auto& [what, change] : steps) {
            change();
            frame();
            if (renderer.redrawnPart()) ++parts;
        }
        shown = gl->readPixels();
    }
    EXPECT_GE(parts, static_cast<int>(steps.size()) - 4) << "the frames drew parts of the picture";
    std::vector<std::uint8_t> whole;
    {
        Renderer renderer;
        renderer.setViewPort(Rectangle(0, 0, 48, 72), 48, 72);
        renderer.render(stage, 48, 72);
        whole = gl->readPixels();
    }
    ASSERT_EQ(shown.size(), whole.size());
    int differ = 0;
    for (std::size_t i = 0; i < shown.size(); i += 4)
        differ += shown[i] != whole[i] || shown[i + 1] != whole[i + 1] || shown[i + 2] != whole[i + 2];
    EXPECT_EQ(differ, 0) << "pixels the window shows otherwise than a whole frame";
    if (differ) GlContext::savePng(::testing::TempDir() + "part_redraw_shown.png", 48, 72, shown);
    stage.removeChildren(0, -1, true);
}
