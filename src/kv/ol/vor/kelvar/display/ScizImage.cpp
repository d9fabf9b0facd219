/*
 * Draws an image through a scissor rectangle and scrolls it by shifting the image against a fixed
 * window. The methods that change the clip rectangle end in updateRenderRect, which derives the
 * window in stage coordinates, the image's offset and the pixel rectangle that render passes to
 * the painter. After dispose the clip rectangle is gone, so these methods change nothing.
 */
#include "kv/ol/vor/kelvar/display/ScizImage.h"

#include "platform/render/Painter.h"
#include "platform/scene/Starling.h"

namespace kv::ol::vor::kelvar::display {

ScizImage::ScizImage(std::shared_ptr<platform::Texture> texture, std::shared_ptr<Rect> clipRect,
                     const std::string& name)
    : Image(std::move(texture)), clipRect_(clipRect ? std::move(clipRect) : std::make_shared<Rect>(Rect{0, 0, 20, 20})) {
    if (!name.empty()) setName(name);
}

void ScizImage::transpose(double x, double y) {
    if (!clipRect_) return;
    clipRect_->x = x;
    clipRect_->y = y;
    updateRenderRect();
}

void ScizImage::update(double x, double y, double width, double height) {
    if (!clipRect_) return;
    *clipRect_ = Rect{x, y, width, height};
    updateRenderRect();
}

double ScizImage::setRectPosX(double value) {
    if (clipRect_) {
        clipRect_->x = value;
        updateRenderRect();
    }
    return value;
}

double ScizImage::setRectPosY(double value) {
    if (clipRect_) {
        clipRect_->y = value;
        updateRenderRect();
    }
    return value;
}

const ScizImage::Rect& ScizImage::renderRect() {
    if (!mRenderRect_) updateRenderRect();
    return mRenderRect_ ? *mRenderRect_ : r_;
}

void ScizImage::updateRenderRect() {
    if (!clipRect_) return;  // disposed
    // The image goes to the parent's origin before measuring; otherwise the current scroll offset
    // would be part of the result and the window would move with the texture.
    setX(0);
    setY(0);
    platform::Point p = localToGlobal(platform::Point{0, 0});
    mRenderRect_ = Rect{p.x, p.y, clipRect_->width, clipRect_->height};
    // For an unscaled image without a pivot, a clip x of 30 gives x = -30, which brings column 30
    // to the window's left edge.
    setX(-clipRect_->x);
    setY(-clipRect_->y);
    if (onMoveX) onMoveX(clipRect_->x);
    platform::Starling* s = platform::Starling::current();
    const double k = s ? s->contentScaleFactor() : 1.0;
    r_ = Rect{k * mRenderRect_->x, k * mRenderRect_->y, k * mRenderRect_->width, k * mRenderRect_->height};
}

void ScizImage::dispose() {
    mRenderRect_.reset();
    clipRect_.reset();
    onMoveX = nullptr;
    isDestroying_ = true;
    Image::dispose();
}

void ScizImage::render(platform::Painter& painter) {
    if (!mRenderRect_) return;  // the window was never computed: nothing shows
    // Finishes what was batched earlier, so the scissor does not cut it; the second call draws
    // this image's batch before the scissor is lifted.
    painter.finishMeshBatch();
    painter.setScissorRectangle(platform::Rectangle{r_.x, r_.y, r_.width, r_.height});
    Image::render(painter);
    painter.finishMeshBatch();
    painter.setScissorRectangle(std::nullopt);
}

}  // namespace kv::ol::vor::kelvar::display
