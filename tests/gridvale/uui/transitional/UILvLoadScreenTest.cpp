// The level load screen: its number frame, the time line of a level and of
// a menu exit on the virtual clock, the load fractions and its tear-down.

#include <gtest/gtest.h>

#include "TransitionFixture.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/transitional/UILvLoadScreen.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "platform/scene/Image.h"

using gridvale::uui::transitional::UILvLoadScreen;
namespace E = gridvale::events;

namespace {

// Runs one load screen at a time through its life. make() puts the screen on the stage with
// callbacks that count into mid, penultimate and post, fraction() feeds it progress through the
// global dispatcher, and wait() moves the clock. The timed tests let 800 ms pass before the first
// fraction, then check both sides of a deadline, one millisecond apart where it matters. The post
// callback takes the screen off the stage, while held keeps the object alive so that its state can
// still be read.
class UILvLoadScreenTest : public transtest::TransitionFixture {
protected:
    void SetUp() override {
        TransitionFixture::SetUp();
        // count() reads what was recorded, so listening starts before any screen exists.
        hear(E::UICmdEvt::REQ_LVINTRODISPLAY_BEGIN);
    }
    // A screen on the stage whose callbacks count their calls.
    UILvLoadScreen* make(int level, bool withPenultimate = true) {
        // Without a penultimate step the screen gets an empty callback, and the counter must stay
        // at 0.
        auto screen = std::make_shared<UILvLoadScreen>(
            level, core::Callback::bound(&owner_, [this] { ++mid; }),
            withPenultimate ? core::Callback::bound(&owner_, [this] { ++penultimate; }) : core::Callback(),
            core::Callback::bound(&owner_, [this] {
                ++post;
                if (held) starling->stage().removeChild(held.get());
            }));
        held = screen;
        starling->stage().addChild(screen);
        return screen.get();
    }
    // A null payload sends the event with no arguments at all, which differs from sending an empty
    // list.
    void fraction(const core::Value& payload) {
        if (payload.isNull())
            Oper::dis(E::UICmdEvt::SET_LVLOAD_FRACT);
        else if (payload.isList())
            Oper::dis(E::UICmdEvt::SET_LVLOAD_FRACT, payload.asList());
        else
            Oper::dis(E::UICmdEvt::SET_LVLOAD_FRACT, core::makeList({payload}));
    }

    // Owns the screen behind the raw pointer make() returns; that pointer dies with a reset or the
    // next make().
    std::shared_ptr<UILvLoadScreen> held;
    int mid = 0, penultimate = 0, post = 0;

private:
    core::Object owner_;
};

TEST_F(UILvLoadScreenTest, ShowsTheNumberOfTheLevelOrTheMenuPicture) {
    // Hundreds are not simply dropped: 201 and 301 both give frame 1, but 101 and 401 give 101,
    // and 100 keeps its own frame.
    const std::pair<int, const char*> rows[] = {
        {1, "nums/load/1"},     {36, "nums/load/36"},   {66, "nums/load/66"},   {77, "nums/load/77"},
        {78, "nums/load/78"},   {96, "nums/load/96"},   {99, "nums/load/99"},   {101, "nums/load/101"},
        {201, "nums/load/1"},   {220, "nums/load/20"},  {301, "nums/load/1"},   {320, "nums/load/20"},
        {0, "nums/load/0"},     {100, "nums/load/100"}, {401, "nums/load/101"},
    };
    for (const auto& [level, frameName] : rows) {
        EXPECT_EQ(UILvLoadScreen::numFrame(level), frameName) << level;
        UILvLoadScreen* s = make(level);
        EXPECT_EQ(s->numDisplay->texture(), frame("persistent", frameName)) << level;
        starling->stage().removeChild(s);
        held.reset();
    }
}

TEST_F(UILvLoadScreenTest, ALevelDropsInLoadsAnnouncesOnceAndSlidesAway) {
    UILvLoadScreen* s = make(12);
    EXPECT_EQ(s->y(), -240);
    EXPECT_EQ(sounds, std::vector<std::string>{"common_lvloadscrn"});
    wait(500);
    EXPECT_EQ(s->y(), 240);
    wait(299);
    EXPECT_EQ(mid, 0);
    wait(1);
    EXPECT_EQ(mid, 1);  // 800 ms
    // The bar stays hidden until the first fraction arrives.
    EXPECT_FALSE(s->loadBarOver->visible());

    struct Step {
        double fraction;
        double width;
    };
    // The width is 216 * fraction + 0.1, so 0 leaves 0.1 and 0.5 gives 108.1.
    for (const Step& st : {Step{0, 0.1}, Step{0.5, 108.1}}) {
        fraction(core::makeList({st.fraction}));
        EXPECT_TRUE(s->loadBarOver->visible());
        wait(2000);  // a creep runs to its end and announces nothing
        EXPECT_NEAR(s->loadBarOver->width(), st.width, 1e-9);
        EXPECT_EQ(count(E::UICmdEvt::REQ_LVINTRODISPLAY_BEGIN), 0);
    }
    fraction(core::makeList({1.0}));
    wait(499);  // (1 - 108.1 / 216) s, cut to 499 ms
    EXPECT_NEAR(s->loadBarOver->width(), 216.1, 1e-9);
    // A full bar rests 250 ms before the event goes out.
    wait(249);
    EXPECT_EQ(count(E::UICmdEvt::REQ_LVINTRODISPLAY_BEGIN), 0);
    wait(1);
    EXPECT_EQ(count(E::UICmdEvt::REQ_LVINTRODISPLAY_BEGIN), 1);
    EXPECT_EQ(penultimate, 1);
    EXPECT_EQ(sounds.back(), "common_lvloadscrn_out");
    fraction(core::makeList({1.0}));  // no longer heard
    wait(949);
    EXPECT_EQ(post, 0);
    wait(1);
    EXPECT_EQ(post, 1);
    EXPECT_EQ(s->numChildren(), 0);
    EXPECT_TRUE(s->destroying());
    // Time past the end shows that no leftover timer fires a callback or the event again.
    wait(1000);
    EXPECT_EQ(count(E::UICmdEvt::REQ_LVINTRODISPLAY_BEGIN), 1);
    EXPECT_EQ(mid, 1);
    EXPECT_EQ(penultimate, 1);
    EXPECT_EQ(post, 1);
}

TEST_F(UILvLoadScreenTest, AMenuExitShrinksAndTheFadeDiesWithTheScreen) {
    for (int menu : {0, 100, 101, 401}) {
        // The counters and recorded events outlive a screen, so each round starts them from zero.
        mid = penultimate = post = 0;
        events.clear();
        UILvLoadScreen* s = make(menu, false);
        wait(800);
        fraction(core::makeList({1.0}));  // the bar is empty: a 999 ms sweep
        wait(999 + 250);
        EXPECT_EQ(count(E::UICmdEvt::REQ_LVINTRODISPLAY_BEGIN), 1) << menu;
        EXPECT_EQ(penultimate, 0);
        // A menu exit ends 300 ms after the event, where a level takes 950.
        wait(299);
        EXPECT_EQ(post, 0);
        EXPECT_LT(s->scaleX(), 1);
        wait(1);
        EXPECT_EQ(post, 1) << menu;
        EXPECT_TRUE(s->destroying());
        // 300 + 400 ms passes the fade's end; held is released only afterwards, so the object
        // exists throughout.
        wait(400);  // the 600 ms fade would still run: it died with the screen
        held.reset();
    }
}

TEST_F(UILvLoadScreenTest, AFractionThatIsNoNumberCountsAsNothing) {
    // The rows share one screen and their order matters: "x" after 0.5 brings the bar back from
    // 108.1 to 0.1, so a bad value counts as 0 and is not ignored.
    const std::pair<core::Value, double> rows[] = {
        {core::Value(), 0.1},
        {core::Value(core::makeList()), 0.1},
        {core::Value(core::makeList({0.5})), 108.1},
        {core::Value(core::makeList({"x"})), 0.1},
    };
    UILvLoadScreen* s = make(5);
    wait(800);
    for (const auto& [payload, width] : rows) {
        fraction(payload);
        wait(2000);
        EXPECT_NEAR(s->loadBarOver->width(), width, 1e-9);
    }
    EXPECT_EQ(count(E::UICmdEvt::REQ_LVINTRODISPLAY_BEGIN), 0);
}

TEST_F(UILvLoadScreenTest, AFullBarGivesAnAtOnceSweep) {
    UILvLoadScreen* s = make(7);
    wait(800);
    // At this width 1 - 216.1 / 216 falls just below zero, the edge case for the sweep's length.
    s->loadBarOver->setWidth(216.1);
    fraction(core::makeList({1}));
    wait(252);  // a 0 ms sweep, then the 250 ms wait
    EXPECT_EQ(count(E::UICmdEvt::REQ_LVINTRODISPLAY_BEGIN), 1);
}

}  // namespace
