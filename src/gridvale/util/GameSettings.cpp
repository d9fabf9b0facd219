#include "gridvale/util/GameSettings.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "core/Log.h"
#include "platform/app/AppDirectories.h"
#include "platform/storage/RegularFile.h"

namespace gridvale::util {

namespace {

// A settings file is a few lines; anything far larger is not one.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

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
    if (const char* v = std::getenv(environmentName(name).c_str()); v && *v) return std::string(v);
    const std::optional<std::string> dir = platform::AppDirectories::configDirectory();
    if (!dir) return std::nullopt;
    // Read without blocking: a FIFO or a device in the file's place is refused
    // rather than holding the screen that asked.
    std::string text, failure;
    switch (platform::readRegularFile(*dir + fileName, kMaxSettingsBytes, text, failure)) {
        case platform::RegularFileRead::MISSING: return std::nullopt;
        case platform::RegularFileRead::FAILED:
            ::core::Log::warn(std::string("the settings file ") + fileName + " is not read: " + failure);
            return std::nullopt;
        case platform::RegularFileRead::OK: break;
    }
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::string_view l = trim(line);
        if (l.empty() || l.front() == '#') continue;
        const std::size_t eq = l.find('=');
        if (eq == std::string_view::npos || trim(l.substr(0, eq)) != name) continue;
        const std::string_view value = trim(l.substr(eq + 1));
        if (value.empty()) return std::nullopt;
        return std::string(value);
    }
    return std::nullopt;
}

}  // namespace gridvale::util
