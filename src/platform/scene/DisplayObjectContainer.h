#pragma once
// A display object with children, drawn bottom to top. The container owns
// its children, so it only takes objects that a shared_ptr owns. An untouchable container shields its whole subtree from
// touches.

#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/DisplayObject.h"

namespace platform {

class DisplayObjectContainer : public DisplayObject {
public:
    using Child = std::shared_ptr<DisplayObject>;

    DisplayObjectContainer();
    ~DisplayObjectContainer() override;

    // Takes the child from its old parent. Returns the child. An object that
    // no shared_ptr owns (a plain or unique_ptr-held object, one still in its
    // constructor, a pointer that owns nothing) is refused with
    // std::invalid_argument: the container could not keep it alive.
    DisplayObject* addChild(Child child);
    DisplayObject* addChild(DisplayObject* child);
    // Throws std::out_of_range "Invalid child index" outside 0..numChildren.
    DisplayObject* addChildAt(Child child, int index);
    DisplayObject* addChildAt(DisplayObject* child, int index);
    // Returns the child (kept alive by the returned pointer); null when it is
    // not a child.
    Child removeChild(DisplayObject* child, bool dispose = false);
    Child removeChildAt(int index, bool dispose = false);
    // Removes children from begin to end, both included (end -1: the last).
    void removeChildren(int begin = 0, int end = -1, bool dispose = false);

    DisplayObject* getChildAt(int index) const;  // negative: from the end; out of range: throws
    Child childAt(int index) const;
    int getChildIndex(const DisplayObject* child) const;  // -1 when not a child
    // Throws std::invalid_argument for an object that is not a child and
    // std::out_of_range for an index outside the children.
    void setChildIndex(DisplayObject* child, int index);
    void swapChildren(DisplayObject* a, DisplayObject* b);
    DisplayObject* getChildByName(const std::string& name) const;
    // Whether the object is this container or lies anywhere below it.
    bool contains(const DisplayObject* object) const;
    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<Child>& children() const { return children_; }
    // Stable sort by a comparator (negative: a before b).
    void sortChildren(const std::function<int(DisplayObject*, DisplayObject*)>& compare);

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    void render(Painter& painter) override;
    // Disposes and releases every child, then itself.
    void dispose() override;
    void broadcastEvent(Event& event) override;

    // While one lives (the painter makes one around every pass), a child
    // taken off a container or let go by a disposed one is kept until the
    // last ends: a render hook may take objects off the display list, and
    // the walk never reaches a freed one.
    class RenderPass {
    public:
        RenderPass();
        ~RenderPass();
        RenderPass(const RenderPass&) = delete;
        RenderPass& operator=(const RenderPass&) = delete;
    };

protected:
    void collectSubtree(std::vector<std::shared_ptr<DisplayObject>>& out) override;
    void collectFrameListeners(std::vector<std::shared_ptr<DisplayObject>>& out) override;

private:
    std::vector<Child> children_;
};

}  // namespace platform
