#pragma once
// A texture as display objects see it: a size in stage units, an optional
// trim frame, and a mapping of its own texture coordinates (0..1) onto the
// pixels of the concrete texture at its root. Textures are shared
// (std::shared_ptr): a sub-texture keeps its parent alive, and disposing the
// root frees the pixels and the GPU object while every texture that still
// points at it stays valid and simply draws nothing.

#include <memory>
#include <optional>
#include <string_view>

#include "core/Object.h"
#include "platform/geometry/Matrix.h"
#include "platform/geometry/Rectangle.h"

namespace platform {

class ConcreteTexture;
class BitmapData;
struct DecodedImage;

class Texture : public core::Object {
public:
    ~Texture() override = default;

    // A texture of a decoded PNG (straight alpha; stored premultiplied).
    static std::shared_ptr<ConcreteTexture> fromImage(const DecodedImage& image, double scale = 1);
    static std::shared_ptr<ConcreteTexture> fromBitmapData(const BitmapData& bitmap, double scale = 1);
    // An embedded PNG by its asset path (an atlas page from its packed
    // form when one is embedded); throws when it is missing.
    static std::shared_ptr<ConcreteTexture> fromAsset(std::string_view path, double scale = 1);
    // A texture of one colour (0xAARRGGBB).
    static std::shared_ptr<ConcreteTexture> fromColor(int width, int height, std::uint32_t argb, double scale = 1);

    // Size of the texture's own pixels, in stage units.
    virtual double width() const = 0;
    virtual double height() const = 0;
    // The trim frame: where the stored pixels sit within the full picture
    // (x and y are negative offsets, as in the atlas format).
    const std::optional<Rectangle>& frame() const { return frame_; }
    double frameWidth() const { return frame_ ? frame_->width : width(); }
    double frameHeight() const { return frame_ ? frame_->height : height(); }

    virtual ConcreteTexture* root() const = 0;
    // False once the root has been disposed: such a texture draws nothing.
    bool alive() const;
    // Maps this texture's coordinates (0..1 over its own pixels) to root
    // texture coordinates.
    const Matrix& uvToRoot() const { return uvToRoot_; }
    virtual bool rotated() const { return false; }

    // Disposes the root (and so every texture sharing it).
    virtual void dispose();

    // Positions of the four corners (top-left, top-right, bottom-left,
    // bottom-right) of this texture laid into `bounds`, which stands for the
    // full frame: the trim offsets are scaled along with it.
    void setupVertexPositions(const Rectangle& bounds, Point out[4]) const;

protected:
    std::optional<Rectangle> frame_;
    Matrix uvToRoot_;
};

}  // namespace platform
