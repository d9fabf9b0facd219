// Marks the moment a program's first frame is on screen, for the start-up
// launcher (StartupFromExec.cpp): loaded ahead of SDL (LD_PRELOAD), it
// stands in for SDL_GL_SwapWindow, the bare program's way to show a frame,
// and defines the hook the game's window presenter calls after each frame
// it shows, whichever way the window system offers (a copy of the changed
// rectangles in a GLX window, which swaps nothing; a swap with damage
// through EGL; a swap: platform/render/WindowPresenter.h). At the first
// frame shown it waits for the GL driver to finish the frame (the software
// driver draws lazily, and the offscreen driver's swap alone may not make it
// draw), then writes the monotonic clock in nanoseconds, as 8 bytes, to the
// file descriptor named by GRIDVALE_FIRST_FRAME_FD, and with
// GRIDVALE_FIRST_FRAME_STOP=1 stops the process (SIGSTOP). Later frames pass
// straight through. The same library marks the game and the bare program,
// so both pay the same. What comes after it in LD_PRELOAD (the phases
// library) sees each call first.

#include <SDL.h>
#include <GLES2/gl2.h>
#include <dlfcn.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

bool marked = false;

void markFirstFrame() {
    if (marked) return;
    marked = true;
    glFinish();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t ns = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    const char* fd = std::getenv("GRIDVALE_FIRST_FRAME_FD");
    if (fd && *fd) {
        const ssize_t written = write(std::atoi(fd), &ns, sizeof ns);
        (void)written;
    }
    // The launcher reads the CPU time spent up to here, then ends the run.
    const char* stop = std::getenv("GRIDVALE_FIRST_FRAME_STOP");
    if (stop && *stop == '1') raise(SIGSTOP);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapWindow(SDL_Window* window) {
    static const auto real = reinterpret_cast<void (*)(SDL_Window*)>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    real(window);
    markFirstFrame();
}

extern "C" __attribute__((visibility("default"))) void gridvale_frame_presented() {
    static const auto next = reinterpret_cast<void (*)()>(dlsym(RTLD_NEXT, "gridvale_frame_presented"));
    if (next) next();
    markFirstFrame();
}
