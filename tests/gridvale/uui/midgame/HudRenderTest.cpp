// The HUD drawn by the GL ES renderer from the embedded atlas and fonts,
// compared with the references that
// tests/data/gridvale/uui/midgame/make_hud_refs.py composes from the same
// frames and glyphs at the positions the game's layout gives (the scenes are
// built the same way there): the three HUD buttons at home with the wave
// indicator at wave 2 of 4, pegs 0 and 2 lit; and the targets panel with its
// "LineActIn" words and dots.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HudRenderFixture.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/midgame/UIMenuBtn.h"
#include "gridvale/uui/midgame/UINewTargetsInfo.h"
#include "gridvale/uui/midgame/UIStockBtn.h"
#include "gridvale/uui/midgame/UIUndoBtn.h"
#include "gridvale/uui/midgame/UIWaveInfo.h"
#include "platform/scene/Image.h"

using gridvale::data::LevelsData;
using gridvale::data::LiveData;
using gridvale::events::GameFlowEvt;
using gridvale::events::UICmdEvt;
namespace mg = gridvale::uui::midgame;

namespace {

class HudRenderTest : public hudtest::HudRenderFixture {
protected:
    void TearDown() override {
        LiveData::total_turns_taken = savedTurns_;
        LiveData::highest_createdunit_value = savedBest_;
        HudRenderFixture::TearDown();
    }

private:
    int savedTurns_ = LiveData::total_turns_taken;
    int savedBest_ = LiveData::highest_createdunit_value;
};

}  // namespace

TEST_F(HudRenderTest, ButtonsAtHomeAndTheWaveIndicator) {
    platform::DecodedImage ref;
    auto gl = context("hud_reference.png", ref);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context";
    onStage(std::make_shared<mg::UIUndoBtn>());
    onStage(std::make_shared<mg::UIMenuBtn>());
    onStage(std::make_shared<mg::UIStockBtn>());
    Oper::dis(GameFlowEvt::LEVEL_ABOUTTOBEGIN);
    Oper::dis(GameFlowEvt::LEVEL_BEGIN);
    wait(900);
    // Made after the level began, so its wave label has not come in.
    auto* waves = onStage(std::make_shared<mg::UIWaveInfo>());
    Oper::dis(UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW);
    Oper::dis(UICmdEvt::FAKE_WAVE_INFO, core::makeList({2, 4}));
    // As enemies standing in entry columns 0 and 2 light them.
    waves->pegs[0]->setTexture(waves->texPegOn);
    waves->pegs[2]->setTexture(waves->texPegOn);
    expectDrawn(*gl, ref, "hud_actual.png");
}

TEST_F(HudRenderTest, TheTargetsPanelWithItsWordsAndDots) {
    platform::DecodedImage ref;
    auto gl = context("targets_reference.png", ref);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context";
    auto r = core::makeRecord();
    r->set("star3thresh_protsHealth", 0.8);
    r->set("star3thresh_movesTaken", 20);
    r->set("star3thresh_unitsValue", 4);
    LevelsData::levelsDataShim().put(150, r);
    LiveData::current_level = 150;
    LiveData::total_turns_taken = 12;
    LiveData::highest_createdunit_value = 3;
    onStage(std::make_shared<mg::UINewTargetsInfo>());
    Oper::dis(GameFlowEvt::SHOW_TARGETS_INFO);
    wait(700);
    expectDrawn(*gl, ref, "targets_actual.png");
}
