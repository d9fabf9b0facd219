#pragma once
// The small generated test atlas and font (tests/data/platform), loaded
// without the embedded assets.

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "platform/app/Assets.h"
#include "platform/render/GlContext.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Stage.h"
#include "platform/scene/DisplayObjectContainer.h"
#include "platform/scene/Image.h"
#include "platform/text/BitmapFont.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/Texture.h"
#include "platform/textures/TextureAtlas.h"

namespace displaytest {

inline std::string dataPath(const std::string& name) { return std::string(GRIDVALE_TEST_DATA) + "/platform/" + name; }

inline std::string readText(const std::string& name) {
    std::ifstream in(dataPath(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Decodes a PNG of the test data (straight alpha).
platform::DecodedImage loadPng(const std::string& name);
// Decodes a PNG at a path (straight alpha); width 0 when it cannot be read.
platform::DecodedImage loadPngFile(const std::string& path);
// A PNG of the game's assets read from the source tree ("assets/atlases/
// x.png"): the atlas pages are embedded in their packed form only.
inline std::shared_ptr<const platform::DecodedImage> loadSourcePng(const std::string& assetPath) {
    return std::make_shared<const platform::DecodedImage>(loadPngFile(std::string(GRIDVALE_SOURCE_DIR) + "/" + assetPath));
}
// Fails the test when more than one pixel in 2000 of a read-back frame
// differs from the reference by more than 8 in a colour channel, and then
// saves the frame in the test folder under `savedAs`.
void expectFrameLike(const std::vector<std::uint8_t>& actual, const platform::DecodedImage& reference,
                     const std::string& savedAs);

inline std::shared_ptr<platform::TextureAtlas> loadAtlas() {
    auto texture = platform::Texture::fromImage(loadPng("test_atlas.png"));
    return std::make_shared<platform::TextureAtlas>(texture, readText("test_atlas.xml"));
}

inline std::shared_ptr<platform::BitmapFont> loadFont(const platform::TextureAtlas& atlas) {
    return std::make_shared<platform::BitmapFont>(atlas.getTexture("font/page"), readText("test_font.xml"));
}

// An image of an atlas frame added to a container at (x, y).
inline std::shared_ptr<platform::Image> addImage(platform::DisplayObjectContainer& parent,
                                                 const platform::TextureAtlas& atlas, const char* frame, double x,
                                                 double y) {
    auto img = std::make_shared<platform::Image>(atlas.getTexture(frame));
    img->setX(x);
    img->setY(y);
    parent.addChild(img);
    return img;
}

// A frame of the window's loop: the stage drawn where it changed, and the
// buffers swapped unless it drew nothing.
inline void windowFrame(platform::Renderer& renderer, platform::Stage& stage, platform::GlContext& gl) {
    platform::Renderer::beginWindowFrame(false);
    renderer.render(stage, gl.width(), gl.height());
    if (!platform::Renderer::endWindowFrame()) gl.swapBuffers();
}

}  // namespace displaytest
