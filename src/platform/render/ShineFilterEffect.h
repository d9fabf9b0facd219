#pragma once
// The program of the shine filter: a soft diagonal band of light across the
// filtered object. Per fragment, with c the input texel at (u, v):
//   d = u + v + position
//   k = intensity * 2^(d * d / divisor)        (divisor -0.005)
//   rgb = (c.rgb + k * c.rgb * tint) * c.a,  alpha = c.a
// The band is centred on the line u + v = -position: 0 puts it on the
// top-left corner, -1 on the other diagonal, -2 on the bottom-right corner.
//
// The constants keep their layout: `vOffset` (intensity, position,
// divisor, unused) and `vColor` (tint red, green, blue, unused).

#include <array>
#include <string>
#include <vector>

#include "platform/render/FilterEffect.h"

namespace platform {

class ShineFilterEffect : public FilterEffect {
public:
    using Vec4 = std::array<double, 4>;

    ShineFilterEffect() = default;

    Vec4& vOffset() { return _vOffset; }
    const Vec4& vOffset() const { return _vOffset; }
    void setVOffset(const Vec4& v) { _vOffset = v; }
    Vec4& vColor() { return _vColor; }
    const Vec4& vColor() const { return _vColor; }
    void setVColor(const Vec4& v) { _vColor = v; }

    std::string fragmentSource() const override;
    void uniforms(std::vector<Uniform>& out) const override;

    // The program's result for one texel (r, g, b, a in 0..1, as sampled),
    // before the display clamps it.
    static std::array<double, 4> shade(const std::array<double, 4>& c, double u, double v, const Vec4& offset,
                                       const Vec4& color);

private:
    Vec4 _vColor{1.0, 1.0, 1.0, 0.0};
    Vec4 _vOffset{1.0, 0.0, -0.005, 0.0};
};

}  // namespace platform
