#pragma once
// An axis-aligned rectangle: top-left corner and size.

#include "platform/geometry/Point.h"

namespace platform {

struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    Rectangle() = default;
    Rectangle(double px, double py, double w, double h) : x(px), y(py), width(w), height(h) {}

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    void setTo(double px, double py, double w, double h) { x = px, y = py, width = w, height = h; }

    // Left and top edges inside, right and bottom edges outside.
    bool contains(double px, double py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool containsPoint(const Point& p) const { return contains(p.x, p.y); }
    // Overlap with a positive area.
    bool intersects(const Rectangle& o) const;
    // The overlap; an empty rectangle when there is none.
    Rectangle intersection(const Rectangle& o) const;
    // The smallest rectangle holding both (an empty one counts as nothing).
    Rectangle unionWith(const Rectangle& o) const;
    void inflate(double dx, double dy) { x -= dx, y -= dy, width += 2 * dx, height += 2 * dy; }

    bool operator==(const Rectangle& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

}  // namespace platform
