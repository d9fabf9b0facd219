#include "platform/textures/SubTexture.h"

namespace platform {

SubTexture::SubTexture(std::shared_ptr<Texture> parent, const Rectangle& region, std::optional<Rectangle> frame,
                       bool rotated)
    : parent_(std::move(parent)), region_(region), rotated_(rotated) {
    frame_ = frame;
    double pw = parent_->width(), ph = parent_->height();
    Matrix m;
    if (rotated_) {
        // Own (u, v) lies at (1 - v, u) of the stored region.
        m = Matrix(0, 1, -1, 0, 1, 0);
    }
    m.scale(region_.width / pw, region_.height / ph);
    m.translate(region_.x / pw, region_.y / ph);
    m.concat(parent_->uvToRoot());
    uvToRoot_ = m;
}

}  // namespace platform
