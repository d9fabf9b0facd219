/*
 * Builds a positioned, optionally centred and scaled image with a generated id, and tears it down
 * once per life.
 */
#include "kv/ol/vor/kelvar/display/Kvimg.h"

#include "Oper.h"

namespace kv::ol::vor::kelvar::display {

Kvimg::Kvimg(std::shared_ptr<platform::Texture> texture, double x, double y, bool centred, double scale)
    : Image(std::move(texture)) {
    if (centred) pivotCentre();
    setX(x);
    setY(y);
    if (scale != 1) setScale(scale);
    id_ = Oper::generateUniqueId(5);
}

std::optional<::core::Value> Kvimg::getProperty(std::string_view name) const {
    if (name == "id") return ::core::Value(id_);
    return Image::getProperty(name);
}

void Kvimg::Destroy() {
    if (!life_.begin(*this)) return;
    // Where a shared pointer owns the image, this keeps it alive until finish has run, even if the
    // cleanup drops the last other owner.
    auto keep = weak_from_this().lock();
    Oper::evtRmvAllFromClass(this);
    dispose();
    life_.finish(*this);
}

}  // namespace kv::ol::vor::kelvar::display
