#pragma once
// Hit tests of the in-house display library: two hit areas against each
// other, and two bitmaps in their opaque parts.

#include "kv/ol/vor/kelvar/ntrfaces/IKvHitTestable.h"
#include "platform/textures/BitmapData.h"
#include "platform/geometry/Point.h"

namespace kv::ol::vor::kelvar::simplephys {

class KvSimpleHitTest {
public:
    KvSimpleHitTest() = delete;

    // Whether the hit areas of a and b overlap with a positive area; false
    // when either is missing or has no hit area. The rectangles are compared
    // as they are, so both objects should share one parent space.
    static bool hitTest(ntrfaces::IKvHitTestable* a, ntrfaces::IKvHitTestable* b);
    static bool intersects(const ntrfaces::KvHitRect& a, const ntrfaces::KvHitRect& b);
    // Whether the two bitmaps, their top-left corners at the given points,
    // share a point whose alpha reaches the threshold (0 to 255) in both:
    // the bitmap's own overlap test.
    static bool hitTestRaw(const platform::BitmapData& bitmap1, const platform::Point& position1,
                           const platform::BitmapData& bitmap2, const platform::Point& position2,
                           int alphaThreshold = 255);
};

}  // namespace kv::ol::vor::kelvar::simplephys
