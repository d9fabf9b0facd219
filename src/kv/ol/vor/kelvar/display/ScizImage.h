#pragma once
// An image that shows only a window of its texture. The clip rectangle
// says which part is shown (x, y: the point of the image at the window's
// top-left corner; width, height: the window's size); the window sits at
// the origin of the image's parent, and the GPU's scissor rectangle cuts
// away everything outside it. Moving the clip rectangle scrolls the texture
// under the fixed window.

#include <functional>
#include <memory>
#include <string>

#include "kv/ol/vor/kelvar/ntrfaces/KvHitRect.h"
#include "platform/scene/Image.h"
#include "platform/textures/Texture.h"

namespace kv::ol::vor::kelvar::display {

class ScizImage : public platform::Image {
public:
    using Rect = ntrfaces::KvHitRect;

    // Without a clip rectangle the window is 20 x 20 at (0, 0).
    explicit ScizImage(std::shared_ptr<platform::Texture> texture, std::shared_ptr<Rect> clipRect = nullptr,
                       const std::string& name = "");

    void transpose(double x, double y);
    void update(double x, double y, double width, double height);
    double rectPosX() const { return clipRect_ ? clipRect_->x : 0; }
    double setRectPosX(double value);
    double rectPosY() const { return clipRect_ ? clipRect_->y : 0; }
    double setRectPosY(double value);
    // The window in stage coordinates, computed first when it never was.
    const Rect& renderRect();
    // The scissor rectangle in back-buffer pixels.
    const Rect& r() const { return r_; }
    const std::shared_ptr<Rect>& clipRect() const { return clipRect_; }
    bool isDestroying() const { return isDestroying_; }
    std::function<void(double)> onMoveX;

    void updateRenderRect();
    void Destroy() { dispose(); }
    void dispose() override;
    void render(platform::Painter& painter) override;

private:
    std::optional<Rect> mRenderRect_;
    Rect r_;
    std::shared_ptr<Rect> clipRect_;
    bool isDestroying_ = false;
};

}  // namespace kv::ol::vor::kelvar::display
