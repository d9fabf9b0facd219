#pragma once
// A back end that records what it is asked to draw: for tests, and for
// render textures drawn while no GPU back end is running.

#include <optional>
#include <vector>

#include "platform/render/RenderBackend.h"

namespace platform {

class RecordingBackend : public RenderBackend {
public:
    void beginFrame(int pixelWidth, int pixelHeight, double unitWidth, double unitHeight,
                    std::uint32_t clearArgb) override;
    // Batches are kept with their own vertices and indices (the painter's
    // stream is reused frame after frame).
    void execute(const RenderCommand& command) override;
    // Recorded as a frame whose part is kept (`part`).
    void beginFramePart(int pixelWidth, int pixelHeight, double unitWidth, double unitHeight, std::uint32_t clearArgb,
                        const Rectangle& part) override;
    bool nextFramePart(const Rectangle& part) override;
    bool holdsLastFrame(int, int) const override { return holdsLastFrame_; }
    // Whether to answer that the target holds the last frame (off by default).
    void setHoldsLastFrame(bool on) { holdsLastFrame_ = on; }
    // The part the last frame drew anew (around all its parts); none: the
    // whole frame.
    const std::optional<Rectangle>& part() const { return part_; }
    // Each part the last frame drew anew, in order (empty: the whole frame).
    const std::vector<Rectangle>& parts() const { return parts_; }

    const std::vector<RenderCommand>& commands() const { return commands_; }
    std::vector<RenderCommand> takeCommands();
    void clear() { commands_.clear(); }
    // The batches, in order.
    std::vector<const RenderBatch*> drawCalls() const;
    int drawCount() const { return static_cast<int>(drawCalls().size()); }
    int frames() const { return frames_; }

private:
    std::vector<RenderCommand> commands_;
    int frames_ = 0;
    bool holdsLastFrame_ = false;
    std::optional<Rectangle> part_;
    std::vector<Rectangle> parts_;
};

}  // namespace platform
