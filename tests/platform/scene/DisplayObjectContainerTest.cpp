/*
 * Checks how a container orders, owns and lets go of its children, and which events they hear on
 * the way. Most tests build small named quads and compare the order of the children, or the events
 * logged, with an expected list. The last two concern lifetimes: a container freed by a listener
 * while it is being changed, and children that no shared_ptr owns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Callback.h"
#include "platform/events/Event.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"
#include "platform/scene/Starling.h"

using namespace platform;
using core::Callback;

namespace {
// Returns a shared_ptr because addChild refuses an object that none owns.
std::shared_ptr<Quad> named(const std::string& n) {
    auto q = std::make_shared<Quad>(1, 1);
    q->setName(n);
    return q;
}
// Joins the names from the first child to the last, so children c, a, b read as "cab".
std::string order(const DisplayObjectContainer& c) {
    std::string s;
    for (const auto& ch : c.children()) s += ch->name();
    return s;
}
}  // namespace

TEST(DisplayObjectContainer, ChildOrderAndIndexOperations) {
    Sprite s;
    auto a = named("a"), b = named("b"), c = named("c");
    s.addChild(a);
    s.addChild(b);
    // Inserting at 0 pushes the others up: "ab" becomes "cab".
    s.addChildAt(c, 0);
    EXPECT_EQ(order(s), "cab");
    s.setChildIndex(c.get(), 2);
    EXPECT_EQ(order(s), "abc");
    EXPECT_EQ(s.getChildIndex(b.get()), 1);
    // A negative index counts from the end, so -1 is the last child, here c.
    EXPECT_EQ(s.getChildAt(-1), c.get());
    EXPECT_EQ(s.getChildByName("b"), b.get());
    EXPECT_EQ(s.getChildByName("z"), nullptr);
    s.addChild(a.get());  // re-adding moves it to the top
    EXPECT_EQ(order(s), "bca");
    auto removed = s.removeChildAt(0);
    // The removed child is handed back, and its parent is cleared.
    EXPECT_EQ(removed, b);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(order(s), "ca");
}

TEST(DisplayObjectContainer, IndexErrorsAndNonChildren) {
    Sprite s, other;
    auto a = named("a"), stranger = named("x");
    s.addChild(a);
    other.addChild(stranger);
    EXPECT_THROW(s.setChildIndex(stranger.get(), 0), std::invalid_argument);
    // With a single child, 0 is the one valid place to move it to.
    EXPECT_THROW(s.setChildIndex(a.get(), 1), std::out_of_range);
    EXPECT_THROW(s.addChildAt(named("b"), 5), std::out_of_range);
    EXPECT_THROW(s.getChildAt(3), std::out_of_range);
    EXPECT_THROW(s.removeChildAt(1), std::out_of_range);
    // Removing another container's child gives null instead of throwing, and must leave that child
    // with its real parent.
    EXPECT_EQ(s.removeChild(stranger.get()), nullptr);
    EXPECT_EQ(stranger->parent(), &other);
    EXPECT_EQ(s.getChildIndex(stranger.get()), -1);
}

TEST(DisplayObjectContainer, AddingTakesTheChildFromItsOldParent) {
    Sprite first, second;
    auto a = named("a");
    first.addChild(a);
    // Passes the raw pointer while the first container still holds the child; the move must detach
    // it there, so that it has one parent at a time.
    second.addChild(a.get());
    EXPECT_EQ(first.numChildren(), 0);
    EXPECT_EQ(a->parent(), &second);
    EXPECT_TRUE(second.contains(a.get()));
    EXPECT_FALSE(first.contains(a.get()));
}

TEST(DisplayObjectContainer, RemoveChildrenRangeAndDispose) {
    Sprite s;
    for (const char* n : {"a", "b", "c", "d"}) s.addChild(named(n));
    // Fetched before the removal, while b can still be found at index 1.
    auto kept = s.childAt(1);
    // Both ends of the range are included: 1 to 2 takes b and c and leaves "ad". The last argument
    // also disposes them.
    s.removeChildren(1, 2, true);
    EXPECT_EQ(order(s), "ad");
    EXPECT_TRUE(kept->isDisposed());
    // Without arguments the range covers all the children that are left.
    s.removeChildren();
    EXPECT_EQ(s.numChildren(), 0);
}

TEST(DisplayObjectContainer, SortChildrenIsStable) {
    Sprite s;
    const char* names[] = {"a1", "b0", "c1", "d0", "e1"};
    for (const char* n : names) s.addChild(named(n));
    // Compares only the digit, by a negative, zero or positive difference. b0 and d0 tie, as do
    // a1, c1 and e1, and ties must keep the order in which they were added.
    s.sortChildren([](DisplayObject* x, DisplayObject* y) { return x->name()[1] - y->name()[1]; });
    EXPECT_EQ(order(s), "b0d0a1c1e1");
}

TEST(DisplayObjectContainer, StageEventsReachEveryDescendant) {
    Stage stage;
    auto panel = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    auto leaf = named("leaf");
    inner->addChild(leaf);
    panel->addChild(inner);
    std::vector<std::string> log;
    for (DisplayObject* o : {static_cast<DisplayObject*>(panel.get()), static_cast<DisplayObject*>(leaf.get())}) {
        std::string who = o == leaf.get() ? "leaf" : "panel";
        // The name is captured by value because it goes out of scope with each turn of the loop,
        // while the log outlives the listeners' calls.
        o->addEventListener(Event::ADDED_TO_STAGE, Callback::fn([&log, who] { log.push_back(who + "+"); }));
        o->addEventListener(Event::REMOVED_FROM_STAGE, Callback::fn([&log, who] { log.push_back(who + "-"); }));
    }
    Sprite offStage;
    // This parent is not on a stage itself, so adding to it must not send a stage event.
    offStage.addChild(panel);
    EXPECT_TRUE(log.empty());
    // Moves the panel straight from its old parent. No removal is logged, since it was not on a
    // stage before, and the panel hears the event ahead of its leaf.
    stage.addChild(panel);
    EXPECT_EQ(log, (std::vector<std::string>{"panel+", "leaf+"}));
    EXPECT_EQ(leaf->stage(), &stage);
    log.clear();
    stage.removeChild(panel.get());
    EXPECT_EQ(log, (std::vector<std::string>{"panel-", "leaf-"}));
    EXPECT_EQ(leaf->stage(), nullptr);
}

TEST(DisplayObjectContainer, ABubblingEventReachesTheAncestors) {
    Sprite root;
    auto child = std::make_shared<Sprite>();
    root.addChild(child);
    int heard = 0;
    root.addEventListener("ping", Callback::fn([&] { ++heard; }));
    child->dispatchEventWith("ping", true);
    // Without bubbling the event stays at the child, so the root's count remains 1.
    child->dispatchEventWith("ping", false);
    EXPECT_EQ(heard, 1);
}

TEST(DisplayObjectContainer, DisposeFreesChildrenAndListeners) {
    auto s = std::make_shared<Sprite>();
    auto c = named("c");
    s->addChild(c);
    s->addEventListener("x", Callback::fn([] {}));
    s->dispose();
    EXPECT_FALSE(s->hasEventListener("x"));
    EXPECT_EQ(s->numChildren(), 0);
    EXPECT_TRUE(c->isDisposed());
    EXPECT_EQ(c->parent(), nullptr);
}

TEST(Stage, FrameStepBroadcastsEnterFrameToEveryObjectOnTheStage) {
    Starling starling;
    auto deep = std::make_shared<Sprite>();
    auto holder = std::make_shared<Sprite>();
    holder->addChild(deep);
    starling.stage().addChild(holder);
    auto offStage = std::make_shared<Sprite>();
    std::vector<std::string> heard;
    deep->addEventListener(Event::ENTER_FRAME, Callback::fn([&] { heard.push_back("deep"); }));
    offStage->addEventListener(Event::ENTER_FRAME, Callback::fn([&] { heard.push_back("off"); }));
    // The delay of 0.001 is shorter than the step of 0.01, so the call falls due within the same
    // step and its place after the enter-frame event can be checked.
    starling.juggler().delayCall(Callback::fn([&] { heard.push_back("juggler"); }), 0.001);
    starling.advanceTime(0.01);
    EXPECT_EQ(heard, (std::vector<std::string>{"deep", "juggler"}));
}

// A listener that frees the container a child is being added to or removed
// from: the container must not be touched after it is gone.
TEST(DisplayObjectContainer, AListenerThatFreesTheContainerMidChangeIsSafe) {
    for (const char* type : {Event::ADDED_TO_STAGE, Event::REMOVED_FROM_STAGE, Event::ADDED, Event::REMOVED}) {
        SCOPED_TRACE(type);
        auto stage = std::make_shared<Stage>();
        auto panel = std::make_shared<Sprite>();
        std::weak_ptr<Sprite> watch = panel;
        auto leaf = named("leaf");
        stage->addChild(panel);
        Stage* st = stage.get();
        Sprite* raw = panel.get();
        // Taking the panel off the stage can send the leaf the same event again; the flag stops
        // the listener from removing the panel a second time. It is shared so that the listener
        // holds it by itself.
        auto once = std::make_shared<bool>(false);
        leaf->addEventListener(type, Callback::fn([st, raw, once] {
            if (*once) return;
            *once = true;
            st->removeChild(raw);
        }));
        panel.reset();  // the stage is the panel's only owner
        raw->addChild(leaf);
        // For the two adding events the panel is already freed here and raw dangles, so the watch
        // must be asked first. For the two removing events this call is what sets the listener
        // off.
        if (!watch.expired()) raw->removeChild(leaf.get());
        EXPECT_TRUE(watch.expired());
        EXPECT_EQ(leaf->parent(), nullptr);
    }
}

namespace {
// Adds itself to a parent from its own constructor, before any shared_ptr
// owns it.
struct JoinsInItsConstructor : Quad {
    // A refusal is thrown out of this constructor and on through make_shared, which gives the
    // memory back, so no half-built object remains.
    explicit JoinsInItsConstructor(DisplayObjectContainer& parent) : Quad(1, 1) { parent.addChild(this); }
};
}  // namespace

// A container keeps its children alive; an object that nothing owns through
// a shared_ptr (a plain member, one held by unique_ptr, one still inside its
// constructor) would dangle in it once it dies, so it is refused.
TEST(DisplayObjectContainer, AddChildRefusesAnObjectItCannotOwn) {
    // Compared word for word with what the exception says, so a change to the container's message
    // must be made here too.
    const std::string refusal =
        "A child must be owned by a std::shared_ptr (made with std::make_shared, and added only after its "
        "constructor has run)";
    auto parent = std::make_shared<Sprite>();
    Quad plain(1, 1);
    auto unique = std::make_unique<Quad>(1, 1);
    auto owned = std::make_shared<Quad>(1, 1);
    // The aliasing constructor with an empty owner gives a shared_ptr that is not null yet keeps
    // nothing alive, so a test for null would let it through.
    std::shared_ptr<DisplayObject> alias(std::shared_ptr<DisplayObject>(), unique.get());
    struct Case {
        const char* what;
        std::function<void()> add;
    };
    const Case cases[] = {
        {"a plain object", [&] { parent->addChild(&plain); }},
        {"one held by unique_ptr", [&] { parent->addChild(unique.get()); }},
        {"one at an index", [&] { parent->addChildAt(unique.get(), 0); }},
        {"a pointer that owns nothing", [&] { parent->addChild(alias); }},
        {"one inside its constructor", [&] { std::make_shared<JoinsInItsConstructor>(*parent); }},
    };
    for (const auto& c : cases) {
        try {
            c.add();
            // Reached only when the add did not throw. An exception of another type is not caught
            // here and fails the test.
            ADD_FAILURE() << c.what << " was adopted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), refusal) << c.what;
        }
        // A refusal must come before any change to the list of children, so the parent is still
        // empty after each case.
        EXPECT_EQ(parent->numChildren(), 0) << c.what;
    }
    parent->addChild(owned.get());  // owned: the raw pointer finds its owner
    EXPECT_EQ(parent->numChildren(), 1);
    owned.reset();
    // The test's own pointer is gone by now, so reading the width works only if the container took
    // a share of the ownership from the raw pointer.
    EXPECT_EQ(parent->getChildAt(0)->width(), 1);  // the container keeps it alive
}
