// The level intro card: which path each kind of level takes, the rows it
// draws, the touches it hears and its textures after an atlas switch.

#include <gtest/gtest.h>

#include "TransitionFixture.h"
#include "gridvale/data/EnemiesData.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/transitional/LvIntroDisplay.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "platform/scene/Sprite.h"

using gridvale::data::LiveData;
using gridvale::data::StoredData;
using gridvale::uui::transitional::LvIntroDisplay;
namespace E = gridvale::events;

namespace {

class LvIntroDisplayTest : public transtest::TransitionFixture {
protected:
    void SetUp() override {
        TransitionFixture::SetUp();
        card = onStage(std::make_shared<LvIntroDisplay>());
        hear(E::GameFlowEvt::LEVEL_BEGIN);
        hear(E::GameFlowEvt::REQ_PRELV_TUTORIAL_INVOKE);
    }
    void touchAnywhere() { Oper::dis(E::UICmdEvt::INPUT_TOUCH_BEGUN); }
    LvIntroDisplay* card = nullptr;
};

TEST_F(LvIntroDisplayTest, EachKindOfLevelTakesItsPath) {
    struct Row {
        int level;
        bool tutorial, endless, assault, puzzle, explained;
        bool content, beginPicture;
        const char* ends;  // nullptr: nothing
    };
    const char* BEGIN = E::GameFlowEvt::LEVEL_BEGIN;
    const char* PRE = E::GameFlowEvt::REQ_PRELV_TUTORIAL_INVOKE;
    const Row rows[] = {
        {0, false, false, false, false, true, false, false, nullptr},
        {100, false, false, false, false, true, false, false, nullptr},
        {101, false, false, false, false, true, false, false, nullptr},
        {401, false, false, false, false, true, false, false, nullptr},
        {99, false, false, false, false, true, false, true, BEGIN},
        {98, true, false, false, false, true, false, false, BEGIN},
        {77, false, true, false, false, false, false, false, PRE},
        {77, false, true, false, false, true, false, true, BEGIN},
        {78, false, false, true, false, false, false, false, PRE},
        {78, false, false, true, false, true, false, true, BEGIN},
        {301, false, false, false, false, true, false, false, PRE},
        {4, false, false, false, true, true, true, true, BEGIN},
        {36, false, false, false, false, true, true, true, BEGIN},
        {66, false, false, false, false, true, true, true, BEGIN},
        {13, false, false, false, false, true, true, true, BEGIN},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        events.clear();
        sounds.clear();
        LiveData::current_level = r.level;
        LiveData::tutorial_mode = r.tutorial;
        LiveData::endless_mode = r.endless;
        LiveData::assault_mode = r.assault;
        LiveData::puzzle_mode = r.puzzle;
        StoredData::setEndlessModeExplained(r.explained);
        StoredData::setAssaultModeExplained(r.explained);
        Oper::dis(E::UICmdEvt::REQ_LVINTRODISPLAY_BEGIN);
        EXPECT_EQ(card->visible(), r.ends != nullptr);
        if (card->visible()) EXPECT_EQ(card->infos->visible(), r.content);
        if (r.content) {
            touchAnywhere();  // the column has not arrived: ignored
            wait(2700);
            EXPECT_TRUE(card->waitingForTap());
            EXPECT_EQ(card->infos->y(), 0);
            touchAnywhere();
            touchAnywhere();  // a second touch does nothing more
            EXPECT_EQ(sounds, std::vector<std::string>{"common_lvintroscrn_out"});
        }
        wait(4000);
        bool pictured = false;
        for (const auto& s : sounds) pictured |= s == "common_beginlv";
        EXPECT_EQ(pictured, r.beginPicture);
        EXPECT_EQ(count(BEGIN), r.ends == BEGIN ? 1 : 0);
        EXPECT_EQ(count(PRE), r.ends == PRE ? 1 : 0);
        EXPECT_FALSE(card->visible());
        wait(3000);
        EXPECT_EQ(static_cast<int>(events.size()), r.ends ? 1 : 0);
    }
}

TEST_F(LvIntroDisplayTest, TheEnemyRowPlacesWavesLabelsAndBosses) {
    // level 13 of the level table: its rows are drawn from the typed tables
    LiveData::current_level = 13;
    card->drawNormalModeStuff();
    const auto& row = *card->enemies;
    ASSERT_GT(row.numChildren(), 0);
    EXPECT_EQ(row.y(), 48);
    // earlier pictures cover later ones: the first enemy is the topmost child
    auto* first = dynamic_cast<kv::ol::vor::kelvar::display::KvImage*>(row.getChildAt(row.numChildren() - 1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->x(), 0);
    EXPECT_EQ(LvIntroDisplay::enemyScale(gridvale::data::EnemiesData::BOSS_DEMON), 1);
    EXPECT_EQ(LvIntroDisplay::enemyScale(gridvale::data::EnemiesData::BANDIT), 2);

    LiveData::current_level = 36;  // a boss level: no labels, shifted and raised
    card->drawEnemies();
    EXPECT_EQ(card->enemies->y(), 42);
    LiveData::current_level = 99;  // the generated level has no enemy rows of its own
    card->drawEnemies();
    EXPECT_EQ(card->enemies->numChildren(), 0);
    EXPECT_EQ(card->enemies->x(), 14 + 160);
}

TEST_F(LvIntroDisplayTest, TexturesComeBackAfterAnAtlasSwitch) {
    auto before = card->bg->texture();
    addAtlas("all", widgettest::embeddedAtlas("all", false));
    Oper::dis(E::UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW);
    EXPECT_NE(card->bg->texture(), before);
    EXPECT_EQ(card->bg->texture(), frame("all", "ui/misc/cover"));
    EXPECT_EQ(card->beginTxt->texture(), frame("all", "ui/textpops/begin"));
    addAtlas("all", whiteAtlas("all"));
    Oper::dis(E::UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW);
}

}  // namespace
