/*
 * Sizes a quad to its texture's frame, zero by zero for null, and draws only while textured.
 */
#include "platform/scene/Image.h"

#include "platform/textures/Texture.h"

namespace platform {

Image::Image(std::shared_ptr<Texture> texture)
    : Quad(texture ? texture->frameWidth() : 0, texture ? texture->frameHeight() : 0) {
    setTexture(std::move(texture));
}

void Image::render(Painter& painter) {
    if (texture()) Quad::render(painter);
}

}  // namespace platform
