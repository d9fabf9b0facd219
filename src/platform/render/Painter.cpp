#include "platform/render/Painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/textures/ConcreteTexture.h"
#include "platform/scene/DisplayObject.h"
#include "platform/render/FilterEffect.h"
#include "platform/render/FragmentFilter.h"
#include "platform/scene/DisplayObjectContainer.h"
#include "platform/scene/Image.h"
#include "platform/scene/Mesh.h"
#include "platform/scene/MeshBatch.h"
#include "platform/scene/Quad.h"
#include "platform/render/RenderBackend.h"
#include "platform/textures/RenderTexture.h"
#include "platform/scene/Stage.h"
#include "platform/textures/Texture.h"
#include "platform/text/CompositorRegistry.h"

namespace platform {

// --- 1. Part lists, vertex comparison, how an object draws ---------------------------

namespace {
constexpr std::size_t kMaxBatchVertices = 65532;
// Unchanged vertices between two changed ranges closer than this are sent
// along rather than making a range of their own.
constexpr std::uint32_t kChangedGap = 16;
// A frame drawn in parts draws at most this many (each draws the frame's
// batches again under its own scissor).
constexpr std::size_t kMaxParts = 4;

// Rectangles of target pixels, overlapping ones joined, and the two whose
// joining wastes least joined while there are too many.
class PartList {
public:
    PartList(int width, int height) : width_(width), height_(height) {}
    // Target units (x0, y0)-(x1, y1) at `sx` × `sy` pixels a unit, a pixel
    // more each way.
    void add(float x0, float y0, float x1, float y1, double sx, double sy) {
        if (!(x0 <= x1 && y0 <= y1)) return;
        Box b{std::max(0.0, std::floor(x0 * sx) - 1), std::max(0.0, std::floor(y0 * sy) - 1),
              std::min<double>(width_, std::ceil(x1 * sx) + 1), std::min<double>(height_, std::ceil(y1 * sy) + 1)};
        if (b.x1 <= b.x0 || b.y1 <= b.y0) return;
        place(b);
        while (boxes_.size() > kMaxParts) joinCheapest();
    }
    std::vector<Rectangle> rectangles() const {
        std::vector<Rectangle> out;
        out.reserve(boxes_.size());
        for (const Box& b : boxes_) out.emplace_back(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
        return out;
    }

private:
    struct Box {
        double x0, y0, x1, y1;
        double area() const { return (x1 - x0) * (y1 - y0); }
        bool meets(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
        Box with(const Box& o) const {
            return Box{std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
        }
    };
    // In, joined with every box it meets (and what the joined box meets).
    void place(Box b) {
        for (std::size_t i = 0; i < boxes_.size();) {
            if (boxes_[i].meets(b)) {
                b = b.with(boxes_[i]);
                boxes_[i] = boxes_.back();
                boxes_.pop_back();
                i = 0;
                continue;
            }
            ++i;
        }
        boxes_.push_back(b);
    }
    void joinCheapest() {
        std::size_t bi = 0, bj = 1;
        double best = INFINITY;
        for (std::size_t i = 0; i < boxes_.size(); ++i)
            for (std::size_t j = i + 1; j < boxes_.size(); ++j) {
                const double waste = boxes_[i].with(boxes_[j]).area() - boxes_[i].area() - boxes_[j].area();
                if (waste < best) best = waste, bi = i, bj = j;
            }
        const Box joined = boxes_[bi].with(boxes_[bj]);
        boxes_[bj] = boxes_.back();
        boxes_.pop_back();
        boxes_[bi] = boxes_.back();
        boxes_.pop_back();
        place(joined);
    }
    int width_, height_;
    std::vector<Box> boxes_;
};

std::uint8_t toByte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

// Vertices moved by (tx, ty), the rest as they stand; `N` a count known
// at compile time (a quad), or 0.
template <std::size_t N>
void translate(BatchVertex* out, const BatchVertex* in, std::size_t n, double tx, double ty) {
    const std::size_t count = N ? N : n;
    std::memcpy(out, in, count * sizeof(BatchVertex));
    for (std::size_t i = 0; i < count; ++i) {
        out[i].x = static_cast<float>(in[i].x + tx);
        out[i].y = static_cast<float>(in[i].y + ty);
    }
}

// Whether two vertices are the same bytes (as the buffer holds them).
bool sameVertex(const BatchVertex& p, const BatchVertex& q) {
    static_assert(sizeof(BatchVertex) == 20);
    std::uint64_t p0, p1, q0, q1;
    std::uint32_t p2, q2;
    const auto* a = reinterpret_cast<const unsigned char*>(&p);
    const auto* b = reinterpret_cast<const unsigned char*>(&q);
    std::memcpy(&p0, a, 8), std::memcpy(&p1, a + 8, 8), std::memcpy(&p2, a + 16, 4);
    std::memcpy(&q0, b, 8), std::memcpy(&q1, b + 8, 8), std::memcpy(&q2, b + 16, 4);
    return ((p0 ^ q0) | (p1 ^ q1) | (p2 ^ q2)) == 0;
}

// Frames of a stage drawn by any painter that cleared the marks.
std::uint64_t& stageFramesDrawn() {
    static std::uint64_t frames = 0;
    return frames;
}

std::uint64_t nextPainterSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

bool sameMatrix(const Matrix& p, const Matrix& q) {
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}

// The code in an object's render slot: which class's render it runs.
const void* renderCode(const DisplayObject& object) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__aarch64__))
    using Render = void (DisplayObject::*)(Painter&);
    Render method = &DisplayObject::render;
    struct Parts {
        std::uintptr_t ptr;
        std::ptrdiff_t adj;
    } parts;
    static_assert(sizeof(Render) == sizeof(Parts));
    std::memcpy(&parts, &method, sizeof parts);
#if defined(__aarch64__)
    const std::uintptr_t offset = parts.ptr;
#else
    const std::uintptr_t offset = parts.ptr - 1;
#endif
    const void* const* table = *reinterpret_cast<const void* const* const*>(&object);
    return table[offset / sizeof(void*)];
#else
    (void)object;
    return nullptr;
#endif
}

// How the object draws: through one of the display list's own render
// methods (geometry only, no code of a subclass run while it draws), and
// then whether as a mesh (a leaf, its vertices in one batch) or as a
// container; or through code of its own.
enum class Drawing { Own, Container, Mesh };

Drawing drawingOf(const DisplayObject& object) {
    struct Plain {
        std::array<const void*, 2> containers;
        std::array<const void*, 3> meshes;
    };
    static const Plain plain = [] {
        DisplayObject base;
        DisplayObjectContainer container;
        Mesh mesh({}, {});
        Image image(nullptr);
        MeshBatch batch;
        return Plain{{renderCode(base), renderCode(container)},
                     {renderCode(mesh), renderCode(image), renderCode(batch)}};
    }();
    const void* code = renderCode(object);
    if (!code) return Drawing::Own;
    for (const void* c : plain.meshes)
        if (c == code) return Drawing::Mesh;
    for (const void* c : plain.containers)
        if (c == code) return Drawing::Container;
    return Drawing::Own;
}
}  // namespace

// --- 2. Set-up, state and the last frame's report ------------------------------------

Painter::Painter(RenderBackend& backend) : backend_(backend), serial_(nextPainterSerial()) {
    states_.emplace_back();
    for (auto& s : streams_) s.serial = serial_;
}

Painter::~Painter() = default;

void Painter::drawNextAnew() {
    drawnStage_ = DrawnStage{};
    keptUnder_ = KeptUnder{};
    for (const auto& p : filterPictures_) p->frame = 0;
}

std::optional<Rectangle> Painter::redrawnPart() const {
    if (now_.redrawnParts.empty()) return std::nullopt;
    Rectangle around = now_.redrawnParts.front();
    for (const Rectangle& r : now_.redrawnParts) around = around.unionWith(r);
    return around;
}

void Painter::pushState() { states_.push_back(states_.back()); }
void Painter::popState() {
    if (states_.size() > 1) states_.pop_back();
}
// --- 3. Commands to the back end -----------------------------------------------------

void Painter::setTarget(const std::shared_ptr<ConcreteTexture>& target, double unitWidth, double unitHeight,
                        bool clear, std::uint32_t argb) {
    now_.target = target;
    now_.unitWidth = unitWidth;
    now_.unitHeight = unitHeight;
    send(TargetCommand{target, unitWidth, unitHeight, clear, argb});
}

void Painter::send(RenderCommand&& command) {
    if (holding_) {
        noteSent(command);
        hold(std::move(command));
        return;
    }
    send(static_cast<const RenderCommand&>(command));
}

void Painter::send(const RenderCommand& command) {
    noteSent(command);
    if (holding_) {
        hold(RenderCommand(command));
        return;
    }
    backend_.execute(command);
}

void Painter::hold(RenderCommand&& command) {
    Held& h = held_.emplace_back(Held{std::move(command), filterDepth_ > 0});
    h.stageBatch = !h.offscreen && std::holds_alternative<RenderBatch>(h.command);
    if (h.stageBatch && compositing_) h.composite = static_cast<int>(drawnComposites_[current_].size()) - 1;
}

void Painter::noteSent(const RenderCommand& command) {
    // What goes into a filtered object's own picture reaches the stage's
    // only through the object's quad.
    if (filterDepth_ > 0) return;
    const auto* b = std::get_if<RenderBatch>(&command);
    if (const auto* scissor = std::get_if<ScissorCommand>(&command)) {
        // Where it falls among the batches: a frame clipped otherwise draws
        // otherwise.
        scissors_[current_].emplace_back(drawnBatches_[current_].size(), scissor->pixels);
    } else if (!b || (!compositing_ && (!b->stream || (b->texture && b->texture->isRenderTarget())))) {
        onlyStream_[current_] = false;
    }
}
// --- 4. What differs from the last frame ---------------------------------------------

bool Painter::DrawnBatch::drawsAlike(const DrawnBatch& o) const {
    const bool sameTexture =
        root == o.root && (!root || (!o.alive.expired() && !alive.owner_before(o.alive) && !o.alive.owner_before(alive)));
    // Whether blending is on does not change what full-alpha pixels draw:
    // the vertices both frames draw in it draw alike either way.
    return sameTexture && effect == o.effect && blend == o.blend && tinted == o.tinted && smoothing == o.smoothing &&
           quads == o.quads;
}

bool Painter::DrawnComposite::drawsAlike(const DrawnComposite& o) const {
    return picture == o.picture && !o.alive.expired() && !alive.owner_before(o.alive) &&
           !o.alive.owner_before(alive) && effect == o.effect && changes == o.changes &&
           pictureFrame == o.pictureFrame && blend == o.blend && alpha == o.alpha && at == o.at;
}

std::vector<Rectangle> Painter::differencesFromLastFrame(int pixelWidth, int pixelHeight,
                                                         std::size_t& onlyQuad) const {
    onlyQuad = kNoQuad;
    bool batchesDiffer = false;
    const VertexStream& now = streams_[current_];
    const VertexStream& was = lastStream();
    const std::vector<DrawnBatch>& nowBatches = drawnBatches_[current_];
    const std::vector<DrawnBatch>& wasBatches = drawnBatches_[current_ ^ 1];
    const double w = now_.unitWidth, h = now_.unitHeight;
    const double sx = w > 0 ? pixelWidth / w : 1, sy = h > 0 ? pixelHeight / h : 1;
    PartList parts(pixelWidth, pixelHeight);
    // What the vertices from..to of a stream draw, as one rectangle.
    auto cover = [&](const VertexStream& st, std::uint32_t from, std::uint32_t to) {
        to = std::min<std::uint32_t>(to, static_cast<std::uint32_t>(st.count));
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (std::uint32_t i = from; i < to; ++i) {
            const BatchVertex& v = st.vertices[i];
            x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        }
        parts.add(x0, y0, x1, y1, sx, sy);
        batchesDiffer = true;
    };
    // Batch by batch: a pixel that no differing quad covers (where it was or
    // where it is) is drawn by the same quads in the same order in both
    // frames.
    for (std::size_t k = 0; k < std::max(nowBatches.size(), wasBatches.size()); ++k) {
        const DrawnBatch* n = k < nowBatches.size() ? &nowBatches[k] : nullptr;
        const DrawnBatch* o = k < wasBatches.size() ? &wasBatches[k] : nullptr;
        bool alike = n && o && n->drawsAlike(*o);
        if (alike && !n->quads)
            alike = n->count == o->count && n->indexCount == o->indexCount &&
                    std::equal(now.indices.begin() + n->firstIndex, now.indices.begin() + n->firstIndex + n->indexCount,
                               was.indices.begin() + o->firstIndex) &&
                    std::equal(now.vertices.begin() + n->first, now.vertices.begin() + n->first + n->count,
                               was.vertices.begin() + o->first, sameVertex);
        if (alike && !n->quads) continue;
        if (!alike) {
            // Another texture, program, blend mode or shape: all of both.
            if (n) cover(now, n->first, n->first + n->count);
            if (o) cover(was, o->first, o->first + o->count);
            continue;
        }
        // Quads: those that differ, where they were and where they are, and
        // those only one frame draws.
        const std::uint32_t common = std::min(n->count, o->count) / 4 * 4;
        const BatchVertex* a = now.vertices.data() + n->first;
        const BatchVertex* b = was.vertices.data() + o->first;
        for (std::uint32_t q = 0; q < common; q += 4) {
            if (sameVertex(a[q], b[q]) && sameVertex(a[q + 1], b[q + 1]) && sameVertex(a[q + 2], b[q + 2]) &&
                sameVertex(a[q + 3], b[q + 3]))
                continue;
            cover(now, n->first + q, n->first + q + 4);
            cover(was, o->first + q, o->first + q + 4);
        }
        if (n->count > common) cover(now, n->first + common, n->first + n->count);
        if (o->count > common) cover(was, o->first + common, o->first + o->count);
    }
    // Filtered objects: their quads, drawn otherwise (another picture of
    // the object, the filter changed, moved).
    const std::vector<DrawnComposite>& nowQuads = drawnComposites_[current_];
    const std::vector<DrawnComposite>& wasQuads = drawnComposites_[current_ ^ 1];
    for (std::size_t k = 0; k < std::max(nowQuads.size(), wasQuads.size()); ++k) {
        const DrawnComposite* n = k < nowQuads.size() ? &nowQuads[k] : nullptr;
        const DrawnComposite* o = k < wasQuads.size() ? &wasQuads[k] : nullptr;
        if (n && o && n->drawsAlike(*o)) continue;
        if (!batchesDiffer && onlyQuad == kNoQuad && nowQuads.size() == wasQuads.size()) onlyQuad = k;
        for (const DrawnComposite* c : {n, o})
            if (c)
                parts.add(static_cast<float>(c->at.x), static_cast<float>(c->at.y), static_cast<float>(c->at.right()),
                          static_cast<float>(c->at.bottom()), sx, sy);
    }
    return parts.rectangles();
}

// --- 5. A frame of the stage: deciding, recording, emitting, remembering -------------

void Painter::renderStage(Stage& stage, int pixelWidth, int pixelHeight) {
    DisplayObjectContainer::RenderPass pass;
    const StageFrame frame = beginStageFrame(stage, pixelWidth, pixelHeight);
    const FrameWay way = decideStageFrame(frame);
    if (way == FrameWay::Unchanged) {
        now_.skipped = true;
        return;
    }
    if (way == FrameWay::KeptAgain) return;
    const bool held = way == FrameWay::Held;
    const bool copiedWhole = recordStageFrame(frame, held);
    rememberStageFrame(frame, emitStageFrame(frame, held), copiedWhole);
}

Painter::StageFrame Painter::beginStageFrame(Stage& stage, int pixelWidth, int pixelHeight) {
    const double w = stage.stageWidth(), h = stage.stageHeight();
    states_.assign(1, State());
    now_.begin(w, h, w > 0 ? pixelWidth / w : 1);
    return StageFrame{&stage, FrameAt{pixelWidth, pixelHeight, w, h, 0xFF000000 | stage.color()},
                      compositorRegistryVersion()};
}

Painter::FrameWay Painter::decideStageFrame(const StageFrame& frame) {
    const bool follows = skipUnchanged_ && followsDrawnStage(frame);
    if (follows && unchangedSinceDrawn(*frame.stage)) return FrameWay::Unchanged;
    if (presentKept(frame)) return FrameWay::KeptAgain;
    // Following on from this painter's last frame of the stage, which drew
    // only batches of the stream: the frame is worked out before it goes to
    // the back end, to draw no more of it than differs.
    return follows && retainingAllowed_ && onlyStream_[current_] ? FrameWay::Held : FrameWay::Direct;
}

bool Painter::followsDrawnStage(const StageFrame& frame) const {
    const DrawnStage& d = drawnStage_;
    // Another frame of a stage, by any painter, may have cleared its marks.
    return d.frame != 0 && d.frame == frame_ && d.stage == frame.stage && d.stageFrame == stageFramesDrawn() &&
           d.at == frame.at && d.fonts == frame.fonts;
}

bool Painter::unchangedSinceDrawn(const Stage& stage) const {
    if (stage.requiresRedraw_ || stage.descendantChanged_) return false;
    return watched_.standsAsDrawn();
}

bool Painter::presentKept(const StageFrame& frame) {
    const Stage& stage = *frame.stage;
    if (!retainingAllowed_ || kept_.frame == 0 || kept_.frame != frame_) return false;
    if (stage.requiresRedraw_ || stage.descendantChanged_ || !stage.retained_) return false;
    const RetainedDraw& r = *stage.retained_;
    if (r.painter != serial_ || r.frame != frame_ || !(kept_.at == frame.at)) return false;
    // A texture disposed since draws nothing from now on.
    for (const RetainedSegment& seg : r.segments)
        if (seg.root && seg.root->disposed()) return false;
    if (!backend_.presentKeptFrame(keptToken(), frame.at.pixelWidth, frame.at.pixelHeight)) return false;
    // The painter's frame stays the kept one: the next frame follows on
    // from its stream.
    now_.presentedKept = true;
    now_.drawCount = 1;
    reusedCount_ = 1;
    return true;
}

bool Painter::recordStageFrame(const StageFrame& frame, bool held) {
    const FrameAt& at = frame.at;
    beginStream();
    onlyStream_[current_] = true;
    retaining_ = retainingAllowed_;
    // The marks are cleared only by a painter that reads them (one that
    // works everything out anew leaves them to the one that reuses).
    inStageFrame_ = retaining_ || skipUnchanged_;
    watched_.clear();
    holding_ = held;
    held_.clear();
    if (!holding_) backend_.beginFrame(at.pixelWidth, at.pixelHeight, at.unitWidth, at.unitHeight, at.clearArgb);
    // The stage is a subtree like any other: a frame in which nothing on it
    // changed is one copy.
    walks_.clear();
    const bool copiedWhole = reuse(*frame.stage, takeChanges(*frame.stage));
    if (!copiedWhole) walk(*frame.stage);
    flushBatch();
    retaining_ = false;
    // A painter that cleared marks tells the others it did.
    if (inStageFrame_) ++stageFramesDrawn();
    inStageFrame_ = false;
    // Filtered objects' pictures not drawn in this frame go.
    if (retainingAllowed_) std::erase_if(filterPictures_, [&](const auto& p) { return p->usedFrame != frame_; });
    return copiedWhole;
}

Painter::FrameEnd Painter::emitStageFrame(const StageFrame& frame, bool held) {
    const FrameAt& at = frame.at;
    if (!held) {
        // Its commands went to the back end as they were sent.
        keptUnder_ = KeptUnder{};
        backend_.endFrame();
        return FrameEnd::Drawn;
    }
    holding_ = false;
    Redraw redraw = redrawOf(at);
    if (redraw.nowhere) {
        // It draws what the last frame drew (or differs only off the
        // target): the picture stands. Pictures of filtered objects this
        // frame would have drawn are not there.
        held_.clear();
        for (const auto& p : filterPictures_)
            if (p->frame == frame_) p->frame = 0;
        return FrameEnd::Stands;
    }
    KeptUnder under;
    bool partsLeft = false;
    if (redraw.parts.empty()) {
        backend_.beginFrame(at.pixelWidth, at.pixelHeight, at.unitWidth, at.unitHeight, at.clearArgb);
        for (const Held& c : held_) backend_.execute(c.command);
    } else {
        partsLeft = emitInParts(at, redraw, under);
    }
    now_.redrawnParts = std::move(redraw.parts);
    held_.clear();
    keptUnder_ = under;
    backend_.endFrame();
    return partsLeft ? FrameEnd::PartsLeft : FrameEnd::Drawn;
}

Painter::Redraw Painter::redrawOf(const FrameAt& at) const {
    Redraw redraw;
    if (!onlyStream_[current_] || scissors_[current_] != scissors_[current_ ^ 1]) return redraw;
    redraw.parts = differencesFromLastFrame(at.pixelWidth, at.pixelHeight, redraw.onlyQuad);
    if (redraw.parts.empty()) {
        redraw.nowhere = true;
        return redraw;
    }
    double area = 0;
    for (const Rectangle& r : redraw.parts) area += r.width * r.height;
    if (!(area < static_cast<double>(at.pixelWidth) * at.pixelHeight &&
          backend_.holdsLastFrame(at.pixelWidth, at.pixelHeight)))
        redraw.parts.clear();
    return redraw;
}

bool Painter::emitInParts(const FrameAt& at, Redraw& redraw, KeptUnder& under) {
    std::vector<Rectangle>& parts = redraw.parts;
    // The first part draws the whole frame's commands (filtered objects' own
    // pictures included); the others only what goes onto the stage. A
    // filtered object's quad all that differs, in one part: what lies under
    // it stands as in the last frame, and the back end's copy of it, when it
    // holds that part, is drawn back in place of the batches under the quad
    // (else it is kept as it is drawn).
    const std::size_t quad = redraw.onlyQuad;
    const bool underStands = parts.size() == 1 && quad != kNoQuad;
    const bool drawBack = underStands && keptUnder_.frame != 0 && keptUnder_.frame + 1 == frame_ &&
                          keptUnder_.composite == quad && keptUnder_.part == parts.front() &&
                          backend_.holdsKeptUnder(parts.front());
    backend_.beginFramePart(at.pixelWidth, at.pixelHeight, at.unitWidth, at.unitHeight, at.clearArgb, parts.front());
    bool beforeQuad = true;
    for (const Held& c : held_) {
        if (underStands && beforeQuad && c.composite == static_cast<int>(quad)) {
            beforeQuad = false;
            under = keepUnderQuad(quad, parts.front(), drawBack);
        }
        if (drawBack && beforeQuad && c.stageBatch) continue;
        backend_.execute(c.command);
    }
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (!backend_.nextFramePart(parts[i])) {
            // The rest waits for the next frame, drawn whole.
            parts.resize(i);
            return true;
        }
        for (const Held& c : held_)
            if (!c.offscreen) backend_.execute(c.command);
    }
    return false;
}

Painter::KeptUnder Painter::keepUnderQuad(std::size_t quad, const Rectangle& part, bool drawBack) {
    if (drawBack) {
        backend_.drawKeptUnder(part);
        now_.underDrawnBack = 1;
        return KeptUnder{quad, part, frame_};
    }
    if (backend_.keepUnder(part)) return KeptUnder{quad, part, frame_};
    return KeptUnder{};
}

void Painter::rememberStageFrame(const StageFrame& frame, FrameEnd end, bool copiedWhole) {
    drawnStage_ = DrawnStage{frame.stage, stageFramesDrawn(), frame_, frame.at, frame.fonts};
    kept_ = Kept{};
    if (end == FrameEnd::Stands) {
        now_.skipped = true;
        now_.drawCount = 0;
        // What lies under a filtered object stands as it stood.
        if (keptUnder_.frame + 1 == frame_) keptUnder_.frame = frame_;
        return;
    }
    if (end == FrameEnd::PartsLeft) drawNextAnew();
    // Copied whole, the picture stands as in the last frame: kept, it is what
    // the next frames show while nothing changes (unless such frames draw
    // nothing at all).
    if (copiedWhole && !skipUnchanged_ && backend_.keepFrame(keptToken(), frame.at.pixelWidth, frame.at.pixelHeight))
        kept_ = Kept{frame_, frame.at};
}

// --- 6. What a frame drew from outside the display list ------------------------------

bool Painter::Watched::standsAsDrawn() const {
    for (const auto& weak : textures) {
        const auto texture = weak.lock();
        if (!texture || texture->disposed()) return false;
        if (texture->isRenderTarget()) {
            const auto* rt = dynamic_cast<const RenderTexture*>(texture.get());
            if (rt && rt->hasPending()) return false;
        }
    }
    for (const auto& weak : masks) {
        const auto mask = weak.lock();
        if (!mask || mask->requiresRedraw_ || mask->descendantChanged_) return false;
    }
    for (const auto& [weak, changes] : filters) {
        const auto filter = weak.lock();
        if (!filter || filter->changes() != changes) return false;
    }
    return true;
}

Painter::Watched Painter::Watched::since(const Sizes& from) const {
    Watched out;
    out.textures.assign(textures.begin() + static_cast<std::ptrdiff_t>(from.textures), textures.end());
    out.masks.assign(masks.begin() + static_cast<std::ptrdiff_t>(from.masks), masks.end());
    out.filters.assign(filters.begin() + static_cast<std::ptrdiff_t>(from.filters), filters.end());
    return out;
}

void Painter::Watched::append(const Watched& o) {
    textures.insert(textures.end(), o.textures.begin(), o.textures.end());
    masks.insert(masks.end(), o.masks.begin(), o.masks.end());
    filters.insert(filters.end(), o.filters.begin(), o.filters.end());
}

bool Painter::takeChanges(DisplayObject& object) {
    const bool changed = object.requiresRedraw_ || object.descendantChanged_;
    if (inStageFrame_) object.requiresRedraw_ = object.descendantChanged_ = false;
    return changed;
}

void Painter::watchTexture(const std::shared_ptr<ConcreteTexture>& root) {
    if (!inStageFrame_ || !root) return;
    if (!watched_.textures.empty()) {
        const auto& last = watched_.textures.back();
        if (!last.owner_before(root) && !root.owner_before(last)) return;
    }
    watched_.textures.emplace_back(root);
}

// --- 7. Drawing into a render texture ------------------------------------------------

void Painter::renderInto(DisplayObject& object, const std::shared_ptr<ConcreteTexture>& target, double unitWidth,
                         double unitHeight, const State& base, bool clear) {
    DisplayObjectContainer::RenderPass pass;
    // A stream of its own, reused by nothing: the next frame starts anew.
    beginStream();
    retaining_ = false;
    setTarget(target, unitWidth, unitHeight, clear, 0);
    states_.assign(1, base);
    now_.pixelsPerUnit = target && unitWidth > 0 ? target->pixelWidth() / unitWidth : 1;
    // The object's own transform, alpha and blend mode are in `base`.
    if (object.visible()) {
        if (object.filter()) {
            renderFiltered(object, true);
        } else {
            object.render(*this);
        }
    }
    flushBatch();
}

// --- 8. Objects: the walk and the reuse of unchanged subtrees ------------------------

void Painter::renderObject(DisplayObject& object) {
    if (!object.visible() || object.alpha() <= 0 || object.blendMode() == BlendMode::Mask) return;
    pushState();
    State& s = state();
    const Matrix& own = object.transformationMatrix();
    if (own.a == 1 && own.b == 0 && own.c == 0 && own.d == 1 && s.matrix.a == 1 && s.matrix.b == 0 &&
        s.matrix.c == 0 && s.matrix.d == 1) {
        s.matrix.tx += own.tx;
        s.matrix.ty += own.ty;
    } else {
        s.matrix.prepend(own);
    }
    s.alpha *= object.alpha();
    if (object.blendMode() != BlendMode::Auto) s.blend = object.blendMode();

    // Cleared before it draws: a change made while it draws (a render hook
    // of its own) shows in the next frame.
    const bool changed = takeChanges(object);
    const Drawing drawing = drawingOf(object);
    const bool plain = drawing != Drawing::Own;
    if (!plain) ++impure_;  // its own code runs: it and what holds it are drawn anew each frame
    if (object.mask() || object.filter()) {
        ++impure_;
        // Held for the whole draw: the object's render may dispose it (and
        // so let go of its mask and filter).
        const std::shared_ptr<DisplayObject> mask = object.mask();
        bool usedScissor = false;
        std::optional<Rectangle> savedScissor;
        if (mask) beginMask(*mask, usedScissor, savedScissor);
        if (object.filter()) {
            renderFiltered(object, changed);
        } else {
            object.render(*this);
        }
        if (mask) endMask(*mask, usedScissor, savedScissor);
    } else if (!plain) {
        object.render(*this);
    } else if (!reuse(object, changed)) {
        if (drawing == Drawing::Mesh) {
            // A mesh has no children to find in a walk: drawn, it only keeps
            // where its vertices went (they lie in one batch: no first
            // segment to look for).
            const VertexStream& st = stream();
            const Scope scope{static_cast<std::uint32_t>(st.count), static_cast<std::uint32_t>(st.indices.size()), 0,
                              impure_};
            object.render(*this);
            endScope(object, scope, 0);
        } else {
            walk(object);
        }
    }
    popState();
}

void Painter::walk(DisplayObject& object) {
    Walk w{++walkCount_, 0, 0};
    if (const RetainedDraw* r = object.retained_.get(); r && r->painter == serial_ && r->frame + 1 == frame_)
        w.previous = r->walk, w.shift = static_cast<std::int64_t>(r->first) - r->walkedFirst;
    const Scope scope = beginScope();
    walks_.push_back(w);
    object.render(*this);
    walks_.pop_back();
    endScope(object, scope, w.count);
}

Painter::Scope Painter::beginScope() const {
    return Scope{static_cast<std::uint32_t>(streams_[current_].count),
                 static_cast<std::uint32_t>(streams_[current_].indices.size()),
                 segments_.size() - (batchOpen_ ? 1 : 0), impure_};
}

void Painter::endScope(DisplayObject& object, const Scope& scope, std::uint64_t walk) {
    if (!retaining_) return;
    if (impure_ != scope.impure) {
        // Drawn by code of its own: nothing of it may be copied later.
        if (object.retained_) object.retained_->painter = 0;
        return;
    }
    if (!object.retained_) object.retained_ = std::make_unique<RetainedDraw>();
    RetainedDraw& r = *object.retained_;
    const State& s = state();
    r.painter = serial_;
    r.frame = frame_;
    r.first = scope.firstVertex;
    if (walk) r.walk = walk, r.walkedFirst = scope.firstVertex;
    r.drawnUnder = walks_.empty() ? 0 : walks_.back().count;
    r.matrix = s.matrix;
    r.alpha = s.alpha;
    r.blend = s.blend;
    const VertexStream& st = stream();
    const auto v0 = scope.firstVertex, v1 = static_cast<std::uint32_t>(st.count);
    const auto i0 = scope.firstIndex, i1 = static_cast<std::uint32_t>(st.indices.size());
    if (v1 == v0) {
        r.segments.clear();
        r.quadsOnly = true;
        return;
    }
    if (segments_.back().first <= v0) {
        // All of it in the batch open last (a mesh always is): one piece,
        // from its first vertex on.
        if (r.segments.size() != 1) r.segments.resize(1);
        RetainedSegment& seg = r.segments.front();
        seg = segments_.back();
        seg.first = v0;
        seg.count = v1 - v0;
        if (!seg.quads) seg.firstIndex = i0, seg.indexCount = i1 - i0;
        r.quadsOnly = seg.quads;
        return;
    }
    r.segments.clear();
    for (std::size_t k = scope.firstSegment; k < segments_.size(); ++k) {
        RetainedSegment seg = segments_[k];
        const std::uint32_t first = std::max(seg.first, v0), end = std::min(seg.first + seg.count, v1);
        if (end <= first) continue;
        seg.first = first;
        seg.count = end - first;
        if (!seg.quads) {
            const std::uint32_t fi = std::max(seg.firstIndex, i0), ei = std::min(seg.firstIndex + seg.indexCount, i1);
            seg.firstIndex = fi;
            seg.indexCount = ei > fi ? ei - fi : 0;
        }
        r.segments.push_back(seg);
    }
    r.quadsOnly = std::all_of(r.segments.begin(), r.segments.end(), [](const RetainedSegment& g) { return g.quads; });
}

bool Painter::reuse(DisplayObject& object, bool changed) {
    if (!retaining_ || changed || !object.retained_) return false;
    RetainedDraw& r = *object.retained_;
    const State& s = state();
    if (r.painter != serial_ || r.alpha != s.alpha || r.blend != s.blend || !sameMatrix(r.matrix, s.matrix))
        return false;
    // Where its vertices stand in the last frame: where it put them, or,
    // drawn in the last walk of what holds it, shifted as that moved since.
    std::int64_t shift = 0;
    if (r.frame + 1 != frame_) {
        if (walks_.empty() || !walks_.back().previous || r.drawnUnder != walks_.back().previous || !r.quadsOnly)
            return false;
        shift = walks_.back().shift;
    }
    for (const RetainedSegment& seg : r.segments)
        if (seg.root && seg.root->disposed()) return false;
    const Scope scope = beginScope();
    const VertexStream& last = lastStream();
    for (const RetainedSegment& seg : r.segments) {
        const auto from = static_cast<std::uint32_t>(seg.first + shift);
        if (from + seg.count > last.count) return false;  // never copy from outside the last frame
    }
    for (const RetainedSegment& seg : r.segments) {
        useBatch(BatchKey{seg.root, seg.blend, seg.tinted, seg.smoothing, seg.quads}, seg.count);
        VertexStream& st = stream();
        const auto at = static_cast<std::uint32_t>(st.count);
        const auto from = static_cast<std::uint32_t>(seg.first + shift);
        BatchVertex* out = reserveVertices(seg.count);
        std::memcpy(out, last.vertices.data() + from, seg.count * sizeof(BatchVertex));
        st.count += seg.count;
        noteWritten(at, seg.count, at == from);
        RetainedSegment& open = segments_.back();
        open.count += seg.count;
        open.opaque = open.opaque && seg.opaque;
        if (!seg.quads) {
            // Indices count from the batch's first vertex.
            // (Such pieces are copied only from where they were put.)
            const auto rebase = static_cast<std::int64_t>(at) - seg.first + seg.batchBase - open.batchBase;
            for (std::uint32_t i = 0; i < seg.indexCount; ++i)
                st.indices.push_back(static_cast<std::uint16_t>(last.indices[seg.firstIndex + i] + rebase));
            open.indexCount += seg.indexCount;
        }
    }
    endScope(object, scope, 0);
    ++reusedCount_;
    return true;
}

// --- 9. Batches and the vertex stream ------------------------------------------------

void Painter::beginStream() {
    ++frame_;
    current_ ^= 1;
    VertexStream& s = stream();
    s.count = 0;
    s.indices.clear();
    s.changed.clear();
    drawnBatches_[current_].clear();
    drawnComposites_[current_].clear();
    scissors_[current_].clear();
    onlyStream_[current_] = false;
    s.frame = frame_;
    pendingFirst_ = pendingEnd_ = 0;
    segments_.clear();
    impure_ = 0;
    reusedCount_ = 0;
}

BatchVertex* Painter::reserveVertices(std::size_t n) {
    VertexStream& st = stream();
    if (st.count + n > st.vertices.size()) [[unlikely]]
        st.vertices.resize(std::max({st.count + n, st.vertices.size() * 2, std::size_t{1024}}));
    return st.vertices.data() + st.count;
}

// Inline: every mesh drawn and every piece copied goes through it.
inline void Painter::useBatch(const BatchKey& key, std::size_t n) {
    VertexStream& st = stream();
    if (batchOpen_ && batchKey_.joins(key) && st.count - batch_.first + n <= kMaxBatchVertices) [[likely]] {
        // Tinted meshes join untinted ones: the batch draws tinted, an
        // untinted vertex (white, opaque) leaving its texel as it stands.
        if (key.tinted && !batchKey_.tinted) batchKey_.tinted = batch_.tinted = segments_.back().tinted = true;
        return;
    }
    openBatch(key);
}

void Painter::openBatch(const BatchKey& key) {
    flushBatch();
    VertexStream& st = stream();
    batchOpen_ = true;
    batchKey_ = key;
    batch_.texture = key.root ? std::static_pointer_cast<ConcreteTexture>(key.root->shared_from_this()) : nullptr;
    batch_.blend = key.blend;
    batch_.tinted = key.tinted;
    batch_.smoothing = key.smoothing;
    batch_.quads = key.quads;
    batch_.effect.reset();
    batch_.first = static_cast<std::uint32_t>(st.count);
    batch_.firstIndex = static_cast<std::uint32_t>(st.indices.size());
    RetainedSegment seg;
    seg.root = key.root;
    seg.blend = key.blend;
    seg.tinted = key.tinted;
    seg.smoothing = key.smoothing;
    seg.quads = key.quads;
    seg.opaque = true;
    seg.first = seg.batchBase = batch_.first;
    seg.firstIndex = batch_.firstIndex;
    segments_.push_back(seg);
}

void Painter::noteWritten(std::uint32_t first, std::uint32_t n, bool sameAsLastFrame) {
    if (n == 0) return;
    if (sameAsLastFrame) {
        settleWritten();
        return;
    }
    // Vertices written one after the other are compared with the last
    // frame in one pass when the batch is handed on.
    if (pendingEnd_ == first && pendingEnd_ > pendingFirst_) {
        pendingEnd_ += n;
        return;
    }
    settleWritten();
    pendingFirst_ = first;
    pendingEnd_ = first + n;
}

void Painter::settleWritten() {
    if (pendingEnd_ <= pendingFirst_) return;
    VertexStream& st = stream();
    const VertexStream& last = lastStream();
    const BatchVertex* now = st.vertices.data();
    const BatchVertex* was = last.vertices.data();
    const std::uint32_t end = pendingEnd_;
    // Past the last frame's end every vertex is new.
    const std::uint32_t comparable = std::min<std::uint32_t>(end, static_cast<std::uint32_t>(last.count));
    std::uint32_t i = pendingFirst_;
    pendingFirst_ = pendingEnd_ = 0;
    while (i < end) {
        while (i < comparable && sameVertex(now[i], was[i])) ++i;
        if (i == end) break;
        std::uint32_t j = i + 1;
        while (j < end && (j >= comparable || !sameVertex(now[j], was[j]))) ++j;
        if (!st.changed.empty() && st.changed.back().second + kChangedGap >= i) {
            st.changed.back().second = std::max(st.changed.back().second, j);
        } else {
            st.changed.emplace_back(i, j);
        }
        i = j;
    }
}

void Painter::batchMesh(const Mesh& mesh) {
    const MeshDrawData& data = mesh.drawData();
    if (data.vertices.empty() || mesh.numIndices() == 0) return;
    ConcreteTexture* root = data.root;
    if (mesh.texture()) {
        // A texture whose root was disposed (or an image without a live
        // texture) draws nothing.
        if (!root || root->disposed()) return;
        if (root->isRenderTarget()) {
            ++impure_;  // its pixels change without its meshes changing
            if (backend_.drawsPixels()) {
                auto* rt = dynamic_cast<RenderTexture*>(root);
                if (rt && rt->hasPending()) {
                    flushBatch();
                    flushRenderTexture(*rt);
                }
            }
        }
    }
    const State& s = state();
    const std::size_t n = data.vertices.size();
    useBatch(BatchKey{root, s.blend, s.alpha < 1 || data.tinted, mesh.textureSmoothing() != TextureSmoothing::NONE,
                      data.quads},
             n);
    VertexStream& st = stream();
    const auto at = static_cast<std::uint32_t>(st.count);
    if (st.count + n > st.vertices.size()) [[unlikely]]
        reserveVertices(n);
    BatchVertex* out = st.vertices.data() + at;
    const Matrix& m = s.matrix;
    const BatchVertex* in = data.vertices.data();
    if (m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1) {
        // Translation only: texture coordinates and colours as they stand.
        if (n == 4) {
            translate<4>(out, in, 4, m.tx, m.ty);
        } else {
            translate<0>(out, in, n, m.tx, m.ty);
        }
    } else {
        const auto a = static_cast<float>(m.a), b = static_cast<float>(m.b), c = static_cast<float>(m.c),
                   d = static_cast<float>(m.d), tx = static_cast<float>(m.tx), ty = static_cast<float>(m.ty);
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = in[i];
            out[i].x = a * in[i].x + c * in[i].y + tx;
            out[i].y = b * in[i].x + d * in[i].y + ty;
        }
    }
    if (s.alpha < 1) batchMeshAlpha(mesh, data, out, s.alpha);
    st.count += n;
    RetainedSegment& open = segments_.back();
    open.count += static_cast<std::uint32_t>(n);
    open.opaque = open.opaque && data.opaque && s.alpha >= 1;
    if (!data.quads) {
        const auto base = static_cast<std::uint16_t>(at - batch_.first);
        for (std::uint16_t i : mesh.indices()) st.indices.push_back(static_cast<std::uint16_t>(base + i));
        open.indexCount += static_cast<std::uint32_t>(mesh.numIndices());
    }
    noteWritten(at, static_cast<std::uint32_t>(n));
}

void Painter::batchMeshAlpha(const Mesh& mesh, const MeshDrawData&, BatchVertex* out, double alpha) {
    const auto& vertices = mesh.vertices();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const MeshVertex& v = vertices[i];
        const double a = v.alpha * alpha;
        out[i].r = toByte(((v.color >> 16) & 0xFF) / 255.0 * a);
        out[i].g = toByte(((v.color >> 8) & 0xFF) / 255.0 * a);
        out[i].b = toByte((v.color & 0xFF) / 255.0 * a);
        out[i].a = toByte(a);
    }
}

void Painter::finishMeshBatch() {
    ++impure_;
    flushBatch();
}

void Painter::flushBatch() {
    settleWritten();
    if (!batchOpen_) return;
    batchOpen_ = false;
    const VertexStream& st = stream();
    batch_.stream = &st;
    batch_.count = static_cast<std::uint32_t>(st.count - batch_.first);
    batch_.indexCount = static_cast<std::uint32_t>(st.indices.size() - batch_.firstIndex);
    batch_.opaque = segments_.back().opaque;
    if (batch_.count > 0 && (batch_.quads || batch_.indexCount > 0)) {
        ++now_.drawCount;
        watchTexture(batch_.texture);
        // Those drawn into a filtered object's own picture reach the stage
        // only through its quad.
        if (filterDepth_ == 0)
            drawnBatches_[current_].push_back(DrawnBatch{batch_.texture.get(), batch_.texture, batch_.effect.get(),
                                                     batch_.blend, batch_.tinted, batch_.smoothing, batch_.quads,
                                                     batch_.first, batch_.count, batch_.firstIndex,
                                                     batch_.indexCount});
        send(batchCommand_);
    }
    batch_.stream = nullptr;
    batch_.texture.reset();
}

// --- 10. Scissor and masks -----------------------------------------------------------

void Painter::setScissorRectangle(const std::optional<Rectangle>& pixels) {
    finishMeshBatch();
    now_.scissor = pixels;
    send(ScissorCommand{pixels});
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
    if (inStageFrame_) {
        // Off the list, its changes reach no ancestor: watched on its own.
        watched_.masks.push_back(mask.sharedSelf());
        takeChanges(mask);
    }
    Matrix m = maskMatrix(mask);
    auto* quad = dynamic_cast<Quad*>(&mask);
    if (quad && m.isAxisAligned() && !dynamic_cast<Mesh*>(&mask)->texture()) {
        Rectangle r = m.transformRect(quad->localRect());
        r = Rectangle(r.x * now_.pixelsPerUnit, r.y * now_.pixelsPerUnit, r.width * now_.pixelsPerUnit,
                      r.height * now_.pixelsPerUnit);
        savedScissor = now_.scissor;
        Rectangle clip = now_.scissor ? now_.scissor->intersection(r) : r;
        usedScissor = true;
        setScissorRectangle(clip);
        return;
    }
    usedScissor = false;
    send(StencilCommand{StencilMode::Increment, now_.stencilDepth});
    ++now_.stencilDepth;
    drawMaskShape(mask, m);
    send(StencilCommand{StencilMode::Test, now_.stencilDepth});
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
    send(StencilCommand{StencilMode::Decrement, now_.stencilDepth});
    drawMaskShape(mask, m);
    --now_.stencilDepth;
    send(StencilCommand{now_.stencilDepth > 0 ? StencilMode::Test : StencilMode::Off, now_.stencilDepth});
}

// --- 11. Filters and render textures -------------------------------------------------

std::shared_ptr<RenderTexture> Painter::filterTexture(int index, int w, int h) {
    if (static_cast<int>(filterPool_.size()) <= index) filterPool_.resize(static_cast<std::size_t>(index) + 1);
    auto& t = filterPool_[static_cast<std::size_t>(index)];
    if (!t || t->pixelWidth() != w || t->pixelHeight() != h) t = std::make_shared<RenderTexture>(w, h);
    t->takePending();
    return t;
}

Painter::FilterPicture& Painter::filterPictureOf(DisplayObject& object) {
    for (const auto& p : filterPictures_)
        if (const auto o = p->object.lock(); o.get() == &object) return *p;
    FilterPicture& p = *filterPictures_.emplace_back(std::make_unique<FilterPicture>());
    p.object = object.sharedSelf();
    return p;
}

void Painter::renderFiltered(DisplayObject& object, bool changed) {
    finishMeshBatch();
    // Held for the whole draw, like the mask.
    const std::shared_ptr<FragmentFilter> held = object.filter();
    FragmentFilter& filter = *held;
    if (inStageFrame_) watched_.filters.emplace_back(held, filter.changes());
    State outer = state();
    // The object's bounds in target units.
    Rectangle local = object.getBounds(&object);
    Rectangle b = outer.matrix.transformRect(local);
    b.inflate(filter.padding, filter.padding);
    b = b.intersection(Rectangle(0, 0, now_.unitWidth, now_.unitHeight));
    if (b.isEmpty()) return;
    b = Rectangle(std::floor(b.x), std::floor(b.y), std::ceil(b.right()) - std::floor(b.x),
                  std::ceil(b.bottom()) - std::floor(b.y));
    int pw = std::max(1, static_cast<int>(std::ceil(b.width * now_.pixelsPerUnit)));
    int ph = std::max(1, static_cast<int>(std::ceil(b.height * now_.pixelsPerUnit)));
    // In a frame of the stage the object keeps its own picture, drawn again
    // only when something under it changed or it stands elsewhere.
    FilterPicture* picture = retaining_ && object.sharedSelf() ? &filterPictureOf(object) : nullptr;
    std::shared_ptr<RenderTexture> tmp;
    bool drawAnew = true;
    const std::uint64_t fonts = compositorRegistryVersion();
    if (picture) {
        picture->usedFrame = frame_;
        if (!picture->texture || picture->texture->pixelWidth() != pw || picture->texture->pixelHeight() != ph) {
            picture->texture = std::make_shared<RenderTexture>(pw, ph);
            picture->frame = 0;
        }
        tmp = picture->texture;
        drawAnew = changed || picture->frame == 0 || !sameMatrix(picture->matrix, outer.matrix) ||
                   !(picture->bounds == b) || picture->pixelsPerUnit != now_.pixelsPerUnit || picture->fonts != fonts ||
                   !picture->watched.standsAsDrawn();
        // What its picture drew from outside the list is this frame's too.
        if (!drawAnew && inStageFrame_) watched_.append(picture->watched);
    } else {
        tmp = filterTexture(filterDepth_, pw, ph);
    }

    if (drawAnew) {
        const Watched::Sizes watchedFrom = watched_.sizes();
        auto savedTarget = now_.target;
        double savedW = now_.unitWidth, savedH = now_.unitHeight;
        auto savedScissor = now_.scissor;
        int savedStencil = now_.stencilDepth;
        // Everything up to the target set back goes into the picture (a
        // frame drawn in parts draws it once).
        ++filterDepth_;
        setTarget(tmp, b.width, b.height, true, 0);
        if (now_.scissor) setScissorRectangle(std::nullopt);
        if (now_.stencilDepth) send(StencilCommand{StencilMode::Off, 0});
        now_.stencilDepth = 0;
        pushState();
        state().matrix.translate(-b.x, -b.y);
        state().alpha = 1;
        state().blend = BlendMode::Normal;
        object.render(*this);
        finishMeshBatch();
        popState();
        setTarget(savedTarget, savedW, savedH, false, 0);
        now_.stencilDepth = savedStencil;
        if (savedScissor) setScissorRectangle(savedScissor);
        if (now_.stencilDepth) send(StencilCommand{StencilMode::Test, now_.stencilDepth});
        --filterDepth_;
        ++now_.filterPicturesDrawn;
        if (picture) {
            picture->frame = frame_;
            picture->matrix = outer.matrix;
            picture->bounds = b;
            picture->pixelsPerUnit = now_.pixelsPerUnit;
            picture->fonts = fonts;
            picture->watched = watched_.since(watchedFrom);
        }
    }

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
    ++now_.drawCount;
    if (filterDepth_ == 0)
        drawnComposites_[current_].push_back(DrawnComposite{tmp.get(), tmp, q.effect.get(), filter.changes(),
                                                            picture ? picture->frame : frame_, q.blend, a, b});
    compositing_ = true;
    send(std::move(q));
    compositing_ = false;
}

void Painter::flushRenderTexture(RenderTexture& rt) {
    auto commands = rt.takePending();
    // Render textures drawn into this one come first.
    for (const auto& c : commands)
        if (const auto* b = std::get_if<RenderBatch>(&c))
            if (auto* inner = dynamic_cast<RenderTexture*>(b->texture.get()); inner && inner != &rt && inner->hasPending())
                flushRenderTexture(*inner);
    auto self = std::static_pointer_cast<ConcreteTexture>(rt.shared_from_this());
    send(TargetCommand{self, rt.width(), rt.height(), false, 0});
    send(ScissorCommand{std::nullopt});
    send(StencilCommand{StencilMode::Off, 0});
    for (auto& c : commands) {
        if (auto* t = std::get_if<TargetCommand>(&c); t && !t->target) {
            send(TargetCommand{self, rt.width(), rt.height(), false, 0});
            continue;
        }
        if (auto* b = std::get_if<RenderBatch>(&c)) ++now_.drawCount, (void)b;
        send(c);
    }
    send(TargetCommand{now_.target, now_.unitWidth, now_.unitHeight, false, 0});
    send(ScissorCommand{now_.scissor});
    send(StencilCommand{now_.stencilDepth > 0 ? StencilMode::Test : StencilMode::Off, now_.stencilDepth});
}

}  // namespace platform
