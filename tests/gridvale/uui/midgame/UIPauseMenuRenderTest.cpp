// The pause menu drawn by the GL ES renderer once it has opened on an
// ordinary campaign level, with the level options and sound options panels
// it borrows, compared with the reference that
// tests/data/gridvale/uui/midgame/make_hud_refs.py composes from the
// embedded frames at the menu's and the panels' positions.

#include <gtest/gtest.h>

#include <memory>

#include "HudRenderFixture.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/controls/UILevelOpts.h"
#include "gridvale/uui/midgame/UIPauseMenu.h"

using gridvale::data::LiveData;
using gridvale::data::StoredData;
using gridvale::events::UICmdEvt;
using gridvale::uui::controls::UILevelOpts;
using gridvale::uui::midgame::UIPauseMenu;

namespace {

class UIPauseMenuRenderTest : public hudtest::HudRenderFixture {
protected:
    void SetUp() override {
        HudRenderFixture::SetUp();
        saved_ = {LiveData::endless_mode, LiveData::assault_mode, StoredData::isSfxMuted(), StoredData::isMusicMuted()};
        LiveData::endless_mode = LiveData::assault_mode = false;
    }
    void TearDown() override {
        if (auto* opts = UILevelOpts::get_inst())
            if (opts->parent()) opts->parent()->removeChild(opts);
        HudRenderFixture::TearDown();
        LiveData::endless_mode = saved_.endless;
        LiveData::assault_mode = saved_.assault;
        StoredData::setSfxMuted(saved_.sfx);
        StoredData::setMusicMuted(saved_.music);
    }

private:
    struct {
        bool endless, assault, sfx, music;
    } saved_{};
};

}  // namespace

TEST_F(UIPauseMenuRenderTest, OpenOnAnOrdinaryLevelWithBothPanels) {
    platform::DecodedImage ref;
    auto gl = context("pause_menu.png", ref);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context";
    LiveData::current_level = 12;
    StoredData::setSfxMuted(true);
    StoredData::setMusicMuted(false);
    onStage(std::make_shared<UIPauseMenu>());
    Oper::dis(UICmdEvt::REQ_SHOW_MAINMENU);
    wait(600);
    expectDrawn(*gl, ref, "pause_menu_actual.png");
}
