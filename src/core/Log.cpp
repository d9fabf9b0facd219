#include "core/Log.h"

#include <cstdio>

namespace core {

namespace {
Log::Sink& sink() {
    // Never destroyed: statics torn down at the end of the process may
    // still log.
    static Log::Sink* s = new Log::Sink();
    return *s;
}
}  // namespace

void Log::write(Level level, std::string_view msg) {
    if (sink()) {
        sink()(level, msg);
        return;
    }
    const char* tag = level == Level::Info ? "info" : level == Level::Warn ? "warn" : "error";
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(msg.size()), msg.data());
}

void Log::setSink(Sink s) { sink() = std::move(s); }

}  // namespace core
