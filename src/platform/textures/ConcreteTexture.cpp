#include "platform/textures/ConcreteTexture.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/Log.h"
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

ConcreteTexture::ConcreteTexture(const PackedPage::View& lastingPage, double scale)
    : pixelWidth_(lastingPage.width), pixelHeight_(lastingPage.height), scale_(scale > 0 ? scale : 1),
      packed_(lastingPage), serial_(nextSerial()) {
    // Memory of its own, so that rows can go back to the system one by one;
    // nothing of it is resident until decoded into, which the decoder's
    // worker starts on at once.
    decoded_ = DecodedPage::make(lastingPage);
    if (!decoded_) {
        core::Log::warn("no memory for a packed page of " + std::to_string(pixelWidth_) + " x " +
                        std::to_string(pixelHeight_));
        packed_.reset();
        pixelWidth_ = pixelHeight_ = 0;
        return;
    }
    pixels_ = {decoded_->data(), decoded_->size()};
    rowGivenBack_.assign(static_cast<std::size_t>(pixelHeight_), false);
}

ConcreteTexture::ConcreteTexture(int pixelWidth, int pixelHeight, double scale)
    : renderTarget_(true), pixelWidth_(pixelWidth), pixelHeight_(pixelHeight), scale_(scale > 0 ? scale : 1),
      serial_(nextSerial()) {}

ConcreteTexture::~ConcreteTexture() {
    releaseGpu();
    freeDecoded();
}

void ConcreteTexture::freeDecoded() {
    // The page's bytes may go with the texture: the worker is done with them.
    if (decoded_) decoded_->close();
    decoded_.reset();
    packed_.reset();
}

void ConcreteTexture::dispose() {
    disposed_ = true;
    std::vector<std::uint8_t>().swap(owned_);
    pixels_ = {};
    freeDecoded();
    releaseGpu();
}

std::span<const std::uint8_t> ConcreteTexture::pixels() const {
    if (packed_) decodeRows(0, pixelHeight_);
    return pixels_;
}

std::span<const std::uint8_t> ConcreteTexture::pixelRows(int firstRow, int rows) const {
    if (pixels_.empty() || firstRow < 0 || rows <= 0 || rows > pixelHeight_ - firstRow) return {};
    if (packed_) decodeRows(firstRow, firstRow + rows);
    const std::size_t row = static_cast<std::size_t>(pixelWidth_) * 4;
    return pixels_.subspan(static_cast<std::size_t>(firstRow) * row, static_cast<std::size_t>(rows) * row);
}

void ConcreteTexture::decodeRows(int firstRow, int endRow) const {
    const PackedPage::View& page = *packed_;
    const int last = std::min(page.bands(), (endRow + page.bandRows - 1) / page.bandRows);
    for (int band = std::max(0, firstRow) / page.bandRows; band < last; ++band) {
        const bool held = decoded_->bandDecoded(band);
        const int first = band * page.bandRows, rows = std::min(page.bandRows, pixelHeight_ - first);
        // Only a damaged executable gets here: the rows read clear (told
        // once, here, whichever thread decoded them).
        if (decoded_->ensureBand(band))
            core::Log::warn("a damaged band of a packed page (rows " + std::to_string(first) + " to " +
                            std::to_string(first + rows - 1) + ") reads clear");
        if (!held) std::fill_n(rowGivenBack_.begin() + first, rows, false);
    }
}

void ConcreteTexture::setGpuNames(const GpuNames& names) {
    const bool uploadedNow = names.texture && !(gpu_.texture && gpu_.epoch == names.epoch);
    gpu_ = names;
    // A packed page's memory goes back only by the rows the renderer says it
    // holds: a renderer may name a texture before all of it is up.
    if (uploadedNow && pixelsReleasable() && !packed_) Assets::releaseResident(pixels_);
}

void ConcreteTexture::releasePixelRows(int firstRow, int rows) const {
    if (!pixelsReleasable() || firstRow < 0 || rows <= 0 || firstRow >= pixelHeight_) return;
    const std::size_t row = static_cast<std::size_t>(pixelWidth_) * 4;
    if (!packed_) {
        const std::size_t from = static_cast<std::size_t>(firstRow) * row;
        const std::size_t n = std::min(static_cast<std::size_t>(rows) * row, pixels_.size() - from);
        Assets::releaseResident(pixels_.subspan(from, n));
        return;
    }
    const int end = std::min(pixelHeight_, firstRow + rows);
    std::fill(rowGivenBack_.begin() + firstRow, rowGivenBack_.begin() + end, true);
    // A band goes back once all its rows have.
    const int bandRows = packed_->bandRows;
    for (int band = firstRow / bandRows; band * bandRows < end; ++band) {
        const int first = band * bandRows, last = std::min(pixelHeight_, first + bandRows);
        if (std::all_of(rowGivenBack_.begin() + first, rowGivenBack_.begin() + last, [](bool b) { return b; }))
            decoded_->giveBackBand(band);
    }
}

void ConcreteTexture::releaseGpu() {
    if (gpu_.texture || gpu_.framebuffer || gpu_.stencil) released().push_back(gpu_);
    gpu_ = GpuNames();
}

bool ConcreteTexture::texelsOpaque(int x0, int y0, int x1, int y1) const {
    if (disposed_ || pixels_.empty() || x0 < 0 || y0 < 0 || x1 > pixelWidth_ || y1 > pixelHeight_ || x1 <= x0 ||
        y1 <= y0)
        return false;
    if (packed_) {
        const int bandRows = packed_->bandRows;
        for (int band = y0 / bandRows; band * bandRows < y1; ++band) {
            const int from = std::max(y0, band * bandRows), to = std::min(y1, (band + 1) * bandRows);
            if (!decoded_->runsKnown(band)) decodeRows(from, to);
            if (!decoded_->opaqueInBand(band, x0, from, x1, to)) return false;
        }
        return true;
    }
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* row = pixels_.data() + (static_cast<std::size_t>(y) * pixelWidth_ + x0) * 4 + 3;
        for (int x = x0; x < x1; ++x, row += 4)
            if (*row != 255) return false;
    }
    return true;
}

std::uint32_t ConcreteTexture::pixelAt(int x, int y) const {
    if (disposed_ || pixels_.empty() || x < 0 || y < 0 || x >= pixelWidth_ || y >= pixelHeight_) return 0;
    if (packed_) decodeRows(y, y + 1);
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
