/*
 * Covers a rectangle with tiles by stamping one image into a mesh batch. Setters store a value,
 * raise _propertiesChanged or _layoutChanged and ask for a redraw, so several changes before a
 * frame cost one rebuild. render runs validate first, which lays the tiles again and clears both
 * flags. Hit tests and bounds read _hitArea, which the size setters update at once, so they do not
 * wait for the rebuild. Access by property name ends in the same setters.
 */
#include "gridvale/ext/TiledImage.h"

#include <cmath>
#include <stdexcept>

#include "core/Log.h"
#include "platform/textures/TextureSmoothing.h"

namespace gridvale::ext {

namespace {

const core::PropertyTable<TiledImage>& tiledImageProperties() {
    // Built once, on first use, and shared by all instances; the lambda runs only for that first
    // call.
    static const core::PropertyTable<TiledImage> table = [] {
        core::PropertyTable<TiledImage> t;
        t.add("texture", [](const TiledImage& o) { return core::Value(o.get_texture()); },
              [](TiledImage& o, const core::Value& v) {
                  platform::Texture* t = v.as<platform::Texture>();
                  std::shared_ptr<platform::Texture> owned;
                  // The value yields a plain pointer, so the shared owner is recovered from the
                  // texture itself; a second shared_ptr made from the raw pointer would delete it
                  // twice. A null value stays null and makes set_texture throw.
                  if (t) owned = std::dynamic_pointer_cast<platform::Texture>(t->weak_from_this().lock());
                  o.set_texture(std::move(owned));
              });
        t.add("smoothing",
              [](const TiledImage& o) { return core::Value(platform::textureSmoothingName(o.get_smoothing())); },
              [](TiledImage& o, const core::Value& v) { o.set_smoothing(v.isText() ? v.asText() : v.toString()); });
        t.add("color", [](const TiledImage& o) { return core::Value(o.get_color()); },
              [](TiledImage& o, const core::Value& v) { o.set_color(v.asInt()); });
        t.add("useSeparateBatch", [](const TiledImage& o) { return core::Value(o.get_useSeparateBatch()); },
              [](TiledImage& o, const core::Value& v) { o.set_useSeparateBatch(v.asBool()); });
        t.add("textureScale", [](const TiledImage& o) { return core::Value(o.get_textureScale()); },
              [](TiledImage& o, const core::Value& v) { o.set_textureScale(v.asFloat()); });
        return t;
    }();
    return table;
}

// How many whole or cut tiles of size `tile` cover `length`: 0 when either is
// not a positive finite number.
long tilesAlong(double length, double tile) {
    // Written as !(x > 0) so that NaN is refused as well: every comparison with NaN is false.
    if (!(tile > 0) || !(length > 0) || !std::isfinite(tile) || !std::isfinite(length)) return 0;
    const double n = std::ceil(length / tile);
    // Length 100 with tile 32 gives ceil(3.125) = 4. A count above the limit becomes 16385, which
    // keeps the cast to long in range and still lets validate see that there are too many.
    return n > TiledImage::kMaxTiles ? TiledImage::kMaxTiles + 1L : static_cast<long>(n);
}

}  // namespace

TiledImage::TiledImage(std::shared_ptr<platform::Texture> texture, double textureScale)
    : _smoothing(platform::defaultTextureSmoothing()), _textureScale(textureScale) {
    // The texture goes first: it creates _image and sets the natural size from which the next call
    // works out the width and height.
    set_texture(std::move(texture));
    initializeWidthAndHeight();
    _batch = std::make_shared<platform::MeshBatch>();
    _batch->setTouchable(false);
    addChild(_batch);
}

const std::shared_ptr<platform::Texture>& TiledImage::set_texture(std::shared_ptr<platform::Texture> value) {
    if (!value) throw std::invalid_argument("Texture cannot be null");
    if (value == _texture) return _texture;
    _texture = std::move(value);
    if (!_image) {
        _image = std::make_shared<platform::Image>(_texture);
        _image->setTouchable(false);
    } else {
        _image->setTexture(_texture);
        _image->readjustSize();
    }
    // A trimmed region's frame is the picture's size; an untrimmed texture
    // is its own size.
    _originalImageWidth = _texture->frameWidth();
    _originalImageHeight = _texture->frameHeight();
    // The rectangle keeps its size when the texture changes; only the tile size follows. A caller
    // that wants one tile of the new texture calls initializeWidthAndHeight.
    _layoutChanged = true;
    setRequiresRedraw();
    return _texture;
}

platform::TextureSmoothing TiledImage::set_smoothing(platform::TextureSmoothing value) {
    _smoothing = value;
    // Raised without comparing, unlike the other properties, so setting the same mode again also
    // rebuilds.
    _propertiesChanged = true;
    setRequiresRedraw();
    return _smoothing;
}

platform::TextureSmoothing TiledImage::set_smoothing(const std::string& name) {
    const std::optional<platform::TextureSmoothing> mode = platform::textureSmoothingNamed(name);
    if (!mode) throw std::invalid_argument("Invalid smoothing mode: " + name);
    return set_smoothing(*mode);
}

int TiledImage::set_color(int value) {
    if (value != _color) {
        _color = value;
        _propertiesChanged = true;
        setRequiresRedraw();
    }
    return _color;
}

bool TiledImage::set_useSeparateBatch(bool value) {
    if (value != _useSeparateBatch) {
        _useSeparateBatch = value;
        _propertiesChanged = true;
        setRequiresRedraw();
    }
    return _useSeparateBatch;
}

double TiledImage::set_textureScale(double value) {
    if (value != _textureScale) {
        _textureScale = value;
        _layoutChanged = true;
        setRequiresRedraw();
    }
    return _textureScale;
}

void TiledImage::setWidth(double value) {
    // _width starts as NaN, which equals nothing, so the first call passes this test whatever its
    // value and fills _hitArea.
    if (value != _width) {
        _hitArea.width = _width = value;
        _layoutChanged = true;
        setRequiresRedraw();
    }
}

void TiledImage::setHeight(double value) {
    if (value != _height) {
        _hitArea.height = _height = value;
        _layoutChanged = true;
        setRequiresRedraw();
    }
}

void TiledImage::setSize(double width, double height) {
    setWidth(width);
    setHeight(height);
}

void TiledImage::initializeWidthAndHeight() {
    setWidth(_textureScale * _originalImageWidth);
    setHeight(_textureScale * _originalImageHeight);
}

void TiledImage::validate() {
    // The stamp takes its smoothing and colour before the tiles are added, since each addMesh
    // below uses the stamp as it stands then.
    if (_propertiesChanged) {
        _image->setTextureSmoothing(_smoothing);
        _image->setColor(static_cast<std::uint32_t>(_color));
    }
    if (!_propertiesChanged && !_layoutChanged) return;
    _batch->batchable = !_useSeparateBatch;
    _batch->clear();
    _batch->setTextureSmoothing(_smoothing);

    const double sw = _textureScale * _originalImageWidth;
    const double sh = _textureScale * _originalImageHeight;
    const long columns = tilesAlong(_width, sw);
    const long rows = tilesAlong(_height, sh);
    // A 640 x 480 rectangle with tiles of 2 gives 320 x 240 = 76800, above 16384, so the batch
    // stays empty. The flags are still cleared below, so the warning comes once for a change and
    // not with each frame.
    if (columns * rows > kMaxTiles) {
        core::Log::warn("TiledImage: " + std::to_string(columns) + " x " + std::to_string(rows) +
                        " tiles are more than one batch holds; none laid");
    } else {
        for (long row = 0; row < rows; ++row) {
            const double y = static_cast<double>(row) * sh;
            if (y >= _height) break;
            const double h = y + sh >= _height ? _height - y : sh;
            for (long column = 0; column < columns; ++column) {
                const double x = static_cast<double>(column) * sw;
                // Rounding in the division can give one column more than fits; stopping here
                // avoids a tile of zero or negative width.
                if (x >= _width) break;
                // For a width of 100 and tiles of 32 the columns start at 0, 32, 64 and 96; the
                // last is cut to 4 and gets u = 4 / 32 = 0.125.
                const double w = x + sw >= _width ? _width - x : sw;
                _image->setX(x);
                _image->setY(y);
                _image->setWidth(w);
                _image->setHeight(h);
                // Crop, not squeeze: a cut tile shows the top-left part of
                // the texture.
                const double u = w / sw, v = h / sh;
                // Corner 0 keeps its coordinates at the texture's top left, and the other three
                // are written for each tile. A whole tile writes 1 again, which undoes the crop
                // that a cut tile left on the shared stamp.
                _image->setTexCoords(1, u, 0);
                _image->setTexCoords(3, u, v);
                _image->setTexCoords(2, 0, v);
                _batch->addMesh(*_image);
            }
        }
    }
    _propertiesChanged = false;
    _layoutChanged = false;
}

void TiledImage::render(platform::Painter& painter) {
    validate();
    platform::Sprite::render(painter);
}

platform::DisplayObject* TiledImage::hitTest(const platform::Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    if (mask() && !hitTestMask(localPoint)) return nullptr;
    return _hitArea.containsPoint(localPoint) ? this : nullptr;
}

platform::Rectangle TiledImage::getBounds(const platform::DisplayObject* targetSpace) const {
    if (targetSpace == this) return _hitArea;
    return getTransformationMatrix(targetSpace).transformRect(_hitArea);
}

std::optional<core::Value> TiledImage::getProperty(std::string_view name) const {
    // The names of this class are tried first, so they win over a Sprite property of the same
    // name.
    if (auto v = tiledImageProperties().get(*this, name)) return v;
    return platform::Sprite::getProperty(name);
}

bool TiledImage::setProperty(std::string_view name, const core::Value& value) {
    if (tiledImageProperties().set(*this, name, value)) return true;
    return platform::Sprite::setProperty(name, value);
}

}  // namespace gridvale::ext
