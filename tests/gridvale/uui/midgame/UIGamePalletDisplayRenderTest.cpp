// The turn-meter pallet drawn by the GL ES renderer, compared with the
// references that tests/data/gridvale/uui/midgame/make_hud_refs.py
// composes from the embedded frames and glyphs at the pallet's positions:
// its ordinary layout at 19 turn atoms, then, on the same pallet, the
// shadow-level layout with its line-acts counter (so what the ordinary
// layout showed must be gone).

#include <gtest/gtest.h>

#include <memory>

#include "TestPaths.h"
#include "HudRenderFixture.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/uui/midgame/UIGamePalletDisplay.h"

using gridvale::data::LiveData;
using gridvale::events::GameFlowEvt;
using gridvale::uui::midgame::UIGamePalletDisplay;

namespace {

class UIGamePalletDisplayRenderTest : public hudtest::HudRenderFixture {
protected:
    void SetUp() override {
        HudRenderFixture::SetUp();
        saved_.keep();
    }
    void TearDown() override {
        starling->stage().removeChildren(0, -1, true);
        saved_.restore();
        HudRenderFixture::TearDown();
    }
    // A level of that id and stage begins, and the pallet's rise ends.
    void begin(int level, int stage) {
        Oper::dis(GameFlowEvt::LEVEL_ABOUTTOBEGIN);
        LiveData::current_level = level;
        LiveData::current_stage = stage;
        Oper::dis(GameFlowEvt::LEVEL_BEGIN);
        wait(600);
    }

private:
    hudtest::PalletState saved_;
};

}  // namespace

TEST_F(UIGamePalletDisplayRenderTest, TheOrdinaryMeterAndThenTheShadowLayout) {
    platform::DecodedImage normal, shadow;
    auto gl = context("pallet_normal.png", normal);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context";
    shadow = displaytest::loadPngFile(std::string(GRIDVALE_TEST_DATA) + "/gridvale/uui/midgame/pallet_shadow.png");
    ASSERT_EQ(shadow.width, normal.width);
    LiveData::set_turnatoms(19);
    LiveData::set_currLineActsNum(3);
    onStage(std::make_shared<UIGamePalletDisplay>());
    begin(12, 1);
    expectDrawn(*gl, normal, "pallet_normal_actual.png");
    begin(305, 3);
    expectDrawn(*gl, shadow, "pallet_shadow_actual.png");
}
