/*
 * Drives single frames of a Starling and checks what runs in them: a frame event goes out to
 * listeners, then the juggler runs the delayed calls that have come due. Counters and lists filled
 * by the callbacks show what ran and in which order. The stop and start test takes its time from
 * the virtual clock through nextFrame, while the others pass seconds straight to advanceTime. The
 * last test sends one touch frame twice, first with failures let through, then with them contained
 * and logged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Failsafe.h"
#include "core/Log.h"
#include "platform/app/Clock.h"
#include "platform/input/TouchPhase.h"
#include "platform/scene/Button.h"
#include "platform/scene/Quad.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/Texture.h"
#include "platform/events/Event.h"
#include "platform/scene/Starling.h"

using core::Callback;
using platform::Clock;
using platform::Starling;

TEST(Starling, FrameStepSendsEnterFrameBeforeTheJugglerAdvances) {
    Starling s;
    std::vector<std::string> order;
    s.stage().addEventListener(platform::Event::ENTER_FRAME, Callback::fn([&] { order.push_back("enterFrame"); }));
    // The 0.001 s delay is shorter than the 0.01 s step, so both callbacks fall in the same frame
    // and only their order is in question.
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
    // The delay outlasts one 30 ms step but not two, so the call needs both running steps: 30 + 30
    // = 60 ms. Counting the 100 ms spent stopped would give 130 ms and fire it before the first
    // check.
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
    // Paused twice but unpaused once below: the flag must not count its calls.
    Starling::pauseGame();
    EXPECT_TRUE(Starling::gameIsPaused());
    EXPECT_EQ(&Starling::activeJuggler(), &s.juggler());
    s.advanceTime(0.02);
    EXPECT_EQ(calls, 1);  // the main juggler runs whatever the flag
    Starling::unpauseGame();
    EXPECT_FALSE(Starling::gameIsPaused());
    EXPECT_EQ(&Starling::activeJuggler(), &s.juggler());
}

namespace {
// Failures as a release build treats them, with the log captured.
struct Contained {
    core::Failsafe::Containing containing{true};
    std::vector<std::string> log;
    Contained() {
        core::Log::setSink([this](core::Log::Level, std::string_view m) { log.emplace_back(m); });
    }
    // The destructor body runs before the members are destroyed, so the sink, which holds this
    // object's address, is gone before the log it writes to.
    ~Contained() { core::Log::setSink(nullptr); }
};
}  // namespace

// A listener that throws during the frame step (a touch, "enterFrame", a
// button's "triggered") is logged with its event type; the other listeners
// still hear the event and the juggler's step still runs. Debug builds and
// tests let the failure through.
TEST(Starling, AFailingFrameListenerIsLoggedAndTheFrameGoesOn) {
    struct Case {
        const char* what;
        const char* type;
    };
    const Case cases[] = {{"enterFrame", platform::Event::ENTER_FRAME},
                          {"touch", "touch"},
                          {"button", platform::Event::TRIGGERED}};
    for (const auto& c : cases) {
        Starling s;
        auto button = std::make_shared<platform::Button>(platform::Texture::fromColor(40, 40, 0xFFFFFFFF));
        s.stage().addChild(button);
        auto other = std::make_shared<platform::Quad>(10, 10);
        s.stage().addChild(other);
        auto fail = Callback::fn([] { throw std::runtime_error("boom"); });
        int othersHeard = 0, jugglerRan = 0;
        auto heard = Callback::fn([&] { ++othersHeard; });
        // The failing listener is added first in both branches; for the frame event the counting
        // one sits on another object, otherwise on the same button.
        if (std::string(c.what) == "enterFrame") {
            button->addEventListener(c.type, fail);
            other->addEventListener(c.type, heard);
        } else {
            button->addEventListener(c.type, fail);
            button->addEventListener(c.type, heard);
        }
        s.juggler().delayCall(Callback::fn([&] { ++jugglerRan; }), 0.001);
        auto frame = [&] {
            // The point lies inside the 40 by 40 button and outside the 10 by 10 quad, so the
            // button takes the touch.
            s.touchProcessor().enqueue(1, platform::TouchPhase::BEGAN, 20, 20);
            s.touchProcessor().enqueue(1, platform::TouchPhase::ENDED, 20, 20);
            s.advanceTime(0.01);
        };
        {
            core::Failsafe::Containing uncontained{false};  // as a debug build
            EXPECT_THROW(frame(), std::runtime_error) << c.what;
        }
        Contained contained;
        EXPECT_NO_THROW(frame()) << c.what;
        // A lower bound, because the count carries over from the first frame and each frame queues
        // two touch phases.
        EXPECT_GE(othersHeard, 1) << c.what;
        EXPECT_EQ(jugglerRan, 1) << c.what;
        ASSERT_FALSE(contained.log.empty()) << c.what;
        EXPECT_NE(contained.log[0].find(std::string("\"") + c.type + "\""), std::string::npos) << contained.log[0];
        EXPECT_NE(contained.log[0].find("boom"), std::string::npos) << contained.log[0];
    }
}
