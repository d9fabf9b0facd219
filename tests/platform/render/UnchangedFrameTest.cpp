// Frames that would draw what the last one drew: a painter that skips them
// draws nothing while nothing changed, whatever is on the stage (text, a
// class with a render hook of its own, masks, filters, render textures),
// and every change that shows, made before or while a frame draws, brings
// back a frame drawn as a painter that starts anew draws it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/DisplayTestSupport.h"
#include "platform/render/FragmentFilter.h"
#include "platform/render/Painter.h"
#include "platform/render/RecordingBackend.h"
#include "platform/scene/Image.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"
#include "platform/text/TextField.h"
#include "platform/textures/RenderTexture.h"

using namespace platform;

namespace {

// Draws through code of its own; may change itself once while it draws.
class HookQuad : public Quad {
public:
    HookQuad() : Quad(4, 4, 0x00FF00) {}
    void render(Painter& painter) override {
        if (moveWhileDrawing) {
            moveWhileDrawing = false;
            setX(x() + 5);
        }
        Quad::render(painter);
    }
    bool moveWhileDrawing = false;
};

struct Scene {
    std::shared_ptr<TextureAtlas> atlas = displaytest::loadAtlas();
    Stage stage{64, 64, 0x102030};
    std::shared_ptr<Image> image = std::make_shared<Image>(atlas->getTexture("box/red"));
    std::shared_ptr<TextField> text = std::make_shared<TextField>(40, 12, "AB");
    std::shared_ptr<HookQuad> hook = std::make_shared<HookQuad>();
    std::shared_ptr<Sprite> masked = std::make_shared<Sprite>(), filtered = std::make_shared<Sprite>();
    std::shared_ptr<Quad> mask = std::make_shared<Quad>(20, 20);  // off the display list
    std::shared_ptr<FragmentFilter> filter = std::make_shared<FragmentFilter>();
    std::shared_ptr<RenderTexture> canvas = std::make_shared<RenderTexture>(8, 8);
    std::shared_ptr<Image> canvasImage = std::make_shared<Image>(canvas);

    Scene() {
        TextField::registerCompositor(displaytest::loadFont(*atlas), "unchangedfont");
        TextFormat format;
        format.font = "unchangedfont";
        text->setFormat(format);
        text->setY(20);
        hook->setX(50);
        masked->addChild(std::make_shared<Image>(atlas->getTexture("box/green")));
        masked->setMask(mask);
        masked->setY(30);
        filtered->addChild(std::make_shared<Image>(atlas->getTexture("box/blue")));
        filtered->setFilter(filter);
        filtered->setX(30);
        canvasImage->setY(50);
        for (auto o : std::vector<std::shared_ptr<DisplayObject>>{image, text, hook, masked, filtered, canvasImage})
            stage.addChild(o);
    }
    ~Scene() {
        stage.removeChildren(0, -1, true);
        TextField::unregisterCompositor("unchangedfont", false);
    }
};

// A recorder that counts as a GPU: render textures hand it what was drawn
// into them.
class PixelRecorder : public RecordingBackend {
public:
    bool drawsPixels() const override { return true; }
};

// The batches a frame drew onto its own target (not into render textures),
// vertices included, as a comparable text.
std::string stageDrawnText(const RecordingBackend& recorder) {
    std::string out;
    bool onStage = true;
    for (const RenderCommand& c : recorder.commands()) {
        if (const auto* t = std::get_if<TargetCommand>(&c)) onStage = !t->target;
        const auto* b = std::get_if<RenderBatch>(&c);
        if (!b || !onStage) continue;
        // A filter's offscreen picture is each painter's own.
        out += b->texture && b->texture->isRenderTarget() ? std::string("target:")
                                                          : std::to_string(reinterpret_cast<std::uintptr_t>(b->texture.get())) + ":";
        for (const BatchVertex& v : b->vertices)
            out += std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.u) + "," +
                   std::to_string(v.r) + std::to_string(v.a) + ";";
        out += "|";
    }
    return out;
}

}  // namespace

TEST(UnchangedFrame, AStageWithHooksMasksFiltersAndTextDrawsNothingWhileUnchanged) {
    Scene s;
    PixelRecorder backend;
    Painter painter(backend);
    painter.setSkipUnchanged(true);
    painter.renderStage(s.stage, 64, 64);
    EXPECT_FALSE(painter.skippedFrame());
    // The text composed while it drew: the next frame shows it.
    painter.renderStage(s.stage, 64, 64);
    const int drawnFrames = backend.frames();
    for (int i = 0; i < 5; ++i) {
        painter.renderStage(s.stage, 64, 64);
        EXPECT_TRUE(painter.skippedFrame()) << "unchanged frame " << i;
    }
    EXPECT_EQ(backend.frames(), drawnFrames) << "the back end saw no frame";
    EXPECT_FALSE(s.stage.requiresRedraw() || s.stage.descendantChanged())
        << "every mark is cleared by the frame that drew it, render hooks or not";
}

TEST(UnchangedFrame, EveryChangeThatShowsDrawsTheNextFrameAsAFreshPainterDoes) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        int pixels = 64;
    };
    const Case cases[] = {
        {"nothing (the painter keeps skipping)", nullptr},
        {"an image moved", [](Scene& s) { s.image->setX(9); }},
        {"the text", [](Scene& s) { s.text->setText("CD"); }},
        {"the fonts registered anew",
         [](Scene& s) { TextField::registerCompositor(displaytest::loadFont(*s.atlas), "unchangedfont"); }},
        {"the hook's colour", [](Scene& s) { s.hook->setColor(0xFF0000); }},
        {"the hook's colour, the hook moving itself as it draws it",
         [](Scene& s) {
             s.hook->setColor(0x0000FF);
             s.hook->moveWhileDrawing = true;
         }},
        {"the mask off the list moved", [](Scene& s) { s.mask->setX(4); }},
        {"the filter changed", [](Scene& s) { s.filter->setRequiresRedraw(); }},
        {"the render texture drawn into", [](Scene& s) {
             Quad dot(2, 2, 0xFFFFFF);
             s.canvas->draw(dot);
         }},
        {"the atlas disposed", [](Scene& s) { s.atlas->dispose(); }},
        {"the stage's colour", [](Scene& s) { s.stage.setColor(0x405060); }},
        {"the stage's size", [](Scene& s) { s.stage.setStageWidth(48); }},
        {"a smaller back buffer", nullptr, 48},
        {"another painter drew the stage", [](Scene& s) {
             PixelRecorder other;
             Painter p(other);
             p.setSkipUnchanged(true);
             p.renderStage(s.stage, 64, 64);
         }},
    };
    for (const Case& c : cases) {
        Scene s;
        PixelRecorder backend;
        Painter painter(backend);
        painter.setSkipUnchanged(true);
        for (int i = 0; i < 3; ++i) painter.renderStage(s.stage, 64, 64);
        ASSERT_TRUE(painter.skippedFrame()) << c.what;
        const bool changes = c.change || c.pixels != 64;
        if (c.change) c.change(s);
        // Frames until the picture settles (within two frames: a change made
        // while drawing shows in the next one); the picture it settles on is
        // what a fresh painter draws.
        int drawnAfter = 0;
        std::string lastDrawn;
        for (int i = 0; i < 4; ++i) {
            backend.clear();
            painter.renderStage(s.stage, c.pixels, c.pixels);
            if (painter.skippedFrame()) continue;
            ++drawnAfter;
            lastDrawn = stageDrawnText(backend);
        }
        if (drawnAfter > 0) {
            PixelRecorder freshBackend;
            Painter fresh(freshBackend);
            fresh.setRetaining(false);
            fresh.renderStage(s.stage, c.pixels, c.pixels);
            EXPECT_EQ(lastDrawn, stageDrawnText(freshBackend)) << c.what;
        }
        EXPECT_TRUE(painter.skippedFrame()) << c.what << ": skipping again once settled";
        if (changes) {
            EXPECT_GE(drawnAfter, 1) << c.what << " shows";
            EXPECT_LE(drawnAfter, 2) << c.what;
        } else {
            EXPECT_EQ(drawnAfter, 0) << c.what;
        }
    }
}

// Anything else drawn with the painter (a render texture's draw, an
// overlay) means its last frame of the stage is not what the target holds.
TEST(UnchangedFrame, DrawingSomethingElseOrAskingForAFrameAnewDrawsTheStage) {
    const std::vector<std::pair<const char*, std::function<void(Painter&, Scene&)>>> cases = {
        {"an overlay drawn",
         [](Painter& p, Scene& s) {
             Quad overlay(10, 10);
             p.renderInto(overlay, nullptr, 64, 64, Painter::State{}, false);
             (void)s;
         }},
        {"a frame asked anew", [](Painter& p, Scene&) { p.drawNextAnew(); }},
    };
    for (const auto& [what, between] : cases) {
        Scene s;
        PixelRecorder backend;
        Painter painter(backend);
        painter.setSkipUnchanged(true);
        for (int i = 0; i < 3; ++i) painter.renderStage(s.stage, 64, 64);
        ASSERT_TRUE(painter.skippedFrame()) << what;
        between(painter, s);
        painter.renderStage(s.stage, 64, 64);
        EXPECT_FALSE(painter.skippedFrame()) << what;
        painter.renderStage(s.stage, 64, 64);
        EXPECT_TRUE(painter.skippedFrame()) << what;
    }
}

// Without skipping, a frame is always drawn (tests and benchmarks that read
// back what they draw).
TEST(UnchangedFrame, APainterThatDoesNotSkipDrawsEveryFrame) {
    Scene s;
    PixelRecorder backend;
    Painter painter(backend);
    for (int i = 0; i < 4; ++i) {
        painter.renderStage(s.stage, 64, 64);
        EXPECT_FALSE(painter.skippedFrame());
    }
    EXPECT_EQ(backend.frames(), 4);
}
