/*
 * Packs, blends and multiplies colours one 8-bit channel at a time.
 */
#include "platform/geometry/Color.h"

#include <algorithm>

namespace platform {

namespace {
// Keeps an out-of-range channel from spilling into its neighbour's bits: 300 packs as 255, -5 as
// 0.
std::uint32_t clampChannel(int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); }
}  // namespace

std::uint32_t Color::rgb(int r, int g, int b) {
    return (clampChannel(r) << 16) | (clampChannel(g) << 8) | clampChannel(b);
}

std::uint32_t Color::argb(int a, int r, int g, int b) { return (clampChannel(a) << 24) | rgb(r, g, b); }

std::uint32_t Color::interpolate(std::uint32_t from, std::uint32_t to, double ratio) {
    // The cast drops the fraction: 0 to 255 at ratio 0.5 gives 127.
    auto mix = [ratio](int f, int t) { return static_cast<int>(f + (t - f) * ratio); };
    return argb(mix(alpha(from), alpha(to)), mix(red(from), red(to)), mix(green(from), green(to)),
                mix(blue(from), blue(to)));
}

std::uint32_t Color::multiply(std::uint32_t a, std::uint32_t b) {
    // Dividing by 255 makes white neutral; the result's alpha bits are zero.
    return rgb(red(a) * red(b) / 255, green(a) * green(b) / 255, blue(a) * blue(b) / 255);
}

}  // namespace platform
