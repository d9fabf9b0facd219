#include <gtest/gtest.h>

#include "kv/ol/vor/kelvar/display/HorizFluidBmp.h"

using kv::ol::vor::kelvar::display::HorizFluidBmp;

namespace {

// A source whose every column carries its index in red and 255 in alpha.
platform::DecodedImage columns(int w, int h) {
    platform::DecodedImage img;
    img.width = w;
    img.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.rgba.insert(img.rgba.end(), {static_cast<std::uint8_t>(x), 0, 0, 255});
    return img;
}

int sourceColumnAt(const platform::DecodedImage& img, int x, int y = 0) {
    return img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
}

}  // namespace

TEST(HorizFluidBmp, KeepsTheOuterThirdsAndTilesTheMiddle) {
    struct Case {
        int sourceW, width;
    };
    for (const Case& c : {Case{30, 100}, Case{32, 100}, Case{30, 20}, Case{30, 57}}) {
        HorizFluidBmp bmp(columns(c.sourceW, 8), c.width);
        const platform::DecodedImage& out = *bmp.bitmapData();
        ASSERT_EQ(out.width, c.width);
        ASSERT_EQ(out.height, 8);
        const int third = c.sourceW / 3;
        for (int x = 0; x < c.width; ++x) {
            int want = x < third ? x : x >= c.width - third ? 2 * third + (x - (c.width - third)) : third + x % third;
            EXPECT_EQ(sourceColumnAt(out, x, 7), want) << c.sourceW << "->" << c.width << " at " << x;
        }
    }
    EXPECT_EQ(HorizFluidBmp(columns(30, 8), 100).pixelSnapping(), "auto");
    EXPECT_FALSE(HorizFluidBmp(columns(30, 8), 100).smoothing());
}

TEST(HorizFluidBmp, SourcesTooNarrowGiveATransparentBitmap) {
    HorizFluidBmp narrow(columns(2, 3), 10);
    EXPECT_EQ(narrow.bitmapData()->width, 10);
    for (std::uint8_t byte : narrow.bitmapData()->rgba) EXPECT_EQ(byte, 0);
    HorizFluidBmp tooSmall(columns(30, 3), 15);  // below 2c
    EXPECT_EQ(tooSmall.bitmapData()->rgba.size(), 15u * 3 * 4);
}
