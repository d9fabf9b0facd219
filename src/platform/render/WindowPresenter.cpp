#include "platform/render/WindowPresenter.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

namespace platform {

namespace {

// A library the process already has (SDL loads the one it draws through,
// and holds it while its context lives), held while its entry points are
// looked up; none when it is not loaded. The entry points are asked of it,
// never of the GL loader, which may hand out a stub for any name.
class Loaded {
public:
    explicit Loaded(const char* file) : handle_(dlopen(file, RTLD_NOW | RTLD_NOLOAD)) {}
    ~Loaded() {
        if (handle_) dlclose(handle_);
    }
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;
    explicit operator bool() const { return handle_ != nullptr; }
    template <class F>
    F entry(const char* name) const {
        return reinterpret_cast<F>(dlsym(handle_, name));
    }

private:
    void* handle_;
};

bool hasExtension(const char* list, std::string_view name) {
    if (!list) return false;
    for (std::string_view rest(list); !rest.empty();) {
        const std::size_t end = rest.find(' ');
        if (rest.substr(0, end) == name) return true;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return false;
}

namespace egl {
using Display = void*;
using Surface = void*;
constexpr std::int32_t kDraw = 0x3059, kExtensions = 0x3055, kSwapBehavior = 0x3093, kPreserved = 0x3094;
using GetCurrent = void* (*)();
using GetSurface = Surface (*)(std::int32_t);
using QueryString = const char* (*)(Display, std::int32_t);
using Query = unsigned (*)(Display, Surface, std::int32_t, std::int32_t*);
using Set = unsigned (*)(Display, Surface, std::int32_t, std::int32_t);
using SwapWithDamage = unsigned (*)(Display, Surface, const std::int32_t*, std::int32_t);
using GetProc = void* (*)(const char*);

struct Api {
    GetCurrent context = nullptr, display = nullptr;
    GetSurface surface = nullptr;
    QueryString queryString = nullptr;
    Query query = nullptr;
    Set set = nullptr;
    GetProc getProc = nullptr;
    bool current() const { return context && display && surface && context(); }
};
Api api() {
    Api a;
    const Loaded lib("libEGL.so.1");
    if (!lib) return a;
    a.context = lib.entry<GetCurrent>("eglGetCurrentContext");
    a.display = lib.entry<GetCurrent>("eglGetCurrentDisplay");
    a.surface = lib.entry<GetSurface>("eglGetCurrentSurface");
    a.queryString = lib.entry<QueryString>("eglQueryString");
    a.query = lib.entry<Query>("eglQuerySurface");
    a.set = lib.entry<Set>("eglSurfaceAttrib");
    a.getProc = lib.entry<GetProc>("eglGetProcAddress");
    return a;
}
// The damage swap of the current display: the KHR one, else the EXT one.
SwapWithDamage damageSwap(const Api& a) {
    if (!a.queryString || !a.getProc) return nullptr;
    const char* list = a.queryString(a.display(), kExtensions);
    if (hasExtension(list, "EGL_KHR_swap_buffers_with_damage"))
        return reinterpret_cast<SwapWithDamage>(a.getProc("eglSwapBuffersWithDamageKHR"));
    if (hasExtension(list, "EGL_EXT_swap_buffers_with_damage"))
        return reinterpret_cast<SwapWithDamage>(a.getProc("eglSwapBuffersWithDamageEXT"));
    return nullptr;
}
// Whether the current surface keeps its back buffer across a swap, asked
// to when it does not yet.
bool keepsBackBuffer(const Api& a) {
    if (!a.query || !a.set) return false;
    Display d = a.display();
    Surface s = a.surface(kDraw);
    if (!d || !s) return false;
    std::int32_t behaviour = 0;
    if (!a.query(d, s, kSwapBehavior, &behaviour) || behaviour != kPreserved) {
        if (a.set(d, s, kSwapBehavior, kPreserved) == 0 || !a.query(d, s, kSwapBehavior, &behaviour)) return false;
    }
    return behaviour == kPreserved;
}
}  // namespace egl

namespace glx {
using Display = void*;
// Xlib's XErrorEvent, as its ABI lays it out.
struct ErrorEvent {
    int type;
    Display display;
    unsigned long resourceId;
    unsigned long serial;
    unsigned char errorCode, requestCode, minorCode;
};
using ErrorHandler = int (*)(Display, ErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using NextRequest = unsigned long (*)(Display);

// The X server refuses a copy from a back buffer of another size than the
// driver took the window to have (the window resized since), and Xlib's
// default handler ends the program: the errors of the requests a copy sent
// are noted instead. One window a process, one guard.
struct CopyGuard {
    bool installed = false;
    ErrorHandler previous = nullptr;
    NextRequest next = nullptr;
    // The serials of the requests of the copies (end: none after it yet).
    unsigned long first = 0, end = 0;
    bool refused = false;
};
CopyGuard copyGuard;

int onError(Display display, ErrorEvent* e) {
    if (e && e->serial >= copyGuard.first && e->serial < copyGuard.end) {
        copyGuard.refused = true;
        return 0;
    }
    return copyGuard.previous ? copyGuard.previous(display, e) : 0;
}

void installCopyGuard() {
    if (copyGuard.installed) return;
    const Loaded x11("libX11.so.6");
    if (!x11) return;
    const auto set = x11.entry<SetErrorHandler>("XSetErrorHandler");
    copyGuard.next = x11.entry<NextRequest>("XNextRequest");
    if (!set || !copyGuard.next) return;
    copyGuard.previous = set(onError);
    copyGuard.installed = true;
}

using Drawable = unsigned long;
using GetContext = void* (*)();
using GetDisplay = Display (*)();
using GetDrawable = Drawable (*)();
using QueryExtensions = const char* (*)(Display, int);
using DefaultScreen = int (*)(Display);
using GetProc = void* (*)(const unsigned char*);
using CopySubBuffer = void (*)(Display, Drawable, int, int, int, int);

struct Api {
    GetContext context = nullptr;
    GetDisplay display = nullptr;
    GetDrawable drawable = nullptr;
    CopySubBuffer copySubBuffer = nullptr;
};
// The current GLX context's calls, the copy of a part of the back buffer
// only when the server and the library both have it.
Api api() {
    Api a;
    const Loaded lib("libGL.so.1");
    if (!lib) return a;
    a.context = lib.entry<GetContext>("glXGetCurrentContext");
    a.display = lib.entry<GetDisplay>("glXGetCurrentDisplay");
    a.drawable = lib.entry<GetDrawable>("glXGetCurrentDrawable");
    const auto query = lib.entry<QueryExtensions>("glXQueryExtensionsString");
    const auto getProc = lib.entry<GetProc>("glXGetProcAddressARB");
    if (!a.context || !a.display || !a.drawable || !a.context() || !query || !getProc) return Api{};
    int screen = 0;
    if (const Loaded x11("libX11.so.6"); x11)
        if (const auto defaultScreen = x11.entry<DefaultScreen>("XDefaultScreen")) screen = defaultScreen(a.display());
    if (hasExtension(query(a.display(), screen), "GLX_MESA_copy_sub_buffer"))
        a.copySubBuffer =
            reinterpret_cast<CopySubBuffer>(getProc(reinterpret_cast<const unsigned char*>("glXCopySubBufferMESA")));
    return a;
}
}  // namespace glx

bool offscreenDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") == 0;
}

bool x11Driver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

// What the window system offers the current context, and the calls of the
// way it offers.
struct Found {
    WindowPresenter::Offer offer;
    egl::Api egl;
    egl::SwapWithDamage damageSwap = nullptr;
    glx::Api glx;
};
Found find() {
    using Way = WindowPresenter::Way;
    Found f;
    // A pixel buffer: a swap leaves it as it stands, and shows nothing.
    if (offscreenDriver()) {
        f.offer = {Way::Swap, true};
        return f;
    }
    if (f.egl = egl::api(); f.egl.current()) {
        f.damageSwap = egl::damageSwap(f.egl);
        if (f.damageSwap) f.offer.way = Way::SwapWithDamage;
        f.offer.keepsBackBuffer = x11Driver() && egl::keepsBackBuffer(f.egl);
        return f;
    }
    f.glx = glx::api();
    if (f.glx.copySubBuffer) f.offer = {Way::CopySubBuffer, true};
    return f;
}

}  // namespace

WindowPresenter::Offer WindowPresenter::offerOfCurrentContext() { return find().offer; }

WindowPresenter::WindowPresenter(SDL_Window* window)
    : presented_(reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "gridvale_frame_presented"))) {
    const Found found = find();
    way_ = found.offer.way;
    calls_.swap = [window] { SDL_GL_SwapWindow(window); };
    if (way_ == Way::SwapWithDamage) {
        calls_.swapWithDamage = [e = found.egl, swap = found.damageSwap](const std::vector<std::int32_t>& rects) {
            swap(e.display(), e.surface(egl::kDraw), rects.data(), static_cast<std::int32_t>(rects.size() / 4));
        };
    } else if (way_ == Way::CopySubBuffer) {
        glx::installCopyGuard();
        calls_.copySubBuffer = [g = found.glx](int x, int y, int w, int h) {
            glx::Display d = g.display();
            glx::CopyGuard& guard = glx::copyGuard;
            if (guard.installed) guard.first = guard.next(d), guard.end = ~0UL;
            g.copySubBuffer(d, g.drawable(), x, y, w, h);
            if (guard.installed) guard.end = guard.next(d);
        };
        calls_.copyRefused = [] { return std::exchange(glx::copyGuard.refused, false); };
    }
}

WindowPresenter::WindowPresenter(Way way, Calls calls) : way_(way), calls_(std::move(calls)) {}

bool WindowPresenter::present(const std::vector<Rectangle>& changed, int backWidth, int backHeight) {
    const bool kept = show(changed, backWidth, backHeight);
    if (presented_) presented_();
    return kept;
}

bool WindowPresenter::show(const std::vector<Rectangle>& changed, int backWidth, int backHeight) {
    // Whole pixels inside the back buffer, counted from its bottom left.
    rects_.clear();
    for (const Rectangle& r : changed) {
        const int x0 = std::clamp(static_cast<int>(std::floor(r.x)), 0, backWidth);
        const int y0 = std::clamp(static_cast<int>(std::floor(r.y)), 0, backHeight);
        const int x1 = std::clamp(static_cast<int>(std::ceil(r.right())), 0, backWidth);
        const int y1 = std::clamp(static_cast<int>(std::ceil(r.bottom())), 0, backHeight);
        if (x1 <= x0 || y1 <= y0) continue;
        rects_.insert(rects_.end(), {x0, backHeight - y1, x1 - x0, y1 - y0});
    }
    const bool whole = changed.empty();
    const bool resized = std::exchange(resized_, false);
    switch (way_) {
        case Way::CopySubBuffer:
            if (resized) {
                // The whole back buffer as the driver has it; it takes the
                // window's size again at the next draw.
                calls_.swap();
                return false;
            }
            if (whole) {
                calls_.copySubBuffer(0, 0, backWidth, backHeight);
            } else {
                for (std::size_t i = 0; i < rects_.size(); i += 4)
                    calls_.copySubBuffer(rects_[i], rects_[i + 1], rects_[i + 2], rects_[i + 3]);
            }
            if (calls_.copyRefused && calls_.copyRefused()) {
                calls_.swap();
                return false;
            }
            return true;
        case Way::SwapWithDamage:
            // Nothing named lies inside: a plain swap, which shows all of it.
            if (whole || rects_.empty()) {
                calls_.swap();
            } else {
                calls_.swapWithDamage(rects_);
            }
            return true;
        case Way::Swap:
            calls_.swap();
            return true;
    }
    return true;
}

}  // namespace platform
