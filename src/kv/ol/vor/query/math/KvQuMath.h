#pragma once
// The query engine's numeric helpers.

#include <optional>

namespace kv::ol::vor::query::math {

class KvQuMath {
public:
    static constexpr double PI = 3.141592653589793;

    // min plus a whole number: floor((max - min + 1) * r), r uniform in [0, 1).
    static double randRange(double min, double max);
    static double distManhattan(double x1, double y1, double x2, double y2);
    static double distEuclidian(double x1, double y1, double x2, double y2);
    // The value fixed to `decimals` places (3 when nothing) through its
    // 15-digit text; throws std::range_error outside 0..20.
    static double toFixed(double value, std::optional<int> decimals = 3);
    static double toDegrees(double radians);
    static double toRadians(double degrees);
};

}  // namespace kv::ol::vor::query::math
