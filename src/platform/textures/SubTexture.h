#pragma once
// A region of a parent texture, with an optional trim frame and the atlas
// format's rotation flag (the region is stored turned a quarter clockwise).

#include <memory>

#include "platform/textures/Texture.h"

namespace platform {

class SubTexture : public Texture {
public:
    // `region` in the parent's stage units; when `rotated`, its width and
    // height are those stored in the parent, so this texture is region.height
    // wide and region.width high.
    SubTexture(std::shared_ptr<Texture> parent, const Rectangle& region,
               std::optional<Rectangle> frame = std::nullopt, bool rotated = false);

    double width() const override { return rotated_ ? region_.height : region_.width; }
    double height() const override { return rotated_ ? region_.width : region_.height; }
    ConcreteTexture* root() const override { return parent_->root(); }
    bool rotated() const override { return rotated_; }
    const Rectangle& region() const { return region_; }
    const std::shared_ptr<Texture>& parent() const { return parent_; }

private:
    std::shared_ptr<Texture> parent_;
    Rectangle region_;
    bool rotated_;
};

}  // namespace platform
