#pragma once
// A 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.

#include "platform/geometry/Point.h"

namespace platform {

struct Rectangle;

struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Matrix() = default;
    Matrix(double pa, double pb, double pc, double pd, double ptx, double pty)
        : a(pa), b(pb), c(pc), d(pd), tx(ptx), ty(pty) {}

    void identity() { *this = Matrix(); }
    // This transform followed by `m`.
    void concat(const Matrix& m);
    // `m` followed by this transform.
    void prepend(const Matrix& m);
    void translate(double dx, double dy) { tx += dx, ty += dy; }
    void scale(double sx, double sy);
    void rotate(double radians);
    void invert();
    Matrix inverted() const { Matrix m = *this; m.invert(); return m; }

    Point transformPoint(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Point transformPoint(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    // Bounds of a transformed rectangle.
    Rectangle transformRect(const Rectangle& r) const;
    bool isAxisAligned() const { return b == 0 && c == 0; }

    // Pivot, scale, rotation, translation, in that order.
    static Matrix compose(double x, double y, double pivotX, double pivotY, double scaleX, double scaleY,
                          double rotation);
};

}  // namespace platform
