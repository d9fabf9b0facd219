/*
 * Loads PNG files into RGBA pixels for the display tests and compares a rendered frame with such a
 * reference. The comparison allows small colour differences and a few stray pixels, and keeps the
 * frame on disk when it fails.
 */
#include "platform/DisplayTestSupport.h"

#include <stb_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/render/GlContext.h"

namespace displaytest {

platform::DecodedImage loadPngFile(const std::string& path) {
    int w = 0, h = 0, n = 0;
    platform::DecodedImage img;
    // The final 4 asks for four channels whatever the file holds, which the size computed below
    // relies on.
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!px) return img;
    img.width = w;
    img.height = h;
    img.rgba.assign(px, px + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(px);
    return img;
}

platform::DecodedImage loadPng(const std::string& name) {
    platform::DecodedImage img = loadPngFile(dataPath(name));
    if (img.width == 0) throw std::runtime_error("cannot read " + name);
    return img;
}

void expectFrameLike(const std::vector<std::uint8_t>& actual, const platform::DecodedImage& reference,
                     const std::string& savedAs) {
    // Ends the comparison here on a size mismatch, since the loop indexes both buffers with the
    // same positions.
    ASSERT_EQ(actual.size(), reference.rgba.size());
    int bad = 0;
    for (std::size_t i = 0; i < actual.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(actual[i + c]) - int(reference.rgba[i + c])) > 8) {
                ++bad;
                // Counts a pixel once, however many of its channels differ.
                break;
            }
    // Whole-number division: 100 by 100 pixels allow 5 bad ones, and an image under 2000 pixels
    // allows none.
    if (bad > reference.width * reference.height / 2000) {
        platform::GlContext::savePng(::testing::TempDir() + savedAs, reference.width, reference.height, actual);
        ADD_FAILURE() << bad << " pixels differ (frame saved as " << savedAs << ")";
    }
}

}  // namespace displaytest
