// Fingers on the whole game: SDL's finger events pushed into the real frame
// loop (offscreen driver, 120 frames a second on the virtual clock), through
// the SDL adapter, the document class's viewport and the touch processor to
// the menu's buttons. A finger taps as the mouse clicks, with or without the
// mouse events SDL makes up from it; a second finger resting elsewhere does
// not stop a tap; a finger dragged off a button does not press it; two
// fingers lifted from two buttons within a few frames open one screen; taps
// land where they are meant in a letterboxed window at twice the stage's
// size.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LoopHost.h"
#include "Main.h"
#include "gridvale/uui/intromenu/LvTutorialScreen.h"
#include "gridvale/uui/intromenu/MenuFixture.h"
#include "gridvale/uui/intromenu/UIDonorScreen.h"
#include "gridvale/uui/intromenu/UIIntroSectEndlessModes.h"
#include "gridvale/uui/intromenu/UIMiniSectTopScores.h"
#include "gridvale/uui/midgame/UIDismisserPop.h"
#include "gridvale/util/ScreenSetup.h"
#include "platform/app/Application.h"
#include "platform/input/Touch.h"
#include "platform/input/TouchPhase.h"
#include "platform/input/TouchProcessor.h"
#include "platform/scene/Button.h"
#include "platform/scene/Starling.h"

namespace {

using gridvale::uui::intromenu::UIMenuIntro;
using platform::Point;
using shelltest::LoopHost;

// How a tap reaches SDL: the mouse, a finger, or a finger with the mouse
// events SDL makes up from the first finger down (touch mouse id, the
// made-up motion and button ahead of the finger's own event).
enum class By { MOUSE, FINGER, FINGER_AND_MADE_UP_MOUSE };

class GridValeFingerTest : public menutest::MenuTest {
protected:
    static constexpr int kFrameRate = 120;

    void SetUp() override {
        MenuTest::SetUp();
        starling.reset();
        gridvale::util::ScreenSetup::release();
    }
    void TearDown() override {
        main_.reset();
        host_.reset();
        app_.reset();
        gridvale::util::ScreenSetup::release();
        MenuTest::TearDown();
    }

    // The game in a window of `width` x `height`, its cold start played
    // out; false when no window can be had here.
    bool start(int width = 480, int height = 720) {
        platform::WindowConfig config;
        config.width = width;
        config.height = height;
        config.hidden = true;
        app_ = std::make_unique<platform::Application>(config);
        if (!app_->init()) return false;
        app_->windowSize(windowW_, windowH_);
        host_ = std::make_unique<LoopHost>(*app_);
        main_ = std::make_unique<Main>(host_.get(), windowW_, windowH_);
        app_->setInputHandler([this](const platform::InputEvent& e) { main_->handleInput(e); });
        app_->setFrameHandler([this] { main_->frame(); });
        app_->setRenderHandler([this] { main_->framePresented(); });
        frames(30);
        if (!main_->root()) return false;
        standInForTheModeStore();
        frames(9000 * kFrameRate / 1000);
        return intro() != nullptr;
    }
    UIMenuIntro* intro() const { return main_ && main_->root() ? main_->root()->intro.get() : nullptr; }
    // The touches on the stage that are down (not the mouse hovering).
    std::vector<platform::Touch*> held() {
        std::vector<platform::Touch*> out;
        for (const auto& t : main_->starling()->touchProcessor().currentTouches())
            if (t->phase() != platform::TouchPhase::HOVER) out.push_back(t.get());
        return out;
    }
    void frames(int n) { app_->run(n); }
    void ms(int n) { frames(n * kFrameRate / 1000); }

    // The window pixel of a stage point, through the screen set-up's
    // viewport (where the stage is drawn).
    Point windowPoint(Point stage) const {
        const platform::Rectangle& vp = gridvale::util::ScreenSetup::instance()->get_viewPort();
        return {vp.x + stage.x * vp.width / 320, vp.y + stage.y * vp.height / 480};
    }
    static Point centreOf(const platform::DisplayObject& object) {
        const auto b = object.getBounds(nullptr);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }

    // SDL's events, at a stage point.
    void fingerAt(Uint32 type, SDL_FingerID finger, Point stage) {
        const Point w = windowPoint(stage);
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = static_cast<float>(w.x / windowW_);
        e.tfinger.y = static_cast<float>(w.y / windowH_);
        SDL_PushEvent(&e);
    }
    void mouseAt(Uint32 type, Point stage, Uint32 which = 0) {
        const Point w = windowPoint(stage);
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = static_cast<int>(w.x);
            e.motion.y = static_cast<int>(w.y);
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(w.x);
            e.button.y = static_cast<int>(w.y);
        }
        SDL_PushEvent(&e);
    }
    void press(By by, Point stage, SDL_FingerID finger = 11) {
        if (by != By::FINGER) {
            const Uint32 which = by == By::MOUSE ? 0 : SDL_TOUCH_MOUSEID;
            mouseAt(SDL_MOUSEMOTION, stage, which);
            mouseAt(SDL_MOUSEBUTTONDOWN, stage, which);
        }
        if (by != By::MOUSE) fingerAt(SDL_FINGERDOWN, finger, stage);
    }
    void release(By by, Point stage, SDL_FingerID finger = 11) {
        if (by != By::FINGER) mouseAt(SDL_MOUSEBUTTONUP, stage, by == By::MOUSE ? 0 : SDL_TOUCH_MOUSEID);
        if (by != By::MOUSE) fingerAt(SDL_FINGERUP, finger, stage);
    }
    // A tap of two frames: down, then up.
    void tap(By by, Point stage, SDL_FingerID finger = 11) {
        press(by, stage, finger);
        frames(1);
        release(by, stage, finger);
        frames(1);
    }
    void backKey() {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = SDLK_ESCAPE;
            SDL_PushEvent(&e);
        }
        frames(1);
    }

    // The menu is the root's and whole (no level is leaving it).
    bool stillUp(const UIMenuIntro& m) const { return intro() == &m && m.screen() != UIMenuIntro::Screen::None; }
    // The intro at rest after a switch: everything home, no section out,
    // its buttons live.
    void expectIntroAtRest(UIMenuIntro& m) {
        ASSERT_TRUE(stillUp(m)) << "the menu is still up";
        EXPECT_EQ(m.currScrnId, m.scrnid_intro);
        EXPECT_FALSE(m.midScrnChange);
        expectIntroHome(m);
        EXPECT_TRUE(sectionAtRest(*m.screenEndless));
        EXPECT_TRUE(sectionAtRest(*m.screenAssault));
        EXPECT_TRUE(sectionAtRest(*m.screenDonors));
        EXPECT_TRUE(m.btnPlay->enabled());
    }

    std::unique_ptr<platform::Application> app_;
    std::unique_ptr<LoopHost> host_;
    std::unique_ptr<Main> main_;
    int windowW_ = 0, windowH_ = 0;
};

// On a fresh profile PLAY opens the tutorial select: a finger gets there as
// the mouse does, as one touch, whether SDL makes mouse events up from it
// or not.
TEST_F(GridValeFingerTest, AFingerTapOnPlayOpensWhatTheMouseClickOpens) {
    if (!start()) GTEST_SKIP() << "no window here";
    UIMenuIntro& m = *intro();
    const Point play = centreOf(*m.btnPlay);
    struct Case {
        const char* name;
        By by;
    };
    for (const Case c : {Case{"mouse", By::MOUSE}, Case{"finger", By::FINGER},
                         Case{"finger with SDL's made-up mouse", By::FINGER_AND_MADE_UP_MOUSE}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(stillUp(m)) << "the menu is still up";
        press(c.by, play);
        frames(1);
        ASSERT_EQ(held().size(), 1u);
        EXPECT_EQ(held()[0]->id() == 0, c.by == By::MOUSE);
        EXPECT_EQ(m.btnPlay->state(), platform::ButtonState::DOWN);
        release(c.by, play);
        ms(1000);
        EXPECT_EQ(m.currScrnId, m.scrnid_tutorial);
        EXPECT_TRUE(m.screenTutorial->btnBack->enabled());
        EXPECT_FALSE(m.midScrnChange);
        backKey();
        ms(1000);
        expectIntroAtRest(m);
    }
}

// A finger resting on the landscape, or on another button of the intro,
// while another taps PLAY: PLAY opens its screen, whichever finger lifts
// first, and the resting finger's lift presses nothing.
TEST_F(GridValeFingerTest, ASecondFingerHeldElsewhereDoesNotStopATap) {
    if (!start()) GTEST_SKIP() << "no window here";
    UIMenuIntro& m = *intro();
    const Point play = centreOf(*m.btnPlay), landscape{20, 320}, endless = centreOf(*m.btnEndless);
    ASSERT_EQ(dynamic_cast<platform::Button*>(main_->starling()->stage().hitTest(landscape)), nullptr)
        << "no button under the resting finger";
    struct Case {
        const char* name;
        Point rest;
        bool restLiftsFirst, restMoves;
    };
    const Case cases[] = {
        {"on the landscape", landscape, false, false},
        {"on the landscape, moving a little", landscape, false, true},
        {"on the landscape, lifted while PLAY is held", landscape, true, false},
        {"on ENDLESS", endless, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(stillUp(m)) << "the menu is still up";
        fingerAt(SDL_FINGERDOWN, 21, c.rest);
        frames(3);
        fingerAt(SDL_FINGERDOWN, 22, play);
        frames(2);
        if (c.restMoves) fingerAt(SDL_FINGERMOTION, 21, {c.rest.x + 3, c.rest.y - 2});
        if (c.restLiftsFirst) fingerAt(SDL_FINGERUP, 21, c.rest);
        frames(2);
        fingerAt(SDL_FINGERUP, 22, play);
        ms(400);
        EXPECT_TRUE(m.midScrnChange) << "PLAY was pressed";
        if (!c.restLiftsFirst) fingerAt(SDL_FINGERUP, 21, c.rest);
        ms(1000);
        EXPECT_EQ(m.currScrnId, m.scrnid_tutorial);
        EXPECT_TRUE(sectionAtRest(*m.screenEndless));
        EXPECT_TRUE(held().empty());
        backKey();
        ms(1000);
        expectIntroAtRest(m);
    }
}

// A finger that goes down on PLAY and leaves it (past the 50 units a button
// forgives) before it lifts presses nothing; one that wobbles on it, or
// comes back onto it, presses it.
TEST_F(GridValeFingerTest, AFingerDraggedOffAButtonDoesNotPressIt) {
    if (!start()) GTEST_SKIP() << "no window here";
    UIMenuIntro& m = *intro();
    const Point play = centreOf(*m.btnPlay);
    struct Case {
        const char* name;
        std::vector<Point> path;  // the moves after going down on PLAY; it lifts at the last
        bool presses;
    };
    const Case cases[] = {
        {"dragged down off it", {{play.x, play.y + 60}, {play.x, play.y + 140}}, false},
        {"dragged sideways off it", {{play.x + 80, play.y}, {play.x + 150, play.y + 5}}, false},
        {"dragged off and lifted beside it", {{play.x, play.y - 90}}, false},
        {"wobbling on it", {{play.x + 4, play.y + 2}, {play.x - 3, play.y - 1}}, true},
        {"off and back onto it", {{play.x, play.y + 140}, {play.x + 2, play.y}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(stillUp(m)) << "the menu is still up";
        fingerAt(SDL_FINGERDOWN, 31, play);
        frames(1);
        for (const Point& p : c.path) {
            fingerAt(SDL_FINGERMOTION, 31, p);
            frames(2);
        }
        fingerAt(SDL_FINGERUP, 31, c.path.back());
        ms(1000);
        if (!c.presses) {
            EXPECT_FALSE(m.midScrnChange);
            expectIntroAtRest(m);
            continue;
        }
        EXPECT_EQ(m.currScrnId, m.scrnid_tutorial);
        backKey();
        ms(1000);
        expectIntroAtRest(m);
    }
}

// Two fingers lifted from ENDLESS and ASSAULT within three frames (25 ms),
// or two clicks as quick: the button lifted first opens its section alone,
// its back button leads home to the whole intro, and there the back key
// asks to leave the game.
TEST_F(GridValeFingerTest, TwoFingersLiftedFromTwoButtonsWithinThreeFramesOpenOneScreen) {
    if (!start()) GTEST_SKIP() << "no window here";
    UIMenuIntro& m = *intro();
    const Point endless = centreOf(*m.btnEndless), assault = centreOf(*m.btnAssault);
    struct Case {
        By by;
        int gapFrames;
        bool endlessFirst;
    };
    std::vector<Case> cases;
    for (int gap = 0; gap <= 3; ++gap) {
        cases.push_back({By::FINGER, gap, true});
        cases.push_back({By::FINGER, gap, false});
        cases.push_back({By::MOUSE, gap, true});
        cases.push_back({By::MOUSE, gap, false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.by == By::MOUSE ? "clicks" : "fingers") + ", " + std::to_string(c.gapFrames) +
                     " frames apart, " + (c.endlessFirst ? "ENDLESS" : "ASSAULT") + " first");
        ASSERT_TRUE(stillUp(m)) << "the menu is still up";
        const Point first = c.endlessFirst ? endless : assault, second = c.endlessFirst ? assault : endless;
        if (c.by == By::MOUSE) {
            // The second click, down and up at once, the gap after the
            // first one's up.
            press(By::MOUSE, first);
            frames(1);
            release(By::MOUSE, first);
            if (c.gapFrames) frames(c.gapFrames);
            press(By::MOUSE, second);
            release(By::MOUSE, second);
            frames(1);
        } else {
            fingerAt(SDL_FINGERDOWN, 41, first);
            fingerAt(SDL_FINGERDOWN, 42, second);
            frames(4);
            fingerAt(SDL_FINGERUP, 41, first);
            if (c.gapFrames) frames(c.gapFrames);
            fingerAt(SDL_FINGERUP, 42, second);
            frames(1);
        }
        ms(1200);
        const int opened = c.endlessFirst ? m.scrnid_endless : m.scrnid_assault;
        gridvale::uui::intromenu::UIIntroSectEndlessModes& open = c.endlessFirst ? *m.screenEndless : *m.screenAssault;
        gridvale::uui::intromenu::UIIntroSectEndlessModes& other = c.endlessFirst ? *m.screenAssault : *m.screenEndless;
        EXPECT_EQ(m.currScrnId, opened);
        EXPECT_FALSE(m.midScrnChange);
        EXPECT_FALSE(sectionAtRest(open));
        EXPECT_TRUE(sectionAtRest(other)) << "the other section stayed away";
        ASSERT_TRUE(open.btnBack->enabled());
        tap(By::FINGER, centreOf(*open.btnBack));
        ms(1500);
        expectIntroAtRest(m);
        backKey();
        EXPECT_TRUE(gridvale::uui::midgame::UIDismisserPop::get_i().shown()) << "the intro hears the back key";
        backKey();
        EXPECT_FALSE(gridvale::uui::midgame::UIDismisserPop::get_i().shown());
    }
}

// A window of 640 x 1200 draws the stage at twice its size between bars
// above and below, one of 800 x 960 between bars at the sides: a finger's
// touch lands on the stage point under it, PLAY opens from its middle and
// from near its edges, and a tap on a bar presses nothing.
TEST_F(GridValeFingerTest, TapsLandRightInALetterboxedWindowAtScaleTwo) {
    struct Case {
        int w, h;
        platform::Rectangle viewport;
        Point bar;  // a window pixel on a bar
    };
    for (const Case c : {Case{640, 1200, {0, 120, 640, 960}, {320, 60}}, Case{800, 960, {80, 0, 640, 960}, {40, 480}}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        if (!start(c.w, c.h)) GTEST_SKIP() << "no window here";
        ASSERT_EQ(windowW_, c.w);
        ASSERT_EQ(windowH_, c.h);
        EXPECT_EQ(gridvale::util::ScreenSetup::instance()->get_viewPort(), c.viewport);
        UIMenuIntro& m = *intro();

        // A finger down at window pixel (vp.x + 2 x, vp.y + 2 y) touches the
        // stage at (x, y).
        for (const Point stage : {Point{100, 200}, Point{1, 1}, Point{319, 479}}) {
            fingerAt(SDL_FINGERDOWN, 51, stage);
            frames(1);
            ASSERT_EQ(held().size(), 1u);
            EXPECT_NEAR(held()[0]->globalX(), stage.x, 0.01);
            EXPECT_NEAR(held()[0]->globalY(), stage.y, 0.01);
            fingerAt(SDL_FINGERUP, 51, stage);
            frames(1);
        }
        const auto b = m.btnPlay->getBounds(nullptr);
        const Point play = centreOf(*m.btnPlay);
        for (const Point p : {play, Point{b.x + 3, b.y + 3}, Point{b.x + b.width - 3, b.y + b.height - 3}}) {
            ASSERT_TRUE(stillUp(m)) << "the menu is still up";
            tap(By::FINGER, p);
            ms(1000);
            EXPECT_EQ(m.currScrnId, m.scrnid_tutorial) << p.x << ", " << p.y;
            backKey();
            ms(1000);
            expectIntroAtRest(m);
        }
        // On a bar: below the stage's top edge or left of its left edge.
        {
            SDL_Event e{};
            for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
                e.type = type;
                e.tfinger.fingerId = 52;
                e.tfinger.x = static_cast<float>(c.bar.x / c.w);
                e.tfinger.y = static_cast<float>(c.bar.y / c.h);
                SDL_PushEvent(&e);
                frames(1);
            }
            ms(1000);
            expectIntroAtRest(m);
        }
        TearDown();
        SetUp();
    }
}

}  // namespace
