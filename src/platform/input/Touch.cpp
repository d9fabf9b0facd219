/*
 * Keeps a touch's current and previous global points, converts them into an object's own space on
 * request, and tells whether the target sits in a given subtree. The target is held as a weak
 * reference beside a raw pointer; the first decides whether the second may be used.
 */
#include "platform/input/Touch.h"

#include "platform/scene/DisplayObject.h"
#include "platform/scene/DisplayObjectContainer.h"

namespace platform {

void Touch::setPosition(double x, double y) {
    previousGlobalX_ = globalX_;
    previousGlobalY_ = globalY_;
    globalX_ = x;
    globalY_ = y;
}

void Touch::setTarget(DisplayObject* t) {
    target_ = core::WeakRef<core::Object>(t);
    rawTarget_ = t;
}

Point Touch::getLocation(const DisplayObject* space) const {
    Point g(globalX_, globalY_);
    return space ? space->globalToLocal(g) : g;
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
    Point g(previousGlobalX_, previousGlobalY_);
    return space ? space->globalToLocal(g) : g;
}

Point Touch::getMovement(const DisplayObject* space) const {
    Point a = getLocation(space), b = getPreviousLocation(space);
    return {a.x - b.x, a.y - b.y};
}

// The walk up the parents starts at the target itself, so an object counts as touched by its own
// touches.
bool Touch::isTouching(const DisplayObject* object) const {
    if (!object || !target_.valid()) return false;
    for (const DisplayObject* o = rawTarget_; o; o = o->parent())
        if (o == object) return true;
    return false;
}

}  // namespace platform
