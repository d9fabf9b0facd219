#pragma once
// The hit area that the in-house displays carry: width and height from
// `setHitArea`, x and y moved to the owner's hit position on every ask.

#include <optional>

#include "kv/ol/vor/kelvar/ntrfaces/KvHitRect.h"
#include "platform/scene/DisplayObject.h"

namespace kv::ol::vor::kelvar::display {

class KvHitArea {
public:
    void set(platform::DisplayObject& owner, int width, int height, int offsetX, int offsetY) {
        rect_ = ntrfaces::KvHitRect{0, 0, static_cast<double>(width), static_cast<double>(height)};
        if (offsetX != 0) owner.setHitPosOffsetX(offsetX);
        if (offsetY != 0) owner.setHitPosOffsetY(offsetY);
    }
    // The same rectangle every time, at the owner's hit position; nullptr
    // without one.
    ntrfaces::KvHitRect* get(const platform::DisplayObject& owner) {
        if (!rect_) return nullptr;
        rect_->x = owner.hitPosX();
        rect_->y = owner.hitPosY();
        return &*rect_;
    }
    // Traces the area; no debug image class is registered, so nothing is
    // drawn.
    void debugDraw(const platform::DisplayObject& owner);
    bool has() const { return rect_.has_value(); }
    void clear() { rect_.reset(); }

private:
    std::optional<ntrfaces::KvHitRect> rect_;
};

}  // namespace kv::ol::vor::kelvar::display
