#pragma once
// Diagnostics for the platform layer and for faults the game survives (a
// missing frame, a damaged save file). The game's own trace is Oper.tr.

#include <functional>
#include <string>
#include <string_view>

namespace core {

class Log {
public:
    enum class Level { Info, Warn, Error };
    static void info(std::string_view msg) { write(Level::Info, msg); }
    static void warn(std::string_view msg) { write(Level::Warn, msg); }
    static void error(std::string_view msg) { write(Level::Error, msg); }
    static void write(Level level, std::string_view msg);
    // Tests capture the log; nullptr restores stderr.
    using Sink = std::function<void(Level, std::string_view)>;
    static void setSink(Sink sink);
};

}  // namespace core
