// Counts the GL ES draw calls of everything in the process: our renderer's
// (which calls GL directly: this library comes before the GL library, so its
// draw functions stand in for the GL library's) and SDL's renderer's (which
// asks EGL for its functions: the benchmark points SDL at this library as its
// EGL library; every EGL function but eglGetProcAddress is the real one,
// found through this library's own link to it).

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <dlfcn.h>

#include <atomic>
#include <cstring>

namespace {
std::atomic<unsigned long> drawCalls{0};

using DrawElements = void (*)(GLenum, GLsizei, GLenum, const void*);
using DrawArrays = void (*)(GLenum, GLint, GLsizei);
using GetProcAddress = __eglMustCastToProperFunctionPointerType (*)(const char*);

DrawElements realDrawElements() {
    static auto f = reinterpret_cast<DrawElements>(dlsym(RTLD_NEXT, "glDrawElements"));
    return f;
}
DrawArrays realDrawArrays() {
    static auto f = reinterpret_cast<DrawArrays>(dlsym(RTLD_NEXT, "glDrawArrays"));
    return f;
}
GetProcAddress realGetProcAddress() {
    static auto f = reinterpret_cast<GetProcAddress>(dlsym(RTLD_NEXT, "eglGetProcAddress"));
    return f;
}

// What EGL hands out for the two draw functions.
DrawElements eglDrawElements = nullptr;
DrawArrays eglDrawArrays = nullptr;

void countedEglDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    ++drawCalls;
    eglDrawElements(mode, count, type, indices);
}
void countedEglDrawArrays(GLenum mode, GLint first, GLsizei count) {
    ++drawCalls;
    eglDrawArrays(mode, first, count);
}
}  // namespace

extern "C" {

__attribute__((visibility("default"))) unsigned long gridvale_gl_draw_calls() { return drawCalls.load(); }

__attribute__((visibility("default"))) void glDrawElements(GLenum mode, GLsizei count, GLenum type,
                                                            const void* indices) {
    ++drawCalls;
    realDrawElements()(mode, count, type, indices);
}

__attribute__((visibility("default"))) void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    ++drawCalls;
    realDrawArrays()(mode, first, count);
}

__attribute__((visibility("default"))) __eglMustCastToProperFunctionPointerType eglGetProcAddress(
    const char* name) {
    auto real = realGetProcAddress();
    auto f = real ? real(name) : nullptr;
    if (!f || !name) return f;
    if (std::strcmp(name, "glDrawElements") == 0) {
        eglDrawElements = reinterpret_cast<DrawElements>(f);
        return reinterpret_cast<__eglMustCastToProperFunctionPointerType>(&countedEglDrawElements);
    }
    if (std::strcmp(name, "glDrawArrays") == 0) {
        eglDrawArrays = reinterpret_cast<DrawArrays>(f);
        return reinterpret_cast<__eglMustCastToProperFunctionPointerType>(&countedEglDrawArrays);
    }
    return f;
}
}
