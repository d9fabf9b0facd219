/*
 * Records filled rectangles for later painting: a begin call sets the current fill, and drawRect
 * stores a copy of it with the rectangle, so later fill changes leave recorded shapes alone.
 */
#include "platform/scene/Graphics.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Graphics::beginFill(std::uint32_t rgb, double alpha) {
    fill_ = Fill();
    // An alpha of 0.5 gives 127.5, which rounds to 128, or 0x80 in the top byte.
    auto a = static_cast<std::uint32_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    fill_.argb = (a << 24) | (rgb & 0xFFFFFF);
    filling_ = true;
}

void Graphics::beginBitmapFill(std::shared_ptr<const BitmapData> bitmap, const Matrix* matrix, bool repeat,
                               bool smooth) {
    fill_ = Fill();
    fill_.bitmap = std::move(bitmap);
    if (matrix) fill_.matrix = *matrix;
    fill_.repeat = repeat;
    fill_.smooth = smooth;
    filling_ = true;
}

void Graphics::endFill() { filling_ = false; }

void Graphics::drawRect(double x, double y, double width, double height) {
    if (!filling_) return;
    shapes_.push_back(Shape{fill_, Rectangle(x, y, width, height)});
}

void Graphics::clear() {
    shapes_.clear();
    filling_ = false;
}

}  // namespace platform
