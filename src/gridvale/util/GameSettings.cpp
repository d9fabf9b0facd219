/*
 * Looks a setting up in the environment first and in the settings file second. get reads the file
 * anew on each call that reaches it and passes the text to fromText, which scans all lines so that
 * a later one can replace an earlier one. Nothing is cached, so a changed file takes effect at the
 * next call.
 */
#include "gridvale/util/GameSettings.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "core/Log.h"
#include "platform/app/AppDirectories.h"
#include "platform/storage/RegularFile.h"

namespace gridvale::util {

namespace {

// A settings file is a few lines; anything far larger is not one.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

// The result is a view into the caller's text, so it lives only as long as that text. The casts to
// unsigned char are needed because isspace is undefined for negative char values.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string GameSettings::environmentName(std::string_view name) {
    std::string env = "GRIDVALE_";
    for (char c : name) env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return env;
}

std::optional<std::string> GameSettings::get(std::string_view name) {
    // A variable that is set but empty falls through to the file.
    if (const char* v = std::getenv(environmentName(name).c_str()); v && *v) return std::string(v);
    const std::optional<std::string> dir = platform::AppDirectories::configDirectory();
    if (!dir) return std::nullopt;
    // Read without blocking: a FIFO or a device in the file's place is refused
    // rather than holding the screen that asked.
    std::string text, failure;
    // The file name is appended as it is, so the directory must end in a separator.
    switch (platform::readRegularFile(*dir + fileName, kMaxSettingsBytes, text, failure)) {
        case platform::RegularFileRead::MISSING: return std::nullopt;
        case platform::RegularFileRead::FAILED:
            ::core::Log::warn(std::string("the settings file ") + fileName + " is not read: " + failure);
            return std::nullopt;
        case platform::RegularFileRead::OK: break;
    }
    return fromText(text, name);
}

std::optional<std::string> GameSettings::fromText(std::string_view text, std::string_view name) {
    std::optional<std::string> value;
    std::vector<int> lines;  // the lines that set it
    int number = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view l = trim(text.substr(at, end - at));
        // After a last line without a newline this lands one past the size, which ends the loop.
        at = end + 1;
        // Counted before blank lines and remarks are skipped, so the logged numbers match the
        // file.
        ++number;
        if (l.empty() || l.front() == '#') continue;
        // Only the first "=" splits the line, so a value may contain more of them.
        const std::size_t eq = l.find('=');
        if (eq == std::string_view::npos || trim(l.substr(0, eq)) != name) continue;
        const std::string_view v = trim(l.substr(eq + 1));
        // "name =" sets nothing: it neither clears nor hides another line.
        if (v.empty()) continue;
        value = std::string(v);
        lines.push_back(number);
    }
    if (lines.size() > 1) {
        std::string which = std::to_string(lines.size()) + " lines";
        if (lines.size() <= 4) {
            which = "lines ";
            for (std::size_t i = 0; i < lines.size(); ++i)
                which += (i == 0 ? "" : i + 1 == lines.size() ? " and " : ", ") + std::to_string(lines[i]);
        }
        ::core::Log::warn(std::string("the settings file ") + fileName + " sets " + std::string(name) + " on " +
                          which + "; line " + std::to_string(lines.back()) + " holds");
    }
    return value;
}

}  // namespace gridvale::util
