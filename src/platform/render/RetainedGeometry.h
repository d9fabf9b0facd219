#pragma once
// What the painter keeps between frames so that unchanged things are not
// worked out again.
//
// MeshDrawData: a mesh's vertices as batches take them (local positions,
// texture coordinates mapped onto the root texture, colours premultiplied at
// full alpha) and what is known of them; rebuilt whenever the mesh changes.
//
// RetainedDraw: where a subtree's vertices went in the painter's last frame
// (pieces of batches with their batch settings) and the state it was drawn
// with. A frame in which nothing under the object changed and the state is
// the same copies those vertices instead of walking the subtree.

#include <cstdint>
#include <vector>

#include "platform/geometry/Matrix.h"
#include "platform/render/RenderCommand.h"

namespace platform {

class ConcreteTexture;

struct MeshDrawData {
    std::uint64_t version = ~std::uint64_t{0};  // of the mesh it was built from
    std::vector<BatchVertex> vertices;
    // The texture's root, kept alive by the mesh's texture; null: colour only.
    ConcreteTexture* root = nullptr;
    bool tinted = false;  // a vertex not white or not fully opaque
    bool quads = false;   // indices in the quad pattern
    bool opaque = false;  // the colours and the texels it covers all have full alpha
};

// A piece of one batch: its settings and its vertex (and index) range.
struct RetainedSegment {
    // Kept alive by the meshes of the subtree as long as the subtree is
    // unchanged, which is when a segment is read.
    ConcreteTexture* root = nullptr;
    BlendMode blend = BlendMode::Normal;
    bool tinted = false, smoothing = true, quads = false, opaque = false;
    std::uint32_t first = 0, count = 0;           // vertices in the stream
    std::uint32_t firstIndex = 0, indexCount = 0;  // indices (not quads)
    std::uint32_t batchBase = 0;                   // the batch's first vertex: indices count from it

    bool sameBatchAs(const RetainedSegment& o) const {
        return root == o.root && blend == o.blend && smoothing == o.smoothing && quads == o.quads;
    }
};

struct RetainedDraw {
    std::uint64_t painter = 0;  // the painter's serial
    std::uint64_t frame = 0;    // the painter's frame it was drawn in
    std::uint32_t first = 0;    // its first vertex in that frame's stream
    // Its children keep where they went when it was last walked (not copied
    // whole): a copy keeps their layout, so in a later walk they are found
    // shifted by as much as it moved since (quads only, whose vertices
    // need no indices).
    std::uint64_t walk = 0;         // the painter's count of that walk
    std::uint32_t walkedFirst = 0;  // its first vertex then
    std::uint64_t drawnUnder = 0;   // the walk of what held it when drawn
    bool quadsOnly = true;
    Matrix matrix;
    double alpha = 1;
    BlendMode blend = BlendMode::Normal;
    std::vector<RetainedSegment> segments;
};

}  // namespace platform
