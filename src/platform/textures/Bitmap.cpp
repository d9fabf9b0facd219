/*
 * Takes the size from the picture held at the moment, so swapping it changes the size; without one
 * both sides are 0.
 */
#include "platform/textures/Bitmap.h"

#include "platform/textures/BitmapData.h"

namespace platform {

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, std::string pixelSnapping, bool smoothing)
    : data_(std::move(data)), pixelSnapping_(std::move(pixelSnapping)), smoothing_(smoothing) {}

double Bitmap::width() const { return data_ ? data_->width() : 0; }
double Bitmap::height() const { return data_ ? data_->height() : 0; }

}  // namespace platform
