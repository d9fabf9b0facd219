#pragma once
// The system services the game asks of the phone: opening a web page or a
// file in the phone's browser, and the application's folders.
//
// Opening. `openURL` takes only an absolute http or https address (the
// scheme and "//" written out), valid UTF-8 without control characters, not
// starting with "-", that libcurl reads (net::WebAddress, blanks allowed
// outside the host) with no user part and a host that the game has allowed
// (`allowPage`: the hosts of the game's own pages, whose addresses are
// settings). The host checked is the host as libcurl reads it ("https://12"
// is the host 0.0.0.12), letters in lower case; without libcurl no address is
// opened. `openFile` takes only the absolute path of an existing file. Anything else opens nothing and writes
// one log line; null does nothing at all. An accepted address goes first to
// the Sailfish browser over the session bus (`sailfish_dbus_open_url`); when
// that cannot be sent it is handed to "/usr/bin/xdg-open" as its only
// argument, never through a shell. The opener is not waited for: a thread of
// its own reaps it when it ends, so the frame loop never blocks and no zombie
// is left.
//
// Folders. `getDirectory(type)` answers once per type and run (the answer,
// null included, is kept): 0 the application's folder ("/usr/share/<package>/"
// on the phone, else the executable's folder), 1 the storage folder of the
// save data (AppDirectories::storageDirectory, the one rule the save store
// follows too; null without a home), 2 desktop, 3 documents, 4 fonts, 5 the
// user's home (the XDG user folders, null without a home). A path that is not
// empty ends with "/".
//
// Everything runs on the main thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class System {
public:
    System() = delete;

    enum DirectoryType {
        APPLICATION = 0,
        APPLICATION_STORAGE = 1,
        DESKTOP = 2,
        DOCUMENTS = 3,
        FONTS = 4,
        USER = 5,
    };

    // `target` (a window name on the web platforms) is ignored.
    static void openURL(const std::optional<std::string>& url,
                        const std::optional<std::string>& target = std::nullopt);
    static void openFile(const std::optional<std::string>& path);
    static std::optional<std::string> getDirectory(int type);

    // Allows `openURL` to open addresses on the host of `pageAddress`, one of
    // the game's own pages. False (and a log line saying why) for an address
    // that `openURL` would refuse whatever its host.
    static bool allowPage(std::string_view pageAddress);
    // The host of an address that `openURL` takes (as libcurl reads it, in
    // lower case), whether or not it is allowed; nothing for any other.
    static std::optional<std::string> hostOf(std::string_view address);
    // Why `openURL` would refuse `address`, or nothing when it would open it.
    // Opens and logs nothing.
    static std::optional<std::string> refusalOf(std::string_view address);

    // Only tests point the opener and the bus library elsewhere, forget the
    // allowed hosts or empty the folder cache.
    struct ForTests {
        static void setOpener(std::string path);
        static void setDbusLibrary(std::string name);
        static void restoreDefaults();
        static void clearAllowedPages();
        static void clearDirectoryCache();
    };
};

// Asks the Sailfish browser over the session bus to open `url` (UTF-8).
// 1 when the call was sent, 0 when the caller must fall back. Writes one line
// to standard error on every outcome, whatever the trace switch says.
// libdbus is loaded once per run and stays loaded: the bus's shared
// connection lives inside it.
int sailfish_dbus_open_url(const char* url);

}  // namespace platform
