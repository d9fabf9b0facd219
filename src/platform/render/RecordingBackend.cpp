/*
 * Records one frame at a time: beginning a frame drops the commands of the last, so they must be
 * read or taken before then. Batches relying on the painter's stream or on implied quad indices
 * are stored as self-contained copies.
 */
#include "platform/render/RecordingBackend.h"

namespace platform {

void RecordingBackend::beginFrame(int, int, double unitWidth, double unitHeight, std::uint32_t clearArgb) {
    ++frames_;
    part_.reset();
    parts_.clear();
    commands_.clear();
    commands_.push_back(TargetCommand{nullptr, unitWidth, unitHeight, true, clearArgb});
}

void RecordingBackend::beginFramePart(int pixelWidth, int pixelHeight, double unitWidth, double unitHeight,
                                      std::uint32_t clearArgb, const Rectangle& part) {
    beginFrame(pixelWidth, pixelHeight, unitWidth, unitHeight, clearArgb);
    part_ = part;
    parts_.push_back(part);
}

// False unless beginFramePart set part_; the list isn't cleared here, so the commands of every
// part of a frame follow one another in it.
bool RecordingBackend::nextFramePart(const Rectangle& part) {
    if (!part_) return false;
    parts_.push_back(part);
    part_ = part_->unionWith(part);
    return true;
}

void RecordingBackend::execute(const RenderCommand& command) {
    if (const auto* b = std::get_if<RenderBatch>(&command); b && (b->stream || (b->quads && b->indices.empty()))) {
        commands_.emplace_back(b->materialized());
        return;
    }
    commands_.push_back(command);
}

std::vector<RenderCommand> RecordingBackend::takeCommands() {
    std::vector<RenderCommand> out;
    out.swap(commands_);
    return out;
}

// The pointers lead into commands_, so they hold only until that list next changes.
std::vector<const RenderBatch*> RecordingBackend::drawCalls() const {
    std::vector<const RenderBatch*> out;
    for (const auto& c : commands_)
        if (const auto* b = std::get_if<RenderBatch>(&c)) out.push_back(b);
    return out;
}

}  // namespace platform
