#pragma once
// A hit rectangle: top-left corner and size, in the coordinates of the
// owner's parent.

namespace kv::ol::vor::kelvar::ntrfaces {

struct KvHitRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

}  // namespace kv::ol::vor::kelvar::ntrfaces
