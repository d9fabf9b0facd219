// The screens between and after levels drawn by the GL ES renderer from the
// embedded atlases, each compared with the picture that
// tests/data/gridvale/uui/transitional/make_transition_refs.py composes from
// the same frames and glyphs at the positions the game's layout gives (the
// scenes are built the same way there): the load screen halfway through
// loading, the intro card of an ordinary level, a won ordinary level, a lost
// endless run and the first panel of the intro cut scene.
//
// With GRIDVALE_SHOTS naming a folder, each rendered frame is also written
// there under the name of its scene.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "TestPaths.h"
#include "TransitionFixture.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/controls/UILevelOpts.h"
#include "gridvale/uui/endoflvscrn/UIWinLossScreen.h"
#include "gridvale/uui/scenes/CutScene.h"
#include "gridvale/uui/transitional/LvIntroDisplay.h"
#include "gridvale/uui/transitional/UILvLoadScreen.h"
#include "gridvale/util/CoreUtil.h"
#include "platform/DisplayTestSupport.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlContext.h"
#include "platform/render/Painter.h"
#include "platform/scene/Starling.h"

using gridvale::data::LiveData;
namespace E = gridvale::events;
namespace tr = gridvale::uui::transitional;

namespace {

constexpr int W = 320, H = 480;

class TransitionScreensRender : public transtest::TransitionFixture {
protected:
    void SetUp() override {
        TransitionFixture::SetUp();
        std::string why;
        gl_ = platform::GlContext::create(W, H, &why);
        if (!gl_) GTEST_SKIP() << "no GL ES 2 context: " << why;
        for (const char* name : {"all", "intro", "persistent"})
            addAtlas(name, widgettest::embeddedAtlas(name, true));
        widgettest::registerFontsOf("all");
        widgettest::registerFontsOf("intro");
        platform::Stage& stage = starling->stage();
        stage.setStageWidth(W);
        stage.setStageHeight(H);
        stage.setColor(0x283048);
        adoptOverlays(&layer_);  // the overlay layer adopts a cut scene and lets it go
    }
    void TearDown() override {
        if (gridvale::uui::scenes::CutScene::get_i().running()) gridvale::uui::scenes::CutScene::get_i().Destroy();
        Oper::evtRmvAllFromClass(&layer_);
        Oper::dis(E::GameFlowEvt::LEVEL_CLEARPREVIOUS);
        gridvale::uui::controls::UILevelOpts::requireConf = true;
        LiveData::mHighScore_1 = savedScore_[0];
        LiveData::mHighScore_2 = savedScore_[1];
        LiveData::mHighScore_3 = savedScore_[2];
        starling->stage().removeChildren(0, -1, true);
        gridvale::data::LevelsData::rebuild();
        TransitionFixture::TearDown();
        gl_.reset();
    }

    // Renders the stage, writes the frame into GRIDVALE_SHOTS when that is
    // set, and compares it with the composed reference of the same name.
    void expectDrawn(const std::string& shot) {
        platform::GlBackend backend;
        platform::Painter painter(backend);
        painter.renderStage(starling->stage(), W, H);
        const std::vector<std::uint8_t> frame = gl_->readPixels();
        if (const char* folder = std::getenv("GRIDVALE_SHOTS"); folder && *folder) {
            EXPECT_TRUE(platform::GlContext::savePng(std::string(folder) + "/" + shot + ".png", W, H, frame)) << shot;
        }
        const platform::DecodedImage ref = displaytest::loadPngFile(
            std::string(GRIDVALE_TEST_DATA) + "/gridvale/uui/transitional/" + shot + ".png");
        ASSERT_EQ(ref.width, W) << shot;
        displaytest::expectFrameLike(frame, ref, shot + "_actual.png");
    }

private:
    std::unique_ptr<platform::GlContext> gl_;
    core::Object layer_;
    int savedScore_[3] = {LiveData::mHighScore_1, LiveData::mHighScore_2, LiveData::mHighScore_3};
};

TEST_F(TransitionScreensRender, TheLoadScreenHalfwayThroughLoading) {
    core::Object owner;
    auto screen = std::make_shared<tr::UILvLoadScreen>(212, core::Callback::bound(&owner, [] {}),
                                                       core::Callback::bound(&owner, [] {}),
                                                       core::Callback::bound(&owner, [] {}));
    starling->stage().addChild(screen);
    wait(800);
    Oper::dis(E::UICmdEvt::SET_LVLOAD_FRACT, core::makeList({0.5}));
    wait(1200);
    expectDrawn("loadscreen");
}

TEST_F(TransitionScreensRender, TheIntroCardOfAnOrdinaryLevel) {
    gridvale::util::CoreUtil::loadWavesData();  // the level file completes level 13
    onStage(std::make_shared<tr::LvIntroDisplay>());
    LiveData::current_level = 13;
    Oper::dis(E::UICmdEvt::REQ_LVINTRODISPLAY_BEGIN);
    wait(3000);
    expectDrawn("introcard");
}

TEST_F(TransitionScreensRender, AnOrdinaryLevelWonWithItsStarsAndAwards) {
    onStage(std::make_shared<gridvale::uui::endoflvscrn::UIWinLossScreen>());
    LiveData::current_level = 13;
    LiveData::currlv_staraward_protshp = 2;
    LiveData::currlv_staraward_mvs = 1;
    LiveData::currlv_staraward_unitsval = 2;
    LiveData::stockitem_awards = {0, 3};
    LiveData::music_muted = false;
    Oper::dis(E::GameFlowEvt::LEVELWIN_TRIGGERED);
    wait(6600);
    expectDrawn("win-ordinary");
}

TEST_F(TransitionScreensRender, AnEndlessRunLostWithItsScore) {
    onStage(std::make_shared<gridvale::uui::endoflvscrn::UIWinLossScreen>());
    LiveData::current_level = 77;
    LiveData::endless_mode = true;
    LiveData::mHighScore_1 = 1234567;
    LiveData::mHighScore_2 = 0;
    LiveData::mHighScore_3 = 0;
    Oper::dis(E::GameFlowEvt::GAME_OVER_TRIGGERED);
    wait(2600);
    expectDrawn("loss-endless");
}

TEST_F(TransitionScreensRender, TheFirstPanelOfTheIntroCutScene) {
    LiveData::active_spr_sheet = "intro";
    gridvale::uui::scenes::CutScene::spawn("intro");
    wait(1000);
    expectDrawn("cutscene-intro");
}

}  // namespace
