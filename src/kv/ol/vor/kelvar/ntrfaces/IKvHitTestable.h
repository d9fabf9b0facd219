#pragma once
// Display objects that carry a rectangular hit area. The area's width and
// height are set by `setHitArea` and never scale or rotate with the object;
// its x and y are moved to the object's hit position (x - pivot + hit
// offset, in the parent's coordinates) every time `getHitArea` is asked.

#include "kv/ol/vor/kelvar/ntrfaces/KvHitRect.h"

namespace kv::ol::vor::kelvar::ntrfaces {

class IKvHitTestable {
public:
    virtual ~IKvHitTestable() = default;
    // Replaces the hit area by (0, 0, width, height); a non-zero offset is
    // written to the object's hit offset, a zero one leaves it.
    virtual void setHitArea(int width, int height, int offsetX = 0, int offsetY = 0) = 0;
    // The object's own rectangle, moved to its hit position; nullptr when
    // the object has none (some classes raise an error instead).
    virtual KvHitRect* getHitArea() = 0;
    virtual bool kvHitTest(IKvHitTestable* other) = 0;
    // A debugging aid: traces the area.
    virtual void debugDrawHitArea() = 0;
};

}  // namespace kv::ol::vor::kelvar::ntrfaces
