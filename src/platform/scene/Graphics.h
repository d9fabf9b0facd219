#pragma once
// A minimal vector drawing: filled rectangles with a colour or a repeated
// bitmap. BitmapData::draw paints it.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/geometry/Matrix.h"
#include "platform/geometry/Rectangle.h"

namespace platform {

class BitmapData;

class Graphics {
public:
    struct Fill {
        std::shared_ptr<const BitmapData> bitmap;  // null: solid colour
        std::uint32_t argb = 0xFF000000;
        Matrix matrix;  // bitmap space to drawing space
        bool repeat = true;
        bool smooth = false;
    };
    struct Shape {
        Fill fill;
        Rectangle rect;
    };

    void beginFill(std::uint32_t rgb, double alpha = 1.0);
    void beginBitmapFill(std::shared_ptr<const BitmapData> bitmap, const Matrix* matrix = nullptr, bool repeat = true,
                         bool smooth = false);
    void endFill();
    void drawRect(double x, double y, double width, double height);
    void clear();
    void copyFrom(const Graphics& other) { shapes_ = other.shapes_; fill_ = other.fill_; filling_ = other.filling_; }

    const std::vector<Shape>& shapes() const { return shapes_; }

private:
    std::vector<Shape> shapes_;
    Fill fill_;
    bool filling_ = false;
};

}  // namespace platform
