/*
 * Lays text out as glyphs in one mesh batch, and does so late. Changes to text, format or layout
 * mark the field dirty, and the glyphs are rebuilt in recompose() when a size, bounds, hit test or
 * drawing next needs them. Fonts sit in one registry shared by all fields, whose version number
 * each field compares with the one it last composed with. The measured glyph bounds feed back into
 * the area when the field sizes itself to its text.
 */
#include "platform/text/TextField.h"

#include "platform/text/CompositorRegistry.h"

#include <map>
#include <set>

#include "core/Log.h"
#include "platform/text/BitmapFont.h"
#include "platform/scene/MeshBatch.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Sprite.h"

namespace platform {

namespace {
struct Registry {
    std::map<std::string, std::shared_ptr<BitmapFont>> fonts;
    // Starts above a field's initial composedWith_ of 0, so a new field never counts as composed.
    std::uint64_t version = 1;
    std::set<std::string> loggedMissing;
};
Registry& registry() {
    static Registry r;
    return r;
}

const core::PropertyTable<TextField>& textProperties() {
    static const core::PropertyTable<TextField> table = [] {
        core::PropertyTable<TextField> t;
        // A value that is not text is turned into text first. The write goes through the virtual
        // setText(), so a derived field's own handling applies here too.
        t.add("text", [](const TextField& f) { return core::Value(f.text()); },
              [](TextField& f, const core::Value& v) { f.setText(v.isText() ? v.asText() : v.toString()); });
        return t;
    }();
    return table;
}
}  // namespace

// Replaces a font already under the name without disposing it. Forgetting the logged name lets a
// later loss of the same font be warned about again.
void TextField::registerCompositor(std::shared_ptr<BitmapFont> font, const std::string& name) {
    Registry& r = registry();
    r.fonts[name] = std::move(font);
    r.loggedMissing.erase(name);
    ++r.version;
}

void TextField::unregisterCompositor(const std::string& name, bool dispose) {
    Registry& r = registry();
    auto it = r.fonts.find(name);
    if (it == r.fonts.end()) return;
    // This share keeps the font alive past the erase, so it can be disposed after it has left the
    // registry. An unknown name returns earlier and leaves the version alone, sparing the fields a
    // rebuild.
    auto font = it->second;
    r.fonts.erase(it);
    ++r.version;
    if (dispose && font) font->dispose();
}

std::uint64_t compositorRegistryVersion() { return registry().version; }

std::shared_ptr<BitmapFont> TextField::getCompositor(const std::string& name) {
    auto& fonts = registry().fonts;
    auto it = fonts.find(name);
    return it == fonts.end() ? nullptr : it->second;
}

TextField::TextField(int width, int height, std::string text, TextFormat format)
    : text_(std::move(text)), format_(std::move(format)), areaWidth_(width), areaHeight_(height) {
    batch_ = std::make_shared<MeshBatch>();
    batch_->batchable = batchable_;
    batch_->setTouchable(false);
    addChild(batch_);
}

TextField::~TextField() = default;

void TextField::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    setRequiresRecomposition();
}

// The mark is set when the reference is handed out, not when it is written to. Write before the
// next recompose(); a change through a reference kept longer goes unnoticed.
TextFormat& TextField::format() {
    setRequiresRecomposition();
    return format_;
}

void TextField::setFormat(const TextFormat& format) {
    format_ = format;
    setRequiresRecomposition();
}

void TextField::setAutoScale(bool v) {
    autoScale_ = v;
    setRequiresRecomposition();
}
void TextField::setAutoSize(const std::string& v) {
    autoSize_ = v;
    setRequiresRecomposition();
}
void TextField::setWordWrap(bool v) {
    wordWrap_ = v;
    setRequiresRecomposition();
}
void TextField::setBorder(bool v) {
    border_ = v;
    setRequiresRecomposition();
}
void TextField::setBatchable(bool v) {
    batchable_ = v;
    batch_->batchable = v;
}

// Does not recompose, because recompose() itself calls it for the border; other callers bring the
// glyphs up to date first. An automatic side reaches from the origin to the far edge of the
// glyphs, so glyphs starting at 2 and 50 wide give 52.
Rectangle TextField::area() const {
    double w = areaWidth_, h = areaHeight_;
    if (autoSize_ == "horizontal" || autoSize_ == "bothDirections") w = textBounds_.right();
    if (autoSize_ == "vertical" || autoSize_ == "bothDirections") h = textBounds_.bottom();
    return Rectangle(0, 0, w, h);
}

double TextField::width() const {
    const_cast<TextField*>(this)->recompose();
    return getTransformationMatrix(parent()).transformRect(area()).width;
}
double TextField::height() const {
    const_cast<TextField*>(this)->recompose();
    return getTransformationMatrix(parent()).transformRect(area()).height;
}
// The width is given in the parent's units but kept unscaled: 100 at a scale of 0.5 stores 200. A
// zero scale cannot be divided by, so the value is kept as it is.
void TextField::setWidth(double v) {
    areaWidth_ = scaleX() != 0 ? v / std::abs(scaleX()) : v;
    setRequiresRecomposition();
}
void TextField::setHeight(double v) {
    areaHeight_ = scaleY() != 0 ? v / std::abs(scaleY()) : v;
    setRequiresRecomposition();
}

Rectangle TextField::textBounds() {
    recompose();
    return textBounds_;
}

Rectangle TextField::getBounds(const DisplayObject* targetSpace) const {
    const_cast<TextField*>(this)->recompose();
    return getTransformationMatrix(targetSpace).transformRect(area());
}

// The whole area counts as a hit, gaps between glyphs included, and the field itself is returned
// rather than a child.
DisplayObject* TextField::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    if (mask() && !hitTestMask(localPoint)) return nullptr;
    recompose();
    return area().containsPoint(localPoint) ? this : nullptr;
}

void TextField::recompose() {
    if (!dirty_ && composedWith_ == registry().version) return;
    dirty_ = false;
    composedWith_ = registry().version;
    batch_->clear();
    textBounds_ = Rectangle();
    std::shared_ptr<BitmapFont> font = getCompositor(format_.font);
    if (!font) {
        // insert() reports true for a new name only, so many fields lacking the same font give one
        // warning between them.
        if (!text_.empty() && registry().loggedMissing.insert(format_.font).second)
            core::Log::warn("No bitmap font registered as: " + format_.font);
    } else {
        bool autoW = autoSize_ == "horizontal" || autoSize_ == "bothDirections";
        bool autoH = autoSize_ == "vertical" || autoSize_ == "bothDirections";
        // An automatic side gets a box too large to limit the text. Alignment there must be left
        // or top, since centring in 1e6 would put the glyphs near 500000. Shrinking to fit has no
        // meaning without a real limit, so it is turned off.
        double w = autoW ? 1e6 : areaWidth_, h = autoH ? 1e6 : areaHeight_;
        TextFormat f = format_;
        if (autoW) f.horizontalAlign = HorizontalAlign::LEFT;
        if (autoH) f.verticalAlign = VerticalAlign::TOP;
        font->fillMeshBatch(*batch_, w, h, text_, f, autoScale_ && !autoW && !autoH, wordWrap_ && !autoW);
        if (batch_->numVertices() > 0) textBounds_ = batch_->getBounds(batch_.get());
    }
    if (borderSprite_) {
        removeChild(borderSprite_.get(), true);
        borderSprite_.reset();
    }
    if (border_) {
        Rectangle a = area();
        borderSprite_ = std::make_shared<Sprite>();
        std::uint32_t c = format_.color;
        auto edge = [&](double x, double y, double w, double h) {
            auto q = std::make_shared<Quad>(w, h, c);
            q->setX(x);
            q->setY(y);
            borderSprite_->addChild(q);
        };
        // The edges lie inside the area: for 100 by 20 the bottom one is at y 19 and the right one
        // at x 99.
        edge(0, 0, a.width, 1);
        edge(0, a.height - 1, a.width, 1);
        edge(0, 0, 1, a.height);
        edge(a.width - 1, 0, 1, a.height);
        borderSprite_->setTouchable(false);
        addChild(borderSprite_);
    }
}

void TextField::render(Painter& painter) {
    recompose();
    DisplayObjectContainer::render(painter);
}

// Leaves the field reusable: the border is dropped, and the dirty mark makes the next recompose()
// fill the emptied batch and build the border again.
void TextField::dispose() {
    batch_->clear();
    DisplayObjectContainer::dispose();
    borderSprite_.reset();
    // The glyph batch goes back on for a field that is shown again.
    addChild(batch_);
    dirty_ = true;
}

std::optional<core::Value> TextField::getProperty(std::string_view name) const {
    if (auto v = textProperties().get(*this, name)) return v;
    return DisplayObjectContainer::getProperty(name);
}

bool TextField::setProperty(std::string_view name, const core::Value& value) {
    if (textProperties().set(*this, name, value)) return true;
    return DisplayObjectContainer::setProperty(name, value);
}

}  // namespace platform
