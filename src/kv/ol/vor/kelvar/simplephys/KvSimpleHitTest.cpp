/*
 * Decides whether two objects touch, either by intersecting their hit rectangles or by handing two
 * bitmaps to the bitmap's own test with one threshold for both.
 */
#include "kv/ol/vor/kelvar/simplephys/KvSimpleHitTest.h"

#include <algorithm>

namespace kv::ol::vor::kelvar::simplephys {

bool KvSimpleHitTest::intersects(const ntrfaces::KvHitRect& a, const ntrfaces::KvHitRect& b) {
    double left = std::max(a.x, b.x);
    double right = std::min(a.x + a.width, b.x + b.width);
    double top = std::max(a.y, b.y);
    double bottom = std::min(a.y + a.height, b.y + b.height);
    // The comparisons are strict, so rectangles that merely share an edge do not hit: spans 0 to
    // 10 and 10 to 20 give left = 10 and right = 10. A rectangle of zero width or height hits
    // nothing either.
    return left < right && top < bottom;
}

bool KvSimpleHitTest::hitTest(ntrfaces::IKvHitTestable* a, ntrfaces::IKvHitTestable* b) {
    if (!a || !b) return false;
    ntrfaces::KvHitRect* ra = a->getHitArea();
    if (!ra) return false;
    ntrfaces::KvHitRect* rb = b->getHitArea();
    if (!rb) return false;
    return intersects(*ra, *rb);
}

bool KvSimpleHitTest::hitTestRaw(const platform::BitmapData& bitmap1, const platform::Point& position1,
                                 const platform::BitmapData& bitmap2, const platform::Point& position2,
                                 int alphaThreshold) {
    return bitmap1.hitTest(position1, alphaThreshold, bitmap2, position2, alphaThreshold);
}

}  // namespace kv::ol::vor::kelvar::simplephys
