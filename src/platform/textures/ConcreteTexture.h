#pragma once
// A texture that owns pixels (premultiplied RGBA, rows top to bottom), or
// reads them where they lie in bytes that last the whole run (an embedded
// packed atlas page), and, once a renderer has uploaded it, a GPU object. The GPU object is released
// through a queue that the renderer empties on its own thread and context,
// so disposing a texture never needs a GL context.
//
// Once a renderer has its copy of embedded pixels (its names are set with a
// texture), the memory pages under them go back to the system: they stay
// readable, and only what is read again (an opaque check, a new context's
// upload) comes back in from the executable.
//
// Over a packed page (PackedPage), the pixels are decoded band by band into
// memory of the texture's own (DecodedPage): the first bands by the
// decoder's worker as soon as the texture is made, the next ones as the
// renderer gives bands back, and any band read before the worker got to it
// on the reading thread. The rows a renderer says it holds
// (releasePixelRows) go back to the system, and are decoded again when next
// read.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/textures/PackedPage.h"
#include "platform/textures/PageDecoder.h"
#include "platform/textures/Texture.h"

namespace platform {

class ConcreteTexture : public Texture {
public:
    ConcreteTexture(int pixelWidth, int pixelHeight, std::vector<std::uint8_t> premultipliedRgba, double scale = 1);
    // Over pixels it does not own, which must outlive every texture (embedded
    // bytes); fewer than the size asks for give an empty texture.
    ConcreteTexture(int pixelWidth, int pixelHeight, std::span<const std::uint8_t> lastingPremultipliedRgba,
                    double scale = 1);
    // Over a packed page whose bytes must outlive every texture (embedded
    // bytes), decoded when first read.
    explicit ConcreteTexture(const PackedPage::View& lastingPage, double scale = 1);
    ~ConcreteTexture() override;
    ConcreteTexture(const ConcreteTexture&) = delete;  // its view may point into its own pixels
    ConcreteTexture& operator=(const ConcreteTexture&) = delete;

    double width() const override { return pixelWidth_ / scale_; }
    double height() const override { return pixelHeight_ / scale_; }
    ConcreteTexture* root() const override { return const_cast<ConcreteTexture*>(this); }
    void dispose() override;

    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    double scale() const { return scale_; }
    bool disposed() const { return disposed_; }
    // Every pixel; a packed page's are decoded first where they are not (a
    // span that stays valid for the texture's life, whose rows given back
    // by releasePixelRows read as 0 until pixels() or pixelRows() is asked
    // again).
    std::span<const std::uint8_t> pixels() const;
    // The pixels of `rows` rows from `firstRow`, decoding only their bands;
    // empty when the rows are not all inside the texture.
    std::span<const std::uint8_t> pixelRows(int firstRow, int rows) const;
    // Whether every texel of columns [x0, x1) in rows [y0, y1) has full
    // alpha; false for an empty box or one not wholly inside. A packed page
    // answers from the opaque runs noted when its bands were decoded,
    // decoding only bands never decoded before.
    bool texelsOpaque(int x0, int y0, int x1, int y1) const;
    // Premultiplied RGBA of one pixel; 0 outside or after disposal.
    std::uint32_t pixelAt(int x, int y) const;
    bool isRenderTarget() const { return renderTarget_; }

    // Renderer side. GPU names belong to one context ("epoch"); names of
    // another context read as 0.
    struct GpuNames {
        unsigned texture = 0, framebuffer = 0, stencil = 0;
        unsigned epoch = 0;
        int smoothing = -1;  // the filter last set on the GL texture; -1: none yet
    };
    GpuNames gpuNames(unsigned epoch) const { return gpu_.epoch == epoch ? gpu_ : GpuNames{0, 0, 0, epoch, -1}; }
    void setGpuNames(const GpuNames& names);
    // Whether its pixels lie in lasting bytes (or are decoded from a lasting
    // packed page) whose memory may go back to the system once a renderer
    // holds a copy.
    bool pixelsReleasable() const { return owned_.empty() && !renderTarget_ && !pixels_.empty(); }
    // Gives back the memory under `rows` rows from `firstRow` (lasting bytes
    // and packed pages only): a renderer that uploads in bands calls it after
    // each band, once the driver holds those rows.
    void releasePixelRows(int firstRow, int rows) const;
    // Names of textures that were disposed or freed, to be deleted by the
    // renderer of their context.
    static std::vector<GpuNames> takeReleased();
    // A number that identifies this texture for the renderer's records.
    std::uint64_t serial() const { return serial_; }

protected:
    // A render target: its pixels live on the GPU only.
    ConcreteTexture(int pixelWidth, int pixelHeight, double scale);

    bool renderTarget_ = false;

private:
    void releaseGpu();
    // Decodes the bands of a packed page that cover rows [firstRow, endRow).
    void decodeRows(int firstRow, int endRow) const;
    void freeDecoded();

    int pixelWidth_;
    int pixelHeight_;
    double scale_;
    std::vector<std::uint8_t> owned_;
    std::span<const std::uint8_t> pixels_;  // owned_, the lasting bytes, or a packed page's decoded pixels
    // A packed page: its bytes, its decoded pixels with the state of each
    // band (shared with the decoder's worker), and which rows were given back.
    std::optional<PackedPage::View> packed_;
    std::shared_ptr<DecodedPage> decoded_;
    mutable std::vector<bool> rowGivenBack_;
    bool disposed_ = false;
    GpuNames gpu_;
    std::uint64_t serial_;
};

}  // namespace platform
