// Where a program's start-up goes, for the start-up launcher's --phases
// (StartupFromExec.cpp): loaded ahead of SDL and the GL library, after the
// first-frame mark (LD_PRELOAD=mark:phases), it notes the monotonic clock
// when the libraries are loaded (this library's initialiser), around the
// window's and the GL context's creation and at the first event poll (the
// program's own set-up done), and adds up the time spent inside shader
// compiles and links, draw calls and texture uploads. At the first frame
// shown (its swap, or the game's window presenter's hook after it showed the
// frame another way: FirstFrameMark.cpp) it writes what it noted (a
// StartupPhases record) to the file descriptor named by GRIDVALE_PHASES_FD.
// Later calls pass straight through.

#include <SDL.h>
#include <GLES2/gl2.h>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "StartupPhases.h"

namespace {

std::int64_t nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

StartupPhases noted;
bool swapped = false;

template <class Fn>
Fn next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

// Runs `call`, adding its time to `total` until the first swap.
template <class Call>
void timed(std::int64_t& total, Call call) {
    if (swapped) return call();
    const std::int64_t from = nowNs();
    call();
    total += nowNs() - from;
}

__attribute__((constructor)) void librariesLoaded() { noted.loadedNs = nowNs(); }

}  // namespace

#define GRIDVALE_EXPORT extern "C" __attribute__((visibility("default")))

GRIDVALE_EXPORT SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    static const auto real = next<SDL_Window* (*)(const char*, int, int, int, int, Uint32)>("SDL_CreateWindow");
    if (!noted.windowFromNs) noted.windowFromNs = nowNs();
    SDL_Window* window = real(title, x, y, w, h, flags);
    if (!noted.windowToNs) noted.windowToNs = nowNs();
    return window;
}

GRIDVALE_EXPORT SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) {
    static const auto real = next<SDL_GLContext (*)(SDL_Window*)>("SDL_GL_CreateContext");
    SDL_GLContext context = real(window);
    if (!noted.contextToNs) noted.contextToNs = nowNs();
    return context;
}

GRIDVALE_EXPORT int SDL_PollEvent(SDL_Event* event) {
    static const auto real = next<int (*)(SDL_Event*)>("SDL_PollEvent");
    if (!noted.firstPollNs) noted.firstPollNs = nowNs();
    return real(event);
}

GRIDVALE_EXPORT void glCompileShader(GLuint shader) {
    static const auto real = next<void (*)(GLuint)>("glCompileShader");
    timed(noted.shadersNs, [&] { real(shader); });
}

GRIDVALE_EXPORT void glLinkProgram(GLuint program) {
    static const auto real = next<void (*)(GLuint)>("glLinkProgram");
    timed(noted.shadersNs, [&] { real(program); });
}

GRIDVALE_EXPORT void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    static const auto real = next<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
    timed(noted.drawsNs, [&] { real(mode, first, count); });
}

GRIDVALE_EXPORT void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    static const auto real = next<void (*)(GLenum, GLsizei, GLenum, const void*)>("glDrawElements");
    timed(noted.drawsNs, [&] { real(mode, count, type, indices); });
}

GRIDVALE_EXPORT void glTexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                                  GLenum format, GLenum type, const void* pixels) {
    static const auto real =
        next<void (*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)>("glTexImage2D");
    timed(noted.uploadsNs, [&] { real(target, level, internal, w, h, border, format, type, pixels); });
}

GRIDVALE_EXPORT void glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h,
                                     GLenum format, GLenum type, const void* pixels) {
    static const auto real =
        next<void (*)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*)>("glTexSubImage2D");
    timed(noted.uploadsNs, [&] { real(target, level, x, y, w, h, format, type, pixels); });
}

namespace {

void tell() {
    const char* fd = std::getenv("GRIDVALE_PHASES_FD");
    if (fd && *fd) {
        const ssize_t written = write(std::atoi(fd), &noted, sizeof noted);
        (void)written;
    }
}

}  // namespace

GRIDVALE_EXPORT void SDL_GL_SwapWindow(SDL_Window* window) {
    static const auto real = next<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
    if (swapped) return real(window);
    swapped = true;
    noted.swapNs = nowNs();
    real(window);
    tell();
}

// A frame shown without a swap: the "swap" phase is then only the wait for
// the driver to finish the frame.
GRIDVALE_EXPORT void gridvale_frame_presented() {
    if (swapped) return;
    swapped = true;
    noted.swapNs = nowNs();
    tell();
}
