/*
 * Builds concrete textures from decoded images, bitmaps, assets or a plain colour, and does the
 * corner and lifetime work shared by all textures. Pixels given as bitmap data or a colour are
 * first laid out as straight RGBA and then go through fromImage, the one place here that
 * premultiplies alpha. A packed asset skips that path and is queued for upload instead. Lifetime
 * questions are passed to the root.
 */
#include "platform/textures/Texture.h"

#include <stdexcept>
#include <string>

#include "platform/app/Assets.h"
#include "platform/render/UploadQueue.h"
#include "platform/textures/PackedPage.h"
#include "platform/textures/BitmapData.h"
#include "platform/textures/ConcreteTexture.h"

namespace platform {

bool Texture::alive() const {
    // A texture without a root counts as not alive.
    ConcreteTexture* r = root();
    return r && !r->disposed();
}

void Texture::dispose() {
    if (ConcreteTexture* r = root()) r->dispose();
}

void Texture::setupVertexPositions(const Rectangle& bounds, Point out[4]) const {
    Rectangle r(0, 0, width(), height());
    double fw = frameWidth(), fh = frameHeight();
    // A frame side of zero gives scale 1, which avoids dividing by zero.
    double sx = fw != 0 ? bounds.width / fw : 1.0;
    double sy = fh != 0 ? bounds.height / fh : 1.0;
    if (frame_) {
        // Frame offsets are negative, so negating them moves the pixels inward. A 60 x 30 texture
        // with frame (-10, -5, 100, 50) laid into (0, 0, 200, 100) has scale 2 and covers 120 x 60
        // from (20, 10).
        r.x = -frame_->x;
        r.y = -frame_->y;
    }
    double l = bounds.x + r.x * sx, t = bounds.y + r.y * sy;
    double w = r.width * sx, h = r.height * sy;
    out[0] = {l, t};
    out[1] = {l + w, t};
    out[2] = {l, t + h};
    out[3] = {l + w, t + h};
}

std::shared_ptr<ConcreteTexture> Texture::fromImage(const DecodedImage& image, double scale) {
    std::vector<std::uint8_t> px(image.rgba.size());
    // Stops before an incomplete last pixel, whose bytes stay zero.
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        unsigned a = image.rgba[i + 3];
        // Adding 127 rounds to the nearest value: 255 at alpha 128 gives 32767 / 255 = 128.
        px[i] = static_cast<std::uint8_t>((image.rgba[i] * a + 127) / 255);
        px[i + 1] = static_cast<std::uint8_t>((image.rgba[i + 1] * a + 127) / 255);
        px[i + 2] = static_cast<std::uint8_t>((image.rgba[i + 2] * a + 127) / 255);
        px[i + 3] = static_cast<std::uint8_t>(a);
    }
    return std::make_shared<ConcreteTexture>(image.width, image.height, std::move(px), scale);
}

std::shared_ptr<ConcreteTexture> Texture::fromBitmapData(const BitmapData& bitmap, double scale) {
    DecodedImage img;
    img.width = bitmap.width();
    img.height = bitmap.height();
    // Widened before multiplying, so that a large size does not overflow int.
    img.rgba.resize(static_cast<std::size_t>(img.width) * img.height * 4);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            std::uint32_t c = bitmap.getPixel32(x, y);
            std::size_t i = (static_cast<std::size_t>(y) * img.width + x) * 4;
            img.rgba[i] = (c >> 16) & 0xFF;
            img.rgba[i + 1] = (c >> 8) & 0xFF;
            img.rgba[i + 2] = c & 0xFF;
            img.rgba[i + 3] = (c >> 24) & 0xFF;
        }
    return fromImage(img, scale);
}

std::shared_ptr<ConcreteTexture> Texture::fromAsset(std::string_view path, double scale) {
    // An atlas page is embedded in its packed form only: the texture decodes
    // it when its pixels are first read (its upload), nothing is left in the
    // image cache.
    if (auto packed = Assets::getBytes(PackedPage::pathFor(path))) {
        if (auto page = PackedPage::view(*packed)) {
            auto texture = std::make_shared<ConcreteTexture>(*page, scale);
            queueUpload(texture);
            return texture;
        }
        // A packed page that cannot be read is an error, with no fallback to the plain image.
        throw std::runtime_error("Damaged packed page: " + std::string(path));
    }
    return fromImage(*Assets::getImage(path), scale);
}

std::shared_ptr<ConcreteTexture> Texture::fromColor(int width, int height, std::uint32_t argb, double scale) {
    DecodedImage img;
    img.width = width;
    img.height = height;
    img.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = (argb >> 16) & 0xFF;
        img.rgba[i + 1] = (argb >> 8) & 0xFF;
        img.rgba[i + 2] = argb & 0xFF;
        img.rgba[i + 3] = (argb >> 24) & 0xFF;
    }
    return fromImage(img, scale);
}

}  // namespace platform
