// The wave indicator: the count frame through a level's waves and its
// timings, the wave label, the mode rules, assault's number, the fake wave
// pair and the pegs by entry column.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HudFixture.h"
#include "gridvale/data/LevelRecords.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/entities/Enemy.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/fonts/FntKro65.h"
#include "gridvale/uui/midgame/UIWaveInfo.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "platform/scene/Image.h"

using gridvale::data::LevelRecords;
using gridvale::data::LevelsData;
using gridvale::data::LiveData;
using gridvale::events::EntityEvt;
using gridvale::events::GameFlowEvt;
using gridvale::events::UICmdEvt;
using gridvale::uui::midgame::UIWaveInfo;

namespace {

// Runs the wave indicator against a stored level of four waves. A test sets the current wave or a
// mode flag in LiveData, dispatches the game event that announces it, and steps the clock to see
// when the label and the count change. The order matters: the indicator reads LiveData when events
// arrive, so the values go in first. Frames are checked by comparing textures with those of the
// atlas "all".
constexpr int kWaveLevel = 150;  // a level id no table uses

class UIWaveInfoTest : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        saved_ = {LiveData::current_enemy_wave, LiveData::assault_mode, LiveData::endless_mode,
                  LiveData::waveEnemies_completedFract};
        LiveData::assault_mode = LiveData::endless_mode = false;
        auto record = core::makeRecord();
        // Four waves, so the count frames expected in the tests end in _4.
        record->set("enemies", LevelRecords::enemies("w1: 1; w2: 2; w3: 1; w4: 3"));
        LevelsData::levelsDataShim().put(kWaveLevel, record);
        LiveData::current_level = kWaveLevel;
        LiveData::current_enemy_wave = 1;
        info = onStage(std::make_shared<UIWaveInfo>());
    }
    void TearDown() override {
        starling->stage().removeChildren(0, -1, true);
        LiveData::current_enemy_wave = saved_.wave;
        LiveData::assault_mode = saved_.assault;
        LiveData::endless_mode = saved_.endless;
        LiveData::waveEnemies_completedFract = saved_.fract;
        HudFixture::TearDown();
    }
    // The order of a real start. Some tests send the first event alone, as it already resets the
    // count and drops the tutorial override.
    void begin() {
        Oper::dis(GameFlowEvt::LEVEL_ABOUTTOBEGIN);
        Oper::dis(GameFlowEvt::LEVEL_BEGIN);
    }
    // The pair is the wave and the total, so "2_4" is wave 2 of 4.
    bool counts(const std::string& pair) const { return info->count->texture() == frame("all", "ui/nums/wvind/" + pair); }

    UIWaveInfo* info = nullptr;

private:
    struct {
        int wave;
        bool assault, endless;
        std::string fract;
    } saved_;
};

}  // namespace

TEST_F(UIWaveInfoTest, TheCountFollowsTheWavesWithItsDelays) {
    EXPECT_EQ(info->x(), 287);
    EXPECT_EQ(info->y(), 8);
    EXPECT_FALSE(info->touchable());
    begin();
    EXPECT_TRUE(counts("1_4"));
    // The indicator starts transparent and is fully shown by 801 ms.
    EXPECT_EQ(info->alpha(), 0);
    wait(801);
    EXPECT_EQ(info->alpha(), 1);
    // The label slides in from 50 to 14 in 300 ms and back 1200 ms later.
    EXPECT_TRUE(info->waveTxt->visible());
    wait(300);
    EXPECT_EQ(info->waveTxt->x(), 14);
    // The 1200 ms rest plus 250 ms for the way back to 50.
    wait(1200 + 250);
    EXPECT_EQ(info->waveTxt->x(), 50);
    LiveData::current_enemy_wave = 2;
    Oper::dis(GameFlowEvt::NEW_WAVE_IN);
    // One millisecond before the label is due at 1800 ms; the wait of 2 below steps just past it.
    wait(1799);
    EXPECT_FALSE(info->waveTxt->x() < 50);
    wait(2);
    EXPECT_LT(info->waveTxt->x(), 50);  // the label again
    // 1799 + 2 + 347 makes 2148 ms, still the old count; 3 more make 2151, past the change at
    // 2150.
    wait(347);
    EXPECT_TRUE(counts("1_4"));
    wait(3);
    EXPECT_TRUE(counts("2_4"));  // 2150 ms after the new wave
}

TEST_F(UIWaveInfoTest, ALevelBegunAtALaterWaveShowsItAndTheNextLevelDropsPendingSteps) {
    // Set before the start, so the count must open on wave 3 at once instead of on wave 1.
    LiveData::current_enemy_wave = 3;
    begin();
    EXPECT_TRUE(counts("3_4"));
    LiveData::current_enemy_wave = 4;
    Oper::dis(GameFlowEvt::NEW_WAVE_IN);
    // At 1000 ms both the label (1800) and the count (2150) of wave 4 are still pending when the
    // next level is announced.
    wait(1000);
    LiveData::current_enemy_wave = 1;
    Oper::dis(GameFlowEvt::LEVEL_ABOUTTOBEGIN);
    // Now 3000 ms after the new wave, well past the moment its count was due.
    wait(2000);
    EXPECT_TRUE(counts("1_4"));
}

TEST_F(UIWaveInfoTest, TutorialsEndlessAndPuzzlesKeepItHiddenUnlessForced) {
    for (bool* mode : {&LiveData::tutorial_mode, &LiveData::endless_mode, &LiveData::puzzle_mode}) {
        *mode = true;
        begin();
        // Longer than the 801 ms by which an ordinary level shows the indicator.
        wait(900);
        EXPECT_FALSE(info->visible());
        *mode = false;
    }
    LiveData::tutorial_mode = true;
    begin();
    // Has to follow begin(), because LEVEL_ABOUTTOBEGIN takes the override away again, as the end
    // of this test checks.
    Oper::dis(UICmdEvt::TUT_WAVESIND_FORCESHOW);
    EXPECT_TRUE(info->visible());
    EXPECT_TRUE(info->tut_override);
    wait(900 + 1500);
    LiveData::current_enemy_wave = 2;
    Oper::dis(GameFlowEvt::NEW_WAVE_IN);
    // Past the 2150 ms of the count change: once forced, the indicator follows the waves as on an
    // ordinary level.
    wait(2200);
    EXPECT_TRUE(counts("2_4"));
    Oper::dis(GameFlowEvt::LEVEL_ABOUTTOBEGIN);
    EXPECT_FALSE(info->tut_override);
}

TEST_F(UIWaveInfoTest, AssaultShowsTheWaveAndItsFraction) {
    LiveData::assault_mode = true;
    begin();
    EXPECT_FALSE(info->count->visible());
    EXPECT_TRUE(info->amWaveNum->visible());
    EXPECT_EQ(info->amWaveNum->text(), "1.00");
    LiveData::current_enemy_wave = 3;
    // The fraction is a string of digits put after the point, so wave 3 with "45" reads 3.45.
    LiveData::waveEnemies_completedFract = "45";
    Oper::dis(GameFlowEvt::AM_MIDFIGHT_UPDATE);
    EXPECT_EQ(info->amWaveNum->text(), "3.45");
    EXPECT_EQ(info->liveFract(), ".45");
}

TEST_F(UIWaveInfoTest, AFakePairShowsAtOnceAndAPairWithoutAFrameKeepsTheCount) {
    Oper::dis(UICmdEvt::FAKE_WAVE_INFO, core::makeList({2, 5}));
    // Checked without a wait, as a fake pair skips the delays of a real wave.
    EXPECT_TRUE(counts("2_5"));
    // With no arguments there is no pair to show, so the last one stays.
    Oper::dis(UICmdEvt::FAKE_WAVE_INFO);
    EXPECT_TRUE(counts("2_5"));
    Oper::dis(UICmdEvt::FAKE_WAVE_INFO, core::makeList({7, 7}));
    EXPECT_TRUE(counts("2_5"));
    // Guards against a lookup that fails and leaves the image without a texture.
    ASSERT_TRUE(info->count->texture());
}

TEST_F(UIWaveInfoTest, PegsFollowTheEntryColumnOfEachEnemy) {
    auto enemy = std::make_shared<gridvale::entities::Enemy>();
    const auto on = frame("all", "ui/wvind/node_on");
    const auto off = frame("all", "ui/wvind/node_off");
    for (int column : {0, 2, 3}) {
        SCOPED_TRACE(column);
        // The column is set before the event, because the peg is chosen from initTileX.
        enemy->initTileX = column;
        Oper::dis(EntityEvt::ENEMY_CREATED, core::makeList({core::Value(enemy)}));
        EXPECT_EQ(info->pegs[column]->texture(), on);
        Oper::dis(EntityEvt::ENEMY_KILLED, core::makeList({core::Value(enemy)}));
        EXPECT_EQ(info->pegs[column]->texture(), off);
    }
    // The pegs cover columns 0 to 3, so an enemy entering at 4 must light none and must not reach
    // past the last one.
    enemy->initTileX = 4;
    Oper::dis(EntityEvt::ENEMY_CREATED, core::makeList({core::Value(enemy)}));
    for (auto& peg : info->pegs) EXPECT_EQ(peg->texture(), off);
    // A number in place of an enemy must be ignored. The pegs keep their places, 6 apart from 4:
    // 4, 10, 16 and 22.
    Oper::dis(EntityEvt::ENEMY_CREATED, core::makeList({core::Value(5)}));
    for (int c = 0; c < 4; ++c) EXPECT_EQ(info->pegs[c]->x(), 4 + 6 * c);
}
