#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Callback.h"
#include "platform/app/Application.h"
#include "platform/events/Event.h"
#include "platform/input/InputEvent.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/scene/Button.h"
#include "platform/scene/Starling.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/Texture.h"

using namespace platform;
using core::Callback;

namespace {

// A recorded stream: each event with the frame it arrives at.
struct Recorded {
    int frame;
    InputEvent event;
};

}  // namespace

// Input played in where the window's input enters reaches the game as the
// window's would: a tap triggers a button, Back reaches the stage's key
// listeners, a quit request ends the loop.
TEST(ApplicationInput, ARecordedStreamPlaysInAtTheWindowsSeam) {
    Application app;  // no window: nothing but the loop
    Starling starling;
    starling.start();
    starling.handleInput(InputEvent::resized(240, 360));  // the window is half the stage's size

    auto button = std::make_shared<Button>(Texture::fromColor(60, 60, 0xFF0000));
    button->setX(100);
    button->setY(100);
    starling.stage().addChild(button);
    int triggered = 0;
    button->addEventListener(Event::TRIGGERED, Callback::fn([&] { ++triggered; }));
    std::vector<int> keys;
    starling.stage().addEventListener(Event::KEY_DOWN,
                                      Callback::fn([&](KeyboardEvent* e) { keys.push_back(e->keyCode()); }));

    app.setInputHandler([&](const InputEvent& e) { starling.handleInput(e); });
    app.setFrameHandler([&] { starling.advanceTime(1.0 / 120); });

    const Recorded stream[] = {
        {1, InputEvent::touch(1, TouchPhase::BEGAN, 65, 65)},  // window (65, 65) is stage (130, 130)
        {2, InputEvent::touch(1, TouchPhase::ENDED, 66, 66)},
        {3, InputEvent::keyDown(Key::BACK)},
        {3, InputEvent::keyUp(Key::BACK)},
        {4, InputEvent::touch(2, TouchPhase::BEGAN, 5, 5)},  // off the button
        {4, InputEvent::touch(2, TouchPhase::ENDED, 5, 5)},
        {5, InputEvent::of(InputEvent::Kind::QUIT)},
    };
    std::vector<int> triggeredAt;
    int frame = 0;
    for (const Recorded& r : stream) {
        while (frame < r.frame) {
            app.runFrame();
            triggeredAt.push_back(triggered);
            ++frame;
        }
        app.inject(r.event);
    }
    EXPECT_FALSE(app.exitRequested());
    app.runFrame();
    triggeredAt.push_back(triggered);

    // Frame 2 delivers the began, frame 3 the ended that triggers.
    EXPECT_EQ(triggeredAt, (std::vector<int>{0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(keys, (std::vector<int>{16777238}));
    EXPECT_TRUE(app.exitRequested());
}

// A window that loses the focus mid-press ends the press as cancelled: the
// button lifts without triggering.
TEST(ApplicationInput, LosingTheFocusCancelsTheTouchesOnTheStage) {
    Application app;
    Starling starling;
    starling.start();
    auto button = std::make_shared<Button>(Texture::fromColor(60, 60, 0xFF0000));
    starling.stage().addChild(button);
    int triggered = 0;
    button->addEventListener(Event::TRIGGERED, Callback::fn([&] { ++triggered; }));
    app.setInputHandler([&](const InputEvent& e) { starling.handleInput(e); });
    app.setFrameHandler([&] { starling.advanceTime(1.0 / 120); });

    app.inject(InputEvent::touch(1, TouchPhase::BEGAN, 30, 30));
    app.runFrame();
    EXPECT_EQ(button->state(), ButtonState::DOWN);
    app.inject(InputEvent::of(InputEvent::Kind::FOCUS_LOST));
    app.inject(InputEvent::touch(1, TouchPhase::ENDED, 30, 30));  // never began again: ignored
    app.runFrame();
    EXPECT_EQ(button->state(), ButtonState::UP);
    EXPECT_EQ(triggered, 0);
    EXPECT_TRUE(starling.touchProcessor().currentTouches().empty());
}
