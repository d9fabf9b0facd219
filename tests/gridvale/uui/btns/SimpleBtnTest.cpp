// The image button: a tap, a drag beyond the margin, the margin itself, a
// disabled or vetoed button, a button without onTouched, and tear-down from
// inside its callbacks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../WidgetFixture.h"
#include "gridvale/uui/btns/SimpleBtn.h"
#include "platform/scene/Sprite.h"

using core::Callback;
using gridvale::data::LiveData;
using gridvale::uui::btns::SimpleBtn;
using platform::TouchPhase;

namespace {
class SimpleBtnTest : public widgettest::WidgetFixture {
protected:
    Callback note(const char* what) { return Callback::fn([this, what] { order.push_back(what); }); }
    // The 44 x 44 hit area of a speck at (100, 100) to (144, 144).
    SimpleBtn* button(bool withTap = true) {
        auto b = std::make_shared<SimpleBtn>(frame("all", "ui/hitareas/unit"), withTap ? note("tap") : Callback(),
                                             note("begin"), note("end"));
        b->setX(100);
        b->setY(100);
        return onStage(b);
    }
    std::vector<std::string> order;
};
using Order = std::vector<std::string>;
}  // namespace

TEST_F(SimpleBtnTest, AReleaseWithinTheMarginIsATap) {
    button();
    touch(TouchPhase::BEGAN, 120, 120);
    touch(TouchPhase::MOVED, 184, 120);  // 40 right of the image
    touch(TouchPhase::ENDED, 184, 120);
    EXPECT_EQ(order, (Order{"begin", "tap", "end"}));
}

TEST_F(SimpleBtnTest, ADragBeyondTheMarginCancelsThePressExactly50DoesNot) {
    struct Row {
        double x, y;
        bool cancels;
    };
    const Row rows[] = {{120, 49, true},   {120, 50, false}, {49, 120, true},   {50, 120, false},
                        {195, 120, true},  {194, 120, false}, {120, 194.5, true}, {120, 194, false}};
    for (const Row& r : rows) {
        order.clear();
        auto* b = button();
        touch(TouchPhase::BEGAN, 120, 120);
        touch(TouchPhase::MOVED, r.x, r.y);
        touch(TouchPhase::ENDED, r.x, r.y);
        const Order expected = r.cancels ? Order{"begin", "end"} : Order{"begin", "tap", "end"};
        EXPECT_EQ(order, expected) << r.x << ", " << r.y;
        EXPECT_FALSE(b->mIsDown);
        b->Destroy();
        starling->stage().removeChild(b, true);
    }
}

TEST_F(SimpleBtnTest, DisabledOrVetoedNothingRunsAndNothingChanges) {
    auto* b = button();
    touch(TouchPhase::BEGAN, 120, 120);
    b->setEnabled(false);
    touch(TouchPhase::ENDED, 120, 120);
    EXPECT_TRUE(b->mIsDown);  // the press stays in progress
    EXPECT_EQ(order, Order{"begin"});
    b->setEnabled(true);
    touch(TouchPhase::BEGAN, 120, 120);
    touch(TouchPhase::ENDED, 120, 120);
    EXPECT_EQ(order, (Order{"begin", "tap", "end"}));

    order.clear();
    LiveData::tutorial_mode = true;
    LiveData::tutorial_allowed_touchareas = std::vector<platform::Rectangle>{platform::Rectangle(0, 0, 110, 110)};
    tap(120, 120);  // outside the tutorial's area
    EXPECT_TRUE(order.empty());
    tap(105, 105);
    EXPECT_EQ(order, (Order{"begin", "tap", "end"}));
}

TEST_F(SimpleBtnTest, WithoutOnTouchedAReleaseLeavesItPressed) {
    auto* b = button(false);
    tap(120, 120);
    EXPECT_TRUE(b->mIsDown);
    EXPECT_EQ(order, Order{"begin"});
    tap(120, 120);  // a second press is ignored
    EXPECT_EQ(order, Order{"begin"});
    touch(TouchPhase::BEGAN, 120, 120);
    touch(TouchPhase::MOVED, 120, 300);
    EXPECT_EQ(order, (Order{"begin", "end"}));
    EXPECT_FALSE(b->mIsDown);
}

TEST_F(SimpleBtnTest, AfterDestroyTouchesCallNothing) {
    auto* b = button();
    touch(TouchPhase::BEGAN, 120, 120);
    b->Destroy();
    touch(TouchPhase::ENDED, 120, 120);
    tap(120, 120);
    EXPECT_EQ(order, Order{"begin"});
    EXPECT_EQ(b->parent(), &starling->stage());  // the owner takes it off
}

// The entity display that owns the button destroys it (and frees it) from
// onTouched: onEndTouch is not called, nothing touches the freed button.
TEST_F(SimpleBtnTest, OnTouchedMayDestroyTheButtonAndItsOwner) {
    auto owner = std::make_shared<platform::Sprite>();
    starling->stage().addChild(owner);
    SimpleBtn* raw = nullptr;
    auto b = std::make_shared<SimpleBtn>(frame("all", "ui/hitareas/unit"), Callback::fn([&] {
                                             order.push_back("tap");
                                             raw->Destroy();
                                             starling->stage().removeChild(owner.get(), true);
                                             owner.reset();
                                         }),
                                         note("begin"), note("end"));
    raw = b.get();
    owner->addChild(b);
    b.reset();
    tap(20, 20);
    EXPECT_EQ(order, (Order{"begin", "tap"}));
    EXPECT_EQ(starling->stage().numChildren(), 0);
}
