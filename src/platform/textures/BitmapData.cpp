/*
 * Stores a picture row by row in one vector and fills, copies, blends and tests it on the CPU.
 * Drawing goes through getPixel32() and setPixel32(), which ignore places outside the picture and
 * keep an opaque bitmap's alpha at 0xFF. After dispose() the size is still reported, but reads
 * give 0 and writes do nothing.
 */
#include "platform/textures/BitmapData.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Assets.h"
#include "platform/scene/Graphics.h"

namespace platform {

namespace {
// Blends straight-alpha colours, weighting each by its share of the resulting alpha. For
// 0x80FF0000 over 0xFF0000FF the alpha is 128 + 127 = 255, red 128 and blue 127, giving
// 0xFF80007F. The early returns also keep the divisor oa above 0.
std::uint32_t over(std::uint32_t src, std::uint32_t dst) {
    unsigned sa = src >> 24, da = dst >> 24;
    if (sa == 255 || da == 0) return src;
    if (sa == 0) return dst;
    unsigned oa = sa + da * (255 - sa) / 255;
    auto ch = [&](int shift) {
        unsigned s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        return (s * sa + d * da * (255 - sa) / 255) / oa;
    };
    return (oa << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}
}  // namespace

// Negative sizes become 0. The pixel count is worked out in size_t, so a large picture does not
// overflow int.
BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : width_(std::max(0, width)), height_(std::max(0, height)), transparent_(transparent),
      pixels_(static_cast<std::size_t>(width_) * height_, transparent ? fillColor : (fillColor | 0xFF000000)) {}

std::shared_ptr<BitmapData> BitmapData::fromImage(const DecodedImage& image) {
    auto bmp = std::make_shared<BitmapData>(image.width, image.height, true, 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
            // Turns R, G, B, A bytes into one number: 10 20 30 FF in hex becomes 0xFF102030. Alpha
            // is widened before the shift because 255 << 24 does not fit a signed int.
            bmp->at(x, y) = (static_cast<std::uint32_t>(p[3]) << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
        }
    return bmp;
}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
    if (disposed_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    if (disposed_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    at(x, y) = transparent_ ? argb : (argb | 0xFF000000);
}

void BitmapData::fillRect(const Rectangle& r, std::uint32_t argb) {
    Rectangle c = r.intersection(rect());
    int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
    int x1 = static_cast<int>(std::ceil(c.right())), y1 = static_cast<int>(std::ceil(c.bottom()));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) setPixel32(x, y, argb);
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& dest,
                            bool mergeAlpha) {
    // Fractions are cut off here, not rounded outwards as in fillRect(): a width of 2.9 copies two
    // columns.
    int sx0 = static_cast<int>(sourceRect.x), sy0 = static_cast<int>(sourceRect.y);
    int w = static_cast<int>(sourceRect.width), h = static_cast<int>(sourceRect.height);
    int dx0 = static_cast<int>(dest.x), dy0 = static_cast<int>(dest.y);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sx = sx0 + x, sy = sy0 + y, dx = dx0 + x, dy = dy0 + y;
            if (sx < 0 || sy < 0 || sx >= source.width_ || sy >= source.height_) continue;
            if (dx < 0 || dy < 0 || dx >= width_ || dy >= height_) continue;
            std::uint32_t s = source.getPixel32(sx, sy);
            setPixel32(dx, dy, mergeAlpha ? over(s, getPixel32(dx, dy)) : s);
        }
}

// Shapes are blended in their stored order, later ones over earlier ones.
void BitmapData::draw(const Graphics& graphics) {
    for (const Graphics::Shape& shape : graphics.shapes()) {
        Rectangle c = shape.rect.intersection(rect());
        int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
        int x1 = static_cast<int>(std::ceil(c.right())), y1 = static_cast<int>(std::ceil(c.bottom()));
        Matrix inv = shape.fill.matrix.inverted();
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                std::uint32_t color = shape.fill.argb;
                if (const BitmapData* b = shape.fill.bitmap.get()) {
                    // An empty bitmap has no pixel to pick, and the remainder below would divide
                    // by zero.
                    if (b->width_ == 0 || b->height_ == 0) continue;
                    // Goes backwards from the centre of the target pixel to the bitmap. With a
                    // fill scaled up twice, pixel 5 gives 5.5 / 2 = 2.75 and so column 2.
                    Point p = inv.transformPoint(x + 0.5, y + 0.5);
                    int bx = static_cast<int>(std::floor(p.x)), by = static_cast<int>(std::floor(p.y));
                    if (shape.fill.repeat) {
                        // The remainder of a negative number is negative in C++, hence the second
                        // step: -1 with a width of 4 gives -1, then 3, the last column.
                        bx = ((bx % b->width_) + b->width_) % b->width_;
                        by = ((by % b->height_) + b->height_) % b->height_;
                    } else {
                        // Without repeat, the edge pixels stretch outwards.
                        bx = std::clamp(bx, 0, b->width_ - 1);
                        by = std::clamp(by, 0, b->height_ - 1);
                    }
                    color = b->getPixel32(bx, by);
                }
                setPixel32(x, y, over(color, getPixel32(x, y)));
            }
    }
}

bool BitmapData::hitTest(const Point& firstPoint, int firstAlphaThreshold, const BitmapData& second,
                         const Point& secondPoint, int secondAlphaThreshold) const {
    if (disposed_ || second.disposed_) return false;
    Rectangle a(firstPoint.x, firstPoint.y, width_, height_);
    Rectangle b(secondPoint.x, secondPoint.y, second.width_, second.height_);
    Rectangle o = a.intersection(b);
    if (o.isEmpty()) return false;
    int x0 = static_cast<int>(std::floor(o.x)), y0 = static_cast<int>(std::floor(o.y));
    int x1 = static_cast<int>(std::ceil(o.right())), y1 = static_cast<int>(std::ceil(o.bottom()));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Each position is moved into the bitmap's own space: with the second bitmap at (8,
            // 3), the shared pixel (8, 3) is its pixel (0, 0).
            auto pa = static_cast<int>(getPixel32(x - static_cast<int>(firstPoint.x), y - static_cast<int>(firstPoint.y)) >> 24);
            if (pa < firstAlphaThreshold) continue;
            auto pb = static_cast<int>(
                second.getPixel32(x - static_cast<int>(secondPoint.x), y - static_cast<int>(secondPoint.y)) >> 24);
            if (pb >= secondAlphaThreshold) return true;
        }
    return false;
}

bool BitmapData::hitTestPoint(const Point& firstPoint, int firstAlphaThreshold, const Point& point) const {
    int x = static_cast<int>(std::floor(point.x - firstPoint.x)), y = static_cast<int>(std::floor(point.y - firstPoint.y));
    // Tested here because getPixel32() gives 0 outside, which would pass a threshold of 0. The
    // floor above puts -0.5 at -1, outside, where a plain cast would give 0.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    return static_cast<int>(getPixel32(x, y) >> 24) >= firstAlphaThreshold;
}

void BitmapData::dispose() {
    disposed_ = true;
    // Swapping with an empty vector gives the memory back; clear() would keep it reserved.
    std::vector<std::uint32_t>().swap(pixels_);
}

}  // namespace platform
