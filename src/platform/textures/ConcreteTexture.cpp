#include "platform/textures/ConcreteTexture.h"

#include <algorithm>

#include "platform/app/Assets.h"

namespace platform {

namespace {
std::vector<ConcreteTexture::GpuNames>& released() {
    // Never destroyed: the statics that hold textures for the whole run (the
    // font registry, the asset cache) may be made before it and so be torn
    // down after it at the end of the process, freeing textures into it.
    static auto* v = new std::vector<ConcreteTexture::GpuNames>();
    return *v;
}
std::uint64_t nextSerial() {
    static std::uint64_t n = 0;
    return ++n;
}
}  // namespace

ConcreteTexture::ConcreteTexture(int pixelWidth, int pixelHeight, std::vector<std::uint8_t> premultipliedRgba,
                                 double scale)
    : pixelWidth_(pixelWidth), pixelHeight_(pixelHeight), scale_(scale > 0 ? scale : 1),
      owned_(std::move(premultipliedRgba)), serial_(nextSerial()) {
    owned_.resize(static_cast<std::size_t>(pixelWidth_) * pixelHeight_ * 4);
    pixels_ = owned_;
}

ConcreteTexture::ConcreteTexture(int pixelWidth, int pixelHeight, std::span<const std::uint8_t> lastingPremultipliedRgba,
                                 double scale)
    : pixelWidth_(pixelWidth), pixelHeight_(pixelHeight), scale_(scale > 0 ? scale : 1), serial_(nextSerial()) {
    if (lastingPremultipliedRgba.size() >= static_cast<std::size_t>(pixelWidth_) * pixelHeight_ * 4)
        pixels_ = lastingPremultipliedRgba.first(static_cast<std::size_t>(pixelWidth_) * pixelHeight_ * 4);
    else
        pixelWidth_ = pixelHeight_ = 0;
}

ConcreteTexture::ConcreteTexture(int pixelWidth, int pixelHeight, double scale)
    : renderTarget_(true), pixelWidth_(pixelWidth), pixelHeight_(pixelHeight), scale_(scale > 0 ? scale : 1),
      serial_(nextSerial()) {}

ConcreteTexture::~ConcreteTexture() { releaseGpu(); }

void ConcreteTexture::dispose() {
    disposed_ = true;
    std::vector<std::uint8_t>().swap(owned_);
    pixels_ = {};
    releaseGpu();
}

void ConcreteTexture::setGpuNames(const GpuNames& names) {
    const bool uploadedNow = names.texture && !(gpu_.texture && gpu_.epoch == names.epoch);
    gpu_ = names;
    if (uploadedNow && pixelsReleasable()) Assets::releaseResident(pixels_);
}

void ConcreteTexture::releasePixelRows(int firstRow, int rows) const {
    if (!pixelsReleasable() || firstRow < 0 || rows <= 0 || firstRow >= pixelHeight_) return;
    const std::size_t row = static_cast<std::size_t>(pixelWidth_) * 4;
    const std::size_t from = static_cast<std::size_t>(firstRow) * row;
    const std::size_t n = std::min(static_cast<std::size_t>(rows) * row, pixels_.size() - from);
    Assets::releaseResident(pixels_.subspan(from, n));
}

void ConcreteTexture::releaseGpu() {
    if (gpu_.texture || gpu_.framebuffer || gpu_.stencil) released().push_back(gpu_);
    gpu_ = GpuNames();
}

std::uint32_t ConcreteTexture::pixelAt(int x, int y) const {
    if (disposed_ || pixels_.empty() || x < 0 || y < 0 || x >= pixelWidth_ || y >= pixelHeight_) return 0;
    std::size_t i = (static_cast<std::size_t>(y) * pixelWidth_ + x) * 4;
    return (static_cast<std::uint32_t>(pixels_[i]) << 24) | (pixels_[i + 1] << 16) | (pixels_[i + 2] << 8) |
           pixels_[i + 3];
}

std::vector<ConcreteTexture::GpuNames> ConcreteTexture::takeReleased() {
    std::vector<GpuNames> out;
    out.swap(released());
    return out;
}

}  // namespace platform
