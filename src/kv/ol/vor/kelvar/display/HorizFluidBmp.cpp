/*
 * Builds the widened bitmap data in a static helper, which can therefore run before the base class
 * is constructed from its result.
 */
#include "kv/ol/vor/kelvar/display/HorizFluidBmp.h"

#include <algorithm>

namespace kv::ol::vor::kelvar::display {

HorizFluidBmp::HorizFluidBmp(const platform::BitmapData& source, int width)
    : Bitmap(widen(source, width), "auto", false) {}

std::shared_ptr<platform::BitmapData> HorizFluidBmp::widen(const platform::BitmapData& source, int width) {
    const int w = std::max(width, 0);
    const int h = source.height();
    auto out = std::make_shared<platform::BitmapData>(w, h, true, 0x00000000);
    const int c = source.width() / 3;
    // The test for c also keeps x % c from dividing by zero.
    if (c <= 0 || w < 2 * c) return out;
    // With a source 10 wide and w = 8, c is 3: columns 3 and 4 show source columns 3 and 4, and
    // the right part takes 6 to 8.
    for (int x = c; x < w - c; ++x)
        out->copyPixels(source, platform::Rectangle(c + x % c, 0, 1, h), platform::Point(x, 0));
    out->copyPixels(source, platform::Rectangle(0, 0, c, h), platform::Point(0, 0));
    out->copyPixels(source, platform::Rectangle(2 * c, 0, c, h), platform::Point(w - c, 0));
    return out;
}

}  // namespace kv::ol::vor::kelvar::display
