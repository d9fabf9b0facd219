#pragma once
// What the application calls once a frame: draws the stage with the GL ES 2
// back end into the current context's back buffer. Made (and destroyed)
// while the GL context is current.
//
// The stage is drawn at a whole multiple of its units and brought to its
// viewport smoothly (crisp pixel art at any window size, no pixel wider
// than its neighbours), the rest of the back buffer in the stage's colour.
//
// In a frame of the window's loop (between `beginWindowFrame` and
// `endWindowFrame`), a stage that would draw exactly what it drew in the
// last frame is not drawn at all: the frame is kept, the loop does not swap,
// and the picture on screen stands. A frame that drew tells which
// rectangles of the back buffer it changed, so that only they are sent to
// the window (WindowPresenter). Outside the loop (tests, benchmarks drawing
// into a context of their own) every render draws.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/geometry/Rectangle.h"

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

    // A frame of the stage into a back buffer of pixelWidth × pixelHeight,
    // in the stage's viewport (the whole back buffer when it has none), the
    // rest cleared in the stage's colour.
    void render(Stage& stage, int pixelWidth, int pixelHeight);

    // Where the stage shows in the window: a rectangle in window coordinates
    // (the one touches map through) in a window of that size; an empty one:
    // the whole window.
    void setViewPort(const Rectangle& viewPort, double windowWidth, double windowHeight);

    // Where a stage goes in a back buffer (pixels, top-left origin), and the
    // size it is drawn at: the smallest whole multiple of its units that
    // covers the place (pixel art stays whole blocks; brought to the place
    // with linear filtering when the sizes differ).
    struct Placement {
        int backWidth = 0, backHeight = 0;
        int x = 0, y = 0, width = 0, height = 0;
        int stageWidth = 0, stageHeight = 0;
    };
    static Placement placementOf(double stageWidth, double stageHeight, const Rectangle& viewPort,
                                 double windowWidth, double windowHeight, int backWidth, int backHeight);
    // Draws a tree over the frame just rendered, without clearing it, the
    // back buffer spanning unitWidth x unitHeight of its units (the native
    // display list above the 2D scene).
    void renderOverlay(DisplayObject& root, double unitWidth, double unitHeight);
    int drawCount() const;
    // The part of the stage's picture (its pixels, top-left origin) the last
    // frame of the stage drew anew; none: all of it (or nothing).
    std::optional<Rectangle> redrawnPart() const;
    // The stage's pictures drawn by every renderer since the start, in
    // whole pictures (a frame drawn in parts counts their share of it).
    static double stagePicturesDrawn();
    // The back buffer as RGBA rows, top to bottom.
    std::vector<std::uint8_t> readPixels(int width, int height) const;

    // The window's frame loop. `mustDraw`: the picture on screen was lost
    // or is wanted in the back buffer (an exposed or resized window, a
    // screenshot, drawing forced every frame), so the frame draws whatever
    // changed.
    static void beginWindowFrame(bool mustDraw);
    // Whether the frame just run drew nothing (no swap: the picture on
    // screen is the frame's). Ends the window's frame. Otherwise `changed`
    // (when given) gets the rectangles of the back buffer the frame changed
    // (pixels, top-left origin): empty when it changed all of it.
    static bool endWindowFrame(std::vector<Rectangle>* changed = nullptr);

private:
    // What the back end changed of the back buffer goes to the window's frame.
    void noteBackChanges();

    std::unique_ptr<GlBackend> backend_;
    // Kept from frame to frame, with the offscreen targets of its filters;
    // goes before the back end.
    std::unique_ptr<Painter> painter_;
    // This frame's stage when it was not drawn (an overlay over it draws it
    // after all).
    Stage* skippedStage_ = nullptr;
    Rectangle viewPort_;
    double windowWidth_ = 0, windowHeight_ = 0;
    int skippedWidth_ = 0, skippedHeight_ = 0;
};

}  // namespace platform
