#pragma once
// The storage folder of a fuzz run: a folder of its own under /dev/shm (or
// the temp folder), made once per process and named in XDG_DATA_HOME, so
// that the store never touches a player's profile. Tracing and the log are
// off: a damaged file is an everyday input here.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "Oper.h"
#include "core/Log.h"

namespace fuzz {

inline const std::string& storageRoot() {
    // Never freed: the handler at exit still reads it.
    static const std::string* folder = [] {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        auto* f = new std::string((base / "gridvale-fuzz-XXXXXX").string());
        if (!mkdtemp(f->data())) std::abort();
        setenv("XDG_DATA_HOME", f->c_str(), 1);
        unsetenv("SAILFISH_PACKAGE");
        Oper::noTrace = true;
        core::Log::setSink([](core::Log::Level, std::string_view) {});
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*folder, ignored);
        });
        return f;
    }();
    return *folder;
}

}  // namespace fuzz
