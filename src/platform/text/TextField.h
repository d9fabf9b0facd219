#pragma once
// Text set in a bitmap font within a fixed area. Fonts are found by name
// among the registered compositors. A field recomposes when its text,
// format or size change and whenever a compositor is registered or
// unregistered, so a font registered again (after an atlas switch) never
// leaves a field drawing the old glyph page. A field whose font is not
// registered draws nothing and logs the font name once.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/scene/DisplayObjectContainer.h"
#include "platform/text/TextFormat.h"

namespace platform {

class BitmapFont;
class MeshBatch;
class Quad;
class Sprite;

class TextField : public DisplayObjectContainer {
public:
    TextField(int width, int height, std::string text = "", TextFormat format = TextFormat());
    ~TextField() override;

    const std::string& text() const { return text_; }
    // Virtual: a field class may change the text it is given.
    virtual void setText(const std::string& text);
    const TextFormat& format() const { return format_; }
    // Mutable access marks the field for recomposition.
    TextFormat& format();
    void setFormat(const TextFormat& format);

    bool autoScale() const { return autoScale_; }
    void setAutoScale(bool v);
    // "none", "horizontal", "vertical" or "bothDirections".
    const std::string& autoSize() const { return autoSize_; }
    void setAutoSize(const std::string& v);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    bool border() const { return border_; }
    void setBorder(bool v);
    bool batchable() const { return batchable_; }
    void setBatchable(bool v);

    // The area (setting it does not scale the text).
    double width() const override;
    double height() const override;
    void setWidth(double v) override;
    void setHeight(double v) override;
    // Bounds of the glyphs in the field's own space.
    Rectangle textBounds();

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    void render(Painter& painter) override;
    void dispose() override;
    // Brings the glyphs up to date (the renderer does it before drawing).
    void recompose();
    MeshBatch& meshBatch() { recompose(); return *batch_; }

    std::optional<core::Value> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, const core::Value& value) override;

    static void registerCompositor(std::shared_ptr<BitmapFont> font, const std::string& name);
    // Disposes the font unless told otherwise.
    static void unregisterCompositor(const std::string& name, bool dispose = true);
    static std::shared_ptr<BitmapFont> getCompositor(const std::string& name);

private:
    void setRequiresRecomposition() { dirty_ = true; setRequiresRedraw(); }
    Rectangle area() const;

    std::string text_;
    TextFormat format_;
    double areaWidth_, areaHeight_;
    bool autoScale_ = false;
    std::string autoSize_ = "none";
    bool wordWrap_ = true;
    bool border_ = false;
    bool batchable_ = false;
    bool dirty_ = true;
    std::uint64_t composedWith_ = 0;
    Rectangle textBounds_;
    std::shared_ptr<MeshBatch> batch_;
    std::shared_ptr<Sprite> borderSprite_;
};

}  // namespace platform
