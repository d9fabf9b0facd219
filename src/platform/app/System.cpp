// Sections: 1. addresses and paths the opener accepts, 2. the session bus,
// 3. the desktop opener, 4. openURL and openFile, 5. folders.

#include "platform/app/System.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "core/Log.h"
#include "platform/app/AppDirectories.h"
#include "platform/app/HelperThread.h"
#include "platform/app/RuntimeLibrary.h"
#include "platform/app/Timers.h"
#include "platform/net/WebAddress.h"

extern char** environ;

namespace platform {

namespace {

// --- 1. Addresses and paths the opener accepts ---------------------------------

// Whether `s` is well-formed UTF-8 (no overlong forms, no surrogates, nothing
// past U+10FFFF) without control characters (C0, DEL, C1).
bool plainUtf8Text(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::uint32_t cp = 0;
        int extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c <= 0xDF) {
            cp = c & 0x1Fu, extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            cp = c & 0x0Fu, extra = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            cp = c & 0x07u, extra = 3;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3Fu);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Why an address cannot be opened, or nothing when it can; `host` receives
// its host as libcurl reads it, the reading the browser's is checked
// against. Without libcurl nothing is opened.
std::optional<std::string> refusalOfPage(std::string_view url, std::string& host) {
    if (!plainUtf8Text(url)) return "it is not UTF-8 text without control characters";
    if (!url.empty() && url.front() == '-') return "it starts with \"-\"";
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return "it is not an absolute address";
    std::string scheme;
    for (char c : url.substr(0, colon)) scheme += lower(c);
    if (scheme != "http" && scheme != "https") return "it is not an http or https address";
    // Written out in full: an opener takes anything else for a path.
    if (url.substr(colon, 3) != "://") return "it is not an absolute address";
    std::string problem;
    const std::optional<net::WebAddress> address =
        net::WebAddress::read(url, net::WebAddress::Blanks::ALLOWED, &problem);
    if (!address) return problem;
    // A user part has no use on a page, and a browser may read it otherwise.
    if (address->namesUser) return "it names a user";
    if (address->host.empty()) return "it has no host";
    host = address->host;
    return std::nullopt;
}

std::set<std::string>& allowedHosts() {
    static std::set<std::string> hosts;
    return hosts;
}

// --- 2. The session bus ----------------------------------------------------------

// The parts of libdbus's public types that a caller allocates itself.
struct DBusError {
    const char* name;
    const char* message;
    unsigned int dummy1 : 1, dummy2 : 1, dummy3 : 1, dummy4 : 1, dummy5 : 1;
    void* padding1;
};
struct DBusMessageIter {
    alignas(void*) unsigned char opaque[128];  // larger than libdbus's own
};
struct DBusConnection;
struct DBusMessage;
using dbus_bool_t = std::uint32_t;

constexpr int kSessionBus = 0;
constexpr int kTypeString = 's';
constexpr const char* kBrowser = "org.sailfishos.browser.ui";
constexpr const char* kDefaultDbusLibrary = "libdbus-1.so.3";

struct DbusLibrary : RuntimeLibrary::State {
    DBusConnection* (*bus_get)(int, DBusError*) = nullptr;
    dbus_bool_t (*bus_name_has_owner)(DBusConnection*, const char*, DBusError*) = nullptr;
    DBusMessage* (*message_new_method_call)(const char*, const char*, const char*, const char*) = nullptr;
    void (*message_iter_init_append)(DBusMessage*, DBusMessageIter*) = nullptr;
    dbus_bool_t (*message_iter_append_basic)(DBusMessageIter*, int, const void*) = nullptr;
    dbus_bool_t (*connection_send)(DBusConnection*, DBusMessage*, std::uint32_t*) = nullptr;
    void (*connection_flush)(DBusConnection*) = nullptr;
    void (*message_unref)(DBusMessage*) = nullptr;
    void (*error_init)(DBusError*) = nullptr;
    void (*error_free)(DBusError*) = nullptr;
};

std::string& dbusLibraryName() {
    static std::string name = kDefaultDbusLibrary;
    return name;
}

DbusLibrary& dbusLibrary() {
    static DbusLibrary lib;
    return lib;
}

void say(const char* line) { std::fputs(line, stderr); }

// Loads and resolves the library on the first call of the run. A loaded
// library is never unloaded: the bus's shared connection lives in it (one
// that lacks a function goes again at once: nothing was connected through it).
DbusLibrary& loadDbus() {
    return RuntimeLibrary::loadOnce(dbusLibrary(), dbusLibraryName(), [](RuntimeLibrary& loaded, DbusLibrary& lib) {
        loaded.find(lib.bus_get, "dbus_bus_get");
        loaded.find(lib.bus_name_has_owner, "dbus_bus_name_has_owner");
        loaded.find(lib.message_new_method_call, "dbus_message_new_method_call");
        loaded.find(lib.message_iter_init_append, "dbus_message_iter_init_append");
        loaded.find(lib.message_iter_append_basic, "dbus_message_iter_append_basic");
        loaded.find(lib.connection_send, "dbus_connection_send");
        loaded.find(lib.connection_flush, "dbus_connection_flush");
        loaded.find(lib.message_unref, "dbus_message_unref");
        loaded.find(lib.error_init, "dbus_error_init");
        loaded.find(lib.error_free, "dbus_error_free");
    });
}

// --- 3. The desktop opener -------------------------------------------------------

constexpr const char* kDefaultOpener = "/usr/bin/xdg-open";

std::string& openerPath() {
    static std::string path = kDefaultOpener;
    return path;
}

// Openers that no thread waits for (none could be made for them): the
// main thread collects each once it has ended, from a timer of the frame
// loop, without waiting.
std::vector<pid_t>& unwaitedOpeners() {
    static std::vector<pid_t> pids;
    return pids;
}
int collectingTimer = -1;

void collectEndedOpeners() {
    std::vector<pid_t>& pids = unwaitedOpeners();
    std::erase_if(pids, [](pid_t pid) {
        int status = 0;
        pid_t ended = 0;
        while ((ended = waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) {
        }
        return ended != 0;  // collected, or no child of ours any more
    });
    if (pids.empty() && collectingTimer >= 0) {
        Timers::clear(collectingTimer);
        collectingTimer = -1;
    }
}

constexpr HelperThread::Kind kReaper{"the thread that waits for the web-page opener",
                                     "the main thread collects it once it has ended"};

// Starts the opener with `address` as its only argument and returns at once.
// A thread of its own waits for it, so it never stays behind as a zombie
// (a SIGCHLD handler would also take the statuses of children that are not
// ours).
void startOpener(const std::string& address) {
    const std::string& program = openerPath();
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(address.c_str()), nullptr};
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (failed != 0) {
        core::Log::info("System: the opener " + program + " could not be started");
        return;
    }
    std::thread reaper = HelperThread::start(kReaper, [pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    });
    if (reaper.joinable()) {
        reaper.detach();
        return;
    }
    unwaitedOpeners().push_back(pid);
    if (collectingTimer < 0 || !Timers::active(collectingTimer))
        collectingTimer = Timers::setInterval(core::Callback::fn([] { collectEndedOpeners(); }), 250);
}

// --- 5. Folders (helpers) --------------------------------------------------------

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

std::optional<std::string> executableDirectory() {
    std::string buffer(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return std::nullopt;
    buffer.resize(static_cast<std::size_t>(n));
    const std::size_t slash = buffer.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    return buffer.substr(0, slash + 1);
}

// An XDG user folder: the entry `key` of "user-dirs.dirs" in the settings
// folder ("$HOME/..." or an absolute path), else `fallback` under the home.
std::optional<std::string> userFolder(const char* key, const char* fallback) {
    const std::optional<std::string> home = AppDirectories::home();
    if (!home) return std::nullopt;
    std::string configHome;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/') configHome = x;
    else configHome = withSlash(*home) + ".config";
    std::ifstream in(withSlash(configHome) + "user-dirs.dirs");
    const std::string prefix = std::string(key) + "=\"";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        if (value == "$HOME")
            value = *home;
        else if (value.rfind("$HOME/", 0) == 0)
            value = withSlash(*home) + value.substr(6);
        if (!value.empty() && value.front() == '/' && value.find('"') == std::string::npos) return value;
    }
    return withSlash(*home) + fallback;
}

std::optional<std::string> fontsFolder() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return withSlash(x) + "fonts";
    const std::optional<std::string> home = AppDirectories::home();
    if (!home) return std::nullopt;
    return withSlash(*home) + ".local/share/fonts";
}

std::map<int, std::optional<std::string>>& directoryCache() {
    static std::map<int, std::optional<std::string>> cache;
    return cache;
}

}  // namespace

// --- 2. The session bus ----------------------------------------------------------

int sailfish_dbus_open_url(const char* url) {
    DbusLibrary& lib = loadDbus();
    if (!lib.usable) {
        if (!lib.opened) {
            std::fprintf(stderr, "sailfish_dbus_open_url: dlopen libdbus-1.so.3 failed: %s\n", lib.loadError.c_str());
        } else {
            say("sailfish_dbus_open_url: Failed to resolve one or more dbus symbols\n");
        }
        return 0;
    }
    DBusError error{};
    lib.error_init(&error);
    // The bus's shared connection: never closed or released.
    DBusConnection* connection = lib.bus_get(kSessionBus, &error);
    if (!connection) {
        std::fprintf(stderr, "sailfish_dbus_open_url: dbus_bus_get failed: %s - %s\n",
                     error.name ? error.name : "unknown", error.message ? error.message : "unknown");
        lib.error_free(&error);
        return 0;
    }
    lib.error_free(&error);
    const bool owned = lib.bus_name_has_owner(connection, kBrowser, &error) != 0;
    lib.error_free(&error);
    if (!owned) {
        say("sailfish_dbus_open_url: org.sailfishos.browser.ui has no owner (falling back to xdg-open)\n");
        return 0;
    }
    DBusMessage* message = lib.message_new_method_call(kBrowser, "/ui", kBrowser, "openUrl");
    if (!message) {
        say("sailfish_dbus_open_url: dbus_message_new_method_call failed\n");
        return 0;
    }
    // libdbus ends the process on a string that is not valid UTF-8, so the
    // address is checked before it is appended; a refused or failed append
    // is a failed send.
    DBusMessageIter args{};
    lib.message_iter_init_append(message, &args);
    std::uint32_t serial = 0;
    const bool appended =
        url && plainUtf8Text(url) && lib.message_iter_append_basic(&args, kTypeString, &url) != 0;
    if (!appended || !lib.connection_send(connection, message, &serial)) {
        say("sailfish_dbus_open_url: dbus_connection_send failed\n");
        lib.message_unref(message);
        return 0;
    }
    lib.connection_flush(connection);
    std::fprintf(stderr, "sailfish_dbus_open_url: Successfully sent D-Bus openUrl signal for %s\n", url);
    lib.message_unref(message);
    return 1;
}

// --- 4. openURL and openFile -----------------------------------------------------

namespace {

void openAccepted(const std::string& address) {
    if (sailfish_dbus_open_url(address.c_str()) == 1) return;
    startOpener(address);
}

}  // namespace

void System::openURL(const std::optional<std::string>& url, const std::optional<std::string>&) {
    if (!url) return;
    if (const std::optional<std::string> why = refusalOf(*url)) {
        core::Log::warn("System.openURL: refused an address: " + *why);
        return;
    }
    openAccepted(*url);
}

std::optional<std::string> System::refusalOf(std::string_view address) {
    std::string host;
    if (std::optional<std::string> why = refusalOfPage(address, host)) return why;
    if (!allowedHosts().count(host)) return "its host " + host + " is not one of the game's pages";
    return std::nullopt;
}

void System::openFile(const std::optional<std::string>& path) {
    if (!path) return;
    struct stat st {};
    if (path->empty() || path->front() != '/' || !plainUtf8Text(*path)) {
        core::Log::warn("System.openFile: refused a path that is not an absolute path of plain text");
        return;
    }
    if (stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        core::Log::warn("System.openFile: refused a path that names no existing file");
        return;
    }
    openAccepted(*path);
}

bool System::allowPage(std::string_view pageAddress) {
    std::string host;
    if (const std::optional<std::string> why = refusalOfPage(pageAddress, host)) {
        core::Log::warn("System: a page address is not allowed: " + *why);
        return false;
    }
    allowedHosts().insert(host);
    return true;
}

std::optional<std::string> System::hostOf(std::string_view address) {
    std::string host;
    if (refusalOfPage(address, host)) return std::nullopt;
    return host;
}

// --- 5. Folders ------------------------------------------------------------------

std::optional<std::string> System::getDirectory(int type) {
    auto& cache = directoryCache();
    if (const auto found = cache.find(type); found != cache.end()) return found->second;
    std::optional<std::string> path;
    switch (type) {
        case APPLICATION:
            if (const std::optional<std::string> pkg = AppDirectories::package())
                path = "/usr/share/" + *pkg + "/";
            else
                path = executableDirectory();
            break;
        case APPLICATION_STORAGE:
            path = AppDirectories::storageDirectory();
            break;
        case DESKTOP:
            path = userFolder("XDG_DESKTOP_DIR", "Desktop");
            break;
        case DOCUMENTS:
            path = userFolder("XDG_DOCUMENTS_DIR", "Documents");
            break;
        case FONTS:
            path = fontsFolder();
            break;
        case USER:
            path = AppDirectories::home();
            break;
        default:
            break;
    }
    if (path) path = withSlash(*path);
    cache[type] = path;
    return path;
}

// --- Test seams --------------------------------------------------------------------

void System::ForTests::setOpener(std::string path) { openerPath() = std::move(path); }

void System::ForTests::setDbusLibrary(std::string name) {
    // The old library stays loaded (a connection may live in it); only the
    // next call loads the new one.
    dbusLibraryName() = std::move(name);
    dbusLibrary() = DbusLibrary{};
}

void System::ForTests::restoreDefaults() {
    setOpener(kDefaultOpener);
    setDbusLibrary(kDefaultDbusLibrary);
}

void System::ForTests::clearAllowedPages() { allowedHosts().clear(); }

void System::ForTests::clearDirectoryCache() { directoryCache().clear(); }

}  // namespace platform
