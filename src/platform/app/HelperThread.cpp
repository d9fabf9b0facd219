/*
 * Starts threads and turns a refused start into an answer instead of an exception. The overload
 * that returns a thread wraps the std::thread constructor and passes it to the other overload,
 * which reports a failure through tell. The test switch makes starts fail with the text of EAGAIN,
 * and clears the names already told when it is set and when it is lifted.
 */
#include "platform/app/HelperThread.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <string_view>
#include <system_error>

#include "core/Log.h"

namespace platform {

namespace {

std::atomic<bool> refusing{false};

// The helpers whose refusal was logged in this run.
struct Told {
    std::mutex mutex;
    std::set<std::string_view> threads;
};
Told& told() {
    static auto* t = new Told();  // never destroyed: a helper may start during the process's end
    return *t;
}

void tell(const HelperThread::Kind& kind, const std::string& why) {
    Told& t = told();
    {
        std::lock_guard<std::mutex> lock(t.mutex);
        // Names are compared by content but stored as views, so the text behind kind.thread must
        // outlive its entry. The lock ends with this block, before the log is written.
        if (!t.threads.insert(kind.thread).second) return;
    }
    core::Log::warn(std::string("Cannot start ") + kind.thread + " (" + why + "); " + kind.instead);
}

}  // namespace

bool HelperThread::start(const Kind& kind, const std::function<bool(std::string& why)>& make) {
    std::string why;
    if (refusing.load()) {
        why = std::strerror(EAGAIN);
    } else if (make(why)) {
        return true;
    }
    tell(kind, why);
    return false;
}

std::thread HelperThread::start(const Kind& kind, std::function<void()> work) {
    std::thread thread;
    start(kind, [&](std::string& why) {
        try {
            thread = std::thread(std::move(work));
            return true;
        } catch (const std::system_error& e) {
            why = e.code().message();
            return false;
        }
    });
    return thread;
}

namespace {
void refuseStarts(bool refuse) {
    refusing = refuse;
    Told& t = told();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.threads.clear();
}
}  // namespace

HelperThread::ForTests::NoThreads::NoThreads() { refuseStarts(true); }
HelperThread::ForTests::NoThreads::~NoThreads() { refuseStarts(false); }

}  // namespace platform
