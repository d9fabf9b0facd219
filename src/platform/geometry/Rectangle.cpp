/*
 * Derives overlaps and unions from the rectangles' edges, then turns edges back into corner and
 * size.
 */
#include "platform/geometry/Rectangle.h"

#include <algorithm>

namespace platform {

bool Rectangle::intersects(const Rectangle& o) const {
    double l = std::max(x, o.x), r = std::min(right(), o.right());
    double t = std::max(y, o.y), b = std::min(bottom(), o.bottom());
    // Strict comparison, so rectangles that merely share an edge do not intersect: 0 to 10 and 10
    // to 20 give l = r = 10.
    return l < r && t < b;
}

Rectangle Rectangle::intersection(const Rectangle& o) const {
    double l = std::max(x, o.x), r = std::min(right(), o.right());
    double t = std::max(y, o.y), b = std::min(bottom(), o.bottom());
    if (l >= r || t >= b) return Rectangle();
    return Rectangle(l, t, r - l, b - t);
}

Rectangle Rectangle::unionWith(const Rectangle& o) const {
    // Skipped only when both sizes are non-positive; a flat line still widens the union.
    if (width <= 0 && height <= 0) return o;
    if (o.width <= 0 && o.height <= 0) return *this;
    double l = std::min(x, o.x), t = std::min(y, o.y);
    return Rectangle(l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t);
}

}  // namespace platform
