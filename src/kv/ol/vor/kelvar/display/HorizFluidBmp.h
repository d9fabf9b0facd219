#pragma once
// A bitmap widened to a requested width: the source's left and right thirds
// stay as they are and its middle third repeats between them. The source is
// neither changed nor kept. Shown with pixel snapping "auto", smoothing off.

#include <memory>
#include <string>

#include "platform/Assets.h"

namespace kv::ol::vor::kelvar::display {

class HorizFluidBmp {
public:
    // c = source width / 3 (rounded down). A width below 2c, or a source
    // narrower than three columns, gives a transparent bitmap of the width.
    HorizFluidBmp(const platform::DecodedImage& source, int width);

    const std::shared_ptr<platform::DecodedImage>& bitmapData() const { return bitmapData_; }
    const std::string& pixelSnapping() const { return pixelSnapping_; }
    bool smoothing() const { return smoothing_; }

    static platform::DecodedImage widen(const platform::DecodedImage& source, int width);

private:
    std::shared_ptr<platform::DecodedImage> bitmapData_;
    std::string pixelSnapping_ = "auto";
    bool smoothing_ = false;
};

}  // namespace kv::ol::vor::kelvar::display
