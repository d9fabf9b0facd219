#pragma once
// A quad sized to its texture's frame. Setting another texture keeps the
// quad's size and position and lays the new frame into it, trim offsets
// included; readjustSize takes the new frame's size. An image without a
// (live) texture draws nothing and keeps its size.

#include "platform/scene/Quad.h"

namespace platform {

class Image : public Quad {
public:
    explicit Image(std::shared_ptr<Texture> texture);

    // Without a texture there is nothing to show (a plain Quad draws its
    // colour instead).
    void render(Painter& painter) override;
};

}  // namespace platform
