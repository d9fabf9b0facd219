#pragma once
// A point or vector of the 2D display layer (stage units).

#include <cmath>

namespace platform {

struct Point {
    double x = 0;
    double y = 0;

    Point() = default;
    Point(double px, double py) : x(px), y(py) {}
    double length() const { return std::sqrt(x * x + y * y); }
    static double distance(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

}  // namespace platform
