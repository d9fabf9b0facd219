/*
 * Limits hits to the stage's rectangle, edges included: a child reaching beyond it cannot be hit
 * there, and empty places yield the stage itself.
 */
#include "platform/scene/Stage.h"

namespace platform {

Stage::Stage(double width, double height, std::uint32_t color) : width_(width), height_(height), color_(color) {}

DisplayObject* Stage::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    if (localPoint.x < 0 || localPoint.y < 0 || localPoint.x > width_ || localPoint.y > height_) return nullptr;
    if (DisplayObject* hit = DisplayObjectContainer::hitTest(localPoint)) return hit;
    return this;
}

}  // namespace platform
