/*
 * Computes distances, converts and normalises angles, and rounds numbers, without keeping any
 * state. distEuclidian takes the root of distTest, and impulseAngle sends its angle through
 * fixAngle before taking cosine and sine.
 */
#include "kv/ol/vor/kelvar/util/KvMath.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/Num.h"

namespace kv::ol::vor::kelvar::util {

double KvMath::distManhattanUniAxis(double a, double b) { return std::fabs(a - b); }

double KvMath::distEuclidianUniAxis(double a, double b) { return (a - b) * (a - b); }

double KvMath::distManhattan(double x1, double y1, double x2, double y2) {
    return std::fabs(x1 - x2) + std::fabs(y1 - y2);
}

double KvMath::distChebyshev(double x1, double y1, double x2, double y2) {
    double dx = std::fabs(x1 - x2);
    double dy = std::fabs(y1 - y2);
    // A NaN dy makes dx > dy false and is returned as dy; a NaN dx needs the explicit test.
    return (dx > dy || std::isnan(dx)) ? dx : dy;
}

double KvMath::distTest(double x1, double y1, double x2, double y2) {
    double dx = x1 - x2;
    double dy = y1 - y2;
    return std::fma(dx, dx, dy * dy);
}

double KvMath::distEuclidian(double x1, double y1, double x2, double y2) {
    return std::sqrt(distTest(x1, y1, x2, y2));
}

double KvMath::toDegrees(double radians) { return radians * 180.0 / PI; }

double KvMath::toRadians(double degrees) { return degrees * PI / 180.0; }

double KvMath::angleBetween(double x1, double y1, double x2, double y2) {
    double r = std::atan2(y2 - y1, x2 - x1);
    // atan2 measures from the positive x axis, and adding 90 moves zero to straight up: from (0,
    // 0) to (0, -1) gives -90 + 90 = 0, to (1, 0) gives 90.
    return std::fma(r / PI, 180.0, 90.0);
}

double KvMath::fixAngle(double degrees) {
    double r = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its argument: -90 stays -90 and becomes 270 here.
    return r < 0 ? r + 360.0 : r;
}

KvMath::Point KvMath::impulseAngle(double mx, double my, double angle, double offset) {
    // With the default offset, angle 0 becomes 270 degrees, so the result is about (0, -my), which
    // points up.
    double t = fixAngle(angle + offset) * PI / 180.0;
    return Point{std::cos(t) * mx, std::sin(t) * my};
}

double KvMath::toFixed(double x, int decimals) {
    if (decimals < 0 || decimals > 20) {
        throw std::out_of_range("toFixed have a range of 0 to 20. Specified value is not within expected range.");
    }
    double f = std::pow(10.0, decimals);
    std::string text = ::core::Num::toString(x);
    auto dot = text.find('.');
    if (dot == std::string::npos || text.size() - dot - 1 < static_cast<std::size_t>(decimals)) return x;
    // 1.2345 at 2 decimals: 123.45 + 0.5 floors to 123, and 123 / 100 gives 1.23.
    double v = std::floor(std::fma(x, f, 0.5));
    if (!std::isfinite(v)) return x;
    // The rounded value as a signed 32-bit integer: its low 32 bits.
    double low = std::fmod(v, 4294967296.0);
    // A negative double must not be cast to an unsigned type, so it is shifted up by 2^32 first:
    // -2 becomes 4294967294, whose bits read as signed are -2 again.
    if (low < 0) low += 4294967296.0;
    auto bits = static_cast<std::uint32_t>(low);
    auto n = static_cast<std::int32_t>(bits);
    return ::core::Num::parseFloat(::core::Num::toString(n / f));
}

}  // namespace kv::ol::vor::kelvar::util
