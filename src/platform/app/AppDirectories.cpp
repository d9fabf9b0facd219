/*
 * Builds the paths of the per-user data and configuration folders as strings, without creating or
 * checking anything on disk. Both public directory calls go through one helper, which tries the
 * sandbox folder, then the package name, then the XDG variable. Whichever branch needs a home
 * folder gets nothing when none is found, and passes that on to the caller.
 */
#include "platform/app/AppDirectories.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "core/Log.h"

namespace platform {

namespace {

std::optional<std::string> env(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::string(v);
}

// A slash is outside the accepted set, so a name that passes adds exactly one path level: "a/b"
// fails at its second character.
bool plainFileName(std::string_view s) {
    if (s.empty() || s == "." || s == "..") return false;
    for (char c : s) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// An empty path stays empty; adding a slash would turn it into the root folder.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// `<folder of the XDG variable, else home + fallback>/<package or app name>/`;
// in the store's package the sandbox's own folder under the home.
std::optional<std::string> appFolder(const char* xdgVariable, const char* underHome) {
    if (!AppDirectories::sandboxFolder().empty()) {
        const std::optional<std::string> h = AppDirectories::home();
        if (!h) return std::nullopt;
        return withSlash(*h) + underHome + "/" + std::string(AppDirectories::sandboxFolder()) + "/";
    }
    const std::optional<std::string> pkg = AppDirectories::package();
    if (pkg) {
        const std::optional<std::string> h = AppDirectories::home();
        if (!h) return std::nullopt;
        return withSlash(*h) + underHome + "/" + *pkg + "/";
    }
    std::optional<std::string> base = env(xdgVariable);
    // front() needs a non-empty string, which holds because env() returns nothing for an empty
    // value.
    if (base && base->front() != '/') base.reset();
    if (!base) {
        const std::optional<std::string> h = AppDirectories::home();
        if (!h) return std::nullopt;
        base = withSlash(*h) + underHome;
    }
    // With the variable set to "/data" or "/data/", the result is "/data/", the application's file
    // name and a final slash.
    return withSlash(*base) + std::string(AppDirectories::kAppFileName) + "/";
}

}  // namespace

std::string_view AppDirectories::sandboxFolder() {
#ifdef GRIDVALE_SANDBOX_FOLDER
    return GRIDVALE_SANDBOX_FOLDER;
#else
    return {};
#endif
}

std::optional<std::string> AppDirectories::package() {
    std::optional<std::string> pkg = env("SAILFISH_PACKAGE");
    if (pkg && !plainFileName(*pkg)) {
        core::Log::warn("SAILFISH_PACKAGE is not a plain file name; taken as unset");
        return std::nullopt;
    }
    return pkg;
}

std::optional<std::string> AppDirectories::home() {
    // A HOME that is refused is said once, however often callers ask, until
    // HOME changes.
    static std::optional<std::string> refused;
    const char* h = std::getenv("HOME");
    if (h && *h == '/') {
        refused.reset();
        return std::string(h);
    }
    if (!h) {
        refused.reset();
    } else if (refused != h) {
        // An unset optional differs even from an empty string, so an empty HOME is still logged
        // the first time.
        refused = h;
        core::Log::warn(std::string(*h ? "HOME is not an absolute path" : "HOME is empty") +
                        "; taken as unset: the home folder of the user's account is used");
    }
    // sysconf gives -1 when the system states no size, hence the fallback.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry is no error: the call returns 0 and leaves found null, so both are
    // tested.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir ||
        !*found->pw_dir)
        return std::nullopt;
    // pw_dir points into the local buffer, so the text must be copied before returning.
    return std::string(found->pw_dir);
}

std::optional<std::string> AppDirectories::storageDirectory() { return appFolder("XDG_DATA_HOME", ".local/share"); }

std::optional<std::string> AppDirectories::configDirectory() { return appFolder("XDG_CONFIG_HOME", ".config"); }

}  // namespace platform
