#pragma once
// The OpenGL ES 2 back end. Needs a current GL ES 2 context on the calling
// thread. Uploads textures on first use, keeps a framebuffer per render
// target, compiles one program per kind (colour, texture, tinted texture,
// each filter's fragment shader), and changes GL state only when it
// differs from what is set.
//
// A painter's stream lives in one vertex buffer kept from frame to frame:
// after a frame of the same stream, only its changed ranges are uploaded.
// Quads draw with one fixed index buffer. Opaque batches with normal
// blending draw with blending off. Stencil (and depth) are cleared only
// once a mask first needs them after the target was cleared. A large
// texture over embedded bytes is uploaded in bands of rows, the memory
// under each band given back once the driver holds it.
//
// The stage's picture may be placed in a rectangle of the back buffer: the
// stage is drawn at its own pixel size (a whole multiple of its units, with
// the textures' own sampling), offscreen when that is not the rectangle, and
// then brought to the rectangle with linear filtering; the rest of the back
// buffer is cleared in the stage's colour. A frame may draw only parts of
// the stage's picture anew, one after the other, each under its scissor;
// where the window keeps the back buffer (WindowPresenter) only those parts
// are brought over. What the frames changed of the back buffer is told to
// whoever shows it (`takeBackChanges`): the parts brought to their place,
// when they follow on from the picture brought over last, else all of it.
// A frame of the stage that draws nothing but its colour clears the back
// buffer in it and leaves it there.
//
// A kept frame is a copy of the back buffer in a texture of its own (with
// alpha only when the back buffer has it), presented again by one quad that
// covers the viewport texel for pixel, with blending off. Should the copy
// fail, nothing is kept from then on.
//
// Sections of GlBackend.cpp:
//   1. Shaders, corner programs and the upload queue
//   2. Set-up and release
//   3. Frames of the stage: whole, in parts, placed on the back buffer
//   4. Whole-texture quads and what lies under a filtered object
//   5. Commands: targets, clears, scissor, stencil and blending
//   6. Textures and their uploads
//   7. Programs and batches
//   8. Kept frames and what the back buffer shows

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/FilterEffect.h"
#include "platform/render/RenderBackend.h"

namespace platform {

class GlBackend : public RenderBackend {
public:
    GlBackend();
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    void beginFrame(int pixelWidth, int pixelHeight, double unitWidth, double unitHeight,
                    std::uint32_t clearArgb) override;
    void endFrame() override;
    // The stage's own texture keeps its picture from frame to frame: a part
    // of it is drawn anew under the scissor.
    void beginFramePart(int pixelWidth, int pixelHeight, double unitWidth, double unitHeight, std::uint32_t clearArgb,
                        const Rectangle& part) override;
    bool holdsLastFrame(int pixelWidth, int pixelHeight) const override;
    bool nextFramePart(const Rectangle& part) override;
    // A texture of its own holds the part of the stage's picture, copied
    // from it and drawn back texel for pixel, blending off.
    bool keepUnder(const Rectangle& part) override;
    bool holdsKeptUnder(const Rectangle& part) const override;
    void drawKeptUnder(const Rectangle& part) override;
    void execute(const RenderCommand& command) override;
    bool drawsPixels() const override { return true; }
    bool keepFrame(std::uint64_t token, int pixelWidth, int pixelHeight) override;
    bool presentKeptFrame(std::uint64_t token, int pixelWidth, int pixelHeight) override;

    // Where the frames of the stage go in the back buffer (pixels, top-left
    // origin); width 0: the stage fills the back buffer.
    struct Placement {
        int backWidth = 0, backHeight = 0;
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Placement&) const = default;
    };
    void setPlacement(const Placement& placement) { placement_ = placement; }
    const Placement& placement() const { return placement_; }

    // Draw calls since the last beginFrame.
    int drawCount() const { return drawCount_; }

    // Large pages queued as they were made go up ahead of their first draw,
    // `bands` bands of rows at most (the first step of a page makes its
    // room); true when a page finished. While streaming (a window's frames),
    // a batch of a page still on its way draws nothing; otherwise the page
    // goes up whole when first drawn.
    bool uploadAhead(int bands);
    void setStreaming(bool on) { streaming_ = on; }
    // Draws of this frame that waited for a page on its way up.
    int waitingDraws() const { return waitingDraws_; }
    // Reads the back buffer (RGBA, rows top to bottom).
    std::vector<std::uint8_t> readPixels(int width, int height) const;
    // What the frames drawn since the last call changed of the back buffer
    // (pixels, top-left origin): all of it, or only the rectangles, added to
    // `into`. The next call starts from nothing changed.
    struct BackChanges {
        bool whole = false;
        std::vector<Rectangle> rects;
        void clear() {
            whole = false;
            rects.clear();
        }
    };
    void takeBackChanges(BackChanges& into);
    // Whether the back buffer still holds its picture once the frame is
    // shown, when the caller knows (otherwise the window system is asked
    // at the first frame brought to the back buffer).
    void setBackBufferKept(bool kept) { swapKeeps_ = kept ? 1 : 0; }

private:
    struct Program;
    // The stage's picture as the frame's target (made or resized first),
    // cleared, or only `part` of it.
    void beginStageTarget(const std::optional<Rectangle>& part);
    void draw(const RenderBatch& batch);
    void setTarget(const TargetCommand& t);
    void setScissor(const ScissorCommand& s);
    void setStencil(const StencilCommand& s);
    // All of the target.
    void clear(std::uint32_t argb);
    // What the scissor lets through of the target, by a quad in the colour:
    // the driver's clear of a part of a target can cost far more (a
    // software rasteriser draws it by a pass of its own, with its state
    // saved and set back around it).
    void fillScissored(std::uint32_t argb);
    // The part of the frame begun last, cleared when it is still to be.
    void fillPendingPart();
    // False: the texture is not there yet (see uploadAhead).
    bool bindTexture(ConcreteTexture* texture, bool smoothing);
    // The texture's pixels into the bound GL texture.
    void upload(const ConcreteTexture& texture);
    // One band of rows from `firstRow` into the bound GL texture; the next row.
    int uploadBand(const ConcreteTexture& texture, int firstRow);
    struct Upload {
        std::weak_ptr<ConcreteTexture> texture;
        unsigned name = 0;  // made by the first step
        int nextRow = 0;
    };
    // One step of a page's upload; true when it is done (its names set).
    bool advanceUpload(Upload& upload, ConcreteTexture& texture);
    void takeQueued();
    void applyBlend(BlendMode mode, bool opaque);
    // Brings the stream's part that the batch draws into the stream buffer.
    void uploadStream(const RenderBatch& batch);
    void bindQuadIndices(std::size_t quads);
    Program& program(const RenderBatch& batch);
    void releasePending();
    // The stage's picture brought to its place in the back buffer: all of
    // it, or the parts drawn anew when the back buffer holds the rest.
    void presentStage(const std::vector<Rectangle>& parts);
    unsigned blitProgram();
    // Four corners of the unit square, as a triangle strip.
    unsigned cornerBuffer();
    // The texture over the whole viewport through a program of the corners,
    // blending off.
    void drawWholeTexture(unsigned program, unsigned texture);
    // The corners as a strip through the program in use.
    void drawCorners();
    // The kept frame's program: a texture over the viewport, texel for pixel.
    unsigned keptProgram();
    // Something other than the stage's picture went into the back buffer.
    void backDrawnOver();

    std::map<std::string, std::unique_ptr<Program>> programs_;
    unsigned vbo_ = 0, ibo_ = 0;
    unsigned streamVbo_ = 0, quadIbo_ = 0;
    std::size_t streamCapacity_ = 0;  // vertices
    std::size_t quadCapacity_ = 0;    // quads
    std::uint64_t streamSerial_ = 0, streamFrame_ = 0;
    bool streamWhole_ = true;   // this frame uploads every batch's range
    bool streamValid_ = false;  // the buffer holds all of the frame's stream
    std::size_t changedCursor_ = 0;
    bool blendOn_ = true;
    unsigned framebuffer_ = 0;  // bound now
    // Framebuffers whose stencil is known clear since their colour was.
    std::map<unsigned, bool> stencilReady_;
    int pixelWidth_ = 0, pixelHeight_ = 0;  // of the current target
    double unitWidth_ = 1, unitHeight_ = 1;
    bool flipY_ = false;  // offscreen targets
    int screenWidth_ = 0, screenHeight_ = 0;
    int drawCount_ = 0;
    std::uint32_t frameClearArgb_ = 0;  // of the back buffer this frame
    int blend_ = -1;
    unsigned boundTexture_ = 0;
    unsigned currentProgram_ = 0;
    int stencilMode_ = -1;
    std::shared_ptr<ConcreteTexture> target_;
    std::vector<FilterEffect::Uniform> uniforms_;  // reused from draw to draw
    Placement placement_;
    std::vector<Upload> uploads_;
    bool streaming_ = false;
    int waitingDraws_ = 0;
    // The stage drawn offscreen this frame, into a texture of its own; not
    // made yet (no command came since the frame began).
    bool offscreen_ = false;
    bool stagePending_ = false;
    double frameUnitWidth_ = 1, frameUnitHeight_ = 1;
    struct StageTarget {
        unsigned texture = 0, framebuffer = 0, stencil = 0, program = 0;
        int width = 0, height = 0;
    } stageTarget_;
    // Whether the stage's texture holds the whole picture of the last frame
    // drawn into it; the part the frame being begun draws anew, the one
    // being drawn, and all the frame's parts so far.
    bool stageHeld_ = false;
    std::optional<Rectangle> part_, framePart_;
    std::vector<Rectangle> frameParts_;
    // Whether the back buffer holds the stage's last picture, brought there
    // at `heldPlacement_` and nothing drawn over it since; whether a swap
    // keeps it (-1: not asked yet).
    bool backHeld_ = false;
    Placement heldPlacement_;
    int swapKeeps_ = -1;
    // The parts of this frame brought to their place (reused from frame to
    // frame), and what the frames changed of the back buffer.
    std::vector<Rectangle> boxes_;
    BackChanges backChanges_;
    // What lies under a filtered object (keepUnder): the part of the
    // stage's picture it holds, in pixels of the picture as drawn (rows
    // from its top), and the stage's texture it was copied from.
    struct Under {
        unsigned texture = 0;
        int x = 0, y = 0, width = 0, height = 0;
        unsigned from = 0;
        bool held = false;
    } under_;
    // The scissor asked for last (the part of a frame clips it further).
    std::optional<Rectangle> scissorAsked_;
    // The part being drawn is yet to be cleared (at its first draw onto the
    // stage's picture).
    bool partFill_ = false;
    // The program of fillScissored and the colour it holds.
    struct Fill {
        unsigned program = 0;
        int color = -1;
        std::uint32_t argb = 0;
        bool set = false;
    } fill_;
    // The kept frame.
    struct Kept {
        unsigned texture = 0, program = 0, vbo = 0;
        int width = 0, height = 0;
        std::uint64_t token = 0;  // 0: none
        std::uint32_t clearArgb = 0;
        bool failed = false;
    } kept_;
};

}  // namespace platform
