/*
 * Tests two kinds of collision check: rectangles that must overlap with a positive area, and
 * bitmaps that must share a sufficiently opaque point. A small stand-alone hit-testable type feeds
 * the first kind, and a helper that builds bitmaps from alpha values feeds the second. Both run
 * through case tables that concentrate on borders, such as shared edges and alpha thresholds.
 */
#include <gtest/gtest.h>

#include <optional>

#include "kv/ol/vor/kelvar/simplephys/KvSimpleHitTest.h"

using kv::ol::vor::kelvar::ntrfaces::IKvHitTestable;
using kv::ol::vor::kelvar::ntrfaces::KvHitRect;
using kv::ol::vor::kelvar::simplephys::KvSimpleHitTest;

namespace {

// An empty optional stands for an object without a hit area. getHitArea returns a pointer into
// this object, so it is valid only while the Area lives and keeps its rect. The offsets given to
// setHitArea are ignored.
struct Area : IKvHitTestable {
    std::optional<KvHitRect> rect;
    explicit Area(std::optional<KvHitRect> r) : rect(r) {}
    void setHitArea(int w, int h, int, int) override { rect = KvHitRect(0, 0, w, h); }
    KvHitRect* getHitArea() override { return rect ? &*rect : nullptr; }
    bool kvHitTest(IKvHitTestable* other) override { return KvSimpleHitTest::hitTest(this, other); }
    void debugDrawHitArea() override {}
};

// A w x h bitmap with the given alphas, row by row.
std::shared_ptr<platform::BitmapData> image(int w, int h, std::initializer_list<int> alphas) {
    auto img = std::make_shared<platform::BitmapData>(w, h, true, 0);
    int i = 0;
    for (int a : alphas) {
        // The running index gives column i % w and row i / w: in a 2 x 2 bitmap, i = 3 is the
        // pixel (1, 1). Alpha goes into the top byte over white, so only opacity differs between
        // pixels.
        img->setPixel32(i % w, i / w, (static_cast<unsigned>(a) << 24) | 0xFFFFFF);
        ++i;
    }
    return img;
}

}  // namespace

TEST(KvSimpleHitTest, RectanglesMustOverlapWithAPositiveArea) {
    struct Case {
        KvHitRect a, b;
        bool hit;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 0, 10, 10}, false},   // shared edge
        {{0, 0, 10, 10}, {9.5, 0, 10, 10}, true},
        {{0, 0, 10, 10}, {10, 10, 5, 5}, false},    // shared corner
        {{0, 0, 0, 20}, {-5, -5, 50, 50}, false},   // zero width hits nothing
        {{0, 0, 10, 10}, {2, 2, 3, 3}, true},       // inside
        {{0, 0, 10, 10}, {0, -10, 10, 10.5}, true},
    };
    for (const Case& c : cases) {
        Area a(c.a), b(c.b);
        EXPECT_EQ(KvSimpleHitTest::hitTest(&a, &b), c.hit) << c.b.x << "," << c.b.y;
        // Swapping the operands must not change the answer. This catches a comparison that handles
        // only one side's edges or one side's zero width.
        EXPECT_EQ(KvSimpleHitTest::hitTest(&b, &a), c.hit);
    }
}

TEST(KvSimpleHitTest, MissingObjectsOrAreasNeverHit) {
    Area a(KvHitRect{0, 0, 10, 10}), none(std::nullopt);
    EXPECT_FALSE(KvSimpleHitTest::hitTest(&a, nullptr));
    EXPECT_FALSE(KvSimpleHitTest::hitTest(nullptr, &a));
    EXPECT_FALSE(KvSimpleHitTest::hitTest(&a, &none));
    EXPECT_FALSE(KvSimpleHitTest::hitTest(&none, &a));
}

TEST(KvSimpleHitTest, RawTestCountsOnlyPointsOpaqueEnoughInBoth) {
    // 2 x 2 bitmaps; the first is opaque only at its bottom-right pixel.
    auto oneP = image(2, 2, {0, 0, 0, 255});
    auto fullP = image(2, 2, {255, 255, 255, 255});
    auto halfP = image(2, 2, {128, 128, 128, 128});
    const platform::BitmapData &one = *oneP, &full = *fullP, &half = *halfP;
    struct Case {
        const platform::BitmapData* second;
        platform::Point at;
        int threshold;
        bool hit;
    };
    // At (1, 1) the second bitmap's top-left pixel covers the first one's only opaque pixel. At
    // (-1, -1) its bottom-right pixel meets the transparent (0, 0). The threshold is inclusive, as
    // alpha 128 passes at 128. The position (1.7, 1.2) still hits, whereas rounding 1.7 up to 2
    // would put the bitmaps side by side.
    const Case cases[] = {
        {&full, {1, 1}, 255, true},     // overlaps the opaque pixel
        {&full, {-1, -1}, 255, false},  // overlaps only the transparent top-left
        {&full, {2, 0}, 255, false},    // side by side
        {&half, {1, 1}, 255, false},    // half alpha is not opaque by default
        {&half, {1, 1}, 128, true},
        {&full, {1.7, 1.2}, 255, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KvSimpleHitTest::hitTestRaw(one, {0, 0}, *c.second, c.at, c.threshold), c.hit)
            << c.at.x << "," << c.at.y << " t" << c.threshold;
    }
}
