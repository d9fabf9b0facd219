// A frame of the window that differs from the last in a few places draws
// only those places anew, each part under its own scissor, and a filtered
// object keeps its own picture while nothing under it changes: through any
// run of changes, what the window shows is what a frame drawn whole shows.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/DisplayTestSupport.h"
#include "platform/app/LeakCheck.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlContext.h"
#include "platform/render/FragmentFilter.h"
#include "platform/render/Painter.h"
#include "platform/render/RecordingBackend.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShineFilter.h"
#include "platform/scene/Image.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"

using namespace platform;

namespace {

// A small scene: images of one atlas, a coloured quad, a group, and a
// filtered group (two images under a shine, one of them filtered too).
struct Scene {
    std::shared_ptr<TextureAtlas> atlas = displaytest::loadAtlas();
    Stage stage{32, 48, 0x102030};
    std::vector<std::shared_ptr<Image>> images;
    std::shared_ptr<Quad> quad = std::make_shared<Quad>(3, 3, 0xFFFFFF);
    std::shared_ptr<Sprite> group = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> shining = std::make_shared<Sprite>();
    std::shared_ptr<Image> inside;
    std::shared_ptr<ShineFilter> shine = std::make_shared<ShineFilter>();

    Scene() {
        images.push_back(displaytest::addImage(stage, *atlas, "box/red", 1, 1));
        images.push_back(displaytest::addImage(stage, *atlas, "box/green", 15, 2));
        images.push_back(displaytest::addImage(stage, *atlas, "box/blue", 2, 28));
        quad->setX(20), quad->setY(40);
        group->addChild(quad);
        stage.addChild(group);
        inside = displaytest::addImage(*shining, *atlas, "box/green", 0, 0);
        auto nested = std::make_shared<Sprite>();
        displaytest::addImage(*nested, *atlas, "box/red", 6, 6);
        nested->setFilter(std::make_shared<FragmentFilter>());
        shining->addChild(nested);
        shining->setX(12), shining->setY(18);
        shining->setFilter(shine);
        stage.addChild(shining);
    }
    ~Scene() { stage.removeChildren(0, -1, true); }
};

// A context of 48 x 72: the stage drawn offscreen at twice its size and
// brought to a window of one and a half times it, as the game's window does.
std::unique_ptr<GlContext> windowOfThreeHalves(std::string& why) {
    LeakCheck::Pause pause;
    return GlContext::create(48, 72, &why);
}

// Pixels of two pictures of one size whose colours differ.
int pixelsDiffering(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) differing += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return differing;
}

// The window's frames drawn in parts, each followed by the same frame drawn
// whole (every batch, every filtered object's picture drawn anew; it reads
// no marks), both on the window of windowOfThreeHalves.
struct SideBySide {
    Renderer::Placement place = Renderer::placementOf(32, 48, Rectangle(0, 0, 48, 72), 48, 72, 48, 72);
    GlBackend wholeBackend, backend;
    Painter whole{wholeBackend};
    Painter painter{backend};

    SideBySide() {
        const GlBackend::Placement where{place.backWidth, place.backHeight, place.x, place.y, place.width, place.height};
        wholeBackend.setPlacement(where);
        backend.setPlacement(where);
        whole.setRetaining(false);
        painter.setSkipUnchanged(true);
    }
    // The pixels of a frame in parts that differ from the frame drawn whole.
    int frame(Stage& stage, GlContext& gl) {
        painter.renderStage(stage, place.stageWidth, place.stageHeight);
        const std::vector<std::uint8_t> shown = gl.readPixels();
        whole.renderStage(stage, place.stageWidth, place.stageHeight);
        return pixelsDiffering(shown, gl.readPixels());
    }
};

}  // namespace

TEST(FrameParts, ThroughRandomChangesTheWindowShowsWhatAWholeFrameShows) {
    std::string why;
    const std::unique_ptr<GlContext> gl = windowOfThreeHalves(why);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
    Scene s;
    Stage& stage = s.stage;
    std::mt19937 random(20261217);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char* frames[] = {"box/red", "box/green", "box/blue", "anim/01", "anim/02"};
    const std::vector<std::function<void()>> changes = {
        [&] { s.images[pick(3)]->setX(pick(30) - 4 + pick(2) * 0.5); },
        [&] { s.images[pick(3)]->setY(pick(44) - 4); },
        [&] { s.images[pick(3)]->setAlpha(pick(3) == 0 ? 0.5 : 1); },
        [&] { s.images[pick(3)]->setTexture(s.atlas->getTexture(frames[pick(5)])); },
        [&] { s.images[pick(3)]->setVisible(pick(4) != 0); },
        [&] { s.quad->setColor(pick(2) ? 0xFFFFFF : 0xFF8000); },
        [&] { s.group->setX(pick(12) - 6); },
        [&] { stage.setChildIndex(s.images[pick(3)].get(), pick(3)); },
        [&] { s.shine->setPosition(-0.1 * pick(20)); },
        [&] { s.shine->setIntensity(pick(4)); },
        [&] { s.inside->setX(pick(4)); },
        // Inside it, keeping its bounds: only its own picture shows the change.
        [&] { s.inside->setTexture(s.atlas->getTexture(frames[pick(3)])); },
        [&] { s.inside->setAlpha(pick(2) ? 1 : 0.5); },
        [&] { s.shining->setX(8 + pick(8)); },
        [&] { s.shining->setAlpha(pick(2) ? 1 : 0.5); },
        [] {},
    };
    // The whole frame: every batch, every filtered object's picture drawn
    // anew; it reads no marks.
    const Renderer::Placement place = Renderer::placementOf(32, 48, Rectangle(0, 0, 48, 72), 48, 72, 48, 72);
    GlBackend wholeBackend;
    wholeBackend.setPlacement(GlBackend::Placement{place.backWidth, place.backHeight, place.x, place.y, place.width,
                                                   place.height});
    Painter whole(wholeBackend);
    whole.setRetaining(false);

    Renderer renderer;
    renderer.setViewPort(Rectangle(0, 0, 48, 72), 48, 72);
    for (int i = 0; i < 2; ++i) displaytest::windowFrame(renderer, stage, *gl);
    int inParts = 0, inSeveralParts = 0, differing = 0;
    for (int step = 0; step < 160 && differing == 0; ++step) {
        const int count = pick(4);
        for (int i = 0; i < count; ++i) changes[static_cast<std::size_t>(pick(static_cast<int>(changes.size())))]();
        displaytest::windowFrame(renderer, stage, *gl);
        if (renderer.redrawnPart()) ++inParts;
        const std::vector<std::uint8_t> shown = gl->readPixels();
        whole.renderStage(stage, place.stageWidth, place.stageHeight);
        const std::vector<std::uint8_t> expected = gl->readPixels();
        ASSERT_EQ(shown.size(), expected.size());
        differing = pixelsDiffering(shown, expected);
        if (differing) {
            GlContext::savePng(::testing::TempDir() + "frame_parts_shown.png", 48, 72, shown);
            GlContext::savePng(::testing::TempDir() + "frame_parts_whole.png", 48, 72, expected);
            ADD_FAILURE() << "step " << step << ": " << differing << " pixels differ from a whole frame";
        }
    }
    EXPECT_GT(inParts, 40) << "frames drawn in parts";
    // Several parts at once: count them on a painter of the window's frames.
    {
        RecordingBackend recorder;
        recorder.setHoldsLastFrame(true);
        Painter painter(recorder);
        painter.setSkipUnchanged(true);
        for (int i = 0; i < 3; ++i) painter.renderStage(stage, 64, 96);
        for (int step = 0; step < 60; ++step) {
            changes[static_cast<std::size_t>(pick(static_cast<int>(changes.size())))]();
            changes[static_cast<std::size_t>(pick(static_cast<int>(changes.size())))]();
            painter.renderStage(stage, 64, 96);
            if (painter.redrawnParts().size() > 1) ++inSeveralParts;
            EXPECT_LE(painter.redrawnParts().size(), 4u);
        }
    }
    EXPECT_GT(inSeveralParts, 5) << "frames drawn in more than one part";
}

TEST(FrameParts, AFilteredObjectIsDrawnAnewOnlyWhenSomethingUnderItChanged) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        bool pictureDrawn;  // its own picture drawn anew
        bool quadDrawn;     // the part drawn holds its quad
    };
    const Case cases[] = {
        {"the filter moved its band", [](Scene& s) { s.shine->setPosition(-1); }, false, true},
        {"an image under it moved", [](Scene& s) { s.inside->setX(3); }, true, true},
        {"it moved", [](Scene& s) { s.shining->setX(14); }, true, true},
        {"it is shown at half", [](Scene& s) { s.shining->setAlpha(0.5); }, true, true},
        {"an image beside it moved", [](Scene& s) { s.images[0]->setX(2); }, false, false},
    };
    for (const Case& c : cases) {
        Scene s;
        RecordingBackend recorder;
        recorder.setHoldsLastFrame(true);
        Painter painter(recorder);
        painter.setSkipUnchanged(true);
        painter.renderStage(s.stage, 64, 96);
        EXPECT_EQ(painter.filterPicturesDrawn(), 2) << c.what << ": the first frame draws its picture and the one inside";
        painter.renderStage(s.stage, 64, 96);
        ASSERT_TRUE(painter.skippedFrame()) << c.what;
        c.change(s);
        recorder.clear();
        painter.renderStage(s.stage, 64, 96);
        ASSERT_FALSE(painter.skippedFrame()) << c.what;
        EXPECT_EQ(painter.filterPicturesDrawn() > 0, c.pictureDrawn) << c.what;
        // A picture drawn anew is a change of target; its quad goes onto the
        // stage either way.
        int targets = 0, quads = 0;
        for (const RenderCommand& command : recorder.commands()) {
            if (const auto* t = std::get_if<TargetCommand>(&command); t && t->target) ++targets;
            if (const auto* b = std::get_if<RenderBatch>(&command); b && b->effect == s.shine->effect()) ++quads;
        }
        EXPECT_EQ(targets > 0, c.pictureDrawn) << c.what;
        EXPECT_EQ(quads, 1) << c.what << ": it still shows";
        ASSERT_TRUE(recorder.part().has_value()) << c.what << ": drawn in part";
        const Rectangle quadAt(2 * 12, 2 * 18, 2 * 22, 2 * 22);
        EXPECT_EQ(!recorder.part()->intersection(quadAt).isEmpty(), c.quadDrawn) << c.what;
        painter.renderStage(s.stage, 64, 96);
        EXPECT_TRUE(painter.skippedFrame()) << c.what << ": and the next frame draws nothing";
        EXPECT_EQ(painter.filterPicturesDrawn(), 0) << c.what;
    }
}

TEST(FrameParts, WhileOnlyAFilteredObjectsQuadChangesWhatLiesUnderItIsDrawnBackAsItStood) {
    std::string why;
    const std::unique_ptr<GlContext> gl = windowOfThreeHalves(why);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
    Scene s;
    // Something over the shining group too, drawn after its quad.
    auto over = displaytest::addImage(s.stage, *s.atlas, "box/blue", 20, 24);
    over->setAlpha(0.5);
    SideBySide frames;
    struct Step {
        const char* what;
        std::function<void()> change;
        int drawnBack;  // what lies under the quad drawn back from its copy
    };
    double position = 0;
    auto moveBand = [&] { s.shine->setPosition(position -= 0.1); };
    const Step steps[] = {
        {"the first frame, whole", [] {}, 0},
        {"the band moved: what lies under it drawn, and kept", moveBand, 0},
        {"moved again: drawn back", moveBand, 1},
        {"and again", [&] { s.shine->setIntensity(2), moveBand(); }, 1},
        {"nothing changed", [] {}, 0},
        {"the band after a frame that drew nothing", moveBand, 1},
        {"an image under it moved too: drawn", [&] { s.images[1]->setY(8), moveBand(); }, 0},
        {"the band alone: drawn and kept again", moveBand, 0},
        {"drawn back", moveBand, 1},
        {"what lies over it changed: drawn", [&] { over->setAlpha(0.75), moveBand(); }, 0},
        {"the band alone, kept", moveBand, 0},
        {"drawn back again", moveBand, 1},
        // Its bounds shrink to the right: the part is where it was.
        {"its own picture drawn anew (an image inside it moved)", [&] { s.inside->setX(2); }, 1},
        {"the band in its smaller bounds: another part, kept", moveBand, 0},
        {"drawn back", moveBand, 1},
        {"the group moved: another part again", [&] { s.shining->setX(8); }, 0},
        {"the band there: kept", moveBand, 0},
        {"drawn back there", moveBand, 1},
    };
    int step = 0;
    for (const Step& st : steps) {
        st.change();
        EXPECT_EQ(frames.frame(s.stage, *gl), 0) << step << ": " << st.what << ": pixels that differ from a whole frame";
        EXPECT_EQ(frames.painter.underDrawnBack(), st.drawnBack) << step << ": " << st.what;
        ++step;
    }
}

TEST(FrameParts, APartIsClearedBeforeWhatIsKeptOfItAndWhenNothingIsDrawnInIt) {
    std::string why;
    const std::unique_ptr<GlContext> gl = windowOfThreeHalves(why);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
    // A shining image drawn first of all, then an image and a quad far apart
    // (two batches): a part with nothing under the shine, then parts with
    // nothing in them at all.
    auto atlas = displaytest::loadAtlas();
    Stage stage{32, 48, 0x102030};
    auto shining = std::make_shared<Sprite>();
    displaytest::addImage(*shining, *atlas, "box/green", 0, 0);
    auto shine = std::make_shared<ShineFilter>();
    shining->setFilter(shine);
    shining->setX(16), shining->setY(4);
    stage.addChild(shining);
    auto image = displaytest::addImage(stage, *atlas, "box/red", 1, 20);
    auto quad = std::make_shared<Quad>(6, 6, 0xFFFFFF);
    quad->setX(22), quad->setY(38);
    stage.addChild(quad);
    SideBySide frames;
    struct Step {
        const char* what;
        std::function<void()> change;
        std::size_t parts;
    };
    double position = 0;
    auto moveBand = [&] { shine->setPosition(position -= 0.1); };
    const Step steps[] = {
        {"the first frame, whole", [] {}, 0},
        {"the band moved: what lies under it kept", moveBand, 1},
        {"and drawn back", moveBand, 1},
        {"the shining image gone", [&] { shining->setVisible(false); }, 1},
        // The batches change places: both parts drawn, the quad's batch in
        // each.
        {"the image hidden", [&] { image->setVisible(false); }, 2},
        {"shown again", [&] { image->setVisible(true); }, 2},
        {"both hidden", [&] { image->setVisible(false), quad->setVisible(false); }, 2},
    };
    for (const Step& st : steps) {
        st.change();
        EXPECT_EQ(frames.frame(stage, *gl), 0) << st.what << ": pixels that differ from a whole frame";
        EXPECT_EQ(frames.painter.redrawnParts().size(), st.parts) << st.what;
    }
    stage.removeChildren(0, -1, true);
}
