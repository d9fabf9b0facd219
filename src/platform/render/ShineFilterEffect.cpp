/*
 * Holds the shine formula twice, as GLSL for the GPU and as shade() in C++, so a change to one
 * must be made in the other. The shader also multiplies by the vertex colour, which shade() leaves
 * out.
 */
#include "platform/render/ShineFilterEffect.h"

#include <cmath>

namespace platform {

std::string ShineFilterEffect::fragmentSource() const {
    return "precision highp float;\n"
           "uniform sampler2D uTexture;\n"
           "uniform vec4 uOffset;\n"  // intensity, position, divisor
           "uniform vec4 uColor;\n"   // tint
           "varying vec2 vTexCoord;\n"
           "varying vec4 vColor;\n"
           "void main() {\n"
           "    vec4 c = texture2D(uTexture, vTexCoord);\n"
           "    float d = vTexCoord.x + vTexCoord.y + uOffset.y;\n"
           "    float k = uOffset.x * exp2(d * d / uOffset.z);\n"
           "    vec3 shine = k * c.rgb * uColor.rgb;\n"
           "    gl_FragColor = vec4((c.rgb + shine) * c.a, c.a) * vColor;\n"
           "}\n";
}

// The names must match the uniforms declared in fragmentSource().
void ShineFilterEffect::uniforms(std::vector<Uniform>& out) const {
    auto f = [](const Vec4& v) {
        return std::array<float, 4>{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                                    static_cast<float>(v[3])};
    };
    out.push_back(Uniform{"uOffset", f(_vOffset)});
    out.push_back(Uniform{"uColor", f(_vColor)});
}

std::array<double, 4> ShineFilterEffect::shade(const std::array<double, 4>& c, double u, double v,
                                               const Vec4& offset, const Vec4& color) {
    const double d = u + v + offset[1];
    // The negative divisor makes the light fade on both sides of the centre line: with the
    // defaults, d = 0 gives k = 1, and d = 0.1 gives 2^(0.01 / -0.005) = 2^-2 = 0.25.
    const double k = offset[0] * std::exp2(d * d / offset[2]);
    std::array<double, 4> out{};
    for (int i = 0; i < 3; ++i) out[i] = (c[i] + k * c[i] * color[i]) * c[3];
    out[3] = c[3];
    return out;
}

}  // namespace platform
