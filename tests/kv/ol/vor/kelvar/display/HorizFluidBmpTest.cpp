/*
 * Checks, column by column, how a bitmap is stretched to a wider or narrower width by keeping its
 * outer thirds and repeating the middle one.
 */
#include <gtest/gtest.h>

#include "kv/ol/vor/kelvar/display/HorizFluidBmp.h"

using kv::ol::vor::kelvar::display::HorizFluidBmp;

namespace {

// A source whose every column carries its index in red, fully opaque.
std::shared_ptr<platform::BitmapData> columns(int w, int h) {
    // The index has to fit the red byte, so w must not exceed 256.
    auto img = std::make_shared<platform::BitmapData>(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img->setPixel32(x, y, 0xFF000000u | (static_cast<unsigned>(x) << 16));
    return img;
}

int sourceColumnAt(const platform::BitmapData& img, int x, int y = 0) { return (img.getPixel32(x, y) >> 16) & 0xFF; }

}  // namespace

TEST(HorizFluidBmp, KeepsTheOuterThirdsAndTilesTheMiddle) {
    struct Case {
        int sourceW, width;
    };
    // 32 is not a multiple of 3: its third is 10 and columns 30 and 31 are never used. Width 20
    // leaves no middle, and 57 cuts the last tile short.
    for (const Case& c : {Case{30, 100}, Case{32, 100}, Case{30, 20}, Case{30, 57}}) {
        HorizFluidBmp bmp(*columns(c.sourceW, 8), c.width);
        const platform::BitmapData& out = *bmp.bitmapData();
        ASSERT_EQ(out.width(), c.width);
        ASSERT_EQ(out.height(), 8);
        const int third = c.sourceW / 3;
        for (int x = 0; x < c.width; ++x) {
            // For 30 to 57 the third is 10: x 46 takes column 16, and x 47 starts the right part
            // at column 20.
            int want = x < third ? x : x >= c.width - third ? 2 * third + (x - (c.width - third)) : third + x % third;
            EXPECT_EQ(sourceColumnAt(out, x, 7), want) << c.sourceW << "->" << c.width << " at " << x;
        }
    }
    HorizFluidBmp bmp(*columns(30, 8), 100);
    EXPECT_EQ(bmp.pixelSnapping(), "auto");
    EXPECT_FALSE(bmp.smoothing());
}

TEST(HorizFluidBmp, SourcesTooNarrowGiveATransparentBitmap) {
    // A width of 2 has a third of 0, and two thirds of 10 do not fit into 15.
    for (auto [w, width] : {std::pair{2, 10}, std::pair{30, 15}}) {
        HorizFluidBmp bmp(*columns(w, 3), width);
        ASSERT_EQ(bmp.bitmapData()->width(), width);
        for (int x = 0; x < width; ++x) EXPECT_EQ(bmp.bitmapData()->getPixel32(x, 1), 0u);
    }
}
