#pragma once
// The GPU program of a fragment filter: a GLSL ES fragment shader and its
// uniforms. The shader sees `uniform sampler2D uTexture` (the filtered
// object drawn offscreen, premultiplied), `varying vec2 vTexCoord` and
// `varying vec4 vColor` (the object's alpha, premultiplied white), and
// writes a premultiplied gl_FragColor.

#include <array>
#include <string>
#include <vector>

namespace platform {

class FilterEffect {
public:
    struct Uniform {
        std::string name;
        std::array<float, 4> value{};
    };

    virtual ~FilterEffect() = default;
    // The default passes the object through.
    virtual std::string fragmentSource() const;
    // Values read before each draw.
    virtual void uniforms(std::vector<Uniform>& out) const { (void)out; }
};

}  // namespace platform
