#pragma once
// How a frame drawn into the window's back buffer reaches the screen, and
// whether the back buffer still holds the picture afterwards. Asked of the
// window system under the current GL context:
//
// - GLX with GLX_MESA_copy_sub_buffer (Mesa, an X server): the frame is
//   copied from the back buffer to the window, only the rectangles it
//   changed. Nothing is swapped, so the back buffer holds the picture on
//   screen. The driver takes the window's size again only at a swap: the
//   first frame after a resize is swapped whole, and the next one drawn
//   whole. A copy the X server refuses all the same (the window resized
//   again meanwhile: a back buffer of another size) is noted rather than
//   left to end the program, and the frame is swapped whole instead.
// - EGL with EGL_KHR_swap_buffers_with_damage or EGL_EXT_swap_buffers_with_damage:
//   a swap that names the rectangles that changed (the whole back buffer is
//   drawn unless the surface keeps it). An X11 window through EGL is asked
//   to keep its back buffer across a swap (a software rasteriser keeps it
//   anyway; a tiling GPU, as a phone's, would reload it every frame, so
//   nothing is asked elsewhere).
// - SDL's offscreen driver draws into a pixel buffer: a swap is no copy at
//   all, and the buffer stands as drawn.
// - Anything else: a plain swap of the whole window.
//
// Changed rectangles are in back-buffer pixels, top-left origin (the window
// systems count from the bottom left); none: the whole back buffer.
//
// After each frame it shows, the presenter of a window calls
// `gridvale_frame_presented()` where a library loaded ahead of the program
// defines it (the start-up benchmark's first-frame mark,
// bench/exec/FirstFrameMark.cpp): the one moment every way above has in
// common. Nothing defines it in a player's game.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/geometry/Rectangle.h"

struct SDL_Window;

namespace platform {

class WindowPresenter {
public:
    enum class Way { Swap, SwapWithDamage, CopySubBuffer };
    // What the window system offers the current context (the first ask of
    // an X11 EGL surface asks it to keep its back buffer).
    struct Offer {
        Way way = Way::Swap;
        bool keepsBackBuffer = false;
    };
    static Offer offerOfCurrentContext();

    // The window system's own calls, in its coordinates (x, y from the
    // bottom left): a test hands in calls that record what would be sent.
    struct Calls {
        std::function<void()> swap;
        // x, y, width, height of each rectangle, one after the other.
        std::function<void(const std::vector<std::int32_t>&)> swapWithDamage;
        std::function<void(int x, int y, int width, int height)> copySubBuffer;
        // Whether the copies since the last ask were refused.
        std::function<bool()> copyRefused;
    };

    // For the window, its context current.
    explicit WindowPresenter(SDL_Window* window);
    WindowPresenter(Way way, Calls calls);

    // Shows the frame just drawn into a back buffer of that size: only
    // `changed` where the way allows (each rectangle to whole pixels, inside
    // the back buffer), all of it when `changed` is empty. False: the back
    // buffer no longer holds the picture shown (the next frame is to be
    // drawn whole).
    bool present(const std::vector<Rectangle>& changed, int backWidth, int backHeight);
    // The window changed size: the next frame is shown whole, by a swap
    // where the way is a copy (and the one after it is to be drawn whole).
    void resized() { resized_ = true; }

private:
    bool show(const std::vector<Rectangle>& changed, int backWidth, int backHeight);

    Way way_ = Way::Swap;
    Calls calls_;
    void (*presented_)() = nullptr;  // gridvale_frame_presented, where it is defined
    bool resized_ = false;
    std::vector<std::int32_t> rects_;  // kept from frame to frame
};

}  // namespace platform
