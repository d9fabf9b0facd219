#pragma once
// One pass over the display list into a render back end. Consecutive meshes
// that share root texture, blend mode, tint mode, smoothing and filter
// program (and, implicitly, clip and target) go into one draw call.
// Colours are premultiplied by alpha. Masks: an axis-aligned rectangle
// (a Quad) clips through the scissor, anything else through the stencil.
// Filters and render textures draw into offscreen targets. The mask and the
// filter of the object being drawn are held until its draw is over, so an
// object may dispose itself from its own render.

#include <memory>
#include <optional>
#include <vector>

#include "platform/geometry/Matrix.h"
#include "platform/geometry/Rectangle.h"
#include "platform/render/RenderCommand.h"

namespace platform {

class DisplayObject;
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
    // Draws what has been batched so far.
    void finishMeshBatch();

    // The scissor rectangle in target pixels (top-left origin); a display
    // may set one around its own drawing and restore it afterwards.
    void setScissorRectangle(const std::optional<Rectangle>& pixels);
    const std::optional<Rectangle>& scissorRectangle() const { return scissor_; }

    State& state() { return states_.back(); }
    void pushState();
    void popState();
    // Target pixels per unit (the content scale factor on the back buffer).
    double pixelsPerUnit() const { return pixelsPerUnit_; }
    // Draw calls of the current (or last) frame.
    int drawCount() const { return drawCount_; }
    RenderBackend& backend() { return backend_; }

private:
    void beginMask(DisplayObject& mask, bool& usedScissor, std::optional<Rectangle>& savedScissor);
    // Draws a mask's shape into the stencil buffer with its own transform.
    void drawMaskShape(DisplayObject& mask, const Matrix& m);
    void endMask(DisplayObject& mask, bool usedScissor, const std::optional<Rectangle>& savedScissor);
    Matrix maskMatrix(DisplayObject& mask) const;
    void renderFiltered(DisplayObject& object);
    void flushRenderTexture(RenderTexture& rt);
    void setTarget(const std::shared_ptr<ConcreteTexture>& target, double unitWidth, double unitHeight, bool clear,
                   std::uint32_t argb);
    std::shared_ptr<RenderTexture> filterTexture(int index, int w, int h);

    RenderBackend& backend_;
    std::vector<State> states_;
    // The batch being filled, handed to the back end in place and cleared
    // after, so its lists keep their room from batch to batch and frame to
    // frame.
    RenderCommand batchCommand_{RenderBatch{}};
    RenderBatch& batch_ = std::get<RenderBatch>(batchCommand_);
    bool batchOpen_ = false;
    std::optional<Rectangle> scissor_;
    int stencilDepth_ = 0;
    int drawCount_ = 0;
    double pixelsPerUnit_ = 1;
    std::shared_ptr<ConcreteTexture> target_;
    double targetUnitWidth_ = 0, targetUnitHeight_ = 0;
    std::vector<std::shared_ptr<RenderTexture>> filterPool_;
    int filterDepth_ = 0;
};

}  // namespace platform
