// The root's input: stage touches to hub events, board moves, the stage
// flash.

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/intromenu/UIMenuIntro.h"
#include "kv/ol/vor/kelvar/display/KvDisplayBase.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "platform/input/Touch.h"
#include "platform/input/TouchPhase.h"

namespace {

using gridvale::events::UICmdEvt;
using shelltest::ShellTest;

// Drives a booted game screen through its touch processor and the event hub, then reads back what
// the root did. Touches go in as single phases and come out as entries in `heard`; board moves and
// stage flashes are stepped with `wait`, so a change can be pinned to its exact millisecond. A
// test has to enter the level before it sends touches, as the menu forwards none to the hub.
class GridValeInputTest : public ShellTest {
protected:
    GridVale& inLevel() {
        GridVale& g = bootIntoLevel();
        // The first tap dismisses the intro card.
        touch(platform::TouchPhase::BEGAN, 10, 10);
        touch(platform::TouchPhase::ENDED, 10, 10);
        // Booting and the tap may leave events of their own, so the list starts empty for the
        // test.
        heard.clear();
        return g;
    }
    // Queues one phase and processes it at once: advancing by 0 handles the queue without letting
    // time pass. The default id keeps successive calls on one finger, so BEGAN, MOVED and ENDED
    // belong to the same touch.
    void touch(platform::TouchPhase phase, double x, double y, int id = 1) {
        starling->touchProcessor().enqueue(id, phase, x, y);
        starling->touchProcessor().advanceTime(0);
    }
};

TEST_F(GridValeInputTest, TouchPhasesBecomeHubEventsWithTheSameTouch) {
    inLevel();
    touch(platform::TouchPhase::HOVER, 100, 200);
    touch(platform::TouchPhase::BEGAN, 100, 200);
    touch(platform::TouchPhase::MOVED, 110, 210);
    touch(platform::TouchPhase::MOVED, 120, 220);
    touch(platform::TouchPhase::STATIONARY, 120, 220);
    touch(platform::TouchPhase::ENDED, 120, 220);
    // Six phases go in and four events come out: HOVER and STATIONARY are not announced.
    ASSERT_EQ(heardTypes(), (std::vector<std::string>{UICmdEvt::INPUT_TOUCH_BEGUN, UICmdEvt::INPUT_TOUCH_MOVED,
                                                      UICmdEvt::INPUT_TOUCH_MOVED, UICmdEvt::INPUT_TOUCH_ENDED}));
    core::Object* first = nullptr;
    for (const auto& h : heard) {
        const auto& args = *h.data.asList();
        ASSERT_EQ(args.size(), 1u);
        auto* t = dynamic_cast<platform::Touch*>(args[0].asObject());
        ASSERT_TRUE(t);
        if (!first) first = t;
        // Pointers are compared, not values: every event of the gesture carries the same Touch
        // object, so its coordinates are those of the latest phase.
        EXPECT_EQ(t, first);
    }
    auto* t = dynamic_cast<platform::Touch*>((*heard.back().data.asList())[0].asObject());
    EXPECT_DOUBLE_EQ(t->globalX(), 120);
    EXPECT_DOUBLE_EQ(t->globalY(), 220);
}

TEST_F(GridValeInputTest, NoTouchEventsBeforeTheGameScreen) {
    boot();
    touch(platform::TouchPhase::BEGAN, 100, 200);
    touch(platform::TouchPhase::ENDED, 100, 200);
    EXPECT_TRUE(heard.empty());
}

TEST_F(GridValeInputTest, BoardMovesReadTheirRequestLoosely) {
    struct Case {
        const char* name;
        core::Value data;
        // The target is cut to a whole number, so 30.9 gives 30; a request without a first entry
        // gives 0.
        int y;
        // A second entry of true or 1 shortens the slide from 600 to 400 ms.
        int ms;
    };
    const Case cases[] = {
        {"[22]", core::Value::list({22}), 22, 600},
        {"[-24]", core::Value::list({-24}), -24, 600},
        {"[0, true]", core::Value::list({0, true}), 0, 400},
        {"[30.9, 1]", core::Value::list({30.9, 1}), 30, 400},
        {"[]", core::Value::list({}), 0, 600},
        {"null", core::Value(), 0, 600},
        {"a non-list", core::Value("12"), 0, 600},
    };
    GridVale& g = inLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No row aims at 50, so each slide has a distance to cover and the check 1 ms before its
        // end means something.
        g.gameBase->setY(50);
        g.ovrCover->setY(50);
        Oper::dis(UICmdEvt::GAMEBASE_MOVE, c.data.isList() ? c.data.asList() : nullptr);
        // The hub call takes a list or null, so the text row has just gone out as null; here the
        // handler gets the raw text directly, within the same millisecond.
        if (!c.data.isList() && !c.data.isNull()) {
            platform::Event e(UICmdEvt::GAMEBASE_MOVE, false, c.data);
            g.reqGamebaseMoveEvent(&e);
        }
        wait(c.ms - 1);
        if (c.y != 50) {
            EXPECT_NE(g.gameBase->y(), c.y);
        }
        wait(1);
        EXPECT_DOUBLE_EQ(g.gameBase->y(), c.y);
        EXPECT_DOUBLE_EQ(g.ovrCover->y(), c.y);
    }
}

// Each flash: when the root is hidden and shown, and all is restored.
TEST_F(GridValeInputTest, FlashesBlinkTheRootThenRestoreEverything) {
    struct Case {
        const char* name;
        int toggles, interval;
        std::vector<int> hiddenAt, shownAt;
        // Toggles times interval, with 0 toggles taken as 1: 5 * 40 gives 200, and 0 toggles of 50
        // ms give 50.
        int restoredAt;
    };
    const Case cases[] = {
        {"defaults", 5, 40, {0, 80, 160}, {40, 120}, 200},
        {"one toggle of 60 ms", 1, 60, {0}, {}, 60},
        {"three toggles of 30 ms", 3, 30, {0, 60}, {30}, 90},
        {"no toggle counts as one", 0, 50, {0}, {}, 50},
    };
    GridVale& g = inLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double start = platform::Clock::nowMs();
        std::vector<int> hidden, shown;
        int restored = -1;
        bool wasVisible = true;
        GridVale::flashStage(0xF1FAFF, 0, c.toggles, c.interval);
        // Runs 50 ms past the expected end, so that a late extra toggle would land in the lists
        // too.
        for (int ms = 0; ms <= c.restoredAt + 50; ++ms) {
            const int at = static_cast<int>(platform::Clock::nowMs() - start);
            const bool visible = g.visible();
            if (ms == 0 || visible != wasVisible) {
                if (!visible) hidden.push_back(at);
                // The last showing comes together with the stage's own colour and counts as the
                // restore, not as a blink: with the defaults, 200 is absent from `shown`.
                if (visible && ms > 0 && starling->stage().color() != GridVale::stage_colour) shown.push_back(at);
            }
            if (restored < 0 && visible && starling->stage().color() == GridVale::stage_colour) restored = at;
            if (restored < 0) {
                EXPECT_EQ(starling->stage().color(), 0xF1FAFFu);
                EXPECT_TRUE(platform::Starling::touchInteractionDenied());
            }
            wasVisible = visible;
            wait(1);
        }
        EXPECT_EQ(hidden, c.hiddenAt);
        EXPECT_EQ(shown, c.shownAt);
        EXPECT_EQ(restored, c.restoredAt);
        EXPECT_TRUE(g.visible());
        EXPECT_FALSE(platform::Starling::touchInteractionDenied());
    }
}

TEST_F(GridValeInputTest, ANewFlashCancelsTheRunningOne) {
    GridVale& g = inLevel();
    GridVale::flashStage(0xFFFFFF, 0, 5, 40);
    // At 50 ms the first flash is in its shown phase (40 to 80), with its next step due at 80.
    wait(50);
    EXPECT_TRUE(g.visible());
    GridVale::flashStage(0x102030, 0, 1, 60);
    EXPECT_FALSE(g.visible());
    EXPECT_EQ(starling->stage().color(), 0x102030u);
    // Reaches 80 ms on the first flash's count but only 30 of the new flash's 60.
    wait(30);
    EXPECT_FALSE(g.visible()) << "the first flash's pending step is gone";
    wait(30);
    EXPECT_TRUE(g.visible());
    EXPECT_EQ(starling->stage().color(), GridVale::stage_colour);
    wait(300);
    EXPECT_TRUE(g.visible());
    EXPECT_EQ(starling->stage().color(), GridVale::stage_colour);
    EXPECT_FALSE(platform::Starling::touchInteractionDenied());
    // The game pause never holds it.
    platform::Starling::pauseGame();
    GridVale::flashStage(0xFFFFFF, 0, 1, 20);
    wait(20);
    EXPECT_TRUE(g.visible());
    platform::Starling::unpauseGame();
}

}  // namespace
