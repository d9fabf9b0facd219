/*
 * Computes random steps, distances, decimal rounding and angle conversions from its arguments
 * alone, apart from randRange, which also advances the shared game random generator.
 */
#include "kv/ol/vor/query/math/KvQuMath.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "core/Num.h"
#include "core/Random.h"

namespace kv::ol::vor::query::math {

double KvQuMath::randRange(double min, double max) {
    const double r = ::core::Random::game().next();
    const double span = (max - min) + 1;
    const int k = ::core::Num::floor(span * r);
    return k + min;
}

double KvQuMath::distManhattan(double x1, double y1, double x2, double y2) {
    return std::fabs(x1 - x2) + std::fabs(y1 - y2);
}

double KvQuMath::distEuclidian(double x1, double y1, double x2, double y2) {
    const double dx = x1 - x2, dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

double KvQuMath::toFixed(double value, std::optional<int> decimals) {
    const int d = decimals.value_or(3);
    if (d < 0 || d > 20)
        throw std::range_error("toFixed have a range of 0 to 20. Specified value is not within expected range.");
    const double p = std::pow(10.0, d);
    std::string s = ::core::Num::toString(value);
    const auto dot = s.find('.');
    if (dot == std::string::npos || s.size() - dot - 1 < static_cast<std::size_t>(d)) {
        // Only zeros would be appended: the value stays as its text reads.
        return ::core::Num::parseFloat(s);
    }
    // Adding 0.5 before the floor rounds halves upward, also below zero: 1.235 to 1 place gives
    // floor(12.85) = 12, so 1.2, and -2.5 to 0 places gives -2.
    const int k = ::core::Num::floor(value * p + 0.5);
    return ::core::Num::parseFloat(::core::Num::toString(k / p));
}

double KvQuMath::toDegrees(double radians) { return (radians * 180) / PI; }

double KvQuMath::toRadians(double degrees) { return (degrees * PI) / 180; }

}  // namespace kv::ol::vor::query::math
