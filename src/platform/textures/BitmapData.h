#pragma once
// A CPU-side picture of 0xAARRGGBB pixels (straight alpha), for the few
// places that build or test pictures pixel by pixel.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Object.h"
#include "platform/geometry/Point.h"
#include "platform/geometry/Rectangle.h"

namespace platform {

class Graphics;
struct DecodedImage;

class BitmapData : public core::Object {
public:
    // A non-transparent bitmap keeps every pixel's alpha at 0xFF.
    BitmapData(int width, int height, bool transparent = true, std::uint32_t fillColor = 0xFFFFFFFF);
    static std::shared_ptr<BitmapData> fromImage(const DecodedImage& image);

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    Rectangle rect() const { return Rectangle(0, 0, width_, height_); }
    bool disposed() const { return disposed_; }

    std::uint32_t getPixel32(int x, int y) const;  // 0 outside
    void setPixel32(int x, int y, std::uint32_t argb);
    void fillRect(const Rectangle& r, std::uint32_t argb);
    // Copies a rectangle of `source` to `dest`; without `mergeAlpha` the
    // pixels are replaced, alpha included, else blended over.
    void copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& dest,
                    bool mergeAlpha = false);
    // Paints the fills of a vector drawing over this bitmap (no smoothing).
    void draw(const Graphics& graphics);
    // Whether this bitmap at `firstPoint` and `second` at `secondPoint`
    // overlap where both have an alpha of at least their thresholds.
    bool hitTest(const Point& firstPoint, int firstAlphaThreshold, const BitmapData& second,
                 const Point& secondPoint, int secondAlphaThreshold) const;
    // Whether the pixel under a point (in the bitmap's space) reaches the
    // threshold.
    bool hitTestPoint(const Point& firstPoint, int firstAlphaThreshold, const Point& point) const;
    void dispose();

private:
    std::uint32_t& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    int width_, height_;
    bool transparent_;
    bool disposed_ = false;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace platform
