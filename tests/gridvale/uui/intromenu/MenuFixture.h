#pragma once
// The real menu in a booted game root (the shell's fixture): helpers that
// tap a display object at the centre of its bounds on the stage, press the
// back key, check that the intro and its sections are at rest, and let the
// virtual clock run. The game flow's store of the second campaign's mode is
// stood in for by a listener of the fixture's own when the game flow does
// not answer the event itself.

#include <gtest/gtest.h>

#include "Oper.h"
#include "gridvale/audio/SFXPlayer.h"
#include "ShellFixture.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/btns/KvBtnUIRendered.h"
#include "gridvale/uui/intromenu/UIMenuIntro.h"
#include "gridvale/uui/midgame/UIDismisserPop.h"
#include "gridvale/uui/scenes/CutScene.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "platform/input/TouchPhase.h"
#include "platform/scene/DisplayObject.h"

namespace menutest {

using gridvale::uui::intromenu::UIMenuIntro;

class MenuTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        gridvale::uui::midgame::UIDismisserPop::get_i().onCancel();
        gridvale::data::LiveData::cheat_all_levels_unlocked = false;
        gridvale::data::LiveData::can_uimenu_exp_bgcol_transition = true;
        gridvale::data::LiveData::total_game_interaction_disabled = false;
        gridvale::audio::SFXPlayer::output = [this](const std::string& name) { sounds.push_back(name); };
        gridvale::audio::SFXPlayer::hookIntoProfile();
    }
    void TearDown() override {
        if (modeStore_) Oper::evtRmvAllFromClass(modeStore_.get());
        modeStore_.reset();
        gridvale::data::StoredData::sfxPlayerPlay = nullptr;
        gridvale::audio::SFXPlayer::output = nullptr;
        gridvale::uui::midgame::UIDismisserPop::get_i().onCancel();
        gridvale::data::LiveData::cheat_all_levels_unlocked = false;
        ShellTest::TearDown();
    }

    // Boots on a fresh profile and lets the cold-start animation end.
    UIMenuIntro& coldStart() {
        boot();
        standInForTheModeStore();
        wait(9000);
        return menu();
    }
    UIMenuIntro& menu() { return *root->intro; }
    // The game flow stores the second campaign's mode on its event.
    void standInForTheModeStore() {
        modeStore_ = std::make_shared<Holder>();
        Oper::evtAlways(modeStore_.get(), gridvale::events::UICmdEvt::REQ_EXPLVSELMODE,
                        core::Callback::bound(modeStore_.get(), [](platform::Event* e) {
                            const core::ListPtr args = e ? e->passedArgs() : nullptr;
                            gridvale::data::StoredData::set_lastExpLvSelMode_isNormal(args && !args->empty() &&
                                                                                       (*args)[0].asBool());
                        }));
    }

    // A tap at the centre of the object's bounds on the stage, then the
    // button's 20 ms and a little more.
    void tap(platform::DisplayObject* object, int settleMs = 40) {
        ASSERT_TRUE(object);
        const auto b = object->getBounds(&starling->stage());
        tapAt(b.x + b.width / 2, b.y + b.height / 2, settleMs);
    }
    void tapAt(double x, double y, int settleMs = 40) {
        starling->touchProcessor().enqueue(1, platform::TouchPhase::BEGAN, x, y);
        wait(1);
        starling->touchProcessor().enqueue(1, platform::TouchPhase::ENDED, x, y);
        wait(settleMs);
    }
    void backKey(int settleMs = 0) {
        Oper::dis(gridvale::events::UICmdEvt::REQ_ANDR_BACK);
        wait(settleMs);
    }

    // Every intro element at its home position, as the state setter leaves it.
    void expectIntroHome(UIMenuIntro& m) {
        EXPECT_DOUBLE_EQ(m.logo_1->y(), m.logo_1_home_y);
        EXPECT_DOUBLE_EQ(m.logo_2->y(), m.logo_2_home_y);
        EXPECT_DOUBLE_EQ(m.btnPlay->y(), m.btnPlay_home_y);
        EXPECT_DOUBLE_EQ(m.btnEndless->y(), m.btnEndless_home_y);
        EXPECT_DOUBLE_EQ(m.btnAssault->y(), m.btnEndless_home_y);
        EXPECT_DOUBLE_EQ(m.btnCredits->x(), m.btnCredits_home_x);
        EXPECT_DOUBLE_EQ(m.btnSettings->x(), m.btnSettings_home_x);
        EXPECT_DOUBLE_EQ(m.btnIntro->x(), m.btnIntro_home_x);
        EXPECT_DOUBLE_EQ(m.btnDonors->x(), m.btnDonor_home_x);
        EXPECT_DOUBLE_EQ(m.btnExp->y(), m.btnExp_home_y);
        EXPECT_DOUBLE_EQ(m.btnCredits->y(), m.btnBtms_home_y);
        EXPECT_DOUBLE_EQ(m.btnDonors->y(), m.btnDonor_home_y);
    }
    // A section is away: its back button off the left edge, its top-scores
    // panel above the stage.
    template <class Section>
    static bool sectionAtRest(const Section& section) {
        return section.btnBack->x() == section.btnBack_hide && section.topScores->y() == section.topScores_hide;
    }

    std::vector<std::string> sounds;

private:
    class Holder : public core::Object {};
    std::shared_ptr<Holder> modeStore_;
};

}  // namespace menutest
