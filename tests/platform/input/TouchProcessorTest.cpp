/*
 * Drives the touch processor over a small stage with one button and records what the listeners
 * hear. Touches are queued with an id, a phase and a stage position, and nothing is delivered
 * until time is advanced; the touch event then goes to the object that was hit and bubbles up to
 * the stage. The processor keeps touches between updates, so the tests can follow one over several
 * frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Callback.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"
#include "platform/input/Touch.h"
#include "platform/input/TouchEvent.h"
#include "platform/input/TouchPhase.h"
#include "platform/input/TouchProcessor.h"

using namespace platform;
using core::Callback;

namespace {
// One delivery as a listener saw it; touches counts all those in the event, not only the ones on
// that listener's object.
struct Heard {
    std::string where, phase;
    int touches;
    bool operator==(const Heard&) const = default;
};

struct TouchFixture : ::testing::Test {
    Stage stage{100, 100};
    std::shared_ptr<Quad> button = std::make_shared<Quad>(20, 20);
    std::vector<Heard> heard;
    // Built from the stage, so it must stay declared after it: members are constructed in this
    // order and destroyed in reverse.
    TouchProcessor tp{stage};

    void SetUp() override {
        button->setX(10);
        button->setY(10);
        button->setAlpha(0);  // the game's touch targets are transparent
        stage.addChild(button);
        listen(button.get(), "button");
        listen(&stage, "stage");
    }
    void listen(DisplayObject* o, std::string name) {
        // Asks for a touch on this listener's own object or below it, so the stage also finds
        // those that hit the button.
        o->addEventListener(TouchEvent::TOUCH, Callback::fn([this, o, name](TouchEvent* e) {
            if (Touch* t = e->getTouch(o)) heard.push_back({name, touchPhaseName(t->phase()), static_cast<int>(e->touches().size())});
        }));
    }
};
}  // namespace

TEST_F(TouchFixture, ATouchKeepsItsTargetFromBeganToEnded) {
    tp.enqueue(1, TouchPhase::BEGAN, 15, 15);
    // This lies far outside the button, which covers 10 to 30 on both axes, yet the button still
    // hears it: the target is chosen when the touch begins. The three phases queued for one id are
    // delivered one after another in a single update, none merged.
    tp.enqueue(1, TouchPhase::MOVED, 80, 80);
    tp.enqueue(1, TouchPhase::ENDED, 90, 90);
    tp.advanceTime(0.016);
    EXPECT_EQ(heard, (std::vector<Heard>{{"button", "began", 1}, {"stage", "began", 1},
                                         {"button", "moved", 1}, {"stage", "moved", 1},
                                         {"button", "ended", 1}, {"stage", "ended", 1}}));
    EXPECT_TRUE(tp.currentTouches().empty());
}

TEST_F(TouchFixture, StageListenersHearTouchesThatHitNothing) {
    tp.enqueue(1, TouchPhase::BEGAN, 70, 70);
    tp.advanceTime(0.016);
    EXPECT_EQ(heard, (std::vector<Heard>{{"stage", "began", 1}}));
}

TEST_F(TouchFixture, OtherTouchesAreStationaryWhileOneMoves) {
    tp.enqueue(1, TouchPhase::BEGAN, 15, 15);
    tp.enqueue(2, TouchPhase::BEGAN, 70, 70);
    tp.advanceTime(0.016);
    heard.clear();
    std::vector<std::string> phases;
    stage.addEventListener(TouchEvent::TOUCH, Callback::fn([&](TouchEvent* e) {
        for (const auto& t : e->touches()) phases.push_back(std::to_string(t->id()) + touchPhaseName(t->phase()));
    }));
    // Touch 1 gets no new input, yet it is still listed, as stationary, beside the one that moved.
    tp.enqueue(2, TouchPhase::MOVED, 72, 72);
    tp.advanceTime(0.016);
    // One event with both touches; the stage is the moved touch's target and
    // the still touch's target's parent, and hears it once.
    EXPECT_EQ(phases, (std::vector<std::string>{"1stationary", "2moved"}));
}

TEST_F(TouchFixture, TapsCloseInTimeAndPlaceCountUp) {
    std::vector<int> taps;
    button->addEventListener(TouchEvent::TOUCH, Callback::fn([&](TouchEvent* e) {
        if (Touch* t = e->getTouch(button.get(), TouchPhase::BEGAN)) taps.push_back(t->tapCount());
    }));
    for (int i = 0; i < 2; ++i) {
        tp.enqueue(1, TouchPhase::BEGAN, 15, 15);
        tp.enqueue(1, TouchPhase::ENDED, 15, 15);
        tp.advanceTime(0.1);
    }
    // A full second's pause breaks the series, so the third tap counts as 1 again, while the
    // second came about 0.1 s after the first and counted as 2.
    tp.advanceTime(1);
    tp.enqueue(1, TouchPhase::BEGAN, 15, 15);
    tp.advanceTime(0.1);
    EXPECT_EQ(taps, (std::vector<int>{1, 2, 1}));
}

TEST_F(TouchFixture, WindowCoordinatesMapThroughTheViewportAndDeniedInputIsDropped) {
    tp.setWindowSize(200, 400);
    tp.setViewport(Rectangle(0, 100, 200, 200));
    // The viewport shows the 100 by 100 stage at double size, 100 pixels down: x is 100 / 2 = 50
    // and y is (200 - 100) / 2 = 50.
    Point p = tp.windowToStage(100, 200);
    EXPECT_DOUBLE_EQ(p.x, 50);
    EXPECT_DOUBLE_EQ(p.y, 50);
    TouchProcessor::setInteractionDenied(true);
    tp.enqueue(1, TouchPhase::BEGAN, 15, 15);
    // Lifted before time advances, which shows that the touch was dropped when queued, not at
    // delivery. The flag is static, so leaving it set would affect later tests.
    TouchProcessor::setInteractionDenied(false);
    tp.advanceTime(0.016);
    EXPECT_TRUE(heard.empty());
}

TEST_F(TouchFixture, ATargetFreedMidTouchLeavesTheStageHearingTheRest) {
    tp.enqueue(1, TouchPhase::BEGAN, 15, 15);
    tp.advanceTime(0.016);
    stage.removeChild(button.get(), true);
    // The fixture holds a reference of its own, so the button is not freed until this is given up
    // too.
    button.reset();
    heard.clear();
    tp.enqueue(1, TouchPhase::ENDED, 15, 15);
    tp.advanceTime(0.016);
    EXPECT_EQ(heard, (std::vector<Heard>{{"stage", "ended", 1}}));
}

TEST_F(TouchFixture, TwoTouchesOnTwoObjectsReachTheirCommonParentOncePerUpdate) {
    auto other = std::make_shared<Quad>(20, 20);
    other->setX(60);
    other->setY(60);
    stage.addChild(other);
    int stageEvents = 0;
    stage.addEventListener(TouchEvent::TOUCH, Callback::fn([&] { ++stageEvents; }));
    tp.enqueue(1, TouchPhase::BEGAN, 15, 15);
    tp.enqueue(2, TouchPhase::BEGAN, 65, 65);
    tp.advanceTime(0.016);
    // Forgets the events of the two beginnings, so that only the update with the move is counted.
    stageEvents = 0;
    tp.enqueue(1, TouchPhase::MOVED, 18, 18);
    tp.advanceTime(0.016);
    EXPECT_EQ(stageEvents, 1);  // not once per touched object
}
