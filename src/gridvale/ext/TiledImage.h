#pragma once
// A sprite that fills a rectangle of any size with copies of one texture,
// laid edge to edge row by row from the top left. The last column and the
// last row are cut to what is left of the rectangle and show the top-left
// part of the texture at the tile's scale, never a squeezed copy, and no tile
// reaches outside the rectangle.
//
// One tile is `textureScale` times the texture's natural size (its frame, or
// its own size when it has none). Every tile goes into one mesh batch, its
// only child, which a reused stamp image fills; the batch is rebuilt once, at
// the next render or `validate`, after any change of size, texture, scale,
// smoothing, colour or batching. A tile size of 0 or less gives no tiles.
//
// The whole rectangle (0, 0, width, height) is hit, transparent texels
// included; `width` and `height` are the rectangle's and never scale the
// sprite. Smoothing starts as the framework's default at construction. A
// null texture or an unknown smoothing name throws
// std::invalid_argument ("Texture cannot be null", "Invalid smoothing mode: "
// and the name) and changes nothing.

#include <limits>
#include <memory>
#include <string>

#include "platform/geometry/Rectangle.h"
#include "platform/scene/Image.h"
#include "platform/scene/MeshBatch.h"
#include "platform/scene/Sprite.h"
#include "platform/textures/Texture.h"
#include "platform/textures/TextureSmoothing.h"

namespace gridvale::ext {

class TiledImage : public platform::Sprite {
public:
    // More tiles than one batch can index are not laid (and logged).
    static constexpr int kMaxTiles = 65536 / 4;

    explicit TiledImage(std::shared_ptr<platform::Texture> texture, double textureScale = 1);

    const std::shared_ptr<platform::Texture>& get_texture() const { return _texture; }
    const std::shared_ptr<platform::Texture>& set_texture(std::shared_ptr<platform::Texture> value);
    platform::TextureSmoothing get_smoothing() const { return _smoothing; }
    platform::TextureSmoothing set_smoothing(platform::TextureSmoothing value);
    // By name: "none", "bilinear" or "trilinear".
    platform::TextureSmoothing set_smoothing(const std::string& name);
    int get_color() const { return _color; }
    int set_color(int value);
    bool get_useSeparateBatch() const { return _useSeparateBatch; }
    bool set_useSeparateBatch(bool value);
    double get_textureScale() const { return _textureScale; }
    double set_textureScale(double value);

    double width() const override { return _width; }
    double height() const override { return _height; }
    void setWidth(double value) override;
    void setHeight(double value) override;
    void setSize(double width, double height);
    void initializeWidthAndHeight();

    // Rebuilds the batch when something changed since the last rebuild.
    void validate();
    void flattenHandler() { validate(); }
    // Whether the next validate rebuilds (for tests and tools).
    bool propertiesChanged() const { return _propertiesChanged; }
    bool layoutChanged() const { return _layoutChanged; }
    const platform::MeshBatch& batch() const { return *_batch; }

    void render(platform::Painter& painter) override;
    platform::DisplayObject* hitTest(const platform::Point& localPoint) override;
    platform::Rectangle getBounds(const platform::DisplayObject* targetSpace) const override;

    std::optional<::core::Value> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, const ::core::Value& value) override;

private:
    bool _propertiesChanged = true;
    bool _layoutChanged = true;
    platform::Rectangle _hitArea;
    std::shared_ptr<platform::MeshBatch> _batch;
    std::shared_ptr<platform::Image> _image;
    double _originalImageWidth = 0;
    double _originalImageHeight = 0;
    double _width = std::numeric_limits<double>::quiet_NaN();
    double _height = std::numeric_limits<double>::quiet_NaN();
    std::shared_ptr<platform::Texture> _texture;
    platform::TextureSmoothing _smoothing;
    int _color = 0xFFFFFF;
    bool _useSeparateBatch = true;
    double _textureScale = 1;
};

}  // namespace gridvale::ext
