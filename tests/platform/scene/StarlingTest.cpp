#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Clock.h"
#include "platform/events/Event.h"
#include "platform/scene/Starling.h"

using core::Callback;
using platform::Clock;
using platform::Starling;

TEST(Starling, FrameStepSendsEnterFrameBeforeTheJugglerAdvances) {
    Starling s;
    std::vector<std::string> order;
    s.stage().addEventListener(platform::Event::ENTER_FRAME, Callback::fn([&] { order.push_back("enterFrame"); }));
    s.juggler().delayCall(Callback::fn([&] { order.push_back("juggler"); }), 0.001);
    s.advanceTime(0.01);
    EXPECT_EQ(order, (std::vector<std::string>{"enterFrame", "juggler"}));
    EXPECT_EQ(Starling::current(), &s);
    EXPECT_EQ(&Starling::currentJuggler(), &s.juggler());
}

TEST(Starling, StoppedFrameworkRunsNoTime) {
    Clock::setVirtual(true);
    Starling s;
    int calls = 0;
    s.juggler().delayCall(Callback::fn([&] { ++calls; }), 0.05);
    s.start();
    Clock::advanceMs(30);
    s.nextFrame();
    s.stop();
    Clock::advanceMs(100);
    s.nextFrame();
    EXPECT_EQ(calls, 0);
    s.start();
    Clock::advanceMs(30);
    s.nextFrame();
    EXPECT_EQ(calls, 1);
}

TEST(Starling, GamePauseIsAFlagOnly) {
    Starling s;
    int calls = 0;
    s.juggler().delayCall(Callback::fn([&] { ++calls; }), 0.01);
    Starling::pauseGame();
    Starling::pauseGame();
    EXPECT_TRUE(Starling::gameIsPaused());
    EXPECT_EQ(&Starling::activeJuggler(), &s.juggler());
    s.advanceTime(0.02);
    EXPECT_EQ(calls, 1);  // the main juggler runs whatever the flag
    Starling::unpauseGame();
    EXPECT_FALSE(Starling::gameIsPaused());
    EXPECT_EQ(&Starling::activeJuggler(), &s.juggler());
}
