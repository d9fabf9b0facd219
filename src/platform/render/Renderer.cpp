#include "platform/render/Renderer.h"

#include "platform/render/GlBackend.h"
#include "platform/render/Painter.h"
#include "platform/scene/Stage.h"

namespace platform {

Renderer::Renderer() : backend_(std::make_unique<GlBackend>()), painter_(std::make_unique<Painter>(*backend_)) {}
Renderer::~Renderer() = default;

void Renderer::render(Stage& stage, int pixelWidth, int pixelHeight) {
    painter_->renderStage(stage, pixelWidth, pixelHeight);
}

void Renderer::renderOverlay(DisplayObject& root, double unitWidth, double unitHeight) {
    painter_->renderInto(root, nullptr, unitWidth, unitHeight, Painter::State{}, false);
}

int Renderer::drawCount() const { return backend_->drawCount(); }

std::vector<std::uint8_t> Renderer::readPixels(int width, int height) const {
    return backend_->readPixels(width, height);
}

}  // namespace platform
