// The document class in the real frame loop, with SDL's own events pushed
// into it (offscreen driver): the mouse as a touch on the stage, the Back
// and Menu keys, minimising and restoring the window, closing it.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "LoopHost.h"
#include "Main.h"
#include "ShellFixture.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/intromenu/UIMenuIntro.h"
#include "platform/app/Application.h"
#include "platform/input/Touch.h"

namespace {

using gridvale::events::UICmdEvt;
using shelltest::LoopHost;
using shelltest::ShellTest;

// Holds the application, the host and the document class as separate members because they depend
// on each other in that order: the host keeps a reference to the application, and the document
// class is given a pointer to the host. The test builds them in that order too.
class MainLoopTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        starling.reset();
        gridvale::util::ScreenSetup::release();
    }
    // The document class goes before the application, since its host passes exit requests on
    // through a reference to that application. The screen set-up is released after both, so that
    // the next test starts without one.
    void TearDown() override {
        main.reset();
        app.reset();
        gridvale::util::ScreenSetup::release();
        ShellTest::TearDown();
    }
    // SDL copies the event into its queue, so a local one may go out of scope straight after the
    // call.
    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    static void pushWindow(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    }
    static void pushKey(SDL_Keycode key) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = key;
            push(e);
        }
    }
    // Takes window coordinates, not stage ones. Press and release are queued together, before the
    // loop runs again.
    static void pushClick(int x, int y) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            // Mouse 0 is an ordinary mouse; SDL marks mouse events it makes out of touches with
            // SDL_TOUCH_MOUSEID instead.
            e.button.which = 0;
            e.button.x = x;
            e.button.y = y;
            push(e);
        }
    }
    std::unique_ptr<platform::Application> app;
    std::unique_ptr<LoopHost> host;
    std::unique_ptr<Main> main;
};

TEST_F(MainLoopTest, SdlInputReachesTheGameThroughTheRealLoop) {
    platform::WindowConfig config;
    config.hidden = true;
    app = std::make_unique<platform::Application>(config);
    // A machine that cannot give a GL ES context skips the test rather than failing it.
    if (!app->init()) GTEST_SKIP() << "no GL ES context";
    host = std::make_unique<LoopHost>(*app);
    int w = 0, h = 0;
    app->windowSize(w, h);
    main = std::make_unique<Main>(host.get(), w, h);
    app->setInputHandler([&](const platform::InputEvent& e) { main->handleInput(e); });
    app->setFrameHandler([&] { main->frame(); });
    app->setRenderHandler([&] { main->framePresented(); });
    app->run(30);
    ASSERT_TRUE(main->root());
    listen();
    // Into a level, as the menu starts one, and past the intro card.
    GridVale& g = *main->root();
    g.loadLv(5, core::Callback::method(g.intro.get(), &gridvale::uui::intromenu::UIMenuIntro::fullRemoval),
             core::Callback::method(g.intro.get(), &gridvale::uui::intromenu::UIMenuIntro::finalRemoval));
    // Loading goes on over many turns of the loop. The bound of 2000 makes a level that never
    // loads fail the assertion below instead of hanging the test.
    for (int i = 0; i < 2000 && g.lvLoad; ++i) app->run(1);
    ASSERT_FALSE(g.lvLoad);
    pushClick(10, 10);
    app->run(2);
    heard.clear();

    // Half the width and a quarter of the height land at 160, 120 on a 320 x 480 stage. The
    // tolerance of 1 below leaves room for the integer divisions.
    pushClick(w / 2, h / 4);
    app->run(2);
    ASSERT_EQ(heardTypes(), (std::vector<std::string>{UICmdEvt::INPUT_TOUCH_BEGUN, UICmdEvt::INPUT_TOUCH_ENDED}));
    auto* touch = dynamic_cast<platform::Touch*>((*heard[0].data.asList())[0].asObject());
    ASSERT_TRUE(touch);
    // Both events carry the same touch object, not two equal ones: a touch keeps its identity from
    // begin to end.
    EXPECT_EQ(touch, (*heard[1].data.asList())[0].asObject());
    EXPECT_NEAR(touch->globalX(), 160, 1);
    EXPECT_NEAR(touch->globalY(), 120, 1);

    heard.clear();
    // Escape counts as Back and F1 as Menu; the letter and Return raise no request. Each key is
    // pushed as down and up, so the two entries expected also show that a release raises nothing.
    pushKey(SDLK_ESCAPE);
    pushKey(SDLK_F1);
    pushKey(SDLK_a);
    pushKey(SDLK_RETURN);
    app->run(2);
    EXPECT_EQ(heardTypes(), (std::vector<std::string>{UICmdEvt::REQ_ANDR_BACK, UICmdEvt::REQ_ANDR_MENU}));

    ASSERT_TRUE(main->mIsActive);
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    app->run(1);
    EXPECT_TRUE(main->mIsActive) << "a change of focus alone does not deactivate";
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    app->run(1);
    EXPECT_FALSE(main->mIsActive);
    EXPECT_FALSE(main->starling()->isStarted());
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    app->run(1);
    EXPECT_TRUE(main->mIsActive);
    EXPECT_TRUE(main->starling()->isStarted());

    // The result 0 is the exit code, and the flag checked after it shows that the loop was asked
    // to end and did not merely use up its 100 turns.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_EQ(app->run(100), 0);
    EXPECT_TRUE(app->exitRequested());
}

}  // namespace
