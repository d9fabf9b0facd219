// The document class: the splash and its fade, the set-ups, activation and
// deactivation, the keys and the exit.

#include <gtest/gtest.h>

#include "ErrorOf.h"
#include "ShellFixture.h"
#include "Splashscreen.h"
#include "SplashscreenImageRestore.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/util/ScreenSetup.h"
#include "gridvale/uui/intromenu/UIMenuIntro.h"
#include "gridvale/uui/midgame/UIDismisserPop.h"
#include "platform/audio/AudioManager.h"
#include "platform/scene/Stage.h"

namespace {

using gridvale::events::UICmdEvt;
using shelltest::ShellTest;

// Writes each call down as text in one list, so a test can compare what was called, with which
// argument and in which order, in a single check.
struct FakeHost : Main::Host {
    std::vector<std::string> calls;
    void exit(int code) override { calls.push_back("exit " + std::to_string(code)); }
    void allowScreenTimeout(bool allow) override { calls.push_back(allow ? "timeout on" : "timeout off"); }
};

// The host is declared before the document class, which keeps a pointer to it, so the host is
// destroyed last. Two kinds of time are driven separately here: runFrames turns the frame loop,
// and wait moves the timers that the fade runs on.
class MainTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        starling.reset();  // the document class makes its own
        gridvale::util::ScreenSetup::release();
    }
    void TearDown() override {
        // The quit question a back key opened on the intro (the pop-up lives
        // for the whole run) goes while the game is still there.
        if (main) gridvale::uui::midgame::UIDismisserPop::get_i().Destroy();
        if (main) main->nativeStage().removeChildren();
        main.reset();
        gridvale::util::ScreenSetup::release();
        // Suspended audio is state shared by the whole process. A test that ends deactivated would
        // otherwise hand it on to the next one, and the same goes for the static count of exit
        // requests.
        if (platform::audio::AudioManager::isSuspended()) platform::audio::AudioManager::resume();
        Main::exitRequests = 0;
        ShellTest::TearDown();
    }
    // The document class, with its frames run until the root booted.
    Main& start() {
        main = std::make_unique<Main>(&host);
        // Two frames are needed: the first shows only the splash, and the second, once the first
        // has been presented, makes the framework and the root.
        runFrames(2);
        // Listening needs the root, so events sent while it boots are not in the heard list.
        if (main->root()) listen();
        return *main;
    }
    // Each frame is followed by its presented call, as in the real loop. The document class does
    // not go on to make the framework until it has been told that the splash was presented.
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) {
            main->frame();
            main->framePresented();
        }
    }
    FakeHost host;
    std::unique_ptr<Main> main;
};

// Follows one start step by step: construction, the splash frame, the boot frame and the fade. The
// frames are called by hand here instead of through start(), so that the state between them can be
// checked.
TEST_F(MainTest, SplashShowsFirstAndTheFrameworkComesAFrameLater) {
    main = std::make_unique<Main>(&host);
    EXPECT_EQ(Main::i, main.get());
    EXPECT_TRUE(main->midLoading);
    ASSERT_EQ(main->nativeStage().numChildren(), 1);
    auto* splash = dynamic_cast<Splashscreen*>(main->nativeStage().getChildAt(0));
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash->picturePath(), Splashscreen::picture);
    EXPECT_DOUBLE_EQ(splash->width(), 480);
    EXPECT_DOUBLE_EQ(splash->height(), 720);
    EXPECT_FALSE(gridvale::data::StoredData::get_wasMidTut());
    main->frame();  // the first frame shows the splash only
    EXPECT_FALSE(main->starling());
    // This tells the document class that the splash is on the screen; the next frame may then do
    // the slow work of booting.
    main->framePresented();
    main->frame();
    ASSERT_TRUE(main->starling());
    EXPECT_EQ(GridVale::version, 7);
    EXPECT_EQ(GridVale::coreVersion, 57);
    EXPECT_TRUE(gridvale::uui::intromenu::UIMenuIntro::allow_ca_filter);
    EXPECT_EQ(main->starling()->stage().color(), GridVale::stage_colour);
    EXPECT_EQ(main->starling()->stage().stageWidth(), 320);
    EXPECT_EQ(main->starling()->stage().stageHeight(), 480);
    ASSERT_TRUE(main->root());
    EXPECT_TRUE(main->root()->intro);
    EXPECT_TRUE(main->mIsActive);
    EXPECT_EQ(host.calls, std::vector<std::string>{"timeout off"});
    // The menu's opening (100 ms after the menu) fades the splash out; the
    // first screen is up.
    wait(100 + 9 * 20);
    // The wait above is 100 ms for the menu's opening plus nine fade ticks of 20 ms, 280 ms in
    // all. By then the splash is off the native stage.
    EXPECT_EQ(main->nativeStage().numChildren(), 0);
    // The static pointer is cleared at the end of the fade although the object itself lives on, so
    // it serves only while loading.
    EXPECT_EQ(Main::i, nullptr);
    EXPECT_FALSE(main->midLoading);
}

// A first start stores nothing while the splash waits to be shown; its
// defaults are stored in the frame after (the screen set-up's before the
// set-up reads it).
TEST_F(MainTest, AFirstStartStoresItsDefaultsOnlyAfterTheSplashIsShown) {
    using gridvale::util::DataStore;
    // One key from each of three places that store a default: the screen set-up, the mark of a
    // crash during the tutorial, and "unfings".
    const char* keys[] = {"andr_sqr", gridvale::consts::VUNDERTHEHOOD::dsid_crash_during_tut, "unfings"};
    main = std::make_unique<Main>(&host);
    // Null means that nothing is stored under the key yet. Construction alone must leave all three
    // that way.
    for (const char* key : keys) EXPECT_TRUE(DataStore::peek(key).isNull()) << key;
    runFrames(2);
    ASSERT_TRUE(main->starling());
    EXPECT_TRUE(DataStore::peek("andr_sqr").asBool()) << "stored before the set-up read it: the stage keeps its shape";
    // The type is checked before the value, so that a missing entry cannot pass for a stored
    // false.
    EXPECT_TRUE(DataStore::peek(keys[1]).isBool());
    EXPECT_FALSE(DataStore::peek(keys[1]).asBool());
    EXPECT_TRUE(DataStore::peek("unfings").isText());
}

// The level record and the tutorial flag are both stored before the document class is made,
// because its constructor reads them: the record chooses the restore splash, and the flag is
// cleared again.
TEST_F(MainTest, StoredLevelShowsTheRestoreSplashAndStoredFlagsAreCleared) {
    storeRecord(R"({"lv": 12})");
    gridvale::data::StoredData::set_wasMidTut(true);
    main = std::make_unique<Main>(&host);
    EXPECT_TRUE(dynamic_cast<SplashscreenImageRestore*>(main->nativeStage().getChildAt(0)));
    EXPECT_FALSE(gridvale::data::StoredData::get_wasMidTut());
    // The second construction fails while the first object is still loading, and the failed
    // attempt must not disturb the static pointer to the first.
    EXPECT_EQ(errorOf([] { Main second; }), "Singleton");
    EXPECT_EQ(Main::i, main.get());
}

// Calls finishedLoading directly, without running a frame, so the fade is the only thing under
// test. Time then moves in steps of 1 ms to catch the exact moment of every change of alpha.
TEST_F(MainTest, FadeRunsNineTicksAndCallsBackOnceAfterTheSplashIsGone) {
    main = std::make_unique<Main>(&host);
    auto* splash = main->nativeStage().getChildAt(0);
    // Holds the splash alive after the fade takes it off the stage, since its alpha is read up to
    // 200 ms.
    auto keep = splash->sharedSelf();
    int calls = 0;
    // Starts at -1, a count no stage can have, so a callback that never ran cannot look like one
    // that found the stage empty.
    int childrenAtCall = -1;
    auto callback = core::Callback::bound(main.get(), [&] {
        ++calls;
        childrenAtCall = main->nativeStage().numChildren();
    });
    Main::finishedLoading(callback);
    // Counted after the first call, so it includes the fade's own timer; the repeated call must
    // leave the number as it is.
    const std::size_t timers = platform::Timers::count();
    Main::finishedLoading(callback);  // during the fade: no second timer
    EXPECT_EQ(platform::Timers::count(), timers);
    std::vector<double> alphas;
    for (int ms = 1; ms <= 200; ++ms) {
        const double before = splash->alpha();
        wait(1);
        if (splash->alpha() != before) alphas.push_back(splash->alpha());
        // Before 180 ms the alpha may change only on a multiple of 20 ms. From 180 ms on this
        // check stops, and the count of nine changes below covers the rest.
        if (ms % 20 != 0 && ms < 180) {
            EXPECT_DOUBLE_EQ(splash->alpha(), before) << ms;
        }
    }
    ASSERT_EQ(alphas.size(), 9u);
    // After tick k the alpha is 1 - k/9: about 0.889 at 20 ms, 0.667 at 60 ms and 0 at 180 ms.
    for (int k = 1; k <= 9; ++k) EXPECT_NEAR(alphas[k - 1], 1 - k / 9.0, 1e-12) << k;
    EXPECT_EQ(calls, 1);
    // No child was left when the callback ran, so whoever is called back finds the native stage
    // already without the splash.
    EXPECT_EQ(childrenAtCall, 0);
    EXPECT_EQ(Main::i, nullptr);
    EXPECT_EQ(main->stageQuality(), "low");
    // After the fade it does nothing.
    Main::finishedLoading(callback);
    wait(100);
    EXPECT_EQ(calls, 1);
}

TEST_F(MainTest, ActivationStepsRunInOrderOnceEach) {
    Main& m = start();
    // Deactivation takes effect at once only when the splash is gone; 400 ms is well past the 280
    // ms that the opening and the fade take.
    wait(400);  // the splash is gone
    ASSERT_FALSE(m.midLoading);
    // Starting up has already recorded "timeout off"; it is dropped so that the lists below hold
    // only what the events caused.
    host.calls.clear();
    m.handleInput(platform::InputEvent::of(platform::InputEvent::Kind::APP_DEACTIVATED));
    EXPECT_FALSE(m.mIsActive);
    EXPECT_FALSE(m.starling()->isStarted());
    EXPECT_TRUE(platform::audio::AudioManager::isSuspended());
    // A second deactivation and a loss of focus add nothing: the host still has the single
    // "timeout on". The doubled activation below is likewise counted once.
    m.handleInput(platform::InputEvent::of(platform::InputEvent::Kind::APP_DEACTIVATED));
    m.handleInput(platform::InputEvent::of(platform::InputEvent::Kind::FOCUS_LOST));
    EXPECT_EQ(host.calls, std::vector<std::string>{"timeout on"});
    m.handleInput(platform::InputEvent::of(platform::InputEvent::Kind::APP_ACTIVATED));
    m.handleInput(platform::InputEvent::of(platform::InputEvent::Kind::APP_ACTIVATED));
    EXPECT_TRUE(m.mIsActive);
    EXPECT_TRUE(m.starling()->isStarted());
    EXPECT_FALSE(platform::audio::AudioManager::isSuspended());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"timeout on", "timeout off"}));
}

// A deactivation that arrives during the splash is remembered, not applied. In the first case it
// takes effect when the fade ends; in the second an activation comes before that and cancels it,
// so the game stays active throughout.
TEST_F(MainTest, DeactivationWhileTheSplashIsUpWaitsForTheFade) {
    struct Case {
        const char* name;
        bool activateAfter;
        bool activeAtEnd;
    };
    for (const Case& c : {Case{"applied when the fade ends", false, false},
                          Case{"dropped by an activation", true, true}}) {
        SCOPED_TRACE(c.name);
        Main& m = start();
        ASSERT_TRUE(m.midLoading);
        m.handleInput(platform::InputEvent::of(platform::InputEvent::Kind::APP_DEACTIVATED));
        EXPECT_TRUE(m.mIsActive);
        EXPECT_TRUE(m.starling()->isStarted());
        if (c.activateAfter) m.handleInput(platform::InputEvent::of(platform::InputEvent::Kind::APP_ACTIVATED));
        // Time moves 1 ms at a time and stops as soon as the fade is over, with 400 ms as the
        // limit should it never end.
        for (int i = 0; i < 400 && m.midLoading; ++i) wait(1);
        EXPECT_FALSE(m.midLoading);
        EXPECT_EQ(m.mIsActive, c.activeAtEnd);
        EXPECT_EQ(m.starling()->isStarted(), c.activeAtEnd);
        EXPECT_EQ(platform::audio::AudioManager::isSuspended(), !c.activeAtEnd);
        // Run by hand to give each case a fresh document class. The reference m is dead from here
        // on. The closing SetUp leaves a complete fixture for the test framework's own TearDown.
        TearDown();
        SetUp();
    }
}

// Back and Menu each raise one request and are kept from the stage. Enter and Space raise none and
// reach the stage's key listeners once.
TEST_F(MainTest, BackAndMenuKeysRaiseOneRequestEach) {
    Main& m = start();
    struct Case {
        platform::Key key;
        std::vector<std::string> heard;
    };
    const Case cases[] = {{platform::Key::BACK, {UICmdEvt::REQ_ANDR_BACK}},
                          {platform::Key::MENU, {UICmdEvt::REQ_ANDR_MENU}},
                          {platform::Key::ENTER, {}},
                          {platform::Key::SPACE, {}}};
    for (const Case& c : cases) {
        heard.clear();
        int stageKeys = 0;
        auto count = core::Callback::bound(main.get(), [&] { ++stageKeys; });
        m.starling()->stage().addEventListener(platform::Event::KEY_DOWN, count);
        m.handleInput(platform::InputEvent::keyDown(c.key));
        // The callback refers to stageKeys, which ends with this pass of the loop, so it must be
        // taken off the stage before then.
        m.starling()->stage().removeEventListener(platform::Event::KEY_DOWN, count);
        EXPECT_EQ(heardTypes(), c.heard);
        EXPECT_EQ(stageKeys, c.heard.empty() ? 1 : 0) << "a handled key goes no further";
    }
}

TEST_F(MainTest, ExitSelfEndsTheRunWithCodeZero) {
    start();
    // Clears the "timeout off" of the start, leaving only what the exit call brings.
    host.calls.clear();
    Main::exitSelf();
    EXPECT_EQ(host.calls, std::vector<std::string>{"exit 0"});
}

// The stored "andr_sqr" chooses the set-up: on (also when absent, since the
// screen set-up stores its default first) the stage keeps its 2:3 shape,
// centred; off it fills the window. Both give a 320 x 480 stage.
TEST_F(MainTest, ScreenSetupsByTheStoredSetting) {
    struct Case {
        const char* name;
        // Empty means that nothing is stored before the start, which is not the same as a stored
        // false.
        std::optional<bool> stored;
        bool keepsShape;
    };
    for (const Case& c : {Case{"absent", std::nullopt, true}, Case{"true", true, true}, Case{"false", false, false}}) {
        SCOPED_TRACE(c.name);
        // Must come before start(), since the setting is read while the framework boots.
        if (c.stored) gridvale::util::DataStore::Put("andr_sqr", *c.stored);
        Main& m = start();
        EXPECT_EQ(gridvale::util::DataStore::peek("andr_sqr").asBool(), c.keepsShape);
        auto* setup = gridvale::util::ScreenSetup::instance();
        ASSERT_TRUE(setup);
        EXPECT_EQ(m.starling()->stage().stageWidth(), 320);
        EXPECT_EQ(m.starling()->stage().stageHeight(), 480);
        m.handleInput(platform::InputEvent::resized(800, 600));
        const platform::Rectangle vp = setup->get_viewPort();
        // In a window of 800 x 600 the 2:3 shape is limited by the height: 600 high gives 400
        // wide, and the 200 left at each side centre it at x = 200. Without the shape the view
        // port is the whole window.
        if (c.keepsShape) {
            EXPECT_EQ(vp, platform::Rectangle(200, 0, 400, 600));
        } else {
            EXPECT_EQ(vp, platform::Rectangle(0, 0, 800, 600));
        }
        TearDown();
        SetUp();
    }
}

}  // namespace
