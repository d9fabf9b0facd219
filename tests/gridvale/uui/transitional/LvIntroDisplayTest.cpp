// The level intro card: which path each kind of level takes, the rows it
// draws, the touches it hears and its textures after an atlas switch.

#include <gtest/gtest.h>

#include "TransitionFixture.h"
#include "gridvale/data/EnemiesData.h"
#include "gridvale/data/LevelsData.h"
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
        if (card->visible()) {
            EXPECT_EQ(card->infos->visible(), r.content);
        }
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
    using gridvale::data::LevelsData;
    auto entry = [](const core::Value& wv, int kind) {
        auto r = std::make_shared<core::Record>();
        if (!wv.isNull()) r->set("wv", wv);
        r->set("kind", kind);
        return core::Value(r);
    };
    auto level = [&](std::vector<core::Value> enemies) {
        auto rec = std::make_shared<core::Record>();
        rec->set("enemies", core::Value(std::make_shared<core::List>(std::move(enemies))));
        LevelsData::levelsDataShim().put(13, rec);
        LiveData::current_level = 13;
        card->drawEnemies();
    };
    auto names = [&] {
        std::vector<std::pair<double, double>> at;
        for (int i = card->enemies->numChildren() - 1; i >= 0; --i) {
            auto* c = card->enemies->getChildAt(i);
            at.emplace_back(c->x(), c->y());
        }
        return at;
    };
    const int B = gridvale::data::EnemiesData::BANDIT, G = gridvale::data::EnemiesData::GOBLIN;
    const int BOSS = gridvale::data::EnemiesData::BOSS_DEMON;
    // two waves: pictures at 20 s (later ones beneath), each wave's label after it
    level({entry(1, B), entry(1, G), entry(2, B)});
    EXPECT_EQ(names(), (std::vector<std::pair<double, double>>{{0, 0}, {20, 0}, {20, 60}, {80, 0}, {90, 60}}));
    EXPECT_EQ(card->enemies->getChildAt(0)->x(), 90) << "the last label lies beneath";
    // a missing wave, a fraction, a wave below 1 and one above 4 are left out
    level({entry(core::Value(), B), entry(1.5, B), entry(0, B), entry(5, B), entry(1, G)});
    EXPECT_EQ(names(), (std::vector<std::pair<double, double>>{{0, 0}, {10, 60}}));
    // a boss kind: scale 1, shifted by 8
    level({entry(1, BOSS)});
    EXPECT_EQ(names()[0], (std::pair<double, double>{8, 8}));
    EXPECT_EQ(card->enemies->getChildAt(1)->scaleX(), 1);
    // more than 13 slots before the fourth wave: "+MORE" at (20 s, 60) and no fourth wave
    std::vector<core::Value> many;
    for (int i = 0; i < 8; ++i) many.push_back(entry(1, B));
    for (int i = 0; i < 6; ++i) many.push_back(entry(2, G));
    many.push_back(entry(4, B));
    level(many);
    EXPECT_EQ(card->enemies->numChildren(), 14 + 2 + 1);
    EXPECT_EQ(card->enemies->getChildAt(0)->x(), 20 * 18);
    EXPECT_EQ(card->enemies->getChildAt(0)->y(), 60);
    // an empty row is centred at 160; a boss level shifts it by 14 and raises it
    level({});
    EXPECT_EQ(card->enemies->x(), 160);
    EXPECT_EQ(card->enemies->y(), 48);
    LiveData::current_level = 36;
    card->drawEnemies();
    EXPECT_EQ(card->enemies->y(), 42);
    LevelsData::rebuild();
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
