#pragma once
// Under the leak checker, system libraries (the GL driver above all) keep
// allocations for the life of the process that the checker cannot attribute
// once the driver is unloaded. Work that calls into them runs inside a Pause.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GRIDVALE_HAS_LSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GRIDVALE_HAS_LSAN 1
#endif

#ifdef GRIDVALE_HAS_LSAN
#include <dlfcn.h>
#include <link.h>
#include <sanitizer/lsan_interface.h>

#include <string>
#include <string_view>
#include <vector>
#endif

namespace platform {

class LeakCheck {
public:
    class [[maybe_unused]] Pause {
    public:
#ifdef GRIDVALE_HAS_LSAN
        Pause() { __lsan_disable(); }
        ~Pause() { __lsan_enable(); }
#else
        Pause() {}
#endif
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;
    };

    // Keeps the GL driver loaded (once the context is made) until the
    // process ends, in a build with the leak checker. Mesa's software
    // driver keeps the heap of its run-time code generator (two blocks of 56
    // bytes) in a static of its own for the life of the process; SDL unloads
    // the driver when the window goes, the checker then no longer sees that
    // static, and it reports the blocks as leaked with frames it cannot
    // name, which no suppression can match. Kept loaded, the static still
    // holds them when the checker looks.
    static void keepGlDriverLoaded() {
#ifdef GRIDVALE_HAS_LSAN
        std::vector<std::string> drivers;
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void* found) {
                const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
                const std::string_view file = path.substr(path.rfind('/') + 1);
                if (file.ends_with("_dri.so") || file.starts_with("libgallium"))
                    static_cast<std::vector<std::string>*>(found)->emplace_back(path);
                return 0;
            },
            &drivers);
        // Opened again outside the loader's walk; the handles are never closed.
        for (const std::string& path : drivers) dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
    }
};

}  // namespace platform
