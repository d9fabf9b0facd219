/*
 * Draws small stages through a Painter into a recorder instead of a GPU, then checks the commands
 * that come out. A test builds its tree first, calls frame() to draw it, and only then reads the
 * recorder: draw calls for batching and vertices, stencil and scissor commands for masks. Since
 * children draw in the order they were added, the order of the add calls decides where batches
 * end. Some tests change the tree from inside a render, to check that the walk survives it. The
 * last ones leave the painter aside and check which drawings a RenderTexture holds pending.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/DisplayTestSupport.h"
#include "platform/render/FragmentFilter.h"
#include "platform/scene/Image.h"
#include "platform/render/Painter.h"
#include "platform/scene/Quad.h"
#include "platform/render/RecordingBackend.h"
#include "platform/textures/RenderTexture.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"

using namespace platform;

namespace {
struct PainterFixture : ::testing::Test {
    std::shared_ptr<TextureAtlas> atlas = displaytest::loadAtlas();
    Stage stage{64, 64};
    RecordingBackend recorder;

    // The stage and the caller share the image, so a test can go on changing it after it was
    // added, as in add("white")->setColor(...).
    std::shared_ptr<Image> add(const char* frame, double x = 0, double y = 0) {
        auto img = std::make_shared<Image>(atlas->getTexture(frame));
        img->setX(x);
        img->setY(y);
        stage.addChild(img);
        return img;
    }
    // Each call makes a new Painter, so nothing a painter keeps between frames can stand in for
    // drawing. The stage is 64 x 64 and so is the target, which makes one stage unit one pixel.
    // The count returned is that of this frame alone: a later call may return less without the
    // recorder being cleared.
    int frame() {
        Painter painter(recorder);
        painter.renderStage(stage, 64, 64);
        EXPECT_EQ(painter.drawCount(), recorder.drawCount());
        return recorder.drawCount();
    }
    template <class T>
    int count() const {
        int n = 0;
        for (const auto& c : recorder.commands()) n += std::holds_alternative<T>(c) ? 1 : 0;
        return n;
    }
};
}  // namespace

TEST_F(PainterFixture, FiveHundredImagesOfOneAtlasTakeOneDrawCall) {
    const char* names[] = {"box/red", "box/green", "anim/01", "white", "trim/dot"};
    // Neighbours show different regions of the same texture, which must not end a batch. Integer
    // division keeps the grid on the stage: the last image, i = 499, stands at x 49, y 49.
    for (int i = 0; i < 500; ++i) add(names[i % 5], i % 50, i / 10);
    EXPECT_EQ(frame(), 1);
    // An image is two triangles, so six indices; 3000 in the first call show that no image was
    // dropped to reach a count of one.
    EXPECT_EQ(recorder.drawCalls()[0]->indices.size(), 500u * 6);
}

// A tint does not end a batch: the batch it joins draws tinted (an untinted
// vertex is white and opaque, so its texels stand as they are), whichever
// of the two comes first.
TEST_F(PainterFixture, BlendAndTextureChangesStartNewBatchesATintJoinsTheBatch) {
    add("box/red");
    add("box/green")->setBlendMode("add");
    add("box/blue");
    add("white")->setColor(0xFF0000);
    add("box/red")->setAlpha(0.5);
    add("box/green");
    auto plain = std::make_shared<Quad>(4, 4, 0x00FF00);
    stage.addChild(plain);
    // The four batches are: red; green with "add"; blue, white, red and green together; and the
    // quad, which has no texture.
    EXPECT_EQ(frame(), 4);
    auto calls = recorder.drawCalls();
    EXPECT_FALSE(calls[0]->tinted);
    EXPECT_EQ(calls[1]->blend, BlendMode::Add);
    EXPECT_TRUE(calls[2]->tinted);
    EXPECT_EQ(calls[2]->vertices.size(), 16u) << "untinted, tinted, half alpha and untinted again in one batch";
    // An image takes four vertices, so 0, 4 and 8 are the first corners of the blue, the white and
    // the half transparent red image.
    EXPECT_EQ(calls[2]->vertices[0].r, 255);
    EXPECT_EQ(calls[2]->vertices[4].g, 0) << "the white frame tinted red";
    EXPECT_EQ(calls[2]->vertices[8].a, 128);
    EXPECT_EQ(calls[3]->texture, nullptr);
}

TEST_F(PainterFixture, TransformsAlphaAndPremultipliedColoursReachTheVertices) {
    auto holder = std::make_shared<Sprite>();
    holder->setX(10);
    holder->setAlpha(0.5);
    auto img = std::make_shared<Image>(atlas->getTexture("box/red"));
    img->setScale(2);
    holder->addChild(img);
    stage.addChild(holder);
    ASSERT_EQ(frame(), 1);
    const RenderBatch& b = *recorder.drawCalls()[0];
    // Vertex 3 is the corner opposite the origin: 16 units scaled by 2 and moved by the holder's
    // 10 give x = 42, while y is only scaled, to 32.
    EXPECT_FLOAT_EQ(b.vertices[3].x, 42);
    EXPECT_FLOAT_EQ(b.vertices[3].y, 32);
    EXPECT_EQ(b.vertices[0].a, 128);
    // Full red is multiplied by the holder's alpha: 255 * 0.5 is 127.5, rounded to 128, the same
    // as the alpha itself.
    EXPECT_EQ(b.vertices[0].r, 128);
    EXPECT_FLOAT_EQ(b.vertices[3].u, 0.25f);  // box/red is the atlas's top-left 16 x 16
    EXPECT_TRUE(b.tinted);
}

TEST_F(PainterFixture, InvisibleTransparentAndDisposedTexturesDrawNothing) {
    add("box/red")->setVisible(false);
    add("box/green")->setAlpha(0);
    auto kept = add("box/blue");
    // Disposed after the images were made, so kept still refers to a texture that is gone; it
    // draws nothing but keeps its size.
    atlas->dispose();
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(kept->width(), 16);
}

TEST_F(PainterFixture, AnImageWithoutATextureDrawsNothingWhileAPlainQuadDoes) {
    auto lost = add("box/red");
    lost->setTexture(atlas->getTexture("no/such/frame"));
    // The image keeps the 16 it got from box/red, though the frame it was given next does not
    // exist.
    EXPECT_EQ(lost->width(), 16);
    stage.addChild(std::make_shared<Image>(nullptr));
    EXPECT_EQ(frame(), 0);
    stage.addChild(std::make_shared<Quad>(4, 4));
    EXPECT_EQ(frame(), 1);
    lost->setTexture(atlas->getTexture("box/blue"));
    // The image draws again once it has a texture, and the untextured quad cannot join its batch.
    EXPECT_EQ(frame(), 2);
}

namespace {
// Leaves its parent the first time it is drawn, as a render hook may.
class LeavesWhenDrawn : public Quad {
public:
    LeavesWhenDrawn() : Quad(4, 4) {}
    void render(Painter& painter) override {
        Quad::render(painter);
        // The stage holds the only lasting reference in the test below, so this gives the object
        // up while its own render is running. It must stay the last step: no member is touched
        // after it.
        if (parent()) parent()->removeChild(this);
    }
};
}  // namespace

namespace {
// Disposes itself while it draws, as an animation's per-frame hook may: its
// mask and filter go with it.
class DisposedWhenDrawn : public Quad {
public:
    DisposedWhenDrawn() : Quad(8, 8) {}
    void render(Painter& painter) override {
        Quad::render(painter);
        dispose();
    }
};
}  // namespace

// The painter holds the mask and the filter of the object it draws until
// the draw is over (under the sanitizers a freed one would be read).
TEST_F(PainterFixture, AnObjectDisposedWhileItDrawsKeepsItsMaskAndFilterForTheDraw) {
    struct Case {
        const char* what;
        bool stencilMask, filter;
    };
    // With both flags false the object gets a plain quad as its mask, the rectangle case.
    const Case cases[] = {{"rectangle mask", false, false}, {"shape mask", true, false}, {"filter", false, true},
                          {"filter and mask", true, true}};
    for (const auto& c : cases) {
        // The cases share one fixture, so the previous object and its commands must go first.
        stage.removeChildren();
        recorder.clear();
        auto obj = std::make_shared<DisposedWhenDrawn>();
        if (c.stencilMask) {
            auto shape = std::make_shared<Sprite>();
            shape->addChild(std::make_shared<Quad>(4, 8));
            obj->setMask(shape);
        } else if (!c.filter) {
            obj->setMask(std::make_shared<Quad>(4, 4));
        }
        if (c.filter) obj->setFilter(std::make_shared<FragmentFilter>());
        stage.addChild(obj);
        frame();
        EXPECT_EQ(obj->mask(), nullptr) << c.what;
        EXPECT_EQ(obj->filter(), nullptr) << c.what;
        if (c.stencilMask && !c.filter) {
            // The erase comes after the object has drawn, and so after it dropped its mask; all
            // four steps appear only if the mask outlives the dispose.
            EXPECT_EQ(count<StencilCommand>(), 4) << c.what;
        }
    }
}

TEST_F(PainterFixture, AChildThatLeavesWhileDrawnDoesNotHideItsNextSibling) {
    stage.addChild(std::make_shared<LeavesWhenDrawn>());
    add("box/red");
    auto late = std::make_shared<Quad>(4, 4, 0x00FF00);
    stage.addChild(late);
    // Quad, image, quad: the texture changes twice, so three batches. Had the walk skipped the
    // image after the removal, the two quads would be neighbours and the count would be lower.
    EXPECT_EQ(frame(), 3);
    EXPECT_EQ(stage.numChildren(), 2);
    EXPECT_EQ(frame(), 2);
}

TEST_F(PainterFixture, RectangleMasksClipWithTheScissorOthersWithTheStencil) {
    auto clipped = std::make_shared<Quad>(40, 40, 0xFF0000);
    clipped->setMask(std::make_shared<Quad>(20, 20));
    stage.addChild(clipped);
    frame();
    EXPECT_EQ(count<StencilCommand>(), 0);
    ASSERT_GE(count<ScissorCommand>(), 2);
    const ScissorCommand* first = nullptr;
    // Keeps the first scissor command: get_if gives null for other kinds, so the search goes on
    // until one is found.
    for (const auto& c : recorder.commands())
        if (!first) first = std::get_if<ScissorCommand>(&c);
    ASSERT_TRUE(first && first->pixels);
    EXPECT_EQ(*first->pixels, Rectangle(0, 0, 20, 20));

    stage.removeChildren();
    // Two bars from the same corner form an L, which no single rectangle can describe.
    auto shape = std::make_shared<Sprite>();
    shape->addChild(std::make_shared<Quad>(8, 24));
    shape->addChild(std::make_shared<Quad>(24, 8));
    auto masked = std::make_shared<Quad>(40, 40, 0x0000FF);
    masked->setMask(shape);
    stage.addChild(masked);
    frame();
    EXPECT_EQ(count<StencilCommand>(), 4);  // write, test, erase, off
}

TEST_F(PainterFixture, RenderTexturesRecordDrawsWithoutAGpuUntilCleared) {
    auto rt = std::make_shared<RenderTexture>(32, 32);
    Quad veil(32, 32, 0x000000);
    rt->draw(veil);
    Image hole(atlas->getTexture("white"));
    hole.setBlendMode("erase");
    hole.setX(12);
    rt->draw(hole);
    EXPECT_EQ(rt->pendingDrawCount(), 2);
    rt->clear();
    EXPECT_EQ(rt->pendingDrawCount(), 0);
}

TEST_F(PainterFixture, ARenderTextureKeepsNoPixelCopyOfItsOwn) {
    RenderTexture rt(480, 720);
    EXPECT_TRUE(rt.pixels().empty());  // its pixels live on the GPU only
    EXPECT_EQ(rt.pixelAt(10, 10), 0u);
    EXPECT_EQ(rt.pixelWidth(), 480);
    EXPECT_TRUE(rt.isRenderTarget());
}

TEST_F(PainterFixture, ADisposedRenderTextureLetsGoOfWhatWasDrawnIntoIt) {
    auto rt = std::make_shared<RenderTexture>(32, 32);
    auto source = std::make_shared<RenderTexture>(8, 8);
    // Tells whether the source is alive without keeping it alive.
    std::weak_ptr<RenderTexture> watch = source;
    {
        Image shown(source);
        rt->draw(shown);
    }
    // The image went with its scope and this drops the test's own reference, so only the pending
    // drawing still owns the source.
    source.reset();
    EXPECT_FALSE(watch.expired());  // its drawing is still to be made
    rt->dispose();
    EXPECT_FALSE(rt->hasPending());
    EXPECT_TRUE(watch.expired());
    Quad more(4, 4);
    // Drawing into a disposed texture is ignored, so nothing new is held on to.
    rt->draw(more);
    EXPECT_EQ(rt->pendingDrawCount(), 0);
}
