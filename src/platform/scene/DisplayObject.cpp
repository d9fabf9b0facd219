/*
 * Implements the base node of the display tree: its transform, bounds, mask, redraw marks,
 * broadcasts and properties by name. Setters mark what changed, and the matrix is composed again
 * when it is next asked for. Bounds, hit tests and conversions between spaces go through
 * getTransformationMatrix, which climbs the parent links. Each node also counts the frame
 * listeners at and below it, so a frame broadcast can skip a silent tree and collect the listeners
 * alone. That shortcut holds only if treeWillChange runs before the tree is altered.
 */
#include "platform/scene/DisplayObject.h"

#include <cmath>
#include <vector>

#include "core/Log.h"
#include "core/Num.h"

#include "platform/scene/DisplayObjectContainer.h"
#include "platform/render/FragmentFilter.h"
#include "platform/render/Painter.h"
#include "platform/render/RetainedGeometry.h"
#include "platform/scene/Stage.h"

namespace platform {

namespace {
constexpr double kPi = 3.141592653589793;

// Built once, on first use, and shared by all display objects. Entries call through member
// pointers, so an override of a virtual getter or setter is the one that runs.
const core::PropertyTable<DisplayObject>& displayProperties() {
    static const core::PropertyTable<DisplayObject> table = [] {
        core::PropertyTable<DisplayObject> t;
        auto num = [&t](const char* name, double (DisplayObject::*get)() const, void (DisplayObject::*set)(double)) {
            t.add(name, [get](const DisplayObject& o) { return core::Value((o.*get)()); },
                  [set](DisplayObject& o, const core::Value& v) { (o.*set)(v.asFloat()); });
        };
        // "x", "y", "alpha", "scaleX", "scaleY" and "rotation", the names
        // tweens step every frame, are answered before the table is asked.
        num("pivotX", &DisplayObject::pivotX, &DisplayObject::setPivotX);
        num("pivotY", &DisplayObject::pivotY, &DisplayObject::setPivotY);
        num("scale", &DisplayObject::scale, &DisplayObject::setScale);
        num("width", &DisplayObject::width, &DisplayObject::setWidth);
        num("height", &DisplayObject::height, &DisplayObject::setHeight);
        t.add("visible", [](const DisplayObject& o) { return core::Value(o.visible()); },
              [](DisplayObject& o, const core::Value& v) { o.setVisible(v.asBool()); });
        t.add("touchable", [](const DisplayObject& o) { return core::Value(o.touchable()); },
              [](DisplayObject& o, const core::Value& v) { o.setTouchable(v.asBool()); });
        t.add("name", [](const DisplayObject& o) { return core::Value(o.name()); },
              [](DisplayObject& o, const core::Value& v) { o.setName(v.isText() ? v.asText() : v.toString()); });
        t.add("blendMode", [](const DisplayObject& o) { return core::Value(o.blendModeName()); },
              [](DisplayObject& o, const core::Value& v) { o.setBlendMode(v.asText()); });
        auto ro = [&t](const char* name, double (DisplayObject::*get)() const) {
            t.add(name, [get](const DisplayObject& o) { return core::Value((o.*get)()); });
        };
        ro("halfW", &DisplayObject::halfW);
        ro("halfH", &DisplayObject::halfH);
        ro("cachedH", &DisplayObject::cachedH);
        ro("hitPosX", &DisplayObject::hitPosX);
        ro("hitPosY", &DisplayObject::hitPosY);
        ro("hitPosBottomY", &DisplayObject::hitPosBottomY);
        auto whole = [&t](const char* name, int (DisplayObject::*get)() const, int (DisplayObject::*set)(int)) {
            t.add(name, [get](const DisplayObject& o) { return core::Value((o.*get)()); },
                  [set](DisplayObject& o, const core::Value& v) { (o.*set)(v.asInt()); });
        };
        whole("hitPosOffsetX", &DisplayObject::hitPosOffsetX, &DisplayObject::setHitPosOffsetX);
        whole("hitPosOffsetY", &DisplayObject::hitPosOffsetY, &DisplayObject::setHitPosOffsetY);
        whole("visibleOffsetX", &DisplayObject::visibleOffsetX, &DisplayObject::setVisibleOffsetX);
        whole("visibleOffsetY", &DisplayObject::visibleOffsetY, &DisplayObject::setVisibleOffsetY);
        return t;
    }();
    return table;
}
}  // namespace

double DisplayObject::halfW() const {
    // Measured only while the field still holds the sentinel; after that the stored half is
    // answered.
    if (mHalfW == kSizeNotComputed) mHalfW = width() * 0.5;
    return mHalfW;
}

double DisplayObject::halfH() const {
    if (mHalfH == kSizeNotComputed) {
        // One measurement fills both fields, which is why cachedH() can leave the work to this
        // method.
        mCachedH = height();
        mHalfH = mCachedH * 0.5;
    }
    return mHalfH;
}

double DisplayObject::cachedH() const {
    if (mCachedH == kSizeNotComputed) halfH();
    return mCachedH;
}

void DisplayObject::pivotCentre() {
    setPivotX(halfW());
    setPivotY(halfH());
}

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

void DisplayObject::setX(double v) {
    // Marks only a real change, as the setters below do, so stepping to the value already held
    // does not cause a new matrix.
    if (x_ != v) x_ = v, markTransformChanged();
}
void DisplayObject::setY(double v) {
    if (y_ != v) y_ = v, markTransformChanged();
}
void DisplayObject::setPivotX(double v) {
    if (pivotX_ != v) pivotX_ = v, markTransformChanged();
}
void DisplayObject::setPivotY(double v) {
    if (pivotY_ != v) pivotY_ = v, markTransformChanged();
}
void DisplayObject::setScaleX(double v) {
    if (scaleX_ != v) scaleX_ = v, markTransformChanged();
}
void DisplayObject::setScaleY(double v) {
    if (scaleY_ != v) scaleY_ = v, markTransformChanged();
}
void DisplayObject::setScale(double v) {
    setScaleX(v);
    setScaleY(v);
}
void DisplayObject::setRotation(double r) {
    // An infinity would become NaN in fmod, and a NaN would spread through the matrix to
    // everything below this object, so the old angle stays.
    if (!std::isfinite(r)) {
        core::Log::warn("DisplayObject: rotation " + core::Num::toString(r) + " refused, it stays " +
                        core::Num::toString(rotation_));
        return;
    }
    if (r < -kPi || r > kPi) {
        // Kept within -pi to pi. fmod leaves less than one full turn with the sign of r, so a
        // single turn more or less is enough: 10 gives about 3.717, then -2.566.
        r = std::fmod(r, 2 * kPi);
        if (r < -kPi) {
            r += 2 * kPi;
        } else if (r > kPi) {
            r -= 2 * kPi;
        }
    }
    if (rotation_ != r) rotation_ = r, markTransformChanged();
}
void DisplayObject::setAlpha(double v) {
    // Clamped before the comparison, so 1.5 on an opaque object changes nothing.
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    if (alpha_ != v) alpha_ = v, setRequiresRedraw();
}
void DisplayObject::setVisible(bool v) {
    if (visible_ != v) visible_ = v, setRequiresRedraw();
}

std::string DisplayObject::blendModeName() const { return platform::blendModeName(blendMode_); }
void DisplayObject::setBlendMode(BlendMode m) {
    if (blendMode_ != m) blendMode_ = m, setRequiresRedraw();
}
void DisplayObject::setBlendMode(const std::string& name) { setBlendMode(blendModeFromName(name)); }

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
    mask_ = std::move(mask);
    setRequiresRedraw();
}

void DisplayObject::setFilter(std::shared_ptr<FragmentFilter> filter) {
    filter_ = std::move(filter);
    setRequiresRedraw();
}

void DisplayObject::setRequiresRedraw() {
    requiresRedraw_ = true;
    // An ancestor already marked has its own ancestors marked too.
    for (DisplayObject* p = parent_; p && !p->descendantChanged_; p = p->parent_) p->descendantChanged_ = true;
}

DisplayObject* DisplayObject::base() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return const_cast<DisplayObject*>(o);
}

Stage* DisplayObject::stage() const { return base()->asStage(); }

EventDispatcher* DisplayObject::bubbleParent() const { return parent_; }

// An object that no shared_ptr owns makes lock() give null. The result then still points at this
// object but owns nothing, so it does not keep the object alive.
std::shared_ptr<DisplayObject> DisplayObject::sharedSelf() {
    auto p = weak_from_this().lock();
    return std::shared_ptr<DisplayObject>(p, this);
}

// Measured in the parent's space, so the object's own scale and rotation count. Without a parent
// the target is null, and its own matrix still applies.
double DisplayObject::width() const { return getBounds(parent_).width; }
double DisplayObject::height() const { return getBounds(parent_).height; }

void DisplayObject::setWidth(double v) {
    // At scale 0 there is no width to take a ratio from, so it is measured at 1.
    if (scaleX_ == 0) setScaleX(1);
    double actual = width();
    // Scales by wanted over actual: scaleX 0.5 with a width of 50, set to 200, becomes 2. An
    // object that still measures 0 keeps its scale, which avoids a division by zero.
    if (actual != 0) setScaleX(scaleX_ * v / actual);
}

void DisplayObject::setHeight(double v) {
    if (scaleY_ == 0) setScaleY(1);
    double actual = height();
    if (actual != 0) setScaleY(scaleY_ * v / actual);
}

// With no content of its own, the object is its origin: a rectangle without size.
Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    Point p = getTransformationMatrix(targetSpace).transformPoint(0, 0);
    return Rectangle(p.x, p.y, 0, 0);
}

// Takes this object's space to its parent's. Several setter calls cost one composition, made here.
// The reference is to the cached matrix, which a later call may overwrite.
const Matrix& DisplayObject::transformationMatrix() const {
    if (transformChanged_) {
        matrix_ = Matrix::compose(x_, y_, pivotX_, pivotY_, scaleX_, scaleY_, rotation_);
        transformChanged_ = false;
    }
    return matrix_;
}

// Gives the matrix from this object's space to the target's. A null target means the space above
// the root, with the root's own matrix included.
Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this) return Matrix();
    // A direct parent needs only the cached matrix, without the search for an ancestor.
    if (targetSpace == parent_ && parent_) return transformationMatrix();
    // This object up to the common ancestor, then down into the target.
    std::vector<const DisplayObject*> mine;
    for (const DisplayObject* o = this; o; o = o->parent_) mine.push_back(o);
    const DisplayObject* common = nullptr;
    if (targetSpace) {
        // Climbing from the target, the first node also found in `mine` is the nearest common
        // ancestor. It may be the target itself, or null when the two are in separate trees.
        for (const DisplayObject* o = targetSpace; o && !common; o = o->parent_)
            for (const DisplayObject* m : mine)
                if (m == o) {
                    common = o;
                    break;
                }
    }
    Matrix result;
    // Starts with the object's own matrix and adds each parent's after it, so the innermost
    // transform applies first.
    for (const DisplayObject* o = this; o && o != common; o = o->parent_) {
        result.concat(o->transformationMatrix());
    }
    // Nothing to descend when the target is null or lies on this object's own chain.
    if (!targetSpace || targetSpace == common) return result;
    Matrix down;
    for (const DisplayObject* o = targetSpace; o && o != common; o = o->parent_) down.concat(o->transformationMatrix());
    // `down` leads from the target up to the ancestor, so its inverse leads back down. For
    // siblings at x 10 and x 30, the first one's origin lands at -20 in the second's space.
    down.invert();
    result.concat(down);
    return result;
}

Point DisplayObject::localToGlobal(const Point& local) const {
    return getTransformationMatrix(nullptr).transformPoint(local);
}

Point DisplayObject::globalToLocal(const Point& global) const {
    return getTransformationMatrix(nullptr).inverted().transformPoint(global);
}

bool DisplayObject::hitTestMask(const Point& localPoint) const {
    if (!mask_) return true;
    // A mask on the display list stands in its own place; otherwise it lies
    // in this object's space.
    const DisplayObject* space = mask_->stage() ? nullptr : this;
    Point p = localPoint;
    if (space == nullptr) p = localToGlobal(localPoint);
    // Must start from the mask's space and end in the one p is in: the whole chain for a mask on
    // the stage, its own matrix alone otherwise.
    Matrix m = mask_->stage() ? mask_->getTransformationMatrix(nullptr) : mask_->transformationMatrix();
    Point inMask = m.inverted().transformPoint(p);
    // Tests the mask's bounds, not its shape, so the empty corner of a round mask counts as
    // inside. As the point was brought into the mask's space, a rotated mask needs no larger box.
    Rectangle b = mask_->getBounds(mask_.get());
    return b.containsPoint(inMask);
}

DisplayObject* DisplayObject::hitTest(const Point& localPoint) {
    if (!visible_ || !touchable_) return nullptr;
    if (mask_ && !hitTestMask(localPoint)) return nullptr;
    return getBounds(this).containsPoint(localPoint) ? this : nullptr;
}

void DisplayObject::render(Painter&) {}

void DisplayObject::dispose() {
    disposed_ = true;
    removeEventListeners();
    if (filter_) filter_.reset();
    mask_.reset();
    retained_.reset();
    // parent_ is left as it is, so the mark still reaches the ancestors.
    setRequiresRedraw();
}

void DisplayObject::collectSubtree(std::vector<std::shared_ptr<DisplayObject>>& out) { out.push_back(sharedSelf()); }

// Has to list objects in the same order as collectSubtree, because treeWillChange may swap one
// list for the other during a walk and go on from the same object.
void DisplayObject::collectFrameListeners(std::vector<std::shared_ptr<DisplayObject>>& out) {
    if (hearsFrames()) out.push_back(sharedSelf());
}

void DisplayObject::setParent(DisplayObjectContainer* p) {
    if (frameListeners_ != 0) {
        // Moves this subtree's count from the old ancestors to the new ones, and has to come
        // before parent_ changes, since the old chain is reached through it. A subtree with 3
        // leaving a root that counts 5 leaves 2 there.
        for (DisplayObject* o = parent_; o; o = o->parent_) o->frameListeners_ -= frameListeners_;
        for (DisplayObject* o = p; o; o = o->parent_) o->frameListeners_ += frameListeners_;
    }
    parent_ = p;
}

namespace {

// The lists of the objects a broadcast reaches are kept and reused, one per
// nesting level (a listener may broadcast again).
using ObjectList = std::vector<std::shared_ptr<DisplayObject>>;
struct Buffers {
    std::vector<ObjectList> lists;
    std::size_t depth = 0;
};
Buffers& buffers() {
    static Buffers b;
    return b;
}

// Lends the list of the current nesting level for one scope. The list is moved out of its slot, so
// a nested broadcast that resizes `lists` cannot move it while it is in use. Loans have to end in
// reverse order, as the depth alone names the slot to return to.
class Borrowed {
public:
    Borrowed() {
        Buffers& b = buffers();
        if (b.lists.size() <= b.depth) b.lists.resize(b.depth + 1);
        list = std::move(b.lists[b.depth]);
        list.clear();
        ++b.depth;
    }
    ~Borrowed() {
        Buffers& b = buffers();
        --b.depth;
        list.clear();  // let go of the objects, keep the room
        b.lists[b.depth] = std::move(list);
    }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;
    ObjectList list;
};

// An "enterFrame" broadcast under way. It starts with the listeners alone;
// before the first change to the tree, or the first object that starts to
// listen, it takes the whole tree as it stood at its start (still unchanged
// then), so it reaches what a broadcast over every object would.
struct FrameWalk {
    DisplayObject* root;
    // The broadcast's borrowed list, replaced in place when the walk takes the whole tree.
    ObjectList* list;
    std::size_t at;  // the object being delivered to
    bool whole;
};
// The walks under way, innermost last.
std::vector<FrameWalk*>& frameWalks() {
    static std::vector<FrameWalk*> walks;
    return walks;
}
// How many walks have `whole` false; at zero, treeWillChange returns at once.
int listenerOnlyWalks = 0;

}  // namespace

// Call it before the change, while the links still show the tree as the walk found it. With root,
// A, B, C and listeners on A and C, a change made during A turns the list [A, C] at 0 into [root,
// A, B, C] at 1: B and C follow, and root is not gone back to.
void DisplayObject::treeWillChange() {
    if (listenerOnlyWalks == 0) return;
    for (FrameWalk* w : frameWalks()) {
        if (w->whole) continue;
        ObjectList all;
        w->root->collectSubtree(all);
        // Stays valid during the search, since the old list holds the object until the match is
        // found.
        const DisplayObject* current = (*w->list)[w->at].get();
        for (std::size_t k = 0; k < all.size(); ++k) {
            if (all[k].get() != current) continue;
            *w->list = std::move(all);
            w->at = k;
            w->whole = true;
            --listenerOnlyWalks;
            break;
        }
    }
}

void DisplayObject::frameListeningChanged(bool listening) {
    // A new listener further on must still be reached by a walk under way, so the walks are
    // widened first. One that stops needs none of this: the broadcast asks hearsFrames() again
    // before it delivers.
    if (listening) treeWillChange();
    const int change = listening ? 1 : -1;
    for (DisplayObject* o = this; o; o = o->parent_) o->frameListeners_ += change;
}

// Calls the listeners of this object and those below it one object at a time, from a list
// collected beforehand, so listeners may alter the tree while it runs.
void DisplayObject::broadcastEvent(Event& event) {
    Borrowed borrowed;
    ObjectList& all = borrowed.list;
    if (isFrameType(event.type())) {
        if (frameListeners_ == 0) return;
        collectFrameListeners(all);
        FrameWalk walk{this, &all, 0, false};
        frameWalks().push_back(&walk);
        ++listenerOnlyWalks;
        // Undoes the registration on every way out, an exception included. It is destroyed before
        // `borrowed`, so no registered walk outlives its list. A walk that became whole was
        // already taken off the count by treeWillChange.
        struct Leave {
            FrameWalk& walk;
            ~Leave() {
                frameWalks().pop_back();
                if (!walk.whole) --listenerOnlyWalks;
            }
        } leave{walk};
        // Both the size and walk.at are read afresh on each turn, since a listener may have caused
        // the list to be replaced.
        for (; walk.at < all.size(); ++walk.at) {
            // Held: the list may be replaced by the whole tree meanwhile.
            const std::shared_ptr<DisplayObject> o = all[walk.at];
            // A widened list also holds objects that do not listen, and a listener may have
            // stopped since it was collected.
            if (!o->hearsFrames()) continue;
            event.setTarget(o.get());
            // One event serves all objects; without the reset, a listener that stops it at one
            // object would silence the rest.
            event.resetPropagation();
            o->invokeListeners(event);
        }
        return;
    }
    // Other types have no count, so the whole subtree is collected. An object removed meanwhile is
    // still held and reached; one added meanwhile is not.
    collectSubtree(all);
    for (const auto& o : all) {
        if (!o->hasEventListener(event.type())) continue;
        event.setTarget(o.get());
        event.resetPropagation();
        o->invokeListeners(event);
    }
}

void DisplayObject::broadcastEventWith(const std::string& type, core::Value data) {
    Event e(type, false, std::move(data));
    broadcastEvent(e);
}

std::optional<core::Value> DisplayObject::getProperty(std::string_view name) const {
    // A tween reads the names it steps when it starts: straight to their
    // getters (they are not in the table).
    switch (name.size()) {
        case 1:
            if (name[0] == 'x') return core::Value(x());
            if (name[0] == 'y') return core::Value(y());
            break;
        case 5:
            if (name == "alpha") return core::Value(alpha());
            break;
        case 6:
            if (name == "scaleX") return core::Value(scaleX());
            if (name == "scaleY") return core::Value(scaleY());
            break;
        case 8:
            if (name == "rotation") return core::Value(rotation());
            break;
        default:
            break;
    }
    // A name missing from the table goes on to the base class.
    if (auto v = displayProperties().get(*this, name)) return v;
    return EventDispatcher::getProperty(name);
}

bool DisplayObject::setProperty(std::string_view name, const core::Value& value) {
    // The names tweens step every frame go straight to their (virtual)
    // setters; every other name is looked up in the table.
    switch (name.size()) {
        case 1:
            // The setter returns nothing; the comma makes the statement answer true, also when the
            // setter keeps the old value.
            if (name[0] == 'x') return setX(value.asFloat()), true;
            if (name[0] == 'y') return setY(value.asFloat()), true;
            break;
        case 5:
            if (name == "alpha") return setAlpha(value.asFloat()), true;
            break;
        case 6:
            if (name == "scaleX") return setScaleX(value.asFloat()), true;
            if (name == "scaleY") return setScaleY(value.asFloat()), true;
            break;
        case 8:
            if (name == "rotation") return setRotation(value.asFloat()), true;
            break;
        default:
            break;
    }
    if (displayProperties().set(*this, name, value)) return true;
    return EventDispatcher::setProperty(name, value);
}

}  // namespace platform
