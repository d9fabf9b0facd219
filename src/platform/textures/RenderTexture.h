#pragma once
// A texture that display objects are drawn into, each with its own
// transform, alpha and blend mode ("erase" cuts holes: destination alpha
// goes down by source alpha). The content persists until cleared; show it
// through an Image.
//
// Drawing needs no GPU: the draws are recorded and executed by the GPU
// back end before the texture is next used there.

#include <memory>
#include <optional>
#include <vector>

#include "platform/scene/BlendMode.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/geometry/Matrix.h"
#include "platform/render/RenderCommand.h"

namespace platform {

class DisplayObject;

class RenderTexture : public ConcreteTexture {
public:
    RenderTexture(int width, int height, double scale = 1);

    // Draws the object with its own transform (or `matrix`), alpha times
    // `alpha`, and its own blend mode (or `blendMode`).
    void draw(DisplayObject& object, const Matrix* matrix = nullptr, double alpha = 1,
              std::optional<BlendMode> blendMode = std::nullopt);
    // Fills the texture with one colour (0xAARRGGBB; default transparent).
    void clear(std::uint32_t argb = 0);
    // Also drops the draws not made yet, and with them the textures they hold.
    void dispose() override;

    // Renderer side: the draws not executed on a GPU yet.
    bool hasPending() const { return !pending_.empty(); }
    std::vector<RenderCommand> takePending();
    // Draws recorded since creation or the last clear (for tests).
    int pendingDrawCount() const;

private:
    std::vector<RenderCommand> pending_;
};

}  // namespace platform
