// The HUD across a level -> menu -> level switch, which disposes the atlas
// "all" and loads it again: with turns banked before and after, nothing
// shown draws from a disposed texture, and the next level's full bubbles
// animate from the live atlas.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "core/CompilerAlarms.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/informational/MergeResultDisplay.h"
#include "gridvale/uui/informational/NoActsLeftDisplay.h"
#include "gridvale/uui/midgame/UIExpTargetsInfo.h"
#include "gridvale/uui/midgame/UIGamePalletDisplay.h"
#include "gridvale/uui/midgame/UIMenuBtn.h"
#include "gridvale/uui/midgame/UINewTargetsInfo.h"
#include "gridvale/uui/midgame/UIScareAgainDisplay.h"
#include "gridvale/uui/midgame/UIStockBtn.h"
#include "gridvale/uui/midgame/UIUndoBtn.h"
#include "gridvale/uui/midgame/UIWaveInfo.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "kv/ol/vor/kelvar/display/KvAnimatedSprite.h"
#include "platform/scene/Mesh.h"
#include "platform/scene/MeshBatch.h"
#include "platform/scene/Starling.h"
#include "platform/text/TextField.h"
#include "platform/textures/Texture.h"

using gridvale::data::LiveData;
using gridvale::events::GameFlowEvt;
using gridvale::events::UICmdEvt;
namespace mg = gridvale::uui::midgame;

namespace {

// Drives the HUD by events and then searches the live stage for textures that are no longer alive.
// SetUp loads a private atlas and puts the widgets on the stage; `level` plays one level start up
// to its settled state, and `dead` walks the display tree and returns the paths of the offenders.
// The switch between levels drops the fonts and the atlas, lets time pass without them and loads
// both again. The LiveData statics outlive a test, so they are saved first and put back at the
// end.
class HudAtlasReloadTest : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // Filled by position, so the order here must match the members of `saved_`. Assault and
        // endless are both bool: swapping them would still compile and put back the wrong flags.
        saved_ = {LiveData::in_active_play, LiveData::get_turnatoms(), LiveData::assault_mode, LiveData::endless_mode,
                  LiveData::shuffle_lineages};
        LiveData::in_active_play = true;
        LiveData::assault_mode = LiveData::endless_mode = false;
        LiveData::set_turnatoms(0);
        // An atlas of this test's own, so that disposing it leaves the
        // shared one alone.
        load();
        pallet = onStage(std::make_shared<mg::UIGamePalletDisplay>());
        onStage(std::make_shared<mg::UIUndoBtn>());
        onStage(std::make_shared<mg::UIWaveInfo>());
        onStage(std::make_shared<mg::UIScareAgainDisplay>());
        onStage(std::make_shared<gridvale::uui::informational::MergeResultDisplay>());
        onStage(std::make_shared<mg::UIMenuBtn>());
        onStage(std::make_shared<mg::UIStockBtn>());
        GRIDVALE_GCC_FALSE_ALARM("-Warray-bounds")  // make_shared of a class that hands out pointers to itself
        onStage(std::make_shared<gridvale::uui::informational::NoActsLeftDisplay>());
        GRIDVALE_GCC_FALSE_ALARM_END
        onStage(std::make_shared<mg::UINewTargetsInfo>());
        onStage(std::make_shared<mg::UIExpTargetsInfo>());
    }
    void TearDown() override {
        // The widgets leave the stage before the flags are put back, so the restored turn count
        // does not reach HUD parts still on show. The base TearDown comes last because
        // `set_turnatoms` sends hub events.
        starling->stage().removeChildren(0, -1, true);
        // The pause is global state. A test that stops at a failed assertion with a targets panel
        // open would otherwise hand a paused game to the next one.
        platform::Starling::unpauseGame();
        LiveData::in_active_play = saved_.active;
        LiveData::set_turnatoms(saved_.atoms);
        LiveData::assault_mode = saved_.assault;
        LiveData::endless_mode = saved_.endless;
        LiveData::alter_amlineages(saved_.lineages);
        HudFixture::TearDown();
    }
    // Passes false where the rendering fixture passes true to get the real pixels; these tests
    // only ask whether a texture is alive. The fonts are registered after the atlas and must be
    // registered again after each reload.
    void load() {
        addAtlas("all", widgettest::embeddedAtlas("all", false));
        widgettest::registerFontsOf("all");
    }
    // Everything drawn (visible all the way up) whose texture is dead.
    static void deadTextures(platform::DisplayObject& d, const std::string& path, std::vector<std::string>& out) {
        // A hidden object ends the walk for its whole subtree, so a closed panel is not checked. A
        // test must show a panel before it calls `dead`.
        if (!d.visible()) return;
        // Unnamed objects appear as "?", so a child named "bg" of an unnamed stage is reported as
        // "/?/bg".
        const std::string here = path + "/" + (d.name().empty() ? "?" : d.name());
        // A text draws through its mesh batch, so that texture is the one tested. The return keeps
        // its children out of the walk, and a text yields at most one entry.
        if (auto* text = dynamic_cast<platform::TextField*>(&d)) {
            if (!text->text().empty() && text->meshBatch().texture() && !text->meshBatch().texture()->alive())
                out.push_back(here + " (text)");
            return;
        }
        // No return here: an object that is both a mesh and a container has its own texture tested
        // and its children walked.
        if (auto* mesh = dynamic_cast<platform::Mesh*>(&d))
            if (mesh->texture() && !mesh->texture()->alive()) out.push_back(here);
        if (auto* c = dynamic_cast<platform::DisplayObjectContainer*>(&d))
            for (int i = 0; i < c->numChildren(); ++i) deadTextures(*c->getChildAt(i), here, out);
    }
    std::vector<std::string> dead() {
        std::vector<std::string> out;
        deadTextures(starling->stage(), "", out);
        return out;
    }
    // LEVEL_CLEARPREVIOUS is sent on both sides of the gap, once for leaving the old level and
    // once for entering the next. The wait falls while the atlas is gone, so HUD code that runs in
    // that time has to cope without it.
    void switchAtlas() {
        Oper::dis(GameFlowEvt::LEVEL_CLEARPREVIOUS);
        Oper::dis(UICmdEvt::GAMEDISPLAY_MEMBERS_HIDE);
        widgettest::unregisterFontsOf("all");
        kv::ol::vor::kelvar::asset::KvAssetsCache::disposeAtlasTexture("all");
        wait(100);
        load();
        Oper::dis(GameFlowEvt::LEVEL_CLEARPREVIOUS);
    }
    // The turn count is set between the two level events, so it is already in place when
    // LEVEL_BEGIN arrives. The long wait lets the entrance animations finish before anything is
    // checked.
    void level(int atoms) {
        Oper::dis(UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW);
        Oper::dis(GameFlowEvt::LEVEL_ABOUTTOBEGIN);
        LiveData::set_turnatoms(atoms);
        Oper::dis(GameFlowEvt::LEVEL_BEGIN);
        wait(1200);
    }

    mg::UIGamePalletDisplay* pallet = nullptr;

private:
    struct {
        bool active;
        int atoms;
        bool assault, endless;
        core::ListPtr lineages;
    } saved_{};
};

TEST_F(HudAtlasReloadTest, NothingDrawsFromTheDisposedAtlasAndBankedTurnsAnimateAgain) {
    level(60);
    // The third bubble must animate here, or its absence after the switch would prove nothing. The
    // counts fit 20 atoms to a full bubble: 60 fills three, 45 fills two with 5 left over, and 100
    // fills five.
    ASSERT_TRUE(pallet->anims[2]);
    EXPECT_TRUE(dead().empty());
    Oper::dis(GameFlowEvt::SHOW_TARGETS_INFO);  // built from the first atlas
    // Outlasts the panel's fade-in, so that the back key closes it. Its tree then sits hidden
    // while the atlas is disposed.
    wait(400);
    Oper::dis(UICmdEvt::REQ_ANDR_BACK);
    wait(200);

    // To the menu: the level's atlas goes.
    Oper::dis(GameFlowEvt::LEVEL_CLEARPREVIOUS);
    Oper::dis(UICmdEvt::GAMEDISPLAY_MEMBERS_HIDE);
    widgettest::unregisterFontsOf("all");
    kv::ol::vor::kelvar::asset::KvAssetsCache::disposeAtlasTexture("all");
    wait(100);
    // And back into a level: loaded again.
    load();
    Oper::dis(GameFlowEvt::LEVEL_CLEARPREVIOUS);
    level(45);
    // Comparing with an empty list, instead of asking `empty()`, makes a failure print the paths
    // of the objects found.
    EXPECT_EQ(dead(), std::vector<std::string>{});
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(pallet->anims[i]) << i;
        EXPECT_TRUE(pallet->anims[i]->visible());
        ASSERT_TRUE(pallet->anims[i]->texture());
        EXPECT_TRUE(pallet->anims[i]->texture()->alive()) << i;
    }
    // 45 atoms fill only bubbles 0 and 1, so the animation the first level made at index 2 must be
    // gone.
    EXPECT_FALSE(pallet->anims[2]);
    // The panels built from the first atlas draw from the new one.
    Oper::dis(GameFlowEvt::SHOW_TARGETS_INFO);
    wait(400);
    EXPECT_EQ(dead(), std::vector<std::string>{});
    Oper::dis(UICmdEvt::REQ_ANDR_BACK);
    wait(200);
    LiveData::current_level = 305;
    Oper::dis(GameFlowEvt::SHOW_EXP_TARGETS_INFO);
    wait(400);
    EXPECT_EQ(dead(), std::vector<std::string>{});
    Oper::dis(UICmdEvt::REQ_ANDR_BACK);
    wait(200);
    // Banked turns gained after the switch animate too.
    LiveData::set_turnatoms(100);
    wait(600);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(pallet->anims[i]) << i;
        EXPECT_TRUE(pallet->anims[i]->texture()->alive()) << i;
    }
    EXPECT_EQ(dead(), std::vector<std::string>{});
}

}  // namespace

TEST_F(HudAtlasReloadTest, AnAssaultLevelAfterTheSwitchDrawsItsShufflePanelFromTheNewAtlas) {
    // Set before `level`, because the mode has to be in force when the level events arrive.
    LiveData::assault_mode = true;
    LiveData::alter_amlineages(core::makeList({2, 3, 4}));
    level(20);
    EXPECT_TRUE(dead().empty());
    switchAtlas();
    level(20);  // the same countdown as before: its badge must be drawn again
    EXPECT_EQ(dead(), std::vector<std::string>{});
}
