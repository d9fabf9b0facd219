/*
 * Makes a hidden SDL window with a GL ES 2 context, reads the drawn frame back into memory and
 * writes such pictures out as PNG files. Creation runs in a fixed order: video and GL library,
 * attributes, window, context, then making it current. Pixels come from whichever context is
 * current on the calling thread, so makeCurrent() has to come first when several are in use.
 * Saving needs no GL at all once the pixels are in hand.
 */
#include "platform/render/GlContext.h"

#include <GLES2/gl2.h>

#include <SDL.h>
#include <fcntl.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {

std::unique_ptr<GlContext> GlContext::create(int width, int height, std::string* whyNot) {
    auto fail = [&](const std::string& msg) -> std::unique_ptr<GlContext> {
        // The SDL error is copied here, before the caller's return destroys a half-built context
        // and its cleanup can replace the text.
        if (whyNot) *whyNot = msg + ": " + SDL_GetError();
        return nullptr;
    };
    // Video and the GL library stay loaded for the rest of the process:
    // unloading the GL driver between contexts gains nothing and hides its
    // own allocations from the leak checker's suppressions.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL video could not start");
        if (SDL_GL_LoadLibrary(nullptr) != 0) return fail("no GL library");
    }
    requestAttributes();
    // From here an early return runs the destructor, which skips the handles that are still null.
    std::unique_ptr<GlContext> ctx(new GlContext());
    ctx->width_ = width;
    ctx->height_ = height;
    ctx->window_ = SDL_CreateWindow("gl", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!ctx->window_) return fail("no window");
    ctx->gl_ = SDL_GL_CreateContext(ctx->window_);
    if (!ctx->gl_) return fail("no GL ES 2 context");
    ctx->makeCurrent();
    // The swap interval belongs to the current context, hence after makeCurrent(); 0 lets swaps go
    // without waiting for the display's refresh.
    SDL_GL_SetSwapInterval(0);
    return ctx;
}

GlContext::~GlContext() {
    // The context goes before the window it was created for.
    if (gl_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(gl_));
    if (window_) SDL_DestroyWindow(window_);
}

void GlContext::makeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(gl_)); }

void GlContext::swapBuffers() { SDL_GL_SwapWindow(window_); }

std::vector<std::uint8_t> GlContext::readPixels() const { return readBackBuffer(width_, height_); }

void GlContext::requestAttributes(bool alpha, int depthBits, bool stencil, int samples) {
    // On X11 the context goes through SDL's own choice, GLX, unless the
    // environment asks for EGL (SDL_VIDEO_X11_FORCE_EGL=1): Mesa's GLX
    // copies only the changed parts of a frame to the window, where its EGL
    // sends the whole window every frame (WindowPresenter).
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, alpha ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, stencil ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

std::vector<std::uint8_t> GlContext::readBackBuffer(int width, int height) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
    if (px.empty()) return px;
    // Rows must be packed tightly to fit `px`: at width 3 a row is 12 bytes, which an alignment of
    // 8 would pad to 16, writing past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL rows run bottom to top.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Swaps rows from the outside in: with height 5, row 0 trades with 4 and 1 with 3, while row 2
    // stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(px.begin() + static_cast<std::ptrdiff_t>(y * row),
                         px.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         px.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    return px;
}

bool GlContext::savePng(const std::string& path) const { return savePng(path, width_, height_, readPixels()); }

bool GlContext::savePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                        std::string* whyNot) {
    auto fail = [&](const std::string& why) {
        if (whyNot) *whyNot = why;
        return false;
    };
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
        return fail("no picture to write");
    // Encoded wholly in memory before the file is opened, so a failed encoding leaves an existing
    // file at `path` untouched.
    std::vector<std::uint8_t> png;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4))
        return fail("the picture could not be encoded");

    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat st {};
    // Only a regular file may be unlinked on failure; a device or pipe named by `path` must stay.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // Takes the error by value, since close and unlink may overwrite errno.
    auto abandon = [&](int error) {
        ::close(fd);
        if (regular) ::unlink(path.c_str());
        return fail(std::strerror(error));
    };
    std::size_t done = 0;
    while (done < png.size()) {
        const ssize_t n = ::write(fd, png.data() + done, png.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes sets no errno, so it is reported as a full disk instead of looping
        // forever.
        if (n <= 0) return abandon(n < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    // EINVAL means the file doesn't support syncing, which isn't a failed write.
    if (regular && ::fsync(fd) != 0 && errno != EINVAL) return abandon(errno);
    // Not through abandon(), which would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int error = errno;
        if (regular) ::unlink(path.c_str());
        return fail(std::strerror(error));
    }
    return true;
}

}  // namespace platform
