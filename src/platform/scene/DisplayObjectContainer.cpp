/*
 * Keeps an ordered list of owned children and draws, measures, hit-tests and broadcasts through
 * it. The adding methods end in the shared_ptr form of addChildAt; removeChild and removeChildren
 * go through removeChildAt, which sends the removal events. Listeners and render hooks run in the
 * middle of these methods and may change the same list, so positions are looked up or clamped
 * again afterwards. treeWillChange is called before the order of the list is altered. While a
 * render pass is open, children that leave are parked in a shared list until the last pass ends.
 */
#include "platform/scene/DisplayObjectContainer.h"

#include <algorithm>
#include <stdexcept>

#include "platform/events/Event.h"
#include "platform/render/Painter.h"
#include "platform/scene/Stage.h"

namespace platform {

namespace {
// Number of passes now open. They nest, since a container's render opens its own inside any outer
// one, so only a drop to zero may free the kept children.
int renderPasses = 0;
// Never destroyed: it may be reached while statics are torn down.
std::vector<DisplayObjectContainer::Child>& keptDuringRender() {
    static auto* kept = new std::vector<DisplayObjectContainer::Child>();
    return *kept;
}
}  // namespace

DisplayObjectContainer::RenderPass::RenderPass() { ++renderPasses; }

DisplayObjectContainer::RenderPass::~RenderPass() {
    if (--renderPasses > 0) return;
    // Freed outside the pass; what their destructors take off goes at once.
    std::vector<Child> list;
    list.swap(keptDuringRender());
    list.clear();
}

DisplayObjectContainer::DisplayObjectContainer() = default;

DisplayObjectContainer::~DisplayObjectContainer() {
    // A child can outlive the container through another shared_ptr, and its raw parent pointer
    // would then dangle. The parent check leaves alone a child that belongs elsewhere by now.
    for (auto& c : children_)
        if (c && c->parent() == this) c->setParent(nullptr);
}

DisplayObject* DisplayObjectContainer::addChild(Child child) { return addChildAt(std::move(child), numChildren()); }

namespace {
const char* const kNotOwned =
    "A child must be owned by a std::shared_ptr (made with std::make_shared, and added only after its constructor "
    "has run)";
}  // namespace

DisplayObject* DisplayObjectContainer::addChild(DisplayObject* child) { return addChildAt(child, numChildren()); }

DisplayObject* DisplayObjectContainer::addChildAt(DisplayObject* child, int index) {
    if (!child) throw std::invalid_argument("null child added");
    // The object's own owner; none while it is held otherwise or is still
    // being constructed.
    std::shared_ptr<core::Object> owner = child->weak_from_this().lock();
    if (!owner) throw std::invalid_argument(kNotOwned);
    // The aliasing constructor shares the owner's count but points at the DisplayObject, so no
    // downcast from the base is needed.
    return addChildAt(Child(std::move(owner), child), index);
}

DisplayObject* DisplayObjectContainer::addChildAt(Child child, int index) {
    if (!child) throw std::invalid_argument("null child added");
    // A pointer that owns nothing would leave the child dangling here.
    if (child.use_count() == 0) throw std::invalid_argument(kNotOwned);
    if (index < 0 || index > numChildren()) throw std::out_of_range("Invalid child index");
    // The child may not be this container or one of its ancestors.
    for (const DisplayObject* o = this; o; o = o->parent())
        if (o == child.get())
            throw std::invalid_argument("An object cannot be added as a child of itself or one of its children");
    DisplayObject* raw = child.get();
    // Listeners below may free this container (take it off its owner).
    auto keepSelf = sharedSelf();
    // A child already here is only moved, with no events. An insert may name numChildren but a
    // move may not, so with three children index 3 becomes 2.
    if (raw->parent() == this) {
        setChildIndex(raw, std::min(index, numChildren() - 1));
        return raw;
    }
    if (DisplayObjectContainer* old = raw->parent()) {
        old->removeChild(raw, false);
        // Listeners to the removal may have shortened this container's list too, and inserting
        // past its end would be undefined.
        index = std::min(index, numChildren());
    }
    treeWillChange();
    children_.insert(children_.begin() + index, child);
    raw->setParent(this);
    setRequiresRedraw();
    raw->dispatchEventWith(Event::ADDED, true);
    // An ADDED listener may have taken the child away again, so the stage and the parent are both
    // asked afresh.
    if (stage() && raw->parent() == this) raw->broadcastEventWith(Event::ADDED_TO_STAGE);
    return raw;
}

DisplayObjectContainer::Child DisplayObjectContainer::removeChild(DisplayObject* child, bool dispose) {
    int i = getChildIndex(child);
    if (i < 0) return nullptr;
    return removeChildAt(i, dispose);
}

DisplayObjectContainer::Child DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren()) throw std::out_of_range("Invalid child index");
    Child child = children_[static_cast<std::size_t>(index)];
    // Listeners below may free this container (take it off its owner).
    auto keepSelf = sharedSelf();
    // Both events go out while the child is still attached: REMOVED can bubble to the ancestors,
    // and listeners can still read the parent and stage.
    child->dispatchEventWith(Event::REMOVED, true);
    if (stage()) child->broadcastEventWith(Event::REMOVED_FROM_STAGE);
    // Listeners may have moved things around.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        treeWillChange();
        children_.erase(it);
        child->setParent(nullptr);
        setRequiresRedraw();
        if (renderPasses > 0) keptDuringRender().push_back(child);
    }
    if (dispose) child->dispose();
    return child;
}

void DisplayObjectContainer::removeChildren(int begin, int end, bool dispose) {
    if (end < 0 || end >= numChildren()) end = numChildren() - 1;
    // Removing at begin shifts the rest down, so the index stays put while i only counts. With
    // children A to E and the range 1 to 3, this takes B, C and D. The second test ends the loop
    // early when listeners have removed further children.
    for (int i = begin; i <= end && begin < numChildren(); ++i) removeChildAt(begin, dispose);
}

DisplayObject* DisplayObjectContainer::getChildAt(int index) const { return childAt(index).get(); }

DisplayObjectContainer::Child DisplayObjectContainer::childAt(int index) const {
    int n = numChildren();
    if (index < 0) index += n;
    if (index < 0 || index >= n) throw std::out_of_range("Invalid child index");
    return children_[static_cast<std::size_t>(index)];
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
    int old = getChildIndex(child);
    if (old < 0) throw std::invalid_argument("The object is not a child of this container");
    if (index < 0 || index >= numChildren()) throw std::out_of_range("Invalid child index");
    if (old == index) return;
    treeWillChange();
    Child c = children_[static_cast<std::size_t>(old)];
    // The index is the place in the finished list: moving A in A B C D to 2 gives B C D, then B C
    // A D. The highest index allowed equals the shortened list's size, which is still a valid
    // insert position.
    children_.erase(children_.begin() + old);
    children_.insert(children_.begin() + index, std::move(c));
    setRequiresRedraw();
}

void DisplayObjectContainer::swapChildren(DisplayObject* a, DisplayObject* b) {
    int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0) throw std::invalid_argument("The object is not a child of this container");
    if (ia != ib) treeWillChange();
    std::swap(children_[static_cast<std::size_t>(ia)], children_[static_cast<std::size_t>(ib)]);
    if (ia != ib) setRequiresRedraw();
}

DisplayObject* DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c.get();
    return nullptr;
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* o = object; o; o = o->parent())
        if (o == this) return true;
    return false;
}

void DisplayObjectContainer::sortChildren(const std::function<int(DisplayObject*, DisplayObject*)>& compare) {
    const auto less = [&](const Child& a, const Child& b) { return compare(a.get(), b.get()) < 0; };
    // Sorted layers sort often: an order that stands is no change to draw.
    if (std::is_sorted(children_.begin(), children_.end(), less)) return;
    treeWillChange();
    std::stable_sort(children_.begin(), children_.end(), less);
    setRequiresRedraw();
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
    if (children_.empty()) return DisplayObject::getBounds(targetSpace);
    bool first = true;
    Rectangle out;
    for (const auto& c : children_) {
        Rectangle b = c->getBounds(targetSpace);
        // The first child's box replaces the default one, which would otherwise count as a child.
        // Boxes (0, 0, 10, 10) and (20, 5, 10, 10) give (0, 0, 30, 15). Invisible children count
        // too.
        if (first) {
            out = b;
            first = false;
        } else {
            double l = std::min(out.x, b.x), t = std::min(out.y, b.y);
            out = Rectangle(l, t, std::max(out.right(), b.right()) - l, std::max(out.bottom(), b.bottom()) - t);
        }
    }
    return out;
}

DisplayObject* DisplayObjectContainer::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    if (mask() && !hitTestMask(localPoint)) return nullptr;
    for (int i = numChildren() - 1; i >= 0; --i) {
        DisplayObject* c = children_[static_cast<std::size_t>(i)].get();
        if (c->blendMode() == BlendMode::Mask) continue;
        // The inverse takes the point into the child's space: for an unrotated child at x 100 with
        // scale 2 and no pivot, x 120 becomes 10.
        Point p = c->transformationMatrix().inverted().transformPoint(localPoint);
        if (DisplayObject* hit = c->hitTest(p)) return hit;
    }
    return nullptr;
}

void DisplayObjectContainer::render(Painter& painter) {
    // By index, no copy of the list each frame; a child that leaves while
    // it draws is kept by the pass. A child's render hook may change the
    // list: carry on after where the child now stands, or, when it left,
    // with what took its place.
    RenderPass pass;
    for (int i = 0; i < numChildren(); ++i) {
        DisplayObject* c = children_[static_cast<std::size_t>(i)].get();
        painter.renderObject(*c);
        if (i < numChildren() && children_[static_cast<std::size_t>(i)].get() == c) continue;
        int now = getChildIndex(c);
        // A child drawn at 2 that now stands at 3 sets i to 3, and 4 comes next. One that left
        // sets i to 1, so the loop returns to 2 and draws its new occupant.
        i = now >= 0 ? now : i - 1;
    }
}

void DisplayObjectContainer::dispose() {
    if (!children_.empty()) treeWillChange();
    // The list is emptied before the children are disposed, so code run by their dispose cannot
    // disturb this loop. No REMOVED events are sent from here.
    std::vector<Child> list;
    list.swap(children_);
    for (auto& c : list) {
        c->setParent(nullptr);
        c->dispose();
    }
    if (renderPasses > 0) {
        auto& kept = keptDuringRender();
        kept.insert(kept.end(), list.begin(), list.end());
    }
    DisplayObject::dispose();
}

void DisplayObjectContainer::broadcastEvent(Event& event) { DisplayObject::broadcastEvent(event); }

void DisplayObjectContainer::collectSubtree(std::vector<std::shared_ptr<DisplayObject>>& out) {
    DisplayObject::collectSubtree(out);
    for (auto& c : children_) c->collectSubtree(out);
}

void DisplayObjectContainer::collectFrameListeners(std::vector<std::shared_ptr<DisplayObject>>& out) {
    DisplayObject::collectFrameListeners(out);
    // A zero count means that nothing in the branch listens, so it is skipped unvisited.
    for (auto& c : children_)
        if (c->frameListeners_ != 0) c->collectFrameListeners(out);
}

}  // namespace platform
