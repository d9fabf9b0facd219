/*
 * Turns a batch that may be a range of a shared stream into one that owns its vertices and
 * indices.
 */
#include "platform/render/RenderCommand.h"

namespace platform {

RenderBatch RenderBatch::materialized() const {
    RenderBatch out;
    out.texture = texture;
    out.blend = blend;
    out.tinted = tinted;
    out.smoothing = smoothing;
    out.effect = effect;
    out.quads = quads;
    out.opaque = opaque;
    if (stream) {
        out.vertices.assign(stream->vertices.begin() + first, stream->vertices.begin() + first + count);
        // Indices are copied unshifted, so they must count from the batch's first vertex, not the
        // stream's.
        if (!quads)
            out.indices.assign(stream->indices.begin() + firstIndex,
                               stream->indices.begin() + firstIndex + indexCount);
    } else {
        out.vertices = vertices;
        out.indices = indices;
    }
    if (quads && out.indices.empty()) {
        out.indices.reserve(out.vertices.size() / 4 * 6);
        // Four vertices make two triangles: q = 4 gives 4, 5, 6 and 5, 7, 6. Fewer than four left
        // over get no indices.
        for (std::size_t q = 0; q + 4 <= out.vertices.size(); q += 4) {
            const auto b = static_cast<std::uint16_t>(q);
            for (std::uint16_t i : {0, 1, 2, 1, 3, 2}) out.indices.push_back(static_cast<std::uint16_t>(b + i));
        }
    }
    return out;
}

}  // namespace platform
