#pragma once
// Degrees to radians, as the framework's utilities convert them for
// rotations: divided by 180 first, then multiplied by pi.

namespace kv::ol::vor::kelvar::util {

class ClassForDeg2rad {
public:
    ClassForDeg2rad() = delete;
    static double deg2rad(double degrees) { return degrees / 180.0 * 3.141592653589793; }
};

}  // namespace kv::ol::vor::kelvar::util
