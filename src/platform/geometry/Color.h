#pragma once
// RGB and ARGB colours as 0xRRGGBB / 0xAARRGGBB integers.

#include <cstdint>

namespace platform {

class Color {
public:
    static constexpr std::uint32_t WHITE = 0xFFFFFF;
    static constexpr std::uint32_t BLACK = 0x000000;

    static int alpha(std::uint32_t argb) { return (argb >> 24) & 0xFF; }
    static int red(std::uint32_t c) { return (c >> 16) & 0xFF; }
    static int green(std::uint32_t c) { return (c >> 8) & 0xFF; }
    static int blue(std::uint32_t c) { return c & 0xFF; }
    static std::uint32_t rgb(int r, int g, int b);
    static std::uint32_t argb(int a, int r, int g, int b);
    // Each channel from `from` to `to` by `ratio` (0 gives `from`, 1 `to`),
    // alpha included.
    static std::uint32_t interpolate(std::uint32_t from, std::uint32_t to, double ratio);
    // Channel-wise product of two RGB colours (a tint of a tint).
    static std::uint32_t multiply(std::uint32_t a, std::uint32_t b);
};

}  // namespace platform
