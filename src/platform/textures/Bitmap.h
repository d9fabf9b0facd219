/*
 * Pairs a shared picture with a position and display settings. The picture can be swapped or set
 * to null at any time, while snapping and smoothing are fixed at construction. Several bitmaps may
 * share one picture and then see the same pixels.
 */
#pragma once
// Shows a BitmapData (the application framework's picture object).

#include <memory>
#include <string>

#include "core/Object.h"

namespace platform {

class BitmapData;

class Bitmap : public core::Object {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, std::string pixelSnapping = "auto",
                    bool smoothing = false);

    const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
    void setBitmapData(std::shared_ptr<BitmapData> data) { data_ = std::move(data); }
    const std::string& pixelSnapping() const { return pixelSnapping_; }
    bool smoothing() const { return smoothing_; }
    double width() const;
    double height() const;

    double x = 0;
    double y = 0;

private:
    std::shared_ptr<BitmapData> data_;
    std::string pixelSnapping_;
    bool smoothing_;
};

}  // namespace platform
