#include "gridvale/util/GameSettings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "platform/app/AppDirectories.h"

namespace gridvale::util {

namespace {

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
    std::ifstream in(*dir + fileName);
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
