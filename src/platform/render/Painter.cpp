#include "platform/render/Painter.h"

#include <algorithm>
#include <cmath>

#include "platform/textures/ConcreteTexture.h"
#include "platform/scene/DisplayObject.h"
#include "platform/render/FilterEffect.h"
#include "platform/render/FragmentFilter.h"
#include "platform/scene/Mesh.h"
#include "platform/scene/Quad.h"
#include "platform/render/RenderBackend.h"
#include "platform/textures/RenderTexture.h"
#include "platform/scene/Stage.h"
#include "platform/textures/Texture.h"

namespace platform {

namespace {
constexpr std::size_t kMaxBatchVertices = 65532;

std::uint8_t toByte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }
}  // namespace

Painter::Painter(RenderBackend& backend) : backend_(backend) { states_.emplace_back(); }

Painter::~Painter() = default;

void Painter::pushState() { states_.push_back(states_.back()); }
void Painter::popState() {
    if (states_.size() > 1) states_.pop_back();
}

void Painter::setTarget(const std::shared_ptr<ConcreteTexture>& target, double unitWidth, double unitHeight,
                        bool clear, std::uint32_t argb) {
    target_ = target;
    targetUnitWidth_ = unitWidth;
    targetUnitHeight_ = unitHeight;
    backend_.execute(TargetCommand{target, unitWidth, unitHeight, clear, argb});
}

void Painter::renderStage(Stage& stage, int pixelWidth, int pixelHeight) {
    drawCount_ = 0;
    stencilDepth_ = 0;
    scissor_.reset();
    states_.assign(1, State());
    double w = stage.stageWidth(), h = stage.stageHeight();
    pixelsPerUnit_ = w > 0 ? pixelWidth / w : 1;
    target_.reset();
    targetUnitWidth_ = w;
    targetUnitHeight_ = h;
    backend_.beginFrame(pixelWidth, pixelHeight, w, h, 0xFF000000 | stage.color());
    stage.render(*this);
    finishMeshBatch();
    backend_.endFrame();
}

void Painter::renderInto(DisplayObject& object, const std::shared_ptr<ConcreteTexture>& target, double unitWidth,
                         double unitHeight, const State& base, bool clear) {
    setTarget(target, unitWidth, unitHeight, clear, 0);
    states_.assign(1, base);
    pixelsPerUnit_ = target && unitWidth > 0 ? target->pixelWidth() / unitWidth : 1;
    // The object's own transform, alpha and blend mode are in `base`.
    if (object.visible()) {
        if (object.filter()) {
            renderFiltered(object);
        } else {
            object.render(*this);
        }
    }
    finishMeshBatch();
}

void Painter::renderObject(DisplayObject& object) {
    if (!object.visible() || object.alpha() <= 0 || object.blendMode() == BlendMode::Mask) return;
    pushState();
    State& s = state();
    Matrix m = object.transformationMatrix();
    m.concat(s.matrix);
    s.matrix = m;
    s.alpha *= object.alpha();
    if (object.blendMode() != BlendMode::Auto) s.blend = object.blendMode();

    // Held for the whole draw: the object's render may dispose it (and so
    // let go of its mask and filter).
    const std::shared_ptr<DisplayObject> mask = object.mask();
    bool usedScissor = false;
    std::optional<Rectangle> savedScissor;
    if (mask) beginMask(*mask, usedScissor, savedScissor);
    if (object.filter()) {
        renderFiltered(object);
    } else {
        object.render(*this);
    }
    if (mask) endMask(*mask, usedScissor, savedScissor);
    popState();
}

void Painter::batchMesh(const Mesh& mesh) {
    if (mesh.numVertices() == 0 || mesh.numIndices() == 0) return;
    const auto& texture = mesh.texture();
    std::shared_ptr<ConcreteTexture> root;
    if (texture) {
        // A texture whose root was disposed (or an image without a live
        // texture) draws nothing.
        if (!texture->alive()) return;
        root = std::static_pointer_cast<ConcreteTexture>(texture->root()->shared_from_this());
        if (root->isRenderTarget() && backend_.drawsPixels()) {
            auto* rt = dynamic_cast<RenderTexture*>(root.get());
            if (rt && rt->hasPending()) {
                finishMeshBatch();
                flushRenderTexture(*rt);
            }
        }
    }
    const State& s = state();
    bool tinted = s.alpha < 1 || mesh.tinted();
    bool smoothing = mesh.textureSmoothing() != TextureSmoothing::NONE;
    if (batchOpen_ && (batch_.texture != root || batch_.blend != s.blend || batch_.tinted != tinted ||
                       batch_.smoothing != smoothing || batch_.effect ||
                       batch_.vertices.size() + mesh.vertices().size() > kMaxBatchVertices))
        finishMeshBatch();
    if (!batchOpen_) {
        batch_.vertices.clear();
        batch_.indices.clear();
        batch_.texture = root;
        batch_.blend = s.blend;
        batch_.tinted = tinted;
        batch_.smoothing = smoothing;
        batchOpen_ = true;
    }
    const Matrix& m = s.matrix;
    const Matrix* uv = texture ? &texture->uvToRoot() : nullptr;
    auto base = static_cast<std::uint16_t>(batch_.vertices.size());
    for (const MeshVertex& v : mesh.vertices()) {
        BatchVertex o;
        o.x = static_cast<float>(m.a * v.x + m.c * v.y + m.tx);
        o.y = static_cast<float>(m.b * v.x + m.d * v.y + m.ty);
        if (uv) {
            o.u = static_cast<float>(uv->a * v.u + uv->c * v.v + uv->tx);
            o.v = static_cast<float>(uv->b * v.u + uv->d * v.v + uv->ty);
        } else {
            o.u = v.u;
            o.v = v.v;
        }
        double a = v.alpha * s.alpha;
        o.r = toByte(((v.color >> 16) & 0xFF) / 255.0 * a);
        o.g = toByte(((v.color >> 8) & 0xFF) / 255.0 * a);
        o.b = toByte((v.color & 0xFF) / 255.0 * a);
        o.a = toByte(a);
        batch_.vertices.push_back(o);
    }
    for (std::uint16_t i : mesh.indices()) batch_.indices.push_back(static_cast<std::uint16_t>(base + i));
}

void Painter::finishMeshBatch() {
    if (!batchOpen_) return;
    batchOpen_ = false;
    if (!batch_.indices.empty()) {
        ++drawCount_;
        backend_.execute(batchCommand_);
    }
    batch_.vertices.clear();
    batch_.indices.clear();
    batch_.texture.reset();
}

void Painter::setScissorRectangle(const std::optional<Rectangle>& pixels) {
    finishMeshBatch();
    scissor_ = pixels;
    backend_.execute(ScissorCommand{pixels});
}

Matrix Painter::maskMatrix(DisplayObject& mask) const {
    // A mask on the display list stands in its own place, else it lies in
    // the masked object's space (the current state).
    if (mask.stage()) return mask.getTransformationMatrix(nullptr);
    Matrix m = mask.transformationMatrix();
    m.concat(states_.back().matrix);
    return m;
}

void Painter::beginMask(DisplayObject& mask, bool& usedScissor, std::optional<Rectangle>& savedScissor) {
    finishMeshBatch();
    Matrix m = maskMatrix(mask);
    auto* quad = dynamic_cast<Quad*>(&mask);
    if (quad && m.isAxisAligned() && !dynamic_cast<Mesh*>(&mask)->texture()) {
        Rectangle r = m.transformRect(quad->localRect());
        r = Rectangle(r.x * pixelsPerUnit_, r.y * pixelsPerUnit_, r.width * pixelsPerUnit_,
                      r.height * pixelsPerUnit_);
        savedScissor = scissor_;
        Rectangle clip = scissor_ ? scissor_->intersection(r) : r;
        usedScissor = true;
        setScissorRectangle(clip);
        return;
    }
    usedScissor = false;
    backend_.execute(StencilCommand{StencilMode::Increment, stencilDepth_});
    ++stencilDepth_;
    drawMaskShape(mask, m);
    backend_.execute(StencilCommand{StencilMode::Test, stencilDepth_});
}

void Painter::drawMaskShape(DisplayObject& mask, const Matrix& m) {
    pushState();
    state().matrix = m;
    state().alpha = 1;
    state().blend = BlendMode::Normal;
    mask.render(*this);
    finishMeshBatch();
    popState();
}

void Painter::endMask(DisplayObject& mask, bool usedScissor, const std::optional<Rectangle>& savedScissor) {
    finishMeshBatch();
    if (usedScissor) {
        setScissorRectangle(savedScissor);
        return;
    }
    Matrix m = maskMatrix(mask);
    backend_.execute(StencilCommand{StencilMode::Decrement, stencilDepth_});
    drawMaskShape(mask, m);
    --stencilDepth_;
    backend_.execute(StencilCommand{stencilDepth_ > 0 ? StencilMode::Test : StencilMode::Off, stencilDepth_});
}

std::shared_ptr<RenderTexture> Painter::filterTexture(int index, int w, int h) {
    if (static_cast<int>(filterPool_.size()) <= index) filterPool_.resize(static_cast<std::size_t>(index) + 1);
    auto& t = filterPool_[static_cast<std::size_t>(index)];
    if (!t || t->pixelWidth() != w || t->pixelHeight() != h) t = std::make_shared<RenderTexture>(w, h);
    t->takePending();
    return t;
}

void Painter::renderFiltered(DisplayObject& object) {
    finishMeshBatch();
    // Held for the whole draw, like the mask.
    const std::shared_ptr<FragmentFilter> held = object.filter();
    FragmentFilter& filter = *held;
    State outer = state();
    // The object's bounds in target units.
    Rectangle local = object.getBounds(&object);
    Rectangle b = outer.matrix.transformRect(local);
    b.inflate(filter.padding, filter.padding);
    b = b.intersection(Rectangle(0, 0, targetUnitWidth_, targetUnitHeight_));
    if (b.isEmpty()) return;
    b = Rectangle(std::floor(b.x), std::floor(b.y), std::ceil(b.right()) - std::floor(b.x),
                  std::ceil(b.bottom()) - std::floor(b.y));
    int pw = std::max(1, static_cast<int>(std::ceil(b.width * pixelsPerUnit_)));
    int ph = std::max(1, static_cast<int>(std::ceil(b.height * pixelsPerUnit_)));
    auto tmp = filterTexture(filterDepth_, pw, ph);

    auto savedTarget = target_;
    double savedW = targetUnitWidth_, savedH = targetUnitHeight_;
    auto savedScissor = scissor_;
    int savedStencil = stencilDepth_;
    ++filterDepth_;
    setTarget(tmp, b.width, b.height, true, 0);
    if (scissor_) setScissorRectangle(std::nullopt);
    if (stencilDepth_) backend_.execute(StencilCommand{StencilMode::Off, 0});
    stencilDepth_ = 0;
    pushState();
    state().matrix.translate(-b.x, -b.y);
    state().alpha = 1;
    state().blend = BlendMode::Normal;
    object.render(*this);
    finishMeshBatch();
    popState();
    --filterDepth_;
    setTarget(savedTarget, savedW, savedH, false, 0);
    stencilDepth_ = savedStencil;
    if (savedScissor) setScissorRectangle(savedScissor);
    if (stencilDepth_) backend_.execute(StencilCommand{StencilMode::Test, stencilDepth_});

    // The offscreen picture onto the target, through the filter's program.
    RenderBatch q;
    q.texture = tmp;
    q.blend = outer.blend;
    q.tinted = true;
    q.smoothing = true;
    q.effect = filter.effect();
    std::uint8_t a = toByte(outer.alpha);
    q.vertices = {{static_cast<float>(b.x), static_cast<float>(b.y), 0, 0, a, a, a, a},
                  {static_cast<float>(b.right()), static_cast<float>(b.y), 1, 0, a, a, a, a},
                  {static_cast<float>(b.x), static_cast<float>(b.bottom()), 0, 1, a, a, a, a},
                  {static_cast<float>(b.right()), static_cast<float>(b.bottom()), 1, 1, a, a, a, a}};
    q.indices = {0, 1, 2, 1, 3, 2};
    ++drawCount_;
    backend_.execute(std::move(q));
}

void Painter::flushRenderTexture(RenderTexture& rt) {
    auto commands = rt.takePending();
    // Render textures drawn into this one come first.
    for (const auto& c : commands)
        if (const auto* b = std::get_if<RenderBatch>(&c))
            if (auto* inner = dynamic_cast<RenderTexture*>(b->texture.get()); inner && inner != &rt && inner->hasPending())
                flushRenderTexture(*inner);
    auto self = std::static_pointer_cast<ConcreteTexture>(rt.shared_from_this());
    backend_.execute(TargetCommand{self, rt.width(), rt.height(), false, 0});
    backend_.execute(ScissorCommand{std::nullopt});
    backend_.execute(StencilCommand{StencilMode::Off, 0});
    for (auto& c : commands) {
        if (auto* t = std::get_if<TargetCommand>(&c); t && !t->target) {
            backend_.execute(TargetCommand{self, rt.width(), rt.height(), false, 0});
            continue;
        }
        if (auto* b = std::get_if<RenderBatch>(&c)) ++drawCount_, (void)b;
        backend_.execute(c);
    }
    backend_.execute(TargetCommand{target_, targetUnitWidth_, targetUnitHeight_, false, 0});
    backend_.execute(ScissorCommand{scissor_});
    backend_.execute(StencilCommand{stencilDepth_ > 0 ? StencilMode::Test : StencilMode::Off, stencilDepth_});
}

}  // namespace platform
