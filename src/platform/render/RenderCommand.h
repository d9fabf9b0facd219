#pragma once
// What the painter hands a render back end: batches of triangles and the
// state changes between them. The GL ES back end executes them; the
// recording back end keeps them for tests; a render texture keeps the ones
// drawn into it until a GPU back end can execute them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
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

struct RenderBatch {
    std::shared_ptr<ConcreteTexture> texture;  // null: colour only
    BlendMode blend = BlendMode::Normal;
    bool tinted = false;
    bool smoothing = true;
    std::shared_ptr<const FilterEffect> effect;  // null: the standard program
    std::vector<BatchVertex> vertices;           // in target units
    std::vector<std::uint16_t> indices;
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
