// "enterFrame" goes out over the stage's tree every frame. Its broadcast
// visits only the branches that hold listeners; what each object hears must
// be what a broadcast over every object of the tree as it stood at the start
// delivers, whatever the listeners change on the way.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/Callback.h"
#include "platform/events/Event.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"

using namespace platform;
using core::Callback;

namespace {

// A fixed small tree whose listeners write their object's name into heard. The listeners capture
// this, so a Tree must stay where it was built. Its shared_ptr members keep every object alive
// after a case takes it off the stage, which the raw pointers in the listeners rely on.
struct Tree {
    Stage stage;
    std::shared_ptr<Sprite> a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>();
    std::shared_ptr<Quad> a1 = std::make_shared<Quad>(1, 1), a2 = std::make_shared<Quad>(1, 1),
                          b1 = std::make_shared<Quad>(1, 1), c = std::make_shared<Quad>(1, 1),
                          loose = std::make_shared<Quad>(1, 1);
    std::vector<std::string> heard;
    std::function<void()> onA1;  // what a1's listener does, the first time

    Tree() {
        // stage: a (a1, a2), b (b1), c; `loose` is off the stage.
        a->setName("a");
        b->setName("b");
        a1->setName("a1");
        a2->setName("a2");
        b1->setName("b1");
        c->setName("c");
        loose->setName("loose");
        a->addChild(a1);
        a->addChild(a2);
        b->addChild(b1);
        stage.addChild(a);
        stage.addChild(b);
        stage.addChild(c);
        // a1 is left out because it gets its own listener below. a and b stay silent, so that a
        // case can make them start listening in the middle of a frame.
        for (DisplayObject* o : {static_cast<DisplayObject*>(a2.get()), static_cast<DisplayObject*>(b1.get()),
                                 static_cast<DisplayObject*>(c.get()), static_cast<DisplayObject*>(loose.get())})
            listen(o);
        a1->addEventListener(Event::ENTER_FRAME, Callback::fn([this] {
            heard.push_back("a1");
            // Runs the change once. A moved-from std::function may still hold something, so onA1
            // is emptied by hand, and before f runs. In the second frame f is empty and a1 is
            // merely noted.
            if (auto f = std::move(onA1)) {
                onA1 = nullptr;
                f();
            }
        }));
    }
    // The name is noted once per listener, so an object given two listeners would show up twice in
    // a frame.
    void listen(DisplayObject* o) {
        o->addEventListener(Event::ENTER_FRAME, Callback::fn([this, o] { heard.push_back(o->name()); }));
    }
    // Delivers one frame and joins the names in the order heard, such as "a1 a2 b1 c". Clearing
    // first keeps the frames apart.
    std::string frame() {
        heard.clear();
        stage.broadcastEventWith(Event::ENTER_FRAME);
        std::string s;
        for (const auto& h : heard) s += (s.empty() ? "" : " ") + h;
        return s;
    }
};

}  // namespace

// Each case runs two frames. In the first, a1's listener makes the change while the broadcast is
// under way, with a2, b, b1 and c still to come; the second shows how the changed tree is heard
// when nothing else happens.
TEST(FrameBroadcast, ListenersHearWhatTheTreeAtTheStartDeliversWhateverChangesOnTheWay) {
    struct Case {
        const char* what;
        std::function<void(Tree&)> duringFirst;  // run by a1's listener
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"nothing changes", [](Tree&) {}, "a1 a2 b1 c", "a1 a2 b1 c"},
        {"an object later in the tree starts listening: it hears this frame",
         [](Tree& t) { t.listen(t.b.get()); }, "a1 a2 b b1 c", "a1 a2 b b1 c"},
        {"an object earlier in the tree starts listening: it hears the next frame",
         [](Tree& t) { t.listen(t.a.get()); }, "a1 a2 b1 c", "a a1 a2 b1 c"},
        {"an object added meanwhile hears the next frame", [](Tree& t) { t.b->addChild(t.loose); },
         "a1 a2 b1 c", "a1 a2 b1 loose c"},
        {"an object taken off meanwhile still hears this frame", [](Tree& t) { t.b->removeChild(t.b1.get()); },
         "a1 a2 b1 c", "a1 a2 c"},
        {"a listener taken off before its turn is not called",
         [](Tree& t) { t.b1->removeEventListeners(Event::ENTER_FRAME); }, "a1 a2 c", "a1 a2 c"},
        {"a reordered tree keeps this frame's order, and a later object that starts listening hears it",
         [](Tree& t) {
             // The move puts c first in the tree, yet this frame still ends with c, and b is heard
             // at its old place before b1. The next frame follows the new order, "c a1 a2 b b1".
             t.stage.setChildIndex(t.c.get(), 0);
             t.listen(t.b.get());
         },
         "a1 a2 b b1 c", "c a1 a2 b b1"},
        {"an object moved ahead of the one delivering hears this frame at its old place",
         [](Tree& t) { t.a->addChildAt(t.c, 0); }, "a1 a2 b1 c", "c a1 a2 b1"},
        {"a branch taken off and disposed: its objects are not called",
         [](Tree& t) { t.stage.removeChild(t.b.get(), true); }, "a1 a2 c", "a1 a2 c"},
        {"an object that joins and leaves the stage meanwhile hears nothing",
         [](Tree& t) {
             // b1 was in the tree when the frame began and is still heard. loose was not, and
             // neither its short stay on the stage nor its second listener brings it into this
             // frame.
             t.b->removeChild(t.b1.get());
             t.stage.addChild(t.loose);
             t.stage.removeChild(t.loose.get());
             t.listen(t.loose.get());
         },
         "a1 a2 b1 c", "a1 a2 c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tree t;
        // Set after the constructor has run, which works because a1's listener looks at onA1 when
        // it is called. The captured t and c both outlive the two frames.
        t.onA1 = [&] { c.duringFirst(t); };
        EXPECT_EQ(t.frame(), c.first);
        EXPECT_EQ(t.frame(), c.second);
    }
}

namespace {

// A tree changed at random, between frames and from inside its listeners.
// Two worlds made from one seed make the same changes as long as they hear
// the same: one broadcasts as the stage does, the other over every object of
// the tree as it stood at the start, each asked at its turn.
class World {
public:
    // The seed is fixed, so both worlds draw the same numbers and a failure comes back on each
    // run.
    explicit World(bool reference) : reference_(reference), rng_(20240611) {}

    // Makes 0 to 5 changes, delivers one frame in the way this world was built for, and returns
    // the names in the order heard.
    std::vector<std::string> frame() {
        for (int i = 0, n = static_cast<int>(rng_() % 6); i < n; ++i) change();
        heard_.clear();
        if (!reference_) {
            stage_.broadcastEventWith(Event::ENTER_FRAME);
            return heard_;
        }
        // Shared pointers taken before the first delivery fix both the set of objects and their
        // order, whatever the listeners then do to the tree.
        std::vector<std::shared_ptr<DisplayObject>> all;
        whole(stage_, all);
        Event e(Event::ENTER_FRAME);
        // Whether an object listens is asked at its turn, not when the list is made. A listener
        // added further on is thus heard in this frame, and one removed before its turn is not.
        for (auto& o : all)
            if (o->hasEventListener(Event::ENTER_FRAME)) o->dispatchEvent(e);
        return heard_;
    }
    // Every object's count of listeners below it against a walk.
    std::string wrongCount() const {
        // Objects off the stage are checked as well, since their counts must be right when they
        // are added again. The result is the name of the first object that disagrees, or an empty
        // string if none does.
        if (stage_.frameListenersBelow() != count(stage_)) return "stage";
        for (auto& o : objects_)
            if (o->frameListenersBelow() != count(*o)) return o->name();
        return "";
    }

private:
    // Puts a parent before its children and the children in index order, which is the order the
    // broadcast has to match.
    static void whole(DisplayObject& o, std::vector<std::shared_ptr<DisplayObject>>& out) {
        out.push_back(o.sharedSelf());
        if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o))
            for (auto& ch : c->children()) whole(*ch, out);
    }
    // Counts the object itself as well as those under it. An object adds 1 however many listeners
    // it has, because hearsFrames() is a yes or no.
    static int count(const DisplayObject& o) {
        int n = o.hearsFrames() ? 1 : 0;
        if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o))
            for (auto& ch : c->children()) n += count(*ch);
        return n;
    }
    // n must not be 0, as the remainder would be undefined. The callers see to it: the stage is in
    // every container list, empty vectors are tested first, and an insert position counts one more
    // than the children.
    std::size_t pick(std::size_t n) { return static_cast<std::size_t>(rng_() % n); }
    DisplayObjectContainer* container() {
        std::vector<DisplayObjectContainer*> all{&stage_};
        for (auto& o : objects_)
            if (auto* s = dynamic_cast<DisplayObjectContainer*>(o.get())) all.push_back(s);
        return all[pick(all.size())];
    }
    // An object can't go into itself or into something below itself; either would close the tree
    // into a ring.
    static bool canHold(DisplayObjectContainer* p, DisplayObject* o) {
        auto* c = dynamic_cast<DisplayObjectContainer*>(o);
        return p != o && !(c && c->contains(p));
    }
    // About one listener in four is bound to an owner, which owners_ holds beyond this method
    // until change() erases it. The others have no owner.
    void listen(DisplayObject* o) {
        std::shared_ptr<core::Object> owner = rng_() % 4 == 0 ? std::make_shared<core::Object>() : nullptr;
        auto body = [this, o] {
            heard_.push_back(o->name());
            // One hearing in six changes the tree in the middle of the broadcast. The draw follows
            // each hearing, so worlds that hear differently also draw differently from then on,
            // and the mismatch spreads to later frames.
            if (rng_() % 6 == 0) change();
        };
        o->addEventListener(Event::ENTER_FRAME, owner ? Callback::bound(owner.get(), body) : Callback::fn(body));
        if (owner) owners_.push_back(owner);
    }
    DisplayObject* any() { return objects_.empty() ? nullptr : objects_[pick(objects_.size())].get(); }
    // One draw in ten picks the action: 0 and 1 add an object, 2 and 3 add a listener, and 4 to 8
    // each do one other thing. 9 disposes an object one time in three, about one change in thirty.
    void change() {
        switch (rng_() % 10) {
            case 0:
            case 1: {
                std::shared_ptr<DisplayObject> o;
                if (rng_() % 2)
                    o = std::make_shared<Sprite>();
                else
                    o = std::make_shared<Quad>(1, 1);
                // objects_ does not shrink, so its size gives each object a name of its own: o0,
                // o1 and so on.
                o->setName("o" + std::to_string(objects_.size()));
                // Picked before the new object joins objects_; otherwise a new sprite could be
                // drawn as its own parent.
                DisplayObjectContainer* p = container();
                objects_.push_back(o);
                // The + 1 lets the position run from 0 to the number of children, so the object
                // may also go in at the end.
                p->addChildAt(o, static_cast<int>(pick(static_cast<std::size_t>(p->numChildren()) + 1)));
                if (rng_() % 2) listen(o.get());
                break;
            }
            case 2:
            case 3:
                if (DisplayObject* o = any()) listen(o);
                break;
            case 4:
                if (DisplayObject* o = any()) o->removeEventListeners(Event::ENTER_FRAME);
                break;
            case 5:
                if (DisplayObject* o = any(); o && o->parent()) o->parent()->removeChild(o);
                break;
            case 6:
                // The object may still sit in another container, or in this one, so this also
                // tries a move without a removal first.
                if (DisplayObject* o = any()) {
                    DisplayObjectContainer* p = container();
                    if (canHold(p, o)) p->addChildAt(o, 0);
                }
                break;
            case 7:
                if (!owners_.empty()) owners_.erase(owners_.begin() + static_cast<long>(pick(owners_.size())));
                break;
            case 8: {
                DisplayObjectContainer* p = container();
                // With one child the swap would be of an object with itself, and with none there
                // is nothing to fetch.
                if (p->numChildren() > 1) p->swapChildren(p->getChildAt(0), p->getChildAt(p->numChildren() - 1));
                break;
            }
            default:
                // A disposed object stays in objects_, so later changes may add it to a container
                // or give it a listener again.
                if (DisplayObject* o = any(); o && rng_() % 3 == 0) o->dispose();
                break;
        }
    }

    bool reference_;
    std::mt19937 rng_;
    Stage stage_;
    // Holds every object made, on the stage or off it, for the life of the world. The listeners
    // keep raw pointers and depend on this.
    std::vector<std::shared_ptr<DisplayObject>> objects_;
    std::vector<std::shared_ptr<core::Object>> owners_;
    std::vector<std::string> heard_;
};

}  // namespace

TEST(FrameBroadcast, ReachesWhatABroadcastOverEveryObjectReachesThroughRandomChanges) {
    World pruned(false), reference(true);
    for (int frame = 0; frame < 600; ++frame) {
        // The worlds share no state, so it doesn't matter which frame() runs first. ASSERT stops
        // at the first difference, because after it the two trees have different histories and
        // further mismatches would say nothing new.
        ASSERT_EQ(pruned.frame(), reference.frame()) << "frame " << frame;
        ASSERT_EQ(pruned.wrongCount(), "") << "frame " << frame;
    }
}
