// The rendered button: skins by name and atlas, pivots, the 20 ms trigger
// and its command, the tutorial veto, the minimum hit area, disabled looks,
// and the press hooks with their sounds.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../WidgetFixture.h"
#include "core/Callback.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"

using core::Callback;
using gridvale::data::LiveData;
using gridvale::uui::btns::BtnUIRendered;
using platform::TouchPhase;

namespace {

// Fixture whose helper covers the plain case of position, name, command and arguments. Tests that
// need press hooks, swapped skins, sounds or an atlas call the long constructor themselves. The
// pointer returned does not own the button: the stage does, so it dangles once the button is
// removed with dispose.
class BtnUIRenderedTest : public widgettest::WidgetFixture {
protected:
    BtnUIRendered* button(int x, int y, const std::string& name, Callback command = {}, core::ListPtr args = nullptr) {
        return onStage(std::make_shared<BtnUIRendered>(x, y, name, std::move(command), std::move(args)));
    }
};

}  // namespace

TEST_F(BtnUIRenderedTest, SkinsAreFramesNamedAfterTheButtonInTheAtlasInUseOrTheOneGiven) {
    struct Row {
        const char* active;
        const char* atlas;
        const char* name;
        bool swap;
        const char* up;
        const char* down;
    };
    // The rows cross the atlas in use with the one given. Frame names start with "ui/" in "all"
    // but not in "intro", and it is the atlas finally chosen that decides, not the active one.
    // Swap exchanges the off and on frames.
    const Row rows[] = {
        {"all", "", "menu", false, "ui/btns/menu_off", "ui/btns/menu_on"},
        {"intro", "all", "menu", false, "ui/btns/menu_off", "ui/btns/menu_on"},
        {"all", "all", "menu", true, "ui/btns/menu_on", "ui/btns/menu_off"},
        {"intro", "", "assault", false, "btns/assault_off", "btns/assault_on"},
        {"all", "intro", "assault", false, "btns/assault_off", "btns/assault_on"},
        {"intro", "intro", "assault", true, "btns/assault_on", "btns/assault_off"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.active) + " / " + r.atlas + " / " + r.name);
        LiveData::active_spr_sheet = r.active;
        // Repeats the button's own rule for the expected value: a given atlas wins, otherwise the
        // active one counts.
        std::string atlas = *r.atlas ? r.atlas : r.active;
        auto b = std::make_shared<BtnUIRendered>(100, 100, r.name, Callback(), nullptr, Callback(), Callback(), r.swap,
                                                 true, "", "", r.atlas);
        onStage(b);
        EXPECT_EQ(b->body().texture(), frame(atlas, r.up));
        touch(TouchPhase::BEGAN, 100, 100);
        EXPECT_EQ(b->body().texture(), frame(atlas, r.down));
        EXPECT_EQ(b->contents().scaleX(), 1.0);  // a down skin: no shrinking
        touch(TouchPhase::ENDED, 100, 100);
        EXPECT_EQ(b->body().texture(), frame(atlas, r.up));
        // Each row puts its button on the same point, so the old one is ended before the next is
        // touched.
        b->Destroy();
    }
}

TEST_F(BtnUIRenderedTest, ReskinKeepsPositionPivotStateCommandAndSounds) {
    auto* b = onStage(std::make_shared<BtnUIRendered>(100, 100, "menu", recorder(0), nullptr, Callback(), Callback(),
                                                      false, true, "tick"));
    touch(TouchPhase::BEGAN, 100, 100);
    // Reskinned in the middle of a press, so the new skin has to appear in its pressed form at
    // once and the press must survive.
    b->reskin("sfxopt");  // 181 x 40 where menu is 46 x 46
    EXPECT_EQ(b->state(), platform::ButtonState::DOWN);
    EXPECT_EQ(b->body().texture(), frame("all", "ui/btns/sfxopt_on"));
    EXPECT_EQ(b->contentsWidth(), 181);
    // Still half of menu's 46, not half of 181: the pivot is set from the first skin, so a wider
    // skin grows to the right of it and the button is not centred again.
    EXPECT_EQ(b->pivotX(), 23);
    EXPECT_EQ(b->x(), 100);
    touch(TouchPhase::ENDED, 100, 100);
    // The second argument swaps the pair, so the released button now shows the "on" frame.
    b->reskin("assault", true, "intro");
    EXPECT_EQ(b->body().texture(), frame("intro", "btns/assault_on"));
    // The trigger armed by the release outlives the second reskin. "tick" is played as
    // "common_tick", and the release uses the default up sound.
    wait(20);
    EXPECT_EQ(commands.size(), 1u);
    EXPECT_EQ(sounds, (std::vector<std::string>{"common_tick", "common_btn_1_up"}));
}

TEST_F(BtnUIRenderedTest, APositionIsTheCentreOrWithoutCentrePivotTheTopLeftCorner) {
    auto centred = std::make_shared<BtnUIRendered>(100, 60, "sfxopt");
    auto cornered = std::make_shared<BtnUIRendered>(100, 60, "sfxopt", Callback(), nullptr, Callback(), Callback(),
                                                    false, false);
    // Neither button is on the stage, so the bounds come from position and pivot alone. Centred, a
    // width of 181 about 100 runs from 9.5 to 190.5, which fails if the pivot is rounded to a
    // whole unit.
    platform::Rectangle c = centred->getBounds(nullptr), t = cornered->getBounds(nullptr);
    EXPECT_DOUBLE_EQ(c.x + c.width / 2, 100);
    EXPECT_DOUBLE_EQ(c.y + c.height / 2, 60);
    EXPECT_EQ(c.width, 181);
    EXPECT_DOUBLE_EQ(t.x, 100);
    EXPECT_DOUBLE_EQ(t.y, 60);
    centred->Destroy();
    cornered->Destroy();
}

TEST_F(BtnUIRenderedTest, TheCommandRunsOnce20MsAfterTheLastPressWithItsArgumentsSpread) {
    struct Row {
        core::ListPtr args;
        int arity;
        core::List expected;
    };
    // The arity is what the recording callback accepts and may exceed what is sent: the second row
    // offers two places and gets nothing. Null and empty lists behave alike.
    const Row rows[] = {
        {nullptr, 0, {}},
        {core::makeList(), 2, {}},
        {core::makeList({7}), 1, {7}},
        {core::makeList({"a", 2.5}), 2, {"a", 2.5}},
    };
    for (const Row& r : rows) {
        commands.clear();
        auto* b = button(100, 100, "menu", recorder(r.arity), r.args);
        tap(100, 100);
        wait(10);
        tap(100, 100);  // replaces the pending trigger
        // The first tap is at 0 and the second at 10, so the trigger is due at 30. This wait ends
        // at 29: a first trigger left alive would have fired at 20 and shown up here.
        wait(19);
        EXPECT_TRUE(commands.empty());
        wait(1);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].size(), r.expected.size());
        for (std::size_t i = 0; i < r.expected.size(); ++i) EXPECT_EQ(commands[0][i], r.expected[i]);
        // Long enough for a leftover timer to run the command a second time.
        wait(100);
        EXPECT_EQ(commands.size(), 1u);
        b->Destroy();
    }
}

TEST_F(BtnUIRenderedTest, ACommandOfOperDisWithATypeDispatchesThatEvent) {
    using gridvale::events::UICmdEvt;
    int heard = 0;
    core::Object listener;
    // The listener object is the caller under which the registration is made, so it has to outlive
    // the taps below.
    Oper::evtAlways(&listener, UICmdEvt::PLACING_UNIT, Callback::fn([&] { ++heard; }));
    // The event type travels as the button's argument, and disFn supplies a callback that
    // dispatches whatever type it is given. A button can thus raise an event without a lambda of
    // its own, after the same 20 ms as any other command.
    button(100, 100, "stock", Oper::disFn(), core::makeList({UICmdEvt::PLACING_UNIT}));
    tap(100, 100);
    wait(19);
    EXPECT_EQ(heard, 0);
    wait(1);
    EXPECT_EQ(heard, 1);
}

TEST_F(BtnUIRenderedTest, WithoutACommandAPressTracesBtnTriggered) {
    std::vector<std::string> traced;
    // Collects the trace lines. The first tap must leave it empty because tracing is still
    // switched off; the second, with noTrace cleared, must write exactly one.
    Oper::registerOutput([&](const std::string& line) { traced.push_back(line); });
    button(100, 100, "menu");
    tap(100, 100);
    wait(20);
    EXPECT_TRUE(traced.empty());  // tracing is off
    Oper::noTrace = false;
    tap(100, 100);
    wait(20);
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_NE(traced[0].find("Btn Triggered"), std::string::npos);
}

TEST_F(BtnUIRenderedTest, DestroyWithin20MsCancelsTheCommandAndItsTimer) {
    auto* b = button(100, 100, "menu", recorder(0));
    tap(100, 100);
    // While a trigger is pending toid holds its timer's id, which is not negative.
    ASSERT_GE(b->toid, 0);
    // Copied before Destroy, so that the timer can be asked about directly, whatever the button
    // does with its member.
    const int timer = b->toid;
    wait(10);
    b->Destroy();
    EXPECT_FALSE(platform::Timers::active(timer));
    wait(50);
    EXPECT_TRUE(commands.empty());

    // Freed within the 20 ms (taken off the stage, its only owner).
    auto* freed = button(100, 100, "menu", recorder(0));
    tap(100, 100);
    // Here nobody calls Destroy: taking the button off the stage with dispose has to cancel the
    // pending trigger by itself. A timer that still fired would reach a freed button.
    starling->stage().removeChild(freed, true);
    wait(50);
    EXPECT_TRUE(commands.empty());
}

TEST_F(BtnUIRenderedTest, ADragBeyond50UnitsLiftsTheButtonAndCancelsThePress) {
    button(100, 100, "menu", recorder(0));  // 77..123 on each axis
    touch(TouchPhase::BEGAN, 100, 100);
    // The right edge is 123, so 173 is exactly at the limit and 174 is the first whole unit past
    // it.
    touch(TouchPhase::MOVED, 173, 100);  // 50 beyond the right edge: still down
    touch(TouchPhase::MOVED, 174, 100);
    touch(TouchPhase::ENDED, 174, 100);
    wait(30);
    EXPECT_TRUE(commands.empty());
    // One down and one up: the up sound came when the drag passed the limit, and the release at
    // 174 adds no second one.
    EXPECT_EQ(sounds, (std::vector<std::string>{"common_btn_1_down", "common_btn_1_up"}));
    // Out and back in: a new press, which then triggers.
    sounds.clear();
    touch(TouchPhase::BEGAN, 100, 100);
    // The top edge is 77, so the limit is 27 and 20 lifts the button. Moving back to 110 presses
    // it again under the same touch, which is why there are two pairs of sounds but a single
    // command.
    touch(TouchPhase::MOVED, 100, 20);
    touch(TouchPhase::MOVED, 100, 110);
    touch(TouchPhase::ENDED, 100, 110);
    wait(30);
    EXPECT_EQ(commands.size(), 1u);
    EXPECT_EQ(sounds, (std::vector<std::string>{"common_btn_1_down", "common_btn_1_up", "common_btn_1_down",
                                                "common_btn_1_up"}));
}

TEST_F(BtnUIRenderedTest, ASkinSmallerThan44UnitsCatchesTouchesIn44UnitsAroundIt) {
    addAtlas("tiny", plainAtlas({"btns/dot_off", "btns/dot_on"}, 20, 20));
    auto* small = onStage(std::make_shared<BtnUIRendered>(200, 200, "dot", recorder(0), nullptr, Callback(),
                                                          Callback(), false, true, "", "", "tiny"));
    // The wider touch area does not count in the button's size, so layout still sees 20.
    EXPECT_EQ(small->width(), 20);
    struct Row {
        double x, y;
        bool presses;
    };
    // The skin covers 190 to 210, while touches count from 178 to 222 on both axes. The third row
    // lies exactly on the upper edge, 200 - 22 = 178, and still presses; 222.1 and 177.9 do not.
    const Row rows[] = {{200, 200, true},         {200 - 21.9, 200 + 21.9, true}, {200 + 21.9, 200 - 22, true},
                        {200 + 22.1, 200, false}, {200, 200 - 22.1, false},       {200 - 30, 200, false}};
    for (const Row& r : rows) {
        commands.clear();
        tap(r.x, r.y);
        wait(20);
        EXPECT_EQ(commands.size(), r.presses ? 1u : 0u) << r.x << ", " << r.y;
    }
}

TEST_F(BtnUIRenderedTest, AMissingSkinFrameDrawsNothingInItsStateAndIsLoggedOnce) {
    // The atlas holds an off frame only, so the pressed state has nothing to show.
    addAtlas("half", plainAtlas({"btns/half_off"}, 40, 40));
    auto* b = onStage(std::make_shared<BtnUIRendered>(100, 100, "half", recorder(0), nullptr, Callback(), Callback(),
                                                      false, true, "", "", "half"));
    EXPECT_TRUE(b->body().visible());
    touch(TouchPhase::BEGAN, 100, 100);
    EXPECT_FALSE(b->body().visible());  // no pressed skin: nothing while pressed
    touch(TouchPhase::ENDED, 100, 100);
    EXPECT_TRUE(b->body().visible());
    wait(20);
    // A missing skin affects the drawing alone: the press still counts and its command runs.
    EXPECT_EQ(commands.size(), 1u);
    auto* none = onStage(std::make_shared<BtnUIRendered>(100, 100, "nothing", Callback(), nullptr, Callback(),
                                                         Callback(), false, true, "", "", "half"));
    EXPECT_EQ(none->body().texture(), nullptr);
    // Asks again for the two frames that were just found missing. The counts below would be 2 if
    // repeats were logged.
    none->reskin("nothing", false, "half");
    none->reskin("menu", false, "no_such_atlas");
    none->reskin("menu", false, "no_such_atlas");
    // Counts the log lines that contain the given text.
    auto count = [&](const std::string& part) {
        int n = 0;
        for (const auto& l : logged) n += l.find(part) != std::string::npos;
        return n;
    };
    EXPECT_EQ(count("btns/half_on"), 1);
    EXPECT_EQ(count("btns/nothing_off"), 1);
    EXPECT_EQ(count("btns/nothing_on"), 1);
    // Two reskins with two frames each make four failed lookups, of which the repeated pair stays
    // silent.
    EXPECT_EQ(count("no_such_atlas"), 2);  // each of the two frames, once
}

TEST_F(BtnUIRenderedTest, TheTutorialVetoesTouchesOutsideItsAreasUnlessTheButtonIsExempt) {
    using platform::Rectangle;
    struct Row {
        const char* what;
        bool tutorial, full, exempt;
        // Optional because a missing list and an empty one are separate cases, though both refuse
        // every touch in a tutorial without full interaction, unless the button is exempt.
        std::optional<std::vector<Rectangle>> areas;
        double x, y;
        bool presses;
    };
    // Covers 80 to 100 on both axes, inside the button's 77 to 123. All the points tried hit the
    // button, so a refusal can only come from the veto. Its edges belong to it: 100 passes, 100.01
    // does not.
    const std::vector<Rectangle> area{Rectangle(80, 80, 20, 20)};
    const Row rows[] = {
        {"no tutorial", false, false, false, std::vector<Rectangle>{}, 110, 110, true},
        {"full interaction", true, true, false, std::vector<Rectangle>{}, 110, 110, true},
        {"no areas", true, false, false, std::vector<Rectangle>{}, 100, 100, false},
        {"no list", true, false, false, std::nullopt, 100, 100, false},
        {"no areas, exempt", true, false, true, std::vector<Rectangle>{}, 100, 100, true},
        {"inside", true, false, false, area, 90, 90, true},
        {"top-left corner", true, false, false, area, 80, 80, true},
        {"bottom-right corner", true, false, false, area, 100, 100, true},
        {"just outside", true, false, false, area, 100.01, 100, false},
        {"outside, exempt", true, false, true, area, 110, 110, true},
    };
    // One button serves all the rows, so every setting that takes part in the veto is assigned
    // again in each round.
    auto* b = button(100, 100, "menu", recorder(0));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        commands.clear();
        sounds.clear();
        LiveData::tutorial_mode = r.tutorial;
        LiveData::tutorial_fullinteraction_enabled = r.full;
        LiveData::tutorial_allowed_touchareas = r.areas;
        b->tutExempt = r.exempt;
        touch(TouchPhase::BEGAN, r.x, r.y);
        // The veto already acts when the touch begins: a refused button never goes down, so there
        // is no press to undo at the release.
        EXPECT_EQ(b->state(), r.presses ? platform::ButtonState::DOWN : platform::ButtonState::UP);
        touch(TouchPhase::ENDED, r.x, r.y);
        wait(20);
        EXPECT_EQ(commands.size(), r.presses ? 1u : 0u);
        // An accepted press plays a down and an up sound, and a refused one is silent.
        EXPECT_EQ(sounds.size(), r.presses ? 2u : 0u);
    }
}

TEST_F(BtnUIRenderedTest, ADisabledButtonIsDrawnAtHalfAlphaAndIgnoresTouches) {
    auto* b = button(100, 100, "menu", recorder(0));
    b->setEnabled(false);
    // The dimming is applied to the contents, not to the button's own alpha, which stays free for
    // its user.
    EXPECT_EQ(b->contents().alpha(), 0.5);
    tap(100, 100);
    // Waits beyond the 20 ms delay, since a command that was merely late would otherwise pass as
    // ignored.
    wait(30);
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(sounds.empty());
    b->setEnabled(true);
    EXPECT_EQ(b->contents().alpha(), 1.0);
}

TEST_F(BtnUIRenderedTest, PressHooksComeInPairsWithTheirSoundsAndCallbacks) {
    std::vector<std::string> order;
    // Builds a hook that appends its label to order, so that hooks and command can be compared in
    // one sequence.
    auto note = [&](const char* what) { return Callback::fn([&order, what] { order.push_back(what); }); };
    auto* b = onStage(std::make_shared<BtnUIRendered>(100, 100, "menu", note("command"), nullptr, note("down"),
                                                      note("up"), false, true, "tick_down", ""));
    tap(100, 100);
    wait(20);
    EXPECT_EQ(order, (std::vector<std::string>{"down", "up", "command"}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"common_tick_down", "common_btn_1_up"}));
    // A cancelled touch ends the press without a command.
    order.clear();
    touch(TouchPhase::BEGAN, 100, 100);
    // Cancelling takes the place of the release. The up hook still has to run, or whatever the
    // down hook began would stay open, but no trigger may follow.
    starling->touchProcessor().cancelTouches();
    starling->touchProcessor().advanceTime(0);
    wait(20);
    EXPECT_EQ(order, (std::vector<std::string>{"down", "up"}));
    // Disabled while down: the press ends then, and nothing follows.
    order.clear();
    touch(TouchPhase::BEGAN, 100, 100);
    // Disabling fires the up hook itself. The release after it must not fire a second one, nor arm
    // the trigger.
    b->setEnabled(false);
    touch(TouchPhase::ENDED, 100, 100);
    wait(20);
    EXPECT_EQ(order, (std::vector<std::string>{"down", "up"}));
    // Muted: the callbacks run, no sound plays.
    b->setEnabled(true);
    order.clear();
    sounds.clear();
    // Muting is read when the sound is due, so it also silences a button built earlier.
    LiveData::sfx_muted = true;
    tap(100, 100);
    wait(20);
    EXPECT_EQ(order, (std::vector<std::string>{"down", "up", "command"}));
    EXPECT_TRUE(sounds.empty());
}

TEST_F(BtnUIRenderedTest, ADestroyedButtonCallsNoHookAfterwards) {
    int ups = 0;
    auto* b = onStage(std::make_shared<BtnUIRendered>(100, 100, "menu", recorder(0), nullptr, Callback(),
                                                      Callback::fn([&] { ++ups; })));
    touch(TouchPhase::BEGAN, 100, 100);
    // Unlike a cancelled or disabled press, a destroyed one is not closed with an up hook: only
    // the down sound from before remains. The stage still owns the object, so b stays valid for
    // the second Destroy.
    b->Destroy();
    touch(TouchPhase::ENDED, 100, 100);
    wait(30);
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(sounds, std::vector<std::string>{"common_btn_1_down"});
    EXPECT_TRUE(commands.empty());
    b->Destroy();  // once per life
}

// Callbacks that tear down their own button: the command takes it off the
// stage and frees it, onDown destroys it mid-press, onUp disposes the screen
// holding it. Nothing reaches the freed button (checked under the sanitizers).
TEST_F(BtnUIRenderedTest, CallbacksMayDestroyTheirOwnButton) {
    platform::Stage& stage = starling->stage();
    BtnUIRendered* b = nullptr;
    // Captured by reference because b gets its value only after the lambda is made; the tap comes
    // later, when it is set.
    b = button(100, 100, "menu", Callback::fn([&] {
                   b->Destroy();
                   stage.removeChild(b, true);
               }));
    tap(100, 100);
    wait(30);
    EXPECT_EQ(stage.numChildren(), 0);

    int ups = 0;
    BtnUIRendered* d = nullptr;
    // The button is gone while its touch is still beginning. The release half of the tap then
    // finds no button, so there is neither an up hook nor a command.
    d = onStage(std::make_shared<BtnUIRendered>(100, 100, "menu", recorder(0), nullptr, Callback::fn([&] {
                                                    d->Destroy();
                                                    stage.removeChild(d, true);
                                                }),
                                                Callback::fn([&] { ++ups; })));
    tap(100, 100);
    wait(30);
    EXPECT_EQ(ups, 0);
    EXPECT_TRUE(commands.empty());

    auto screen = std::make_shared<platform::Sprite>();
    stage.addChild(screen);
    // The up hook drops the whole screen: the stage's reference goes with removeChild and the
    // test's own with reset.
    auto u = std::make_shared<BtnUIRendered>(100, 100, "menu", recorder(0), nullptr, Callback(), Callback::fn([&] {
                                                 stage.removeChild(screen.get(), true);
                                                 screen.reset();
                                             }));
    screen->addChild(u);
    // Leaves the screen as the button's only owner. Otherwise u would keep the button alive and
    // the case would not cover being freed inside its own hook.
    u.reset();
    tap(100, 100);
    wait(30);
    EXPECT_EQ(stage.numChildren(), 0);
    EXPECT_TRUE(commands.empty());  // the screen's dispose destroyed the button before its trigger
}
