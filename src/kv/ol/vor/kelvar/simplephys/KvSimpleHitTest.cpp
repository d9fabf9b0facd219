#include "kv/ol/vor/kelvar/simplephys/KvSimpleHitTest.h"

#include <algorithm>
#include <cmath>

namespace kv::ol::vor::kelvar::simplephys {

bool KvSimpleHitTest::intersects(const ntrfaces::KvHitRect& a, const ntrfaces::KvHitRect& b) {
    double left = std::max(a.x, b.x);
    double right = std::min(a.x + a.width, b.x + b.width);
    double top = std::max(a.y, b.y);
    double bottom = std::min(a.y + a.height, b.y + b.height);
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

namespace {
bool wellFormed(const platform::DecodedImage& img) {
    return img.width >= 0 && img.height >= 0 &&
           img.rgba.size() >= static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4;
}
int alphaAt(const platform::DecodedImage& img, int x, int y) {
    return img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4 + 3];
}
}  // namespace

bool KvSimpleHitTest::hitTestRaw(const platform::DecodedImage& bitmap1, Point position1,
                                 const platform::DecodedImage& bitmap2, Point position2, int alphaThreshold) {
    if (!wellFormed(bitmap1) || !wellFormed(bitmap2)) return false;
    const long x1 = static_cast<long>(std::floor(position1.x)), y1 = static_cast<long>(std::floor(position1.y));
    const long x2 = static_cast<long>(std::floor(position2.x)), y2 = static_cast<long>(std::floor(position2.y));
    const long left = std::max(x1, x2), right = std::min(x1 + bitmap1.width, x2 + bitmap2.width);
    const long top = std::max(y1, y2), bottom = std::min(y1 + bitmap1.height, y2 + bitmap2.height);
    for (long y = top; y < bottom; ++y) {
        for (long x = left; x < right; ++x) {
            if (alphaAt(bitmap1, static_cast<int>(x - x1), static_cast<int>(y - y1)) >= alphaThreshold &&
                alphaAt(bitmap2, static_cast<int>(x - x2), static_cast<int>(y - y2)) >= alphaThreshold) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace kv::ol::vor::kelvar::simplephys
