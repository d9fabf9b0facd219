#include "platform/textures/RenderTexture.h"

#include "platform/scene/DisplayObject.h"
#include "platform/render/Painter.h"
#include "platform/render/RecordingBackend.h"

namespace platform {

RenderTexture::RenderTexture(int width, int height, double scale)
    : ConcreteTexture(width, height, scale) {
    // A new render texture is transparent.
    pending_.push_back(ClearCommand{0});
}

void RenderTexture::draw(DisplayObject& object, const Matrix* matrix, double alpha, std::optional<BlendMode> blendMode) {
    if (disposed()) return;
    RecordingBackend recorder;
    Painter painter(recorder);
    Painter::State base;
    base.matrix = matrix ? *matrix : object.transformationMatrix();
    base.alpha = alpha * object.alpha();
    base.blend = blendMode ? *blendMode
                           : (object.blendMode() == BlendMode::Auto ? BlendMode::Normal : object.blendMode());
    painter.renderInto(object, nullptr, width(), height(), base, false);
    // The first command selects the recording's own target: whoever
    // executes these selects this texture instead. Later commands that go
    // back to "no target" (after a filter) mean this texture as well.
    auto commands = recorder.takeCommands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (i == 0 && std::holds_alternative<TargetCommand>(commands[i])) continue;
        pending_.push_back(std::move(commands[i]));
    }
}

void RenderTexture::clear(std::uint32_t argb) {
    pending_.clear();
    pending_.push_back(ClearCommand{argb});
}

void RenderTexture::dispose() {
    std::vector<RenderCommand>().swap(pending_);
    ConcreteTexture::dispose();
}

std::vector<RenderCommand> RenderTexture::takePending() {
    std::vector<RenderCommand> out;
    out.swap(pending_);
    return out;
}

int RenderTexture::pendingDrawCount() const {
    int n = 0;
    for (const auto& c : pending_)
        if (std::holds_alternative<RenderBatch>(c)) ++n;
    return n;
}

}  // namespace platform
