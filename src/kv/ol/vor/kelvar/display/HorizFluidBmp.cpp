#include "kv/ol/vor/kelvar/display/HorizFluidBmp.h"

#include <algorithm>
#include <cstring>

namespace kv::ol::vor::kelvar::display {

HorizFluidBmp::HorizFluidBmp(const platform::DecodedImage& source, int width)
    : bitmapData_(std::make_shared<platform::DecodedImage>(widen(source, width))) {}

platform::DecodedImage HorizFluidBmp::widen(const platform::DecodedImage& source, int width) {
    platform::DecodedImage out;
    out.width = std::max(width, 0);
    out.height = std::max(source.height, 0);
    out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
    const int c = source.width / 3;
    const bool usable = source.rgba.size() >= static_cast<std::size_t>(source.width) * source.height * 4;
    if (c <= 0 || out.width < 2 * c || !usable) return out;
    auto copyColumn = [&](int toX, int fromX) {
        for (int y = 0; y < out.height; ++y) {
            std::memcpy(&out.rgba[(static_cast<std::size_t>(y) * out.width + toX) * 4],
                        &source.rgba[(static_cast<std::size_t>(y) * source.width + fromX) * 4], 4);
        }
    };
    // The middle third, tiled from the result's origin: column x shows tile
    // column x mod c.
    for (int x = c; x < out.width - c; ++x) copyColumn(x, c + x % c);
    for (int x = 0; x < c; ++x) {
        copyColumn(x, x);                          // left third
        copyColumn(out.width - c + x, 2 * c + x);  // right third
    }
    return out;
}

}  // namespace kv::ol::vor::kelvar::display
