#pragma once
// The start of the game's helper threads: the store's writer, the page
// decoder, a web request's worker, the sound device's opening and the
// web-page opener's reaper.
//
// The system may refuse a thread: a limit on the user's processes and
// threads (`ulimit -u`, a container's limit on tasks) or an address space
// too small for one more stack. A start that fails answers so, and the
// caller does the helper's work on its own thread (the main thread) or goes
// without it; no helper's failure ends the game. The first refusal of each
// helper in a run is logged, with what the game does instead; later ones
// are not.
//
// A test can make every start fail as the system would (`ForTests::NoThreads`).

#include <functional>
#include <string>
#include <thread>

namespace platform {

class HelperThread {
public:
    HelperThread() = delete;

    // A helper: the thread, as the log line names it ("the thread that
    // writes the saves"), and what the game does without it.
    struct Kind {
        const char* thread;
        const char* instead;
    };

    // Starts `work` on a thread of its own. A thread that is not joinable
    // when none could be made.
    static std::thread start(const Kind& kind, std::function<void()> work);
    // For a thread made some other way (one of SDL's own): `make` makes it
    // and answers whether it did, with the reason in `why` when it did not.
    static bool start(const Kind& kind, const std::function<bool(std::string& why)>& make);

    struct ForTests {
        // While one lives, every start fails as it does under a limit on
        // threads, and the first refusal of each helper is logged again.
        class NoThreads {
        public:
            NoThreads();
            ~NoThreads();
            NoThreads(const NoThreads&) = delete;
            NoThreads& operator=(const NoThreads&) = delete;
        };
    };
};

}  // namespace platform
