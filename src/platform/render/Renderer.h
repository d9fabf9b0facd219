#pragma once
// What the application calls once a frame: draws the stage with the GL ES 2
// back end into the current context's back buffer. Made (and destroyed)
// while the GL context is current.

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class DisplayObject;
class GlBackend;
class Painter;
class Stage;

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The stage fills a back buffer of pixelWidth × pixelHeight.
    void render(Stage& stage, int pixelWidth, int pixelHeight);
    // Draws a tree over the frame just rendered, without clearing it, the
    // back buffer spanning unitWidth x unitHeight of its units (the native
    // display list above the 2D scene).
    void renderOverlay(DisplayObject& root, double unitWidth, double unitHeight);
    int drawCount() const;
    // The back buffer as RGBA rows, top to bottom.
    std::vector<std::uint8_t> readPixels(int width, int height) const;

private:
    std::unique_ptr<GlBackend> backend_;
    // Kept from frame to frame, with the offscreen targets of its filters;
    // goes before the back end.
    std::unique_ptr<Painter> painter_;
};

}  // namespace platform
