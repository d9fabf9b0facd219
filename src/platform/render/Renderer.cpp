#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/GlBackend.h"
#include "platform/render/Painter.h"
#include "platform/scene/Stage.h"

namespace platform {

namespace {
// The window's frame (one window per process).
struct WindowFrame {
    bool running = false;
    bool mustDraw = false;
    bool kept = false;
    // What the frame changed of the back buffer.
    GlBackend::BackChanges changes;
};
WindowFrame windowFrame;
double picturesDrawn = 0;
// Bands of a large page sent a frame (its room first, then its rows).
constexpr int kUploadBandsAFrame = 1;
}  // namespace

Renderer::Renderer() : backend_(std::make_unique<GlBackend>()), painter_(std::make_unique<Painter>(*backend_)) {}
Renderer::~Renderer() = default;

void Renderer::beginWindowFrame(bool mustDraw) {
    windowFrame.running = true;
    windowFrame.mustDraw = mustDraw;
    windowFrame.kept = false;
    windowFrame.changes.clear();
}

bool Renderer::endWindowFrame(std::vector<Rectangle>* changed) {
    const bool kept = windowFrame.kept;
    if (changed) {
        changed->clear();
        if (!windowFrame.changes.whole) changed->swap(windowFrame.changes.rects);
    }
    windowFrame.running = windowFrame.mustDraw = windowFrame.kept = false;
    return kept;
}

void Renderer::noteBackChanges() {
    backend_->takeBackChanges(windowFrame.changes);
    // Outside the window's loop nothing shows them.
    if (!windowFrame.running) windowFrame.changes.clear();
}

void Renderer::setViewPort(const Rectangle& viewPort, double windowWidth, double windowHeight) {
    viewPort_ = viewPort;
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
}

Renderer::Placement Renderer::placementOf(double sw, double sh, const Rectangle& vp, double windowWidth,
                                          double windowHeight, int backWidth, int backHeight) {
    Placement out;
    out.backWidth = backWidth;
    out.backHeight = backHeight;
    // The viewport is in window coordinates; the back buffer may have more
    // pixels than the window has points.
    const double kx = windowWidth > 0 ? backWidth / windowWidth : 1;
    const double ky = windowHeight > 0 ? backHeight / windowHeight : 1;
    if (vp.isEmpty()) {
        out.width = backWidth;
        out.height = backHeight;
    } else {
        out.x = static_cast<int>(std::lround(vp.x * kx));
        out.y = static_cast<int>(std::lround(vp.y * ky));
        out.width = std::max(1, static_cast<int>(std::lround(vp.width * kx)));
        out.height = std::max(1, static_cast<int>(std::lround(vp.height * ky)));
    }
    // The stage's pixels: the smallest whole multiple of its units that
    // covers its place, so that every stage pixel is a block of the same
    // size before it is brought to the place.
    int multiple = 1;
    if (sw > 0 && sh > 0) {
        const double need = std::max(out.width / sw, out.height / sh);
        multiple = std::max(1, static_cast<int>(std::ceil(need - 1e-9)));
    }
    out.stageWidth = std::max(1, static_cast<int>(std::lround(sw * multiple)));
    out.stageHeight = std::max(1, static_cast<int>(std::lround(sh * multiple)));
    return out;
}

void Renderer::render(Stage& stage, int pixelWidth, int pixelHeight) {
    const Placement place = placementOf(stage.stageWidth(), stage.stageHeight(), viewPort_, windowWidth_,
                                        windowHeight_, pixelWidth, pixelHeight);
    const GlBackend::Placement where{place.backWidth, place.backHeight, place.x, place.y, place.width, place.height};
    if (!(backend_->placement() == where)) {
        backend_->setPlacement(where);
        painter_->drawNextAnew();
    }
    painter_->setSkipUnchanged(windowFrame.running);
    backend_->setStreaming(windowFrame.running);
    if (windowFrame.mustDraw) painter_->drawNextAnew();
    pixelWidth = place.stageWidth;
    pixelHeight = place.stageHeight;
    painter_->renderStage(stage, pixelWidth, pixelHeight);
    // Large pages go up a band a frame ahead of their first draw; a frame
    // that drew without one (it was still on its way) is drawn again once
    // it is there.
    if (windowFrame.running && backend_->uploadAhead(kUploadBandsAFrame)) painter_->drawNextAnew();
    skippedStage_ = nullptr;
    if (!painter_->skippedFrame()) {
        double share = 1;
        if (!painter_->redrawnParts().empty() && pixelWidth > 0 && pixelHeight > 0) {
            share = 0;
            for (const Rectangle& r : painter_->redrawnParts()) share += r.width * r.height;
            share /= static_cast<double>(pixelWidth) * pixelHeight;
        }
        picturesDrawn += share;
    }
    if (painter_->skippedFrame()) {
        skippedStage_ = &stage;
        skippedWidth_ = pixelWidth;
        skippedHeight_ = pixelHeight;
    }
    if (windowFrame.running) windowFrame.kept = skippedStage_ != nullptr;
    noteBackChanges();
}

void Renderer::renderOverlay(DisplayObject& root, double unitWidth, double unitHeight) {
    if (skippedStage_) {
        // The overlay goes over a picture of this frame: the stage is drawn
        // after all.
        painter_->drawNextAnew();
        painter_->renderStage(*skippedStage_, skippedWidth_, skippedHeight_);
        skippedStage_ = nullptr;
    }
    windowFrame.kept = false;
    painter_->renderInto(root, nullptr, unitWidth, unitHeight, Painter::State{}, false);
    noteBackChanges();
}

double Renderer::stagePicturesDrawn() { return picturesDrawn; }

int Renderer::drawCount() const { return backend_->drawCount(); }

std::optional<Rectangle> Renderer::redrawnPart() const { return painter_->redrawnPart(); }

std::vector<std::uint8_t> Renderer::readPixels(int width, int height) const {
    return backend_->readPixels(width, height);
}

}  // namespace platform
