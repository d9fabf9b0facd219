/*
 * Drives a button on a 200 by 200 stage with made-up touches and checks its state, its triggered
 * event and its lifetime. The fixture puts a touch in the processor's queue and advances the
 * processor at once, so the listeners have run before the next expectation reads a state or a
 * counter. One counter listens on the button and another on the stage, which shows whether a
 * trigger bubbled. The later tests free or recycle the button in the middle of such a sequence.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Callback.h"
#include "platform/scene/Button.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/scene/Sprite.h"
#include "platform/events/Event.h"
#include "platform/scene/Stage.h"
#include "platform/textures/Texture.h"
#include "platform/input/Touch.h"
#include "platform/input/TouchPhase.h"
#include "platform/input/TouchProcessor.h"

using namespace platform;
using core::Callback;

namespace {
// Lets a test switch the veto on and off while the button is on the stage, by changing a plain
// field that the override reads when asked.
class VetoButton : public Button {
public:
    using Button::Button;
    bool touchDisabled(Touch&) override { return veto; }
    bool veto = false;
};

struct ButtonFixture : ::testing::Test {
    Stage stage{200, 200};
    // Built from the stage, so it must stay declared after it: members are constructed in this
    // order and destroyed in reverse.
    TouchProcessor tp{stage};
    std::shared_ptr<VetoButton> button;
    int triggered = 0;
    int stageTriggered = 0;

    void SetUp() override {
        // Alpha is zero, so a hit has to come from the button's bounds, not its pixels. At 50, 50
        // it covers 50 to 90 on both axes, and the tests' usual 60, 60 lies inside.
        button = std::make_shared<VetoButton>(Texture::fromColor(40, 40, 0x00000000));
        button->setX(50);
        button->setY(50);
        stage.addChild(button);
        button->addEventListener(Event::TRIGGERED, Callback::fn([this] { ++triggered; }));
        stage.addEventListener(Event::TRIGGERED, Callback::fn([this] { ++stageTriggered; }));
    }
    // The touch id is 1 on every call, so successive calls act as one finger that goes down, moves
    // and lifts.
    void touch(TouchPhase phase, double x, double y) {
        tp.enqueue(1, phase, x, y);
        tp.advanceTime(0.016);
    }
};
}  // namespace

TEST_F(ButtonFixture, ATapOnATransparentButtonTriggersAndBubbles) {
    touch(TouchPhase::BEGAN, 60, 60);
    EXPECT_EQ(button->state(), ButtonState::DOWN);
    EXPECT_LT(button->contents().scaleX(), 1);
    touch(TouchPhase::ENDED, 60, 60);
    EXPECT_EQ(button->state(), ButtonState::UP);
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(stageTriggered, 1);
}

TEST_F(ButtonFixture, LeavingTheAbortBoundsLiftsTheButtonAndComingBackPressesIt) {
    touch(TouchPhase::BEGAN, 60, 60);
    // The button's right edge is at 90 and 50 more makes 140, so x = 130 still holds the press and
    // x = 145 lets it go.
    touch(TouchPhase::MOVED, 130, 60);  // within 40 + 50
    EXPECT_EQ(button->state(), ButtonState::DOWN);
    touch(TouchPhase::MOVED, 145, 60);  // beyond
    EXPECT_EQ(button->state(), ButtonState::UP);
    // The same finger presses the button again without a new BEGAN.
    touch(TouchPhase::MOVED, 70, 70);
    EXPECT_EQ(button->state(), ButtonState::DOWN);
    touch(TouchPhase::MOVED, 199, 199);
    touch(TouchPhase::ENDED, 199, 199);
    EXPECT_EQ(triggered, 0);
}

TEST_F(ButtonFixture, AVetoIgnoresTouchesEntirelyAndADisabledButtonNeverAsks) {
    button->veto = true;
    touch(TouchPhase::BEGAN, 60, 60);
    touch(TouchPhase::ENDED, 60, 60);
    EXPECT_EQ(button->state(), ButtonState::UP);
    EXPECT_EQ(triggered, 0);
    // Lifted so that the disabled state alone must stop the second tap.
    button->veto = false;
    button->setEnabled(false);
    EXPECT_EQ(button->state(), ButtonState::DISABLED);
    touch(TouchPhase::BEGAN, 60, 60);
    touch(TouchPhase::ENDED, 60, 60);
    EXPECT_EQ(triggered, 0);
    button->setEnabled(true);
    EXPECT_EQ(button->state(), ButtonState::UP);
}

TEST_F(ButtonFixture, HoverShowsOverAndSmallButtonsGetTheMinimumHitArea) {
    touch(TouchPhase::HOVER, 60, 60);
    EXPECT_EQ(button->state(), ButtonState::OVER);
    auto small = std::make_shared<Button>(Texture::fromColor(10, 10, 0xFFFFFFFF));
    small->setX(150);
    small->setY(150);
    stage.addChild(small);
    // 17 pixels on each side make the 10 pixel button 44 wide, from 133 to 177, which takes in 140
    // but not 130.
    EXPECT_EQ(stage.hitTest(Point(140, 140)), small.get());  // 17 px around a 10 px button
    EXPECT_NE(stage.hitTest(Point(130, 130)), small.get());
    // With 16 the margin shrinks to 3 pixels and the area to 147 to 163, so 140 now misses.
    small->behavior().minHitAreaSize = 16;
    EXPECT_NE(stage.hitTest(Point(140, 140)), small.get());
}

TEST_F(ButtonFixture, AnEventWithoutATouchForTheButtonKeepsItDown) {
    touch(TouchPhase::BEGAN, 60, 60);
    // A second finger lands on the empty stage, well outside the button, while the first is still
    // down.
    tp.enqueue(2, TouchPhase::BEGAN, 190, 190);
    tp.advanceTime(0.016);
    EXPECT_EQ(button->state(), ButtonState::DOWN);
}

// The "triggered" listener takes the button off the stage (its only owner)
// and disposes it, or frees it outright mid-touch: nothing reaches it after.
TEST_F(ButtonFixture, AButtonFreedFromItsOwnTriggeredListenerOrMidTouchIsNeverCalled) {
    std::weak_ptr<VetoButton> watch = button;
    VetoButton* raw = button.get();
    Stage* st = &stage;
    // Captures raw pointers: a shared_ptr held by the button's own listener would keep the button
    // alive and the watch would not expire.
    button->addEventListener(Event::TRIGGERED, Callback::fn([st, raw] { st->removeChild(raw, true); }));
    button.reset();
    touch(TouchPhase::BEGAN, 60, 60);
    touch(TouchPhase::ENDED, 60, 60);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(stageTriggered, 1);  // the bubbling path is the one the event started on

    auto second = std::make_shared<Button>(Texture::fromColor(40, 40, 0xFF000000));
    stage.addChild(second);
    int stageTouches = 0;
    stage.addEventListener("touch", Callback::fn([&] { ++stageTouches; }));
    touch(TouchPhase::BEGAN, 10, 10);
    // Freed between BEGAN and MOVED, with the finger still down on it; the stage must still hear
    // all three phases.
    stage.removeChild(second.get());
    second.reset();
    touch(TouchPhase::MOVED, 12, 12);
    touch(TouchPhase::ENDED, 12, 12);
    EXPECT_EQ(stageTouches, 3);
}

// A pooled button's life ends when it goes back to its pool (renewLife);
// the listener it put on itself must come back when the pool takes it out
// again, or it never triggers in its next life.
TEST_F(ButtonFixture, APooledButtonTriggersInEveryLife) {
    for (int life = 1; life <= 3; ++life) {
        touch(TouchPhase::BEGAN, 60, 60);
        touch(TouchPhase::ENDED, 60, 60);
        // Exactly one more per life, so a listener lost and a listener added twice both fail. The
        // stage's counter serves here because its listener does not sit on the button being
        // renewed.
        EXPECT_EQ(stageTriggered, life);
        stage.removeChild(button.get());
        button->renewLife();          // back to the pool, pressed or not
        button->onTakenFromPool();    // out again
        stage.addChild(button);
    }
    touch(TouchPhase::BEGAN, 60, 60);
    stage.removeChild(button.get());
    button->renewLife();  // went back while pressed
    button->onTakenFromPool();
    EXPECT_EQ(button->state(), platform::ButtonState::UP);
}
