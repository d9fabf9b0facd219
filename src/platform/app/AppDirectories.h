#pragma once
// Where the game keeps its files on this device. One rule for the save data,
// used by the save store and by the system's directory lookup alike:
//
// - with `SAILFISH_PACKAGE` set (the phone's launcher sets it), the storage
//   folder is `$HOME/.local/share/<package>/`;
// - without it, the XDG data folder (`$XDG_DATA_HOME`, else
//   `~/.local/share`) followed by "harbour-com.quillmar.gridvale/".
//
// The package name counts only when it is a plain file name ([A-Za-z0-9._-]+,
// neither "." nor ".."); another value is taken as unset, with a log line.
// An unset `HOME` is taken from the password database; so is an empty or
// relative one (which would put the data under the folder the game happens
// to start from), with a log line. A relative `XDG_DATA_HOME` or
// `XDG_CONFIG_HOME` is ignored, as the XDG rules say. With no home at all
// there is no folder: the caller keeps its data in memory.
//
// The configuration folder (settings the player or packager writes) follows
// the same rule under `.config` / `XDG_CONFIG_HOME`.
//
// The phone's store package runs in the phone's sandbox, which keeps only the
// folders it names after the application (its desktop entry's X-Sailjail
// OrganizationName and ApplicationName): there, with `SAILFISH_PACKAGE` set
// or not, the storage folder is `$HOME/.local/share/<organization>/<name>/`
// and the configuration folder `$HOME/.config/<organization>/<name>/`
// (`sandboxFolder()`, set by the store package's build).
//
// The environment is read on every call; callers that need a fixed answer for
// the whole run keep the first one.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class AppDirectories {
public:
    AppDirectories() = delete;

    // The application's file name, the folder name when no package is set.
    static constexpr std::string_view kAppFileName = "harbour-com.quillmar.gridvale";

    // "<organization>/<name>" in the store's package, else empty.
    static std::string_view sandboxFolder();

    // The valid `SAILFISH_PACKAGE`, or nothing.
    static std::optional<std::string> package();
    // `HOME`, or the password database's home when it is unset, empty or
    // not an absolute path.
    static std::optional<std::string> home();
    // The save-data folder, ending in "/".
    static std::optional<std::string> storageDirectory();
    // The settings folder, ending in "/".
    static std::optional<std::string> configDirectory();
};

}  // namespace platform
