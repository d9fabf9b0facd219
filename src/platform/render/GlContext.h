#pragma once
// A GL ES 2 context of its own, in a hidden SDL window: for tests and
// benchmarks that render without the application (SDL_VIDEODRIVER=offscreen
// works). create() gives null, with the reason, when no context can be had.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace platform {

class GlContext {
public:
    static std::unique_ptr<GlContext> create(int width, int height, std::string* whyNot = nullptr);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    void makeCurrent();
    int width() const { return width_; }
    int height() const { return height_; }
    void swapBuffers();
    // The back buffer, RGBA rows top to bottom.
    std::vector<std::uint8_t> readPixels() const;
    bool savePng(const std::string& path) const;
    // Writes RGBA rows as a PNG file. Every write and the close are checked;
    // on failure `whyNot` gets the reason (the system's text for it) and a
    // regular file begun here is removed, so no empty or cut file is left.
    static bool savePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                        std::string* whyNot = nullptr);

    // Shared with the application's window: the attributes of a GL ES 2
    // context with 8-bit colour channels, asked of SDL before a window is made.
    static void requestAttributes(bool alpha = true, int depthBits = 0, bool stencil = true, int samples = 0);
    // The current context's back buffer, RGBA rows top to bottom.
    static std::vector<std::uint8_t> readBackBuffer(int width, int height);

private:
    GlContext() = default;
    SDL_Window* window_ = nullptr;
    void* gl_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace platform
