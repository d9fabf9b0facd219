#pragma once
// A hit rectangle: top-left corner and size, in the coordinates of the
// owner's parent.

#include "platform/geometry/Rectangle.h"

namespace kv::ol::vor::kelvar::ntrfaces {

using KvHitRect = platform::Rectangle;

}  // namespace kv::ol::vor::kelvar::ntrfaces
