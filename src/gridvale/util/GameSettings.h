#pragma once
// Settings of the installation that are not compiled in: the addresses and
// the key of the maker's web services. A setting `name` is read from the
// environment variable GRIDVALE_<NAME> (the name in capitals) when that is set
// and not empty, else from the line `name = value` of the file
// "settings.conf" in the game's configuration folder
// (platform::AppDirectories::configDirectory). In that file blank lines and
// lines starting with "#" are skipped and blanks around the name and the value
// are dropped. A line with an empty value ("name =") sets nothing; when
// several lines set a name, the last one holds and one log line says which
// lines (never their values).
//
// Values are secrets as far as this class knows: it never logs or traces one.

#include <optional>
#include <string>
#include <string_view>

namespace gridvale::util {

class GameSettings {
public:
    GameSettings() = delete;

    static constexpr const char* fileName = "settings.conf";
    // Base address of the donor-list service.
    static constexpr const char* leaderboard_url = "leaderboard_url";
    // API key of the donor-list service.
    static constexpr const char* leaderboard_key = "leaderboard_key";
    // Address of the donation page the supporters section opens.
    static constexpr const char* donate_url = "donate_url";

    // The setting's value, or nothing when it is not set.
    static std::optional<std::string> get(std::string_view name);
    // The value that the text of a settings file gives `name`, or nothing.
    static std::optional<std::string> fromText(std::string_view text, std::string_view name);
    // The environment variable that holds a setting.
    static std::string environmentName(std::string_view name);
};

}  // namespace gridvale::util
