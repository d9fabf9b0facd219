#pragma once
// What the painter hands a render back end: batches of triangles and the
// state changes between them. The GL ES back end executes them; the
// recording back end keeps them for tests; a render texture keeps the ones
// drawn into it until a GPU back end can execute them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/scene/BlendMode.h"
#include "platform/geometry/Rectangle.h"

namespace platform {

class ConcreteTexture;
class FilterEffect;

struct BatchVertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;  // premultiplied
};

// A painter's vertices of one frame, every batch of the frame one range of
// it. The painter keeps the last frame's stream beside the one it fills, so
// `changed` can list the ranges (first, end) whose vertices differ from what
// stood at the same place in the last frame: a back end that keeps the last
// frame's buffer updates only those.
struct VertexStream {
    std::vector<BatchVertex> vertices;  // the first `count` are in use
    std::size_t count = 0;
    std::vector<std::uint16_t> indices;  // batches that are not all quads; relative to their batch
    std::vector<std::pair<std::uint32_t, std::uint32_t>> changed;
    std::uint64_t serial = 0;  // the painter's
    std::uint64_t frame = 0;   // counts the painter's frames
};

struct RenderBatch {
    std::shared_ptr<ConcreteTexture> texture;  // null: colour only
    BlendMode blend = BlendMode::Normal;
    bool tinted = false;
    bool smoothing = true;
    std::shared_ptr<const FilterEffect> effect;  // null: the standard program
    std::vector<BatchVertex> vertices;           // in target units
    std::vector<std::uint16_t> indices;
    // Every four vertices one quad (triangles 0 1 2 and 1 3 2): `indices`
    // may then stay empty and a back end use a fixed index buffer.
    bool quads = false;
    // Everything it draws covers with full alpha: with normal blending the
    // result is the source, so a back end may switch blending off.
    bool opaque = false;
    // When set, the vertices are `count` of the stream's from `first` (and,
    // unless `quads`, the indices `indexCount` of its from `firstIndex`)
    // instead of the two lists above. Valid while the command is executed.
    const VertexStream* stream = nullptr;
    std::uint32_t first = 0, count = 0, firstIndex = 0, indexCount = 0;

    std::size_t vertexCount() const { return stream ? count : vertices.size(); }
    std::size_t indexTotal() const {
        if (stream) return quads ? count / 4 * 6 : indexCount;
        return quads && indices.empty() ? vertices.size() / 4 * 6 : indices.size();
    }
    // The same batch with its vertices and indices in its own lists.
    RenderBatch materialized() const;
};

enum class StencilMode { Off, Increment, Decrement, Test };

struct TargetCommand {
    std::shared_ptr<ConcreteTexture> target;  // null: the back buffer
    double unitWidth = 0, unitHeight = 0;     // size of the target in the units batches use
    bool clear = false;
    std::uint32_t clearArgb = 0;
};
struct ScissorCommand {
    std::optional<Rectangle> pixels;  // in target pixels, top-left origin; none: off
};
struct StencilCommand {
    StencilMode mode = StencilMode::Off;
    int reference = 0;
};
struct ClearCommand {
    std::uint32_t argb = 0;
};

using RenderCommand = std::variant<RenderBatch, TargetCommand, ScissorCommand, StencilCommand, ClearCommand>;

}  // namespace platform
