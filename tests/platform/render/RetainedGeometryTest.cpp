// Retained geometry: a painter that reuses the vertices of unchanged
// subtrees must hand the back end, frame after frame, exactly what a painter
// that works everything out anew hands it; and it must reuse what did not
// change, listing as changed only the vertices that differ.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/DisplayTestSupport.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlContext.h"
#include "platform/render/Painter.h"
#include "platform/render/RecordingBackend.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Image.h"
#include "platform/scene/MeshBatch.h"
#include "platform/scene/MovieClip.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"

using namespace platform;

namespace {
// The batches of a frame as plain data (textures by pointer).
struct DrawnBatch {
    const ConcreteTexture* texture;
    BlendMode blend;
    bool tinted, smoothing;
    std::vector<BatchVertex> vertices;
    std::vector<std::uint16_t> indices;
};

bool sameVertex(const BatchVertex& p, const BatchVertex& q) {
    return p.x == q.x && p.y == q.y && p.u == q.u && p.v == q.v && p.r == q.r && p.g == q.g && p.b == q.b &&
           p.a == q.a;
}
bool operator==(const DrawnBatch& p, const DrawnBatch& q) {
    return p.texture == q.texture && p.blend == q.blend && p.tinted == q.tinted && p.smoothing == q.smoothing &&
           std::equal(p.vertices.begin(), p.vertices.end(), q.vertices.begin(), q.vertices.end(), sameVertex) &&
           p.indices == q.indices;
}

std::vector<DrawnBatch> drawn(const RecordingBackend& recorder) {
    std::vector<DrawnBatch> out;
    for (const RenderBatch* b : recorder.drawCalls())
        out.push_back({b->texture.get(), b->blend, b->tinted, b->smoothing, b->vertices, b->indices});
    return out;
}

// Sees the stream's changed ranges of each batch.
class ChangeRecorder : public RenderBackend {
public:
    void beginFrame(int, int, double, double, std::uint32_t) override { changed.clear(); }
    void execute(const RenderCommand& c) override {
        if (const auto* b = std::get_if<RenderBatch>(&c); b && b->stream) changed = b->stream->changed;
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> changed;
};

// Counts its draws: a class that draws in its own way is drawn every frame.
class CountingQuad : public Quad {
public:
    CountingQuad() : Quad(4, 4, 0x00FF00) {}
    void render(Painter& painter) override {
        ++draws;
        Quad::render(painter);
    }
    int draws = 0;
};

struct RetainedFixture : ::testing::Test {
    std::shared_ptr<TextureAtlas> atlas = displaytest::loadAtlas();
    Stage stage{64, 64};
    // stage > outer (moved) > inner (scaled) > images and a plain quad; a
    // second branch beside it.
    std::shared_ptr<Sprite> outer = std::make_shared<Sprite>(), inner = std::make_shared<Sprite>(),
                            beside = std::make_shared<Sprite>();
    std::shared_ptr<Image> red, green, blue;
    std::shared_ptr<Quad> plain;
    std::shared_ptr<MeshBatch> batch = std::make_shared<MeshBatch>();
    RecordingBackend kept, fresh;
    Painter retaining{kept};

    void SetUp() override { build(); }
    // A new tree, for the next case of a table.
    void rebuild() {
        stage.removeChildren();
        outer = std::make_shared<Sprite>(), inner = std::make_shared<Sprite>(), beside = std::make_shared<Sprite>();
        batch = std::make_shared<MeshBatch>();
        build();
    }
    void build() {
        outer->setX(3);
        inner->setScale(1.5);
        red = image("box/red", 0, 0);
        green = image("box/green", 10, 4);
        blue = image("box/blue", 20, 8);
        plain = std::make_shared<Quad>(6, 6, 0x8080FF);
        plain->setY(30);
        for (auto& o : std::vector<std::shared_ptr<DisplayObject>>{red, green, plain}) inner->addChild(o);
        outer->addChild(inner);
        Image stamp(atlas->getTexture("white"));
        stamp.setX(40);
        batch->addMesh(stamp);
        beside->addChild(blue);
        beside->addChild(batch);
        stage.addChild(outer);
        stage.addChild(beside);
    }
    std::shared_ptr<Image> image(const char* frame, double x, double y) {
        auto img = std::make_shared<Image>(atlas->getTexture(frame));
        img->setX(x);
        img->setY(y);
        return img;
    }
    // The stage holding only `n` images in a row, one unit apart.
    std::vector<std::shared_ptr<Image>> rowAlone(int n) {
        stage.removeChildren();
        std::vector<std::shared_ptr<Image>> row;
        for (int i = 0; i < n; ++i) {
            row.push_back(image("box/red", i, 0));
            stage.addChild(row.back());
        }
        return row;
    }
    // A frame by the retaining painter, compared with one worked out anew.
    void expectSameAsFresh(const std::string& what) {
        retaining.renderStage(stage, 64, 64);
        Painter anew(fresh);
        anew.setRetaining(false);
        anew.renderStage(stage, 64, 64);
        EXPECT_TRUE(drawn(kept) == drawn(fresh)) << what;
        EXPECT_EQ(retaining.drawCount(), anew.drawCount()) << what;
    }
};
}  // namespace

// Every change to something that shows reaches the next frame, however
// deep in the tree, after frames that reused everything.
TEST_F(RetainedFixture, EveryChangeThatShowsReachesTheNextFrame) {
    struct Case {
        const char* what;
        std::function<void(RetainedFixture&)> change;
    };
    const Case cases[] = {
        {"x of a deep image", [](auto& f) { f.green->setX(12); }},
        {"y of a container", [](auto& f) { f.outer->setY(5); }},
        {"scale", [](auto& f) { f.inner->setScale(2); }},
        {"rotation", [](auto& f) { f.red->setRotation(0.5); }},
        {"pivot", [](auto& f) { f.blue->setPivotX(3); }},
        {"alpha", [](auto& f) { f.inner->setAlpha(0.5); }},
        {"visibility", [](auto& f) { f.green->setVisible(false); }},
        {"blend mode", [](auto& f) { f.red->setBlendMode("add"); }},
        {"colour", [](auto& f) { f.plain->setColor(0xFF0000); }},
        {"vertex colour", [](auto& f) { f.red->setVertexColor(2, 0x00FF00); }},
        {"vertex alpha", [](auto& f) { f.blue->setVertexAlpha(1, 0.25); }},
        {"texture coordinates", [](auto& f) { f.green->setTexCoords(3, 0.5, 0.5); }},
        {"vertex position", [](auto& f) { f.plain->setVertexPosition(3, 9, 9); }},
        {"texture", [&](auto& f) { f.red->setTexture(f.atlas->getTexture("anim/02")); }},
        {"texture smoothing", [](auto& f) { f.green->setTextureSmoothing(TextureSmoothing::NONE); }},
        {"size", [](auto& f) { f.plain->readjustSize(12, 3); }},
        {"child added", [&](auto& f) { f.inner->addChild(f.image("trim/dot", 5, 5)); }},
        {"child removed", [](auto& f) { f.inner->removeChild(f.red.get()); }},
        {"child index", [](auto& f) { f.inner->setChildIndex(f.plain.get(), 0); }},
        {"children swapped", [](auto& f) { f.beside->swapChildren(f.blue.get(), f.batch.get()); }},
        {"children sorted",
         [](auto& f) { f.inner->sortChildren([](DisplayObject* a, DisplayObject* b) { return a->x() > b->x() ? -1 : 1; }); }},
        {"mesh added to a batch", [&](auto& f) {
             Image more(f.atlas->getTexture("box/red"));
             more.setY(50);
             f.batch->addMesh(more);
         }},
        {"batch cleared", [](auto& f) { f.batch->clear(); }},
        {"branch moved elsewhere", [](auto& f) { f.outer->addChild(f.beside); }},
    };
    for (const Case& c : cases) {
        rebuild();
        for (int i = 0; i < 3; ++i) expectSameAsFresh(std::string(c.what) + ", before");
        EXPECT_EQ(retaining.reusedCount(), 1) << c.what << ": an unchanged stage is one copy";
        c.change(*this);
        expectSameAsFresh(std::string(c.what) + ", the frame of the change");
        expectSameAsFresh(std::string(c.what) + ", the frame after");
    }
}

TEST_F(RetainedFixture, AMovieClipsFrameChangeShows) {
    auto clip = std::make_shared<MovieClip>(atlas->getTextures("anim/"), 10);
    inner->addChild(clip);
    expectSameAsFresh("first frame");
    expectSameAsFresh("unchanged");
    clip->setCurrentFrame(1);
    expectSameAsFresh("next frame of the clip");
}

// Only the vertices that differ from the last frame are listed as changed,
// so a back end that keeps its buffer updates only those.
TEST_F(RetainedFixture, OnlyTheVerticesThatDifferAreListedAsChanged) {
    const auto row = rowAlone(40);
    ChangeRecorder backend;
    Painter painter(backend);
    painter.renderStage(stage, 64, 64);
    ASSERT_EQ(backend.changed.size(), 1u);
    EXPECT_EQ(backend.changed[0], (std::pair<std::uint32_t, std::uint32_t>(0, 160)));
    painter.renderStage(stage, 64, 64);
    EXPECT_TRUE(backend.changed.empty()) << "nothing changed";
    row[30]->setY(2);
    painter.renderStage(stage, 64, 64);
    ASSERT_EQ(backend.changed.size(), 1u);
    EXPECT_EQ(backend.changed[0], (std::pair<std::uint32_t, std::uint32_t>(120, 124)));
    EXPECT_EQ(painter.reusedCount(), 39);
    // One fewer before it: everything after moves up in the stream.
    stage.removeChild(row[0].get());
    painter.renderStage(stage, 64, 64);
    ASSERT_EQ(backend.changed.size(), 1u);
    EXPECT_EQ(backend.changed[0], (std::pair<std::uint32_t, std::uint32_t>(0, 156)));
}

// Within a mesh, only its vertices that differ are listed; changes close
// together make one range.
TEST_F(RetainedFixture, OneVertexOfAMeshChangedIsTheOnlyOneListed) {
    const auto row = rowAlone(40);
    ChangeRecorder backend;
    Painter painter(backend);
    for (int i = 0; i < 2; ++i) painter.renderStage(stage, 64, 64);
    row[10]->setVertexColor(2, 0x00FF00);
    painter.renderStage(stage, 64, 64);
    ASSERT_EQ(backend.changed.size(), 1u);
    EXPECT_EQ(backend.changed[0], (std::pair<std::uint32_t, std::uint32_t>(42, 43)));
    row[10]->setVertexColor(2, 0xFFFFFF);
    row[12]->setVertexColor(0, 0x00FF00);
    row[39]->setVertexAlpha(3, 0.5);
    painter.renderStage(stage, 64, 64);
    ASSERT_EQ(backend.changed.size(), 2u);
    EXPECT_EQ(backend.changed[0], (std::pair<std::uint32_t, std::uint32_t>(42, 49))) << "two changes 6 apart: one range";
    EXPECT_EQ(backend.changed[1], (std::pair<std::uint32_t, std::uint32_t>(159, 160)));
}

// A class that draws in its own way runs its render every frame (a clip's
// per-frame modifier), and what holds it is walked every frame, while its
// unchanged neighbours are still reused.
TEST_F(RetainedFixture, ObjectsWithTheirOwnRenderAreDrawnEveryFrame) {
    auto counting = std::make_shared<CountingQuad>();
    inner->addChild(counting);
    for (int i = 0; i < 4; ++i) expectSameAsFresh("frame " + std::to_string(i));
    EXPECT_EQ(counting->draws, 8) << "four frames, each drawn by both painters";
    EXPECT_GE(retaining.reusedCount(), 3) << "red, green, the plain quad and the other branch";
}

TEST_F(RetainedFixture, ADisposedAtlasDrawsNothingAfterFramesThatReusedIt) {
    for (int i = 0; i < 2; ++i) retaining.renderStage(stage, 64, 64);
    atlas->dispose();
    retaining.renderStage(stage, 64, 64);
    ASSERT_EQ(retaining.drawCount(), 1);
    EXPECT_EQ(kept.drawCalls()[0]->texture, nullptr) << "only the plain quad is left";
}

// A render hook may take the container being walked off the display list
// (its only owner): the pass keeps it until the pass ends, so the walk goes
// on over a live list (the sanitizers see a freed one read).
TEST_F(RetainedFixture, AContainerTakenOffTheListByAChildsRenderHookIsNotFreedMidWalk) {
    class RemovesItsParent : public Quad {
    public:
        RemovesItsParent() : Quad(2, 2) {}
        void render(Painter& painter) override {
            Quad::render(painter);
            DisplayObjectContainer* p = parent();
            if (p && p->parent()) p->parent()->removeChild(p);
        }
    };
    stage.removeChildren();
    {
        auto holder = std::make_shared<Sprite>();
        holder->addChild(std::make_shared<RemovesItsParent>());
        for (int i = 0; i < 3; ++i) holder->addChild(image("box/red", i, 0));
        stage.addChild(holder);
    }
    stage.addChild(image("box/green", 0, 8));
    retaining.renderStage(stage, 64, 64);
    EXPECT_EQ(stage.numChildren(), 1);
    ASSERT_EQ(kept.drawCount(), 2);
    EXPECT_EQ(kept.drawCalls()[1]->vertices.size(), 16u) << "the holder's images drew, then the image after it";
}

// Draws `frames` frames with one renderer (calling `change` before each),
// then the last state with a renderer that starts anew, and counts the
// bytes of the two read-backs that differ.
int bytesOffFromAFreshRenderer(GlContext& gl, Stage& stage, int frames, const std::function<void(int)>& change) {
    std::vector<std::uint8_t> kept, anew;
    {
        Renderer renderer;
        for (int frame = 0; frame < frames; ++frame) {
            change(frame);
            renderer.render(stage, 64, 64);
        }
        kept = gl.readPixels();
    }
    {
        Renderer renderer;
        renderer.render(stage, 64, 64);
        anew = gl.readPixels();
    }
    EXPECT_EQ(kept.size(), anew.size());
    int off = 0;
    for (std::size_t i = 0; i < kept.size() && i < anew.size(); ++i) off += kept[i] != anew[i];
    return off;
}

// On the GPU: frames that upload only what changed show what a renderer
// that starts anew shows.
TEST(RetainedGeometryGl, IncrementalFramesMatchAFreshRenderer) {
    std::string why;
    auto gl = GlContext::create(64, 64, &why);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
    auto atlas = displaytest::loadAtlas();
    Stage stage{64, 64, 0x000000};
    std::vector<std::shared_ptr<Image>> images;
    const char* names[] = {"box/red", "box/green", "box/blue", "anim/02"};
    for (int i = 0; i < 60; ++i) {
        auto img = std::make_shared<Image>(atlas->getTexture(names[i % 4]));
        img->setX((i * 7) % 50);
        img->setY((i * 11) % 50);
        images.push_back(img);
        stage.addChild(img);
    }
    EXPECT_EQ(bytesOffFromAFreshRenderer(*gl, stage, 6,
                                         [&](int frame) {
                                             if (frame >= 2) images[static_cast<std::size_t>(frame * 9)]->setX(frame * 3);
                                             if (frame == 4) stage.removeChildAt(3);
                                             if (frame == 5) images[10]->setAlpha(0.5);
                                         }),
              0);
    stage.removeChildren(0, -1, true);
}

// A change in one batch and one in the next are sent as one range that grows
// after the first batch went up: the second change reaches the GPU too.
TEST(RetainedGeometryGl, ChangesInNeighbouringBatchesBothReachTheGpu) {
    std::string why;
    auto gl = GlContext::create(64, 64, &why);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
    auto atlas = displaytest::loadAtlas();
    Stage stage{64, 64, 0x000000};
    std::vector<std::shared_ptr<Image>> images;
    for (int i = 0; i < 8; ++i) {
        auto img = std::make_shared<Image>(atlas->getTexture("box/red"));
        img->setX(i * 7);
        img->setY(i * 5);
        // Alternate opaque and translucent: every image is a batch of its own.
        if (i % 2) img->setAlpha(0.6);
        images.push_back(img);
        stage.addChild(img);
    }
    EXPECT_EQ(bytesOffFromAFreshRenderer(*gl, stage, 4,
                                         [&](int frame) {
                                             if (frame != 2) return;
                                             images[2]->setY(40);
                                             images[3]->setY(44);
                                         }),
              0);
    stage.removeChildren(0, -1, true);
}

// On the GPU: a stage left unchanged is shown from the picture kept of it
// (one draw call, no vertices sent), and every change that shows, or a new
// colour, size or disposed atlas, brings back frames drawn anew, each one
// what a renderer that starts anew draws.
TEST(RetainedGeometryGl, AnUnchangedStageIsShownFromItsKeptPicture) {
    std::string why;
    auto gl = GlContext::create(64, 64, &why);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
    struct Scene {
        std::shared_ptr<TextureAtlas> atlas = displaytest::loadAtlas();
        Stage stage{64, 64, 0x102030};
        std::vector<std::shared_ptr<Image>> images;
        std::shared_ptr<Quad> quad = std::make_shared<Quad>(20, 10, 0x80FF40);
        Scene() {
            const char* names[] = {"box/red", "box/green", "box/blue", "anim/02"};
            for (int i = 0; i < 12; ++i) {
                auto img = std::make_shared<Image>(atlas->getTexture(names[i % 4]));
                img->setX((i * 9) % 50);
                img->setY((i * 13) % 50);
                if (i % 3 == 1) img->setAlpha(0.5);
                if (i % 5 == 2) img->setBlendMode("add");
                images.push_back(img);
                stage.addChild(img);
            }
            quad->setAlpha(0.7);
            stage.addChild(quad);
        }
        ~Scene() { stage.removeChildren(0, -1, true); }
    };
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        int pixels;  // the back buffer's side after the change
    };
    const Case cases[] = {
        {"an image moved", [](Scene& s) { s.images[4]->setX(33); }, 64},
        {"an image hidden", [](Scene& s) { s.images[7]->setVisible(false); }, 64},
        {"the quad's colour", [](Scene& s) { s.quad->setColor(0xFF0000); }, 64},
        {"a child removed", [](Scene& s) { s.stage.removeChildAt(0); }, 64},
        {"the stage's colour", [](Scene& s) { s.stage.setColor(0x405060); }, 64},
        {"the atlas disposed", [](Scene& s) { s.atlas->dispose(); }, 64},
        {"a smaller back buffer", [](Scene&) {}, 48},
    };
    auto frameOf = [&](Painter& painter, Stage& stage, int side) {
        painter.renderStage(stage, side, side);
        return gl->readPixels();
    };
    for (const Case& c : cases) {
        Scene s;
        GlBackend backend;
        Painter painter(backend);
        std::vector<std::uint8_t> first = frameOf(painter, s.stage, 64);
        EXPECT_FALSE(painter.presentedKept()) << c.what;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(frameOf(painter, s.stage, 64), first) << c.what << ", unchanged frame " << i;
            EXPECT_EQ(painter.presentedKept(), i > 0) << c.what << ", unchanged frame " << i;
        }
        EXPECT_EQ(backend.drawCount(), 1) << c.what;
        c.change(s);
        std::vector<std::uint8_t> anew;
        {
            GlBackend freshBackend;
            Painter fresh(freshBackend);
            anew = frameOf(fresh, s.stage, c.pixels);
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(frameOf(painter, s.stage, c.pixels), anew) << c.what << ", frame " << i << " after";
            EXPECT_EQ(painter.presentedKept(), i == 2) << c.what << ", frame " << i << " after";
        }
        EXPECT_NE(anew, first) << c.what << " shows";
    }
}

// What a frame reports is its own: a frame that draws nothing at all, after
// frames shown from the kept picture, says that it drew nothing, not that it
// was the kept picture shown again.
TEST(RetainedGeometryGl, AFrameThatDrawsNothingAfterTheKeptPictureSaysSo) {
    std::string why;
    auto gl = GlContext::create(64, 64, &why);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
    auto atlas = displaytest::loadAtlas();
    Stage stage{64, 64, 0x102030};
    stage.addChild(std::make_shared<Image>(atlas->getTexture("box/red")));
    GlBackend backend;
    Painter painter(backend);
    for (int i = 0; i < 3; ++i) painter.renderStage(stage, 64, 64);
    ASSERT_TRUE(painter.presentedKept());
    painter.setSkipUnchanged(true);
    painter.renderStage(stage, 64, 64);
    EXPECT_TRUE(painter.skippedFrame());
    EXPECT_FALSE(painter.presentedKept());
    EXPECT_EQ(painter.drawCount(), 0);
    stage.removeChildren(0, -1, true);
}
