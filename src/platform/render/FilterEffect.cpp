/*
 * Supplies the pass-through shader, texel times vertex colour, that an effect keeps unless it
 * overrides the method returning it.
 */
#include "platform/render/FilterEffect.h"

namespace platform {

std::string FilterEffect::fragmentSource() const {
    return "precision mediump float;\n"
           "uniform sampler2D uTexture;\n"
           "varying vec2 vTexCoord;\n"
           "varying vec4 vColor;\n"
           "void main() { gl_FragColor = texture2D(uTexture, vTexCoord) * vColor; }\n";
}

}  // namespace platform
