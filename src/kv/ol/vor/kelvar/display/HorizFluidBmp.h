#pragma once
// A bitmap widened to a requested width: the source's left and right thirds
// stay as they are and its middle third repeats between them (column x of
// the middle shows tile column x mod c, c = source width / 3 rounded
// down). Shown with pixel snapping "auto", smoothing off. The source is
// neither changed nor kept.

#include <memory>

#include "platform/textures/Bitmap.h"
#include "platform/textures/BitmapData.h"

namespace kv::ol::vor::kelvar::display {

class HorizFluidBmp : public platform::Bitmap {
public:
    // A width below 2c, or a source narrower than three columns, gives a
    // transparent bitmap of the width.
    HorizFluidBmp(const platform::BitmapData& source, int width);

    static std::shared_ptr<platform::BitmapData> widen(const platform::BitmapData& source, int width);
};

}  // namespace kv::ol::vor::kelvar::display
