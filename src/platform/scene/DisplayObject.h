#pragma once
// The base of everything on the display list.
//
// Transform order: pivot, scale, rotation (radians), translation. Bounds,
// hit tests, touches and tweens need no renderer; rendering is a separate
// pass (Painter) over the tree.
//
// Display objects are owned through std::shared_ptr: a container holds its
// children, a juggler the clips it runs. An object is added to a container
// only once a shared_ptr owns it, never from its own constructor: one that
// announces itself is made first and announced after (core::makeAnnounced). `dispose` frees what the object
// holds and takes off its listeners; a disposed object may be set up and
// shown again.
//
// Tweens and queries read and write properties by name through
// getProperty/setProperty; the setters go through the virtual setters, so a
// subclass's override runs. Subclasses register further names by chaining
// their own table in front of this one.

#include <memory>
#include <optional>
#include <string>

#include "platform/scene/BlendMode.h"
#include "platform/events/EventDispatcher.h"
#include "platform/geometry/Matrix.h"
#include "platform/geometry/Rectangle.h"

namespace platform {

class DisplayObjectContainer;
class FragmentFilter;
class Painter;
class Stage;
struct RetainedDraw;

class DisplayObject : public virtual EventDispatcher {
public:
    DisplayObject();
    ~DisplayObject() override;

    double x() const { return x_; }
    double y() const { return y_; }
    virtual void setX(double v);
    virtual void setY(double v);
    double pivotX() const { return pivotX_; }
    double pivotY() const { return pivotY_; }
    void setPivotX(double v);
    void setPivotY(double v);
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    virtual void setScaleX(double v);
    virtual void setScaleY(double v);
    // Reads scaleX; sets both axes.
    double scale() const { return scaleX_; }
    void setScale(double v);
    double rotation() const { return rotation_; }
    // Kept within -pi..pi. A non-finite angle (x / 0 gives infinity) is
    // refused with a log line: the rotation stays as it was.
    void setRotation(double radians);
    double alpha() const { return alpha_; }
    void setAlpha(double v);  // clamped to 0..1
    bool visible() const { return visible_; }
    virtual void setVisible(bool v);
    bool touchable() const { return touchable_; }
    void setTouchable(bool v) { touchable_ = v; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    BlendMode blendMode() const { return blendMode_; }
    std::string blendModeName() const;
    void setBlendMode(BlendMode m);
    void setBlendMode(const std::string& name);

    // The mask is drawn in this object's own space (or, when it is on the
    // display list itself, in its place); only what lies under it shows.
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> mask);
    const std::shared_ptr<FragmentFilter>& filter() const { return filter_; }
    void setFilter(std::shared_ptr<FragmentFilter> filter);

    DisplayObjectContainer* parent() const { return parent_; }
    // The top-most ancestor (the object itself when it has no parent).
    DisplayObject* base() const;
    Stage* stage() const;
    // This object as a stage, without a search of the class tree (stage()
    // asks it of the top-most ancestor whenever a child is added).
    virtual Stage* asStage() { return nullptr; }
    EventDispatcher* bubbleParent() const override;
    // The owning pointer of this object. For an object that nothing owns
    // through a shared_ptr (a stage held by value, an object inside its
    // constructor) it is a pointer that owns nothing: good for holding the
    // object while the caller knows it lives, never for keeping it (a
    // container refuses such an object).
    std::shared_ptr<DisplayObject> sharedSelf();

    // Size of the bounds in the parent's space; setting scales.
    virtual double width() const;
    virtual double height() const;
    virtual void setWidth(double v);
    virtual void setHeight(double v);

    // Bounds in `targetSpace` (null: global space).
    virtual Rectangle getBounds(const DisplayObject* targetSpace) const;
    // This object's own transform relative to its parent.
    const Matrix& transformationMatrix() const;
    // From this object's space to `targetSpace` (null: global space, every
    // ancestor's transform applied).
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    Point localToGlobal(const Point& local) const;
    Point globalToLocal(const Point& global) const;

    // The object under a point of this object's space: null when it is
    // invisible, untouchable, outside its mask, or the point is outside its
    // bounds. Transparent pixels count: hits are tested on bounds.
    virtual DisplayObject* hitTest(const Point& localPoint);
    // Whether a point of this object's space lies under the mask (true
    // without one).
    bool hitTestMask(const Point& localPoint) const;

    // --- Cached sizes, hit position and offsets ---------------------------
    // Half the width, half the height and the height, taken at the first
    // read (with the scale, rotation, texture and children of that moment)
    // and kept from then on.
    double halfW() const;
    double halfH() const;
    double cachedH() const;
    // The top-left corner of the hit box in the parent's space.
    double hitPosX() const { return x() - pivotX() + mHitPosOffsetX; }
    double hitPosY() const { return y() - pivotY() + mHitPosOffsetY; }
    // The bottom of the hit box plus the visible offset: a depth key.
    double hitPosBottomY() const { return y() - pivotY() + mHitPosOffsetY + cachedH() + mVisibleOffsetY; }
    int hitPosOffsetX() const { return mHitPosOffsetX; }
    int setHitPosOffsetX(int v) { return mHitPosOffsetX = v; }
    int hitPosOffsetY() const { return mHitPosOffsetY; }
    int setHitPosOffsetY(int v) { return mHitPosOffsetY = v; }
    int visibleOffsetX() const { return mVisibleOffsetX; }
    int setVisibleOffsetX(int v) { return mVisibleOffsetX = v; }
    int visibleOffsetY() const { return mVisibleOffsetY; }
    int setVisibleOffsetY(int v) { return mVisibleOffsetY = v; }
    // Pivot to the cached half sizes; a pivot that is already there is left
    // alone (no redraw).
    void pivotCentre();

    // Draws the object with the painter's current state (its own transform,
    // alpha and blend mode already applied).
    virtual void render(Painter& painter);
    virtual void dispose();
    bool isDisposed() const { return disposed_; }

    // Sends an event to this object and every descendant (not bubbling),
    // in tree order (an object before its children), to the objects of the
    // tree as it stood when the broadcast began: objects added meanwhile
    // hear the next one, objects taken off meanwhile still hear this one
    // when their turn comes and they still listen. "enterFrame" goes out
    // every frame: its broadcast visits only the branches that hold
    // listeners of it (each object counts those of its subtree).
    virtual void broadcastEvent(Event& event);
    void broadcastEventWith(const std::string& type, core::Value data = core::Value());
    // How many objects of this subtree, this one included, hear "enterFrame".
    int frameListenersBelow() const { return frameListeners_; }

    std::optional<core::Value> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, const core::Value& value) override;

    // Whether the object changed since it was last drawn. Every setter of
    // something that shows (transform, alpha, visibility, blend mode, mask,
    // filter, children, a mesh's texture, colours and vertices) sets it and
    // marks each ancestor as having a changed descendant; the painter clears
    // both once it has the subtree's vertices, and otherwise reuses them.
    bool requiresRedraw() const { return requiresRedraw_; }
    // Whether something below this object changed since it was last drawn.
    bool descendantChanged() const { return descendantChanged_; }
    void setRequiresRedraw();

protected:
    friend class DisplayObjectContainer;
    friend class Painter;
    void setParent(DisplayObjectContainer* p);
    void markTransformChanged() { transformChanged_ = true; setRequiresRedraw(); }
    // Collects this object and its descendants (containers override).
    virtual void collectSubtree(std::vector<std::shared_ptr<DisplayObject>>& out);
    // Collects the objects of the subtree that hear "enterFrame", in order.
    virtual void collectFrameListeners(std::vector<std::shared_ptr<DisplayObject>>& out);
    void frameListeningChanged(bool listening) override;
    // Called before any change to the order of the tree: an "enterFrame"
    // broadcast under way that knows only its listeners takes the whole
    // tree as it still stands (it may yet have to reach an object that
    // starts listening later in the broadcast).
    static void treeWillChange();

private:
    double x_ = 0, y_ = 0, pivotX_ = 0, pivotY_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true, touchable_ = true;
    bool disposed_ = false;
    bool requiresRedraw_ = true;
    bool descendantChanged_ = true;
    // Where the painter put this subtree's vertices last time (made on the
    // first draw of an object whose subtree holds only plain geometry).
    std::unique_ptr<RetainedDraw> retained_;
    std::string name_;
    BlendMode blendMode_ = BlendMode::Auto;
    std::shared_ptr<DisplayObject> mask_;
    std::shared_ptr<FragmentFilter> filter_;
    DisplayObjectContainer* parent_ = nullptr;
    // Objects of this subtree, this one included, that hear "enterFrame".
    int frameListeners_ = 0;
    mutable Matrix matrix_;
    mutable bool transformChanged_ = true;
    // 2147483647 marks a size not computed yet.
    static constexpr double kSizeNotComputed = 2147483647.0;
    mutable double mHalfW = kSizeNotComputed;
    mutable double mHalfH = kSizeNotComputed;
    mutable double mCachedH = kSizeNotComputed;
    int mHitPosOffsetX = 0;
    int mHitPosOffsetY = 0;
    int mVisibleOffsetY = 0;
    int mVisibleOffsetX = 0;
};

}  // namespace platform
