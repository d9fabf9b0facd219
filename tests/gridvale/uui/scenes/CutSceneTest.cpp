// The cut-scene frame animation as a state machine, and the cut-scene
// player driven by touch scripts over the embedded atlas "cs".

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "../transitional/TransitionFixture.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/scenes/CSAnim.h"
#include "gridvale/uui/scenes/CSPromptNext.h"
#include "gridvale/uui/scenes/CutScene.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "kv/ol/vor/kelvar/display/KvLayer.h"
#include "platform/app/Assets.h"
#include "platform/scene/Image.h"
#include "platform/scene/Starling.h"
#include "platform/textures/TextureAtlas.h"

using gridvale::data::LiveData;
using gridvale::data::StoredData;
using gridvale::uui::scenes::CSAnim;
using gridvale::uui::scenes::CutScene;
namespace E = gridvale::events;

namespace {

// Checks a frame animation and a scene player, the first as a node on the stage, the second
// through the one CutScene instance that get_i returns. The animation tests advance time with wait
// and translate the texture on show into its index in the list they passed in. The scene tests
// spawn a scene, send taps and back keys, and then look at the pause and tutorial flags, the atlas
// cache and the stage. A spawn is ignored while a scene runs, so one scene has to end before the
// next can count.
class CSAnimTest : public transtest::TransitionFixture {
protected:
    // The index goes into the low bits of the colour, 0xFF000002 for the third texture. The
    // comparison in shown is between the texture handles, not the colours.
    CSAnim::Textures textures(int n) {
        CSAnim::Textures t;
        for (int i = 0; i < n; ++i) t.push_back(platform::Texture::fromColor(4, 4, 0xFF000000u | i));
        return t;
    }
    // The index (in the given list) of the frame on show.
    int shown(const CSAnim& a, const CSAnim::Textures& given) {
        for (std::size_t i = 0; i < given.size(); ++i)
            if (a.frame->texture() == given[i]) return static_cast<int>(i);
        // No row expects -1, so a frame from outside the list fails the comparison at the caller.
        return -1;
    }
};

TEST_F(CSAnimTest, FramesStepByTheirOptions) {
    struct Row {
        const char* what;
        int n, delay;
        bool loops, last2, sliced;
        int last2Delay;
        std::vector<std::pair<int, int>> script;  // (ms from start, frame on show)
    };
    // In "last two at 300" the 80 ms delay holds up to the first step back: frame 3 comes at 240
    // and frame 2 at 320. From there the pair alternates every 300 ms, at 620 and 920. A
    // last2Delay of -1 keeps the normal delay, and a delay of -5 steps at 300 ms.
    const Row rows[] = {
        {"one frame", 1, 100, true, false, false, -1, {{0, 0}, {500, 0}}},
        {"no delay given", 3, 300, true, false, false, -1, {{299, 0}, {300, 1}, {600, 2}, {900, 0}}},
        {"negative delay", 3, -5, true, false, false, -1, {{299, 0}, {300, 1}}},
        {"no loop", 3, 100, false, false, false, -1, {{100, 1}, {200, 2}, {300, 2}, {1000, 2}}},
        {"last two at 300", 4, 80, true, true, false, 300,
         {{80, 1}, {160, 2}, {240, 3}, {320, 2}, {619, 2}, {620, 3}, {920, 2}}},
        {"two frames, last two", 2, 100, true, true, false, -1, {{100, 1}, {200, 0}, {300, 1}}},
        {"last two without loops", 3, 100, false, true, false, -1, {{200, 2}, {300, 1}, {400, 2}, {500, 1}}},
        {"sliced", 4, 100, true, false, true, -1, {{0, 1}, {100, 2}, {200, 3}, {300, 1}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto given = textures(r.n);
        auto a = onStage(std::make_shared<CSAnim>(given, r.delay, r.loops, r.last2, r.sliced, r.last2Delay));
        EXPECT_FALSE(a->visible());
        EXPECT_EQ(a->x(), 16);
        EXPECT_EQ(a->y(), 580);
        if (r.sliced) {
            EXPECT_EQ(a->bg->texture(), given[0]);
        }
        a->startAnimating();
        a->startAnimating();  // a second start keeps the one timer
        // A single frame has nothing to step to, so starting it leaves no animation running.
        EXPECT_EQ(a->animating(), r.n > 1);
        int at = 0;
        for (const auto& [ms, expected] : r.script) {
            // Script times count from the start, so the wait is the difference to the previous
            // entry: 619 after 320 waits 299 ms.
            wait(ms - at);
            at = ms;
            EXPECT_EQ(shown(*a, given), expected) << ms;
        }
        a->Destroy();
        starling->stage().removeChild(a);
    }
}

TEST_F(CSAnimTest, StopShowsTheLastFrameAndARestartGoesOn) {
    auto given = textures(4);
    auto a = onStage(std::make_shared<CSAnim>(given, 0));  // 0: a tick a frame
    a->stopAnimating();
    EXPECT_EQ(shown(*a, given), 3);
    a->startAnimating();
    wait(1);
    // The stop before the first start changed the picture but not the position: the first tick
    // goes from 0 to 1, not on from the frame 3 on show.
    EXPECT_EQ(shown(*a, given), 1);
    a->stopAnimating();
    EXPECT_FALSE(a->animating());
    EXPECT_EQ(shown(*a, given), 3);
    // Several ticks' worth of time, so that a timer left running would show itself by a changed
    // frame.
    wait(5);
    EXPECT_EQ(shown(*a, given), 3);
    a->startAnimating();
    wait(1);
    // The position was 1 when the animation stopped, so the next tick gives 2. Going on from the
    // frame 3 on show would give 0, and starting afresh would give 1.
    EXPECT_EQ(shown(*a, given), 2);
    a->Destroy();
    EXPECT_FALSE(a->animating());
}

TEST_F(CSAnimTest, ANodeWithoutFramesIsRefused) {
    EXPECT_THROW(CSAnim({}), std::invalid_argument);
    // A sliced animation takes its first texture as the background, so a list of one leaves no
    // frame to show.
    EXPECT_THROW(CSAnim(textures(1), 100, true, false, true), std::invalid_argument);
}

class CutSceneTest : public transtest::TransitionFixture {
protected:
    void SetUp() override {
        TransitionFixture::SetUp();
        adoptOverlays(&layer_);  // the overlay layer adopts the scene and lets it go
    }
    void TearDown() override {
        // A test that breaks off halfway leaves the shared instance running, and the next test's
        // spawn would then be ignored. It has to go before the base fixture is taken down.
        if (CutScene::get_i().running()) CutScene::get_i().Destroy();
        TransitionFixture::TearDown();
    }

public:  // the touch scripts drive the fixture
    using WidgetFixture::tap;
    using WidgetFixture::wait;
    void back() { Oper::dis(E::UICmdEvt::REQ_ANDR_BACK); }

protected:
    CutScene& cs() { return CutScene::get_i(); }
    bool csLoaded() { return kv::ol::vor::kelvar::asset::KvAssetsCache::getAtlasTexture("cs") != nullptr; }

private:
    core::Object layer_;
};

TEST_F(CutSceneTest, TheAtlasHoldsEveryPanelInPlayOrder) {
    const std::string xml = platform::Assets::getText("assets/atlases/gridvale.consts.Kv_SPRSH_CS_cs.xml");
    // A plain white texture takes the place of the picture, since the names and frame sizes come
    // from the XML alone.
    platform::TextureAtlas atlas(platform::Texture::fromColor(2048, 2048, 0xFFFFFFFF), xml);
    const std::vector<int> intro{1, 2, 2, 3, 27, 8, 15, 2, 2, 17, 17, 2, 2, 7, 13, 17};
    const std::vector<int> outro{13, 33, 2};
    // Starts with the eight frames of the prompt, which are checked further down. Intro adds 137
    // and outro 48, which gives 193.
    std::size_t total = 8;
    auto check = [&](const std::string& scene, const std::vector<int>& counts) {
        for (std::size_t p = 0; p < counts.size(); ++p) {
            char prefix[32];
            std::snprintf(prefix, sizeof prefix, "%s/%02d/", scene.c_str(), static_cast<int>(p + 1));
            const auto names = atlas.getNames(prefix);
            // A failed ASSERT leaves this lambda but not the test, so the total below would then
            // be off as well.
            ASSERT_EQ(static_cast<int>(names.size()), counts[p]) << prefix;
            const auto o = CutScene::optionsOf(scene, static_cast<int>(p + 1));
            for (std::size_t i = 0; i < names.size(); ++i) {
                char want[40];
                // Numbering starts at 00 in a sliced panel, whose first picture is the background,
                // and at 01 in the others. Comparing by position also catches gaps and a wrong
                // order.
                std::snprintf(want, sizeof want, "%s%02d", prefix, static_cast<int>(i + (o.sliced ? 0 : 1)));
                EXPECT_EQ(names[i], want);
                auto t = atlas.getTexture(names[i]);
                EXPECT_EQ(t->frameWidth(), 144);
                EXPECT_EQ(t->frameHeight(), 128);
            }
            total += names.size();
        }
        char next[32];
        std::snprintf(next, sizeof next, "%s/%02d/", scene.c_str(), static_cast<int>(counts.size() + 1));
        // The folder after the last panel, intro/17/ or outro/04/, must be empty, or a panel has
        // been added that the counts do not know.
        EXPECT_TRUE(atlas.getNames(next).empty());
    };
    check("intro", intro);
    check("outro", outro);
    const auto prompt = atlas.getNames("anims/ttc/");
    ASSERT_EQ(prompt.size(), 8u);
    EXPECT_EQ(atlas.getTexture(prompt[0])->frameWidth(), 109);
    // Comparing with the names of the whole atlas shows that no frame lies outside the two scenes
    // and the prompt.
    EXPECT_EQ(atlas.getNames("").size(), total);
    EXPECT_EQ(total, 193u);
}

TEST_F(CutSceneTest, TouchScriptsBringPanelsInAndEndTheScene) {
    struct Row {
        const char* what;
        const char* scene;
        std::function<void(CutSceneTest&)> script;
        int shownPanels;
    };
    // Panel 1 is in before a script starts, so in the three-panel outro two taps bring in the rest
    // and the third ends the scene.
    auto tapOnce = [](CutSceneTest& t) { t.tap(160, 240); t.wait(600); };
    const Row rows[] = {
        {"back on panel 1", "outro", [](CutSceneTest& t) { t.back(); }, 1},
        {"taps during the fade", "outro", [](CutSceneTest& t) { t.back(); }, 1},
        {"three panels end on the third tap", "outro",
         [tapOnce](CutSceneTest& t) { tapOnce(t); tapOnce(t); tapOnce(t); }, 3},
        {"rapid taps", "intro",
         [](CutSceneTest& t) { for (int i = 0; i < 20; ++i) { t.tap(10, 10); t.wait(20); } t.back(); }, 16},
        {"a tap 200 ms before the end", "outro",
         [](CutSceneTest& t) { t.tap(1, 1); t.wait(200); t.back(); t.wait(50); t.tap(1, 1); }, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        CutScene::spawn(r.scene);
        ASSERT_TRUE(cs().running());
        EXPECT_TRUE(StoredData::get_wasMidTut());
        EXPECT_TRUE(platform::Starling::gameIsPaused());
        EXPECT_TRUE(LiveData::total_game_interaction_disabled);
        if (std::string(r.scene) == "intro") {
            EXPECT_TRUE(StoredData::seenIntroCS());
        }
        CutScene::spawn("intro");  // ignored while a scene runs
        EXPECT_EQ(cs().scene, r.scene);
        // The row is found by its text, so renaming it in the table would silently drop this
        // check.
        if (std::string(r.what) == "taps during the fade") {
            wait(30 + 40);
            tap(1, 1);  // alpha not above 0.8 yet
            EXPECT_EQ(cs().currNode, 0);
        }
        // 740 ms after the spawn the first panel is in. In the row that tapped during the fade 70
        // ms have gone by already, which makes it 810.
        wait(30 + 200 + 500 + 10);
        EXPECT_EQ(cs().currNode, 1);
        EXPECT_NE(cs().tta, nullptr);
        r.script(*this);
        wait(1000);
        if (cs().running()) ADD_FAILURE() << "alpha " << cs().whole->alpha() << " node " << cs().currNode;
        EXPECT_FALSE(cs().running());
        EXPECT_FALSE(StoredData::get_wasMidTut());
        EXPECT_FALSE(platform::Starling::gameIsPaused());
        EXPECT_FALSE(LiveData::total_game_interaction_disabled);
        EXPECT_FALSE(csLoaded());
        EXPECT_EQ(starling->stage().numChildren(), 0);
    }
}

TEST_F(CutSceneTest, TheBackKeyBeforeTheShowEndsTheSceneForGood) {
    CutScene::spawn("intro");
    back();
    wait(30);
    back();
    wait(1000);
    EXPECT_FALSE(cs().running());
    EXPECT_EQ(cs().currNode, 0);
    EXPECT_FALSE(csLoaded());
}

TEST_F(CutSceneTest, FiftyScenesInARowLeaveNothingBehind) {
    for (int i = 0; i < 50; ++i) {
        CutScene::spawn(i % 2 ? "intro" : "outro");
        // The wait grows from 30 ms to 373 ms over the loop, so the tap and the back key meet the
        // scene at many different moments. Every third round goes without a tap.
        wait(30 + i * 7);
        if (i % 3) tap(5, 5);
        wait(100);
        back();
        wait(300);
        // ASSERT, because a scene still running would swallow the next spawn and make the later
        // rounds meaningless.
        ASSERT_FALSE(cs().running()) << i;
    }
    EXPECT_FALSE(csLoaded());
    EXPECT_EQ(starling->stage().numChildren(), 0);
}

}  // namespace
