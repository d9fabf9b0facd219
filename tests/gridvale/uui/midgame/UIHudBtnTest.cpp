// The three HUD buttons: where they rest and slide to, when they show,
// which touches they refuse, what a press sends, the undo enabling and the
// stock button's opened frame.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "HudFixture.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/midgame/UIMenuBtn.h"
#include "gridvale/uui/midgame/UIStockBtn.h"
#include "gridvale/uui/midgame/UIUndoBtn.h"
#include "platform/scene/Image.h"
#include "platform/scene/Starling.h"

using gridvale::data::LiveData;
using gridvale::events::GameFlowEvt;
using gridvale::events::UICmdEvt;
using gridvale::uui::midgame::UIDismisserPop;
using gridvale::uui::midgame::UIHudBtn;
using gridvale::uui::midgame::UIMenuBtn;
using gridvale::uui::midgame::UIStockBtn;
using gridvale::uui::midgame::UIUndoBtn;

namespace {

// The cases build a HUD button with make, put it on the stage, move it with level events and
// compare it with its row in kButtons. Where presses matter, atHome brings the button to rest,
// press taps its home position, and the watched requests are counted. A test often loops over
// several buttons or modes within one fixture, so each round empties the stage and resets the
// LiveData flags it set.
enum class Which { UNDO, STOCK, MENU };

// One row of expected values per button, shared by the tests that loop over all three.
struct Expect {
    Which which;
    const char* name;
    int hide_x, home_x, home_y;
    double alphaWhenDisabled;
    bool enabled;
    int delayMs;
    const char* request;  // what a press sends outside tutorials
};

// The hidden and home places mirror each other about an edge: x = 0 for undo and menu, x = 320 for
// stock, where 353 and 287 both lie 33 away. Undo alone starts disabled, dims when disabled and
// waits 300 ms.
const Expect kButtons[] = {
    {Which::UNDO, "btn_undo", -20, 20, 86, 0.5, false, 300, UICmdEvt::REQ_UNDO},
    {Which::STOCK, "btn_stock", 353, 287, 451, 1.0, true, 150, UICmdEvt::REQ_SHOW_STOCKMENU},
    {Which::MENU, "btn_menu", -33, 33, 451, 1.0, true, 150, UICmdEvt::REQ_SHOW_MAINMENU},
};

class UIHudBtnTest : public hudtest::HudFixture {
protected:
    // Builds the button without staging it. There is no default case, so a new value of Which
    // needs its own case or the result is null.
    std::shared_ptr<UIHudBtn> make(Which which) {
        switch (which) {
            case Which::UNDO: return std::make_shared<UIUndoBtn>();
            case Which::STOCK: return std::make_shared<UIStockBtn>();
            case Which::MENU: return std::make_shared<UIMenuBtn>();
        }
        return nullptr;
    }
    // A button on the stage, shown at home and enabled.
    UIHudBtn* atHome(Which which) {
        auto* b = onStage(make(which));
        Oper::dis(GameFlowEvt::LEVEL_BEGIN);
        // Covers the slowest button, 300 ms of delay and 500 ms of slide.
        wait(900);
        // The undo button starts disabled and would otherwise ignore the press.
        b->setEnabled(true);
        return b;
    }
    // Taps where the button should rest, not where it is, so the slide must be over first.
    void press(UIHudBtn* b) {
        tap(b->home_x, b->home_y);
        wait(25);
    }
    // Returns whatever frame the body wears at the moment, the opened one included.
    static std::shared_ptr<platform::Texture> upTexture(UIHudBtn* b) { return b->body().texture(); }
};

}  // namespace

TEST_F(UIHudBtnTest, EachButtonStartsHiddenAtItsTableValues) {
    for (const auto& e : kButtons) {
        auto b = make(e.which);
        SCOPED_TRACE(e.name);
        EXPECT_EQ(b->name(), e.name);
        EXPECT_EQ(b->hide_x, e.hide_x);
        EXPECT_EQ(b->home_x, e.home_x);
        EXPECT_EQ(b->home_y, e.home_y);
        EXPECT_EQ(b->x(), e.hide_x);
        EXPECT_EQ(b->y(), e.home_y);
        EXPECT_FALSE(b->visible());
        EXPECT_EQ(b->alphaWhenDisabled, e.alphaWhenDisabled);
        EXPECT_EQ(b->enabled(), e.enabled);
        // These buttons were not put on a stage, so the test ends them itself.
        b->Destroy();
    }
}

TEST_F(UIHudBtnTest, LevelBeginShowsAfterTheDelayAndSlidesHomeIn500Ms) {
    for (const auto& e : kButtons) {
        SCOPED_TRACE(e.name);
        auto* b = onStage(make(e.which));
        Oper::dis(GameFlowEvt::LEVEL_BEGIN);
        // Checks 2 ms on either side of the delay: still hidden and unmoved before, visible after.
        wait(e.delayMs - 2);
        EXPECT_FALSE(b->visible());
        EXPECT_EQ(b->x(), e.hide_x);
        wait(4);
        EXPECT_TRUE(b->visible());
        wait(250);
        // About 250 ms into the slide the button must be well away from both ends. The shortest
        // way is 40 units, so a margin of 10 at each end leaves room.
        EXPECT_GT(std::abs(b->x() - e.hide_x), 10);
        EXPECT_GT(std::abs(b->x() - e.home_x), 10);
        wait(260);
        EXPECT_EQ(b->x(), e.home_x);
        EXPECT_EQ(b->y(), e.home_y);
        // The next level hides it at once; the show events leave x alone.
        Oper::dis(GameFlowEvt::LEVEL_ABOUTTOBEGIN);
        // The jump back is immediate, with no slide out.
        EXPECT_EQ(b->x(), e.hide_x);
        EXPECT_FALSE(b->visible());
        Oper::dis(UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW);
        EXPECT_TRUE(b->visible());
        EXPECT_EQ(b->x(), e.hide_x);
        Oper::dis(UICmdEvt::GAMEDISPLAY_MEMBERS_HIDE);
        EXPECT_FALSE(b->visible());
        starling->stage().removeChildren(0, -1, true);
    }
}

TEST_F(UIHudBtnTest, AShowStillPendingWhenTheNextLevelBeginsIsDropped) {
    // Both events must cancel the pending show, so each button goes through both.
    for (const char* cut : {GameFlowEvt::LEVEL_ABOUTTOBEGIN, GameFlowEvt::LEVEL_CLEARPREVIOUS}) {
        for (const auto& e : kButtons) {
            SCOPED_TRACE(std::string(e.name) + " " + cut);
            auto* b = onStage(make(e.which));
            Oper::dis(GameFlowEvt::LEVEL_BEGIN);
            // Shorter than the smallest delay, 150 ms, so no button has appeared yet.
            wait(100);
            Oper::dis(cut);
            // 900 ms after LEVEL_BEGIN even the undo button, due home at 800 ms, would have
            // arrived if its show were still alive.
            wait(800);
            EXPECT_FALSE(b->visible());
            EXPECT_EQ(b->x(), e.hide_x);
            starling->stage().removeChildren(0, -1, true);
        }
    }
}

TEST_F(UIHudBtnTest, TheUndoButtonStaysUnseenInTutorialsAndPuzzlesButStillMoves) {
    // Pointers to the flags let the same steps run once for each mode.
    for (bool* mode : {&LiveData::tutorial_mode, &LiveData::puzzle_mode}) {
        *mode = true;
        auto* b = onStage(make(Which::UNDO));
        Oper::dis(GameFlowEvt::LEVEL_BEGIN);
        wait(900);
        EXPECT_FALSE(b->visible());
        // It has reached home although unseen, so hiding does not stop the slide.
        EXPECT_EQ(b->x(), 20);
        Oper::dis(UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW);
        EXPECT_FALSE(b->visible());
        // Even a direct call must not override the mode.
        b->setVisibility(true);
        EXPECT_FALSE(b->visible());
        *mode = false;
        starling->stage().removeChildren(0, -1, true);
    }
}

TEST_F(UIHudBtnTest, TheUndoButtonWearsTheSkinOfTheRunningStage) {
    // Set before LEVEL_BEGIN, because the skin is chosen when the level starts; stage 4 gives the
    // frame "4_off".
    LiveData::current_stage = 4;
    auto* b = atHome(Which::UNDO);
    EXPECT_EQ(upTexture(b), frame("all", "ui/btns/undo/4_off"));
}

TEST_F(UIHudBtnTest, VetoesAndPressesFollowTheTable) {
    watch({UICmdEvt::REQ_UNDO, UICmdEvt::REQ_SHOW_STOCKMENU, UICmdEvt::REQ_SHOW_MAINMENU});
    struct Case {
        const char* what;
        std::function<void()> set;
        bool undo, stock, menu;  // whether a press sends the button's request
        bool menuPops;           // whether the menu press opens the pop-up
    };
    // The menu button differs from the other two. The HUD lock does not stop it, a finished level
    // or a lost protectee does, and in a tutorial without an allowed touch its press opens the
    // pop-up, even while a speck acts. An empty list of touch areas allows none, which is not the
    // same as having no list.
    const Case cases[] = {
        {"nothing set", [] {}, true, true, true, false},
        {"a speck acts", [] { LiveData::unit_actioning = true; }, false, false, false, false},
        {"HUD locked by the tutorial", [] { LiveData::tutorial_menubtnsinteraction_disabled = true; }, false, false,
         true, false},
        {"tutorial, no touch allowed", [] {
             LiveData::tutorial_mode = true;
             LiveData::tutorial_allowed_touchareas = std::vector<platform::Rectangle>{};
         }, false, false, false, true},
        {"tutorial while a speck acts", [] {
             LiveData::tutorial_mode = true;
             LiveData::unit_actioning = true;
             LiveData::tutorial_allowed_touchareas = std::vector<platform::Rectangle>{};
         }, false, false, false, true},
        {"level over", [] { LiveData::level_over = true; }, true, true, false, false},
        {"a protectee died", [] { LiveData::all_protectees_alive = false; }, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The buttons come home before the row's state is set, since tutorial mode would keep the
        // undo button hidden.
        auto* undo = atHome(Which::UNDO);
        auto* stock = atHome(Which::STOCK);
        auto* menu = atHome(Which::MENU);
        c.set();
        // Drops what was recorded so far, so the counts cover these three presses alone.
        sent.clear();
        press(undo);
        press(stock);
        press(menu);
        EXPECT_EQ(count(UICmdEvt::REQ_UNDO), c.undo ? 1 : 0);
        EXPECT_EQ(count(UICmdEvt::REQ_SHOW_STOCKMENU), c.stock ? 1 : 0);
        EXPECT_EQ(count(UICmdEvt::REQ_SHOW_MAINMENU), c.menu ? 1 : 0);
        EXPECT_EQ(UIDismisserPop::get_i().shown(), c.menuPops);
        // The pop-up is shared between the rows, so it is closed before the next one.
        UIDismisserPop::get_i().onCancel();
        LiveData::unit_actioning = LiveData::tutorial_mode = LiveData::level_over = false;
        LiveData::tutorial_menubtnsinteraction_disabled = false;
        LiveData::all_protectees_alive = true;
        // Removes the list altogether, back to no restriction by area.
        LiveData::tutorial_allowed_touchareas.reset();
        starling->stage().removeChildren(0, -1, true);
    }
}

TEST_F(UIHudBtnTest, TheUndoButtonIsEnabledFromAllowUndoToDisallowUndo) {
    watch({UICmdEvt::REQ_UNDO});
    auto* b = onStage(make(Which::UNDO));
    Oper::dis(GameFlowEvt::LEVEL_BEGIN);
    wait(900);
    press(b);
    // At home and visible but still disabled, the button sends nothing.
    EXPECT_EQ(count(UICmdEvt::REQ_UNDO), 0);
    Oper::dis(UICmdEvt::ALLOW_UNDO);
    EXPECT_TRUE(b->enabled());
    press(b);
    EXPECT_EQ(count(UICmdEvt::REQ_UNDO), 1);
    // Enabling carries over into the next level.
    Oper::dis(GameFlowEvt::LEVEL_ABOUTTOBEGIN);
    Oper::dis(GameFlowEvt::LEVEL_BEGIN);
    wait(900);
    EXPECT_TRUE(b->enabled());
    Oper::dis(UICmdEvt::DISALLOW_UNDO);
    EXPECT_FALSE(b->enabled());
    press(b);
    // The count runs through the whole test, so 1 means that the press after DISALLOW_UNDO added
    // nothing.
    EXPECT_EQ(count(UICmdEvt::REQ_UNDO), 1);
}

TEST_F(UIHudBtnTest, TheStockButtonShowsItsOpenedFrameWhileTheMenuIsOpen) {
    auto* b = atHome(Which::STOCK);
    const auto off = frame("all", "ui/btns/stock_off");
    const auto open = frame("all", "ui/misc/stock_open");
    // Without this check a missing frame could compare equal to a missing texture and the test
    // would pass for nothing.
    ASSERT_TRUE(open);
    EXPECT_EQ(upTexture(b), off);
    Oper::dis(UICmdEvt::STOCK_OPENED, core::makeList({true}));
    EXPECT_EQ(upTexture(b), open);
    Oper::dis(UICmdEvt::STOCK_CLOSED, core::makeList({false}));
    EXPECT_EQ(upTexture(b), off);
    Oper::dis(UICmdEvt::STOCK_OPENED, core::makeList({true}));
    // The flag in the event's list decides the skin, not the event's name.
    Oper::dis(UICmdEvt::STOCK_OPENED);
    EXPECT_EQ(upTexture(b), off) << "without its flag the closed skin shows";
    // The next show re-skins it as well.
    Oper::dis(UICmdEvt::STOCK_OPENED, core::makeList({true}));
    Oper::dis(GameFlowEvt::LEVEL_BEGIN);
    // Past the stock button's 150 ms delay, when the show puts the closed skin back although no
    // STOCK_CLOSED was sent.
    wait(200);
    EXPECT_EQ(upTexture(b), off);
}
