#include "platform/textures/ConcreteTexture.h"

#include <sys/mman.h>
#include <unistd.h>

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
    // nothing of it is resident until decoded into.
    decodedBytes_ = lastingPage.pixelBytes();
    void* memory = mmap(nullptr, decodedBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        core::Log::warn("no memory for a packed page of " + std::to_string(pixelWidth_) + " x " +
                        std::to_string(pixelHeight_));
        packed_.reset();
        decodedBytes_ = 0;
        pixelWidth_ = pixelHeight_ = 0;
        return;
    }
    decoded_ = static_cast<std::uint8_t*>(memory);
    pixels_ = {decoded_, decodedBytes_};
    bandDecoded_.assign(static_cast<std::size_t>(lastingPage.bands()), false);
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
    if (decoded_) munmap(decoded_, decodedBytes_);
    decoded_ = nullptr;
    decodedBytes_ = 0;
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
    const std::span<std::uint8_t> out(decoded_, decodedBytes_);
    for (int band = std::max(0, firstRow) / page.bandRows; band < last; ++band) {
        if (bandDecoded_[band]) continue;
        const int first = band * page.bandRows, rows = std::min(page.bandRows, pixelHeight_ - first);
        if (!page.decodeBand(band, out)) {
            // Only a damaged executable gets here: the rows read clear.
            core::Log::warn("a damaged band of a packed page (rows " + std::to_string(first) + " to " +
                            std::to_string(first + rows - 1) + ") reads clear");
            std::memset(decoded_ + page.rowBytes() * first, 0, page.rowBytes() * rows);
        }
        bandDecoded_[band] = true;
        std::fill_n(rowGivenBack_.begin() + first, rows, false);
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
    // A band goes back once all its rows have: the memory pages wholly
    // inside it, which read as 0 until the band is decoded again.
    static const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const int bandRows = packed_->bandRows;
    for (int band = firstRow / bandRows; band * bandRows < end; ++band) {
        const int first = band * bandRows, last = std::min(pixelHeight_, first + bandRows);
        if (!bandDecoded_[band] ||
            !std::all_of(rowGivenBack_.begin() + first, rowGivenBack_.begin() + last, [](bool b) { return b; }))
            continue;
        bandDecoded_[band] = false;
        const auto begin = reinterpret_cast<std::uintptr_t>(decoded_ + row * first);
        const auto stop = reinterpret_cast<std::uintptr_t>(decoded_ + row * last);
        const std::uintptr_t from = (begin + pageSize - 1) / pageSize * pageSize, to = stop / pageSize * pageSize;
        if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    }
}

void ConcreteTexture::releaseGpu() {
    if (gpu_.texture || gpu_.framebuffer || gpu_.stencil) released().push_back(gpu_);
    gpu_ = GpuNames();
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
