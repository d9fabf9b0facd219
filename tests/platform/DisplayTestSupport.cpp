#include "platform/DisplayTestSupport.h"

#include <stb_image.h>

#include <stdexcept>

namespace displaytest {

platform::DecodedImage loadPng(const std::string& name) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(dataPath(name).c_str(), &w, &h, &n, 4);
    if (!px) throw std::runtime_error("cannot read " + name);
    platform::DecodedImage img;
    img.width = w;
    img.height = h;
    img.rgba.assign(px, px + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(px);
    return img;
}

}  // namespace displaytest
