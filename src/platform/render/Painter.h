#pragma once
// One pass over the display list into a render back end. Consecutive meshes
// that share root texture, blend mode, smoothing and filter program (and,
// implicitly, clip and target) go into one draw call; a batch with a tinted
// mesh in it draws tinted, which leaves the untinted ones as they are.
// Colours are premultiplied by alpha. Masks: an axis-aligned rectangle
// (a Quad) clips through the scissor, anything else through the stencil.
// Filters and render textures draw into offscreen targets. The mask and the
// filter of the object being drawn are held until its draw is over, so an
// object may dispose itself from its own render.
//
// Vertices of a frame go into one stream, batches being ranges of it; the
// last frame's stream is kept. A subtree that holds only plain geometry (no
// class of it overrides render; no mask, filter, scissor or render texture)
// keeps where its vertices went: in a later frame in which nothing under it
// changed and it is drawn with the same state, they are copied from the last
// frame instead of being worked out, and the stream lists as changed only the
// ranges that differ from the last frame, so a back end that keeps its
// buffer uploads only those. Quads need no indices; opaque batches say so.
//
// A frame in which nothing on the stage changed since the last one (the
// stage copied whole, at the same size and colour) asks the back end to keep
// its picture; from then on, as long as nothing changes and nothing else
// was drawn with the painter, a frame of the stage is that picture presented
// again (one draw call) and the driver sees none of the vertices.
//
// Whether a frame would draw what the last one drew is known from the dirty
// marks alone, whatever draws there (render hooks, masks, filters, render
// textures and text included): every object drawn in a frame of the stage
// has its marks cleared as it is drawn, so a change made while drawing
// shows in the next frame. Besides the marks, the painter watches what a
// frame drew from outside the display list: masks off the list, filters,
// the textures drawn (a disposed one draws nothing, a render texture drawn
// into draws anew) and the registered fonts. With `setSkipUnchanged`, a
// frame in which none of that changed draws nothing at all: the target
// still holds the picture (the window's picture on screen, not swapped).
//
// Marks tell what may have changed; the stream tells what did. With
// `setSkipUnchanged`, a frame of the stage that draws only batches of the
// stream and filtered objects (no stencil mask or render texture, in it or
// in the last frame; scissors set as in the last frame) is worked out
// before any of it goes to the back end: when its batches, vertices and
// filtered objects are those of the last frame (a value set again, a
// texture that shows the same region, a tween that did not move) it draws
// nothing at all; otherwise, when the back end still holds the last frame's
// picture, only a few rectangles around what differs (where it was and
// where it is) are drawn anew, one after the other, the rest of the picture
// standing.
//
// A filtered object drawn in a frame of the stage keeps its own picture
// (drawn offscreen, before the filter): while nothing under it changed and
// it stands where it stood, a later frame draws that picture through the
// filter again without drawing the object (a filter that animates costs
// one quad a frame). And while its quad is all that differs from frame to
// frame, in one part, what lies under it stands too: the back end keeps a
// copy of the part as it stood before the quad, and the next such frames
// draw that copy back in place of everything drawn under the quad (then
// the quad, then what goes over it).
//
// A frame of the stage goes through four steps: it is decided (nothing to
// draw, the kept picture presented again, or drawn: straight to the back
// end, or held to be worked out first), recorded (the walk of the stage
// into the stream, its commands sent or held), emitted (a held frame drawn
// whole, in parts or not at all) and remembered (what the next frame
// compares with and may present again). What the frame did is one record,
// started anew as the frame begins.
//
// Sections of Painter.cpp:
//   1. Part lists, vertex comparison, how an object draws
//   2. Set-up, state and the last frame's report
//   3. Commands to the back end
//   4. What differs from the last frame
//   5. A frame of the stage: deciding, recording, emitting, remembering
//   6. What a frame drew from outside the display list
//   7. Drawing into a render texture
//   8. Objects: the walk and the reuse of unchanged subtrees
//   9. Batches and the vertex stream
//  10. Scissor and masks
//  11. Filters and render textures

#include <memory>
#include <optional>
#include <vector>

#include "platform/geometry/Matrix.h"
#include "platform/geometry/Rectangle.h"
#include "platform/render/RenderCommand.h"
#include "platform/render/RetainedGeometry.h"

namespace platform {

class DisplayObject;
class FragmentFilter;
class Mesh;
class RenderBackend;
class RenderTexture;
class Stage;

class Painter {
public:
    struct State {
        Matrix matrix;  // object space to target units
        double alpha = 1;
        BlendMode blend = BlendMode::Normal;
    };

    explicit Painter(RenderBackend& backend);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // A frame of the stage into a back buffer of pixelWidth × pixelHeight,
    // the stage filling it (the viewport the application chose).
    void renderStage(Stage& stage, int pixelWidth, int pixelHeight);
    // Draws an object into a target with a base state, outside a frame
    // (render textures).
    void renderInto(DisplayObject& object, const std::shared_ptr<ConcreteTexture>& target, double unitWidth,
                    double unitHeight, const State& base, bool clear);

    // Applies the object's transform, alpha, blend mode, mask and filter,
    // then calls its render. Invisible and fully transparent objects are
    // skipped.
    void renderObject(DisplayObject& object);
    void batchMesh(const Mesh& mesh);
    // Draws what has been batched so far. Called from outside (a display
    // that draws under its own scissor), it also keeps the subtree being
    // drawn from being reused as it stands.
    void finishMeshBatch();

    // The scissor rectangle in target pixels (top-left origin); a display
    // may set one around its own drawing and restore it afterwards.
    void setScissorRectangle(const std::optional<Rectangle>& pixels);
    const std::optional<Rectangle>& scissorRectangle() const { return now_.scissor; }

    State& state() { return states_.back(); }
    void pushState();
    void popState();
    // Target pixels per unit (the content scale factor on the back buffer).
    double pixelsPerUnit() const { return now_.pixelsPerUnit; }
    // Draw calls of the current (or last) frame.
    int drawCount() const { return now_.drawCount; }
    // Whether unchanged subtrees reuse their vertices (on by default).
    void setRetaining(bool on) { retainingAllowed_ = on; }
    // Subtrees of the current (or last) frame whose vertices were reused.
    int reusedCount() const { return reusedCount_; }
    // Whether the current (or last) frame of the stage was the kept picture
    // presented again.
    bool presentedKept() const { return now_.presentedKept; }
    // Whether a frame of the stage that would draw what the last one drew
    // (same stage, size and colour, nothing changed, nothing else drawn with
    // this painter since) draws nothing (off by default). The caller keeps
    // the last picture where it stands.
    void setSkipUnchanged(bool on) { skipUnchanged_ = on; }
    // The next frame of the stage is drawn even when nothing changed (the
    // picture was lost: an exposed window, a screenshot of the back buffer,
    // a page that was still on its way up), filtered objects' own pictures
    // included.
    void drawNextAnew();
    // Whether the current (or last) frame of the stage drew nothing.
    bool skippedFrame() const { return now_.skipped; }
    // The part of the target (pixels, top-left origin) the current (or
    // last) frame of the stage drew anew, around all its parts; none: all
    // of it.
    std::optional<Rectangle> redrawnPart() const;
    // Each part it drew anew (empty: all of it).
    const std::vector<Rectangle>& redrawnParts() const { return now_.redrawnParts; }
    // Filtered objects whose own picture the current (or last) frame drew
    // anew.
    int filterPicturesDrawn() const { return now_.filterPicturesDrawn; }
    // Whether the current (or last) frame drew what lies under a filtered
    // object back from the back end's copy (1) instead of drawing it (0).
    int underDrawnBack() const { return now_.underDrawnBack; }
    RenderBackend& backend() { return backend_; }

private:
    struct BatchKey {
        ConcreteTexture* root = nullptr;
        BlendMode blend = BlendMode::Normal;
        bool tinted = false, smoothing = true, quads = false;
        // Whether a mesh of `next` may go into a batch of this key (all
        // alike but the tint).
        bool joins(const BatchKey& next) const {
            return root == next.root && blend == next.blend && smoothing == next.smoothing && quads == next.quads;
        }
    };
    // What a subtree's draw starts from, to tell its part of the stream.
    struct Scope {
        std::uint32_t firstVertex, firstIndex;
        std::size_t firstSegment;
        std::uint64_t impure;
    };

    VertexStream& stream() { return streams_[current_]; }
    const VertexStream& lastStream() const { return streams_[current_ ^ 1]; }
    // Starts a frame of the stream (and of the painter's count).
    void beginStream();

    // --- A frame of the stage ------------------------------------------------
    // What a frame of the stage is drawn at besides the display list.
    struct FrameAt {
        int pixelWidth = 0, pixelHeight = 0;
        double unitWidth = 0, unitHeight = 0;
        std::uint32_t clearArgb = 0;
        bool operator==(const FrameAt&) const = default;
    };
    struct StageFrame {
        Stage* stage = nullptr;
        FrameAt at;
        std::uint64_t fonts = 0;  // the registered fonts' version
    };
    // How a frame of the stage is drawn: not at all (nothing changed), as
    // the kept picture presented again, straight to the back end, or worked
    // out before any of it goes there (held).
    enum class FrameWay { Unchanged, KeptAgain, Direct, Held };
    // How a drawn frame ended: its picture standing as the last frame's
    // (held, it differed nowhere), drawn, or drawn but for parts the back
    // end could not take (the next frame draws all of it).
    enum class FrameEnd { Stands, Drawn, PartsLeft };
    static constexpr std::size_t kNoQuad = static_cast<std::size_t>(-1);
    // Where a held frame is drawn anew: nowhere, in a few parts, or (no
    // parts) all of it; `onlyQuad` as `differencesFromLastFrame` gives it.
    struct Redraw {
        bool nowhere = false;
        std::vector<Rectangle> parts;
        std::size_t onlyQuad = kNoQuad;
    };
    struct KeptUnder;
    // Sets the frame's state anew, all at once.
    StageFrame beginStageFrame(Stage& stage, int pixelWidth, int pixelHeight);
    FrameWay decideStageFrame(const StageFrame& frame);
    // Whether the frame is drawn at what this painter's last frame of the
    // stage was drawn at, nothing else drawn with it since.
    bool followsDrawnStage(const StageFrame& frame) const;
    // Whether the stage, drawn at what this painter's last frame of it was
    // drawn at, would draw what that frame drew.
    bool unchangedSinceDrawn(const Stage& stage) const;
    // The last frame's picture presented again when it still holds.
    bool presentKept(const StageFrame& frame);
    // Walks the stage into the stream, the commands sent to the back end or
    // held; whether the stage was copied whole from the last frame.
    bool recordStageFrame(const StageFrame& frame, bool held);
    FrameEnd emitStageFrame(const StageFrame& frame, bool held);
    Redraw redrawOf(const FrameAt& at) const;
    // Draws the held frame part by part; true when the back end could not
    // take every part.
    bool emitInParts(const FrameAt& at, Redraw& redraw, KeptUnder& under);
    // What lies under a filtered object's quad, in the part: drawn back from
    // the back end's copy, or kept as it stands now.
    KeptUnder keepUnderQuad(std::size_t quad, const Rectangle& part, bool drawBack);
    // What the next frames compare with and present again.
    void rememberStageFrame(const StageFrame& frame, FrameEnd end, bool copiedWhole);
    // What a frame of the stage (or a filtered object's picture) drew from
    // outside the display list.
    struct Watched {
        std::vector<std::weak_ptr<ConcreteTexture>> textures;
        std::vector<std::weak_ptr<DisplayObject>> masks;
        std::vector<std::pair<std::weak_ptr<FragmentFilter>, std::uint64_t>> filters;
        void clear() { textures.clear(), masks.clear(), filters.clear(); }
        // None of it changed since it was drawn.
        bool standsAsDrawn() const;
        struct Sizes {
            std::size_t textures, masks, filters;
        };
        Sizes sizes() const { return Sizes{textures.size(), masks.size(), filters.size()}; }
        // What was added since `from`.
        Watched since(const Sizes& from) const;
        void append(const Watched& o);
    };
    // Notes what a frame of the stage drew from outside the display list.
    void watchTexture(const std::shared_ptr<ConcreteTexture>& root);
    // Clears the object's dirty marks as it is drawn in a frame of the stage;
    // whether it had any.
    bool takeChanges(DisplayObject& object);
    std::uint64_t keptToken() const { return serial_ << 40 | frame_; }
    // Room for `n` more vertices in the stream.
    BatchVertex* reserveVertices(std::size_t n);
    // The batch that the next `n` vertices of `key` go into.
    void useBatch(const BatchKey& key, std::size_t n);
    void openBatch(const BatchKey& key);
    void flushBatch();
    // Vertices just written at `first`: a change unless they stand as in the
    // last frame.
    void noteWritten(std::uint32_t first, std::uint32_t n, bool sameAsLastFrame = false);
    // Lists as changed what of the vertices written since the last call
    // differs from the last frame (before a batch is handed on).
    void settleWritten();
    // The object's render replaced by its vertices of the last frame, when
    // they still hold. False: it must be drawn.
    bool reuse(DisplayObject& object, bool changed);
    Scope beginScope() const;
    // Keeps where the object's vertices went (one piece when they lie in
    // one batch, as a mesh's do); `walk` is the count of its own walk, or 0
    // when it was copied whole or is a mesh.
    void endScope(DisplayObject& object, const Scope& scope, std::uint64_t walk);
    // Renders the object's subtree anew, its children able to find their
    // vertices of the last frame through the object's own.
    void walk(DisplayObject& object);
    void batchMeshAlpha(const Mesh& mesh, const MeshDrawData& data, BatchVertex* out, double alpha);

    void beginMask(DisplayObject& mask, bool& usedScissor, std::optional<Rectangle>& savedScissor);
    // Draws a mask's shape into the stencil buffer with its own transform.
    void drawMaskShape(DisplayObject& mask, const Matrix& m);
    void endMask(DisplayObject& mask, bool usedScissor, const std::optional<Rectangle>& savedScissor);
    Matrix maskMatrix(DisplayObject& mask) const;
    // `changed`: the object's marks (its own picture, when it keeps one,
    // is drawn again).
    void renderFiltered(DisplayObject& object, bool changed);
    struct FilterPicture;
    // The picture the object keeps in this painter's frames of the stage.
    FilterPicture& filterPictureOf(DisplayObject& object);
    void flushRenderTexture(RenderTexture& rt);
    void setTarget(const std::shared_ptr<ConcreteTexture>& target, double unitWidth, double unitHeight, bool clear,
                   std::uint32_t argb);
    // A command for the back end: executed, or held while a frame of the
    // stage is worked out before it is drawn.
    void send(const RenderCommand& command);
    void send(RenderCommand&& command);
    // Held while a frame of the stage is worked out.
    void hold(RenderCommand&& command);
    // What a command sent in this frame says of it (its scissors, whether it
    // drew anything but batches of the stream).
    void noteSent(const RenderCommand& command);
    // Where this frame draws otherwise than the last frame did: a few
    // rectangles of target pixels (empty: nowhere). `onlyQuad` gets the
    // place of the first filtered object's quad that differs when nothing
    // but such quads differs (no batch, the same count of quads), else
    // kNoQuad.
    std::vector<Rectangle> differencesFromLastFrame(int pixelWidth, int pixelHeight, std::size_t& onlyQuad) const;
    std::shared_ptr<RenderTexture> filterTexture(int index, int w, int h);

    RenderBackend& backend_;
    std::vector<State> states_;
    // The batch being filled, handed to the back end in place and cleared
    // after, so its lists keep their room from batch to batch and frame to
    // frame.
    RenderCommand batchCommand_{RenderBatch{}};
    RenderBatch& batch_ = std::get<RenderBatch>(batchCommand_);
    bool batchOpen_ = false;
    BatchKey batchKey_;
    // This frame's stream and the last one's.
    VertexStream streams_[2];
    int current_ = 0;
    std::uint64_t serial_;
    std::uint64_t frame_ = 0;
    // One per batch of the frame, in order; an object's part of them is
    // what it keeps for reuse.
    std::vector<RetainedSegment> segments_;
    // Vertices written but not yet compared with the last frame.
    std::uint32_t pendingFirst_ = 0, pendingEnd_ = 0;
    bool retainingAllowed_ = true;
    bool retaining_ = false;  // in a frame of the stage
    // Counts what keeps a subtree from being reused as it stands (a render
    // hook, mask, filter, scissor, render texture, forced batch end).
    std::uint64_t impure_ = 0;
    int reusedCount_ = 0;
    // The frame whose picture the back end keeps (0: none), and what it was
    // drawn at.
    struct Kept {
        std::uint64_t frame = 0;
        FrameAt at;
    } kept_;
    // The last frame of the stage and what it drew from outside the list.
    struct DrawnStage {
        const Stage* stage = nullptr;
        std::uint64_t stageFrame = 0;  // of all painters' frames of a stage
        std::uint64_t frame = 0;       // this painter's; 0: none to compare with
        FrameAt at;
        std::uint64_t fonts = 0;
    } drawnStage_;
    Watched watched_;
    bool inStageFrame_ = false;
    bool skipUnchanged_ = false;
    // The batches of each stream's frame, to tell what of a frame differs
    // from the last one, and whether that frame drew nothing else.
    struct DrawnBatch {
        ConcreteTexture* root = nullptr;
        std::weak_ptr<ConcreteTexture> alive;  // the same address may be another texture later
        const FilterEffect* effect = nullptr;
        BlendMode blend = BlendMode::Normal;
        bool tinted = false, smoothing = true, quads = false;
        std::uint32_t first = 0, count = 0, firstIndex = 0, indexCount = 0;
        // The same texture, program and blend mode.
        bool drawsAlike(const DrawnBatch& o) const;
    };
    std::vector<DrawnBatch> drawnBatches_[2];
    // The filtered objects each stream's frame drew onto the stage, in order.
    struct DrawnComposite {
        const ConcreteTexture* picture = nullptr;
        std::weak_ptr<ConcreteTexture> alive;
        const FilterEffect* effect = nullptr;
        std::uint64_t changes = 0;      // of the filter
        std::uint64_t pictureFrame = 0;  // the frame its picture was drawn in
        BlendMode blend = BlendMode::Normal;
        std::uint8_t alpha = 255;
        Rectangle at;  // target units
        bool drawsAlike(const DrawnComposite& o) const;
    };
    std::vector<DrawnComposite> drawnComposites_[2];
    bool compositing_ = false;  // the command being sent is a filtered object's quad
    bool onlyStream_[2] = {false, false};
    // The scissor rectangles set in each stream's frame, with the count of
    // batches drawn before each.
    std::vector<std::pair<std::size_t, std::optional<Rectangle>>> scissors_[2];
    // While a frame of the stage is worked out before it is drawn: the
    // commands it sends, in order.
    bool holding_ = false;
    struct Held {
        RenderCommand command;
        bool offscreen;  // drawn into a filtered object's own picture
        // A batch onto the stage; the filtered object's quad it is (its
        // place among the frame's, -1: none).
        bool stageBatch = false;
        int composite = -1;
    };
    std::vector<Held> held_;
    // What lies under a filtered object whose quad alone differed from
    // frame to frame, kept by the back end: the quad's place among the
    // frame's, the part, and the last frame it stood in (0: none kept).
    struct KeptUnder {
        std::size_t composite = 0;
        Rectangle part;
        std::uint64_t frame = 0;
    } keptUnder_;
    // The subtrees being walked, innermost last: how a child drawn in the
    // walk's last walk finds its vertices in the last frame.
    struct Walk {
        std::uint64_t count;     // this walk
        std::uint64_t previous;  // the object's last walk (0: none to use)
        std::int64_t shift;      // how far its vertices moved since
    };
    std::vector<Walk> walks_;
    std::uint64_t walkCount_ = 0;
    // The frame being drawn: where it draws and what it did so far. A frame
    // of the stage starts all of it anew at once (`begin` sets every field);
    // a draw into a render texture sets its own target, and its draw calls
    // count in the frame's.
    struct FrameState {
        std::shared_ptr<ConcreteTexture> target;  // null: the back buffer
        double unitWidth = 0, unitHeight = 0;     // of the target
        double pixelsPerUnit = 1;
        std::optional<Rectangle> scissor;
        int stencilDepth = 0;
        // What the frame did, as the accessors tell it.
        int drawCount = 0;
        bool skipped = false;
        bool presentedKept = false;
        std::vector<Rectangle> redrawnParts;
        int filterPicturesDrawn = 0;
        int underDrawnBack = 0;
        // A frame of the stage on the back buffer, of unitWidth x unitHeight
        // units at pixelsPerUnit, nothing drawn yet.
        void begin(double width, double height, double perUnit) {
            target.reset();
            unitWidth = width, unitHeight = height, pixelsPerUnit = perUnit;
            scissor.reset();
            stencilDepth = 0;
            drawCount = 0;
            skipped = presentedKept = false;
            redrawnParts.clear();
            filterPicturesDrawn = underDrawnBack = 0;
        }
    } now_;
    std::vector<std::shared_ptr<RenderTexture>> filterPool_;
    // Above 0 while a filtered object's own picture is drawn (and its target
    // set back after).
    int filterDepth_ = 0;
    struct FilterPicture {
        std::weak_ptr<DisplayObject> object;
        std::shared_ptr<RenderTexture> texture;
        // What it was drawn at (frame 0: it holds nothing to reuse).
        std::uint64_t frame = 0;
        Matrix matrix;
        Rectangle bounds;
        double pixelsPerUnit = 0;
        std::uint64_t fonts = 0;
        Watched watched;
        std::uint64_t usedFrame = 0;
    };
    // Each in a place of its own: a filtered object inside another adds one
    // while the outer one's is in use.
    std::vector<std::unique_ptr<FilterPicture>> filterPictures_;
};

}  // namespace platform
