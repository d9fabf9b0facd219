#pragma once
// The interface between the painter and a GPU (or a recorder).

#include <cstdint>
#include <vector>

#include "platform/geometry/Rectangle.h"
#include "platform/render/RenderCommand.h"

namespace platform {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Start of a frame into the back buffer of pixelWidth × pixelHeight,
    // `unitWidth` × `unitHeight` stage units mapped onto it.
    virtual void beginFrame(int pixelWidth, int pixelHeight, double unitWidth, double unitHeight,
                            std::uint32_t clearArgb) = 0;
    virtual void endFrame() {}
    // A frame that draws only `part` (target pixels, top-left origin) anew,
    // cleared to the colour first; the rest of the target keeps what the
    // last frame left there. Asked only when `holdsLastFrame` says so; a
    // back end that cannot draws the whole frame.
    virtual void beginFramePart(int pixelWidth, int pixelHeight, double unitWidth, double unitHeight,
                                std::uint32_t clearArgb, const Rectangle& /*part*/) {
        beginFrame(pixelWidth, pixelHeight, unitWidth, unitHeight, clearArgb);
    }
    // Within a frame begun with `beginFramePart`: the commands that follow
    // draw the same frame again into `part`, cleared first (a frame of
    // several parts). False: the back end draws no part (the frame stands
    // as drawn so far).
    virtual bool nextFramePart(const Rectangle& /*part*/) { return false; }
    // Whether the target of the next frame of that size still holds the
    // picture the last frame drew there.
    virtual bool holdsLastFrame(int /*pixelWidth*/, int /*pixelHeight*/) const { return false; }
    // What lies under a filtered object. Within a frame drawn in one part,
    // just before the object's quad: `keepUnder` keeps a copy of the part
    // of the target as it stands (all that was drawn before the quad),
    // false when the back end cannot; `holdsKeptUnder` tells whether it
    // still holds the copy of that part, and `drawKeptUnder` draws it back
    // over the part as it stood, in place of drawing all that again.
    virtual bool keepUnder(const Rectangle& /*part*/) { return false; }
    virtual bool holdsKeptUnder(const Rectangle& /*part*/) const { return false; }
    virtual void drawKeptUnder(const Rectangle& /*part*/) {}
    virtual void execute(const RenderCommand& command) = 0;
    void executeAll(const std::vector<RenderCommand>& commands) {
        for (const auto& c : commands) execute(c);
    }
    // Whether executing a batch draws pixels (a GPU back end); render
    // textures keep their drawings until one does.
    virtual bool drawsPixels() const { return false; }

    // A kept frame: a back end that can keeps a copy of the back buffer as
    // the frame just drawn left it, under the caller's token, and presents
    // it again as it stands, in place of drawing the same frame anew. Both
    // answer false when the back end cannot (or no copy of that token and
    // size is kept); the caller then draws.
    virtual bool keepFrame(std::uint64_t /*token*/, int /*pixelWidth*/, int /*pixelHeight*/) { return false; }
    virtual bool presentKeptFrame(std::uint64_t /*token*/, int /*pixelWidth*/, int /*pixelHeight*/) { return false; }
};

}  // namespace platform
