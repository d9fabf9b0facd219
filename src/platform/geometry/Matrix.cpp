/*
 * Combines, inverts and applies 2D affine transforms. Prepending and rotating both go through
 * concat, so the order of multiplication is settled there, while compose builds a display object's
 * matrix directly from its properties.
 */
#include "platform/geometry/Matrix.h"

#include <algorithm>
#include <cmath>

#include "platform/geometry/Rectangle.h"

namespace platform {

void Matrix::concat(const Matrix& m) {
    // Built apart from this matrix because each product needs the old members, and m may be this
    // very matrix.
    Matrix r(a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c, c * m.b + d * m.d, tx * m.a + ty * m.c + m.tx,
             tx * m.b + ty * m.d + m.ty);
    *this = r;
}

void Matrix::prepend(const Matrix& m) {
    Matrix r = m;
    r.concat(*this);
    *this = r;
}

void Matrix::scale(double sx, double sy) {
    a *= sx, b *= sy, c *= sx, d *= sy, tx *= sx, ty *= sy;
}

void Matrix::rotate(double radians) {
    double cs = std::cos(radians), sn = std::sin(radians);
    concat(Matrix(cs, sn, -sn, cs, 0, 0));
}

void Matrix::invert() {
    double det = a * d - b * c;
    // A zero determinant has no inverse; the result then sends every point to (-tx, -ty) instead
    // of dividing by zero.
    if (det == 0) {
        *this = Matrix(0, 0, 0, 0, -tx, -ty);
        return;
    }
    // The translation is undone through the inverted linear part: scale 2 with tx 10 gives scale
    // 0.5 with tx -5.
    Matrix r(d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det);
    *this = r;
}

Rectangle Matrix::transformRect(const Rectangle& r) const {
    Point p[4] = {transformPoint(r.x, r.y), transformPoint(r.right(), r.y), transformPoint(r.x, r.bottom()),
                  transformPoint(r.right(), r.bottom())};
    // Rotation or a negative scale can make any corner the leftmost or topmost, so all four are
    // compared.
    double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (const Point& q : p) {
        l = std::min(l, q.x), t = std::min(t, q.y), rr = std::max(rr, q.x), bb = std::max(bb, q.y);
    }
    return Rectangle(l, t, rr - l, bb - t);
}

Matrix Matrix::compose(double x, double y, double pivotX, double pivotY, double scaleX, double scaleY,
                       double rotation) {
    double cs = 1, sn = 0;
    if (rotation != 0) {
        cs = std::cos(rotation), sn = std::sin(rotation);
        // Quarter turns come out exact.
        if (std::abs(cs) < 1e-15) cs = 0;
        if (std::abs(sn) < 1e-15) sn = 0;
    }
    Matrix m(cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, 0, 0);
    // Places the pivot exactly on (x, y): with x 100, pivotX 10 and scale 2, tx is 80, and 10 * 2
    // + 80 is 100.
    m.tx = x - pivotX * m.a - pivotY * m.c;
    m.ty = y - pivotX * m.b - pivotY * m.d;
    return m;
}

}  // namespace platform
