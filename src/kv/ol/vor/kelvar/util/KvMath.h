#pragma once
// Distances, angles and rounding for the display code and the game's
// utilities. Points are four numbers: x1, y1, x2, y2.
//
// Angles of the game are degrees: 0 points straight up (towards smaller y),
// 90 to the right, 180 down, 270 to the left; they grow clockwise on screen.

#include "platform/geometry/Point.h"

namespace kv::ol::vor::kelvar::util {

class KvMath {
public:
    using Point = platform::Point;

    KvMath() = delete;

    static constexpr double PI = 3.141592653589793;

    static double distManhattanUniAxis(double a, double b);
    // The square of the difference; no root is taken.
    static double distEuclidianUniAxis(double a, double b);
    static double distManhattan(double x1, double y1, double x2, double y2);
    // NaN in either difference gives NaN.
    static double distChebyshev(double x1, double y1, double x2, double y2);
    static double distEuclidian(double x1, double y1, double x2, double y2);
    // The squared distance, for comparisons.
    static double distTest(double x1, double y1, double x2, double y2);

    static double toDegrees(double radians);
    static double toRadians(double degrees);
    // The direction from point 1 to point 2, in (-90, 270]; not normalised.
    static double angleBetween(double x1, double y1, double x2, double y2);
    // The angle brought into [0, 360).
    static double fixAngle(double degrees);
    // (cos t * mx, sin t * my) with t = fixAngle(angle + offset) in radians.
    static Point impulseAngle(double mx, double my, double angle, double offset = -90);
    // x rounded half up to `decimals` decimals (0 to 20, else
    // std::out_of_range). Values whose |x| * 10^decimals reaches 2^31 wrap.
    static double toFixed(double x, int decimals = 3);
};

}  // namespace kv::ol::vor::kelvar::util
