// The system services: which addresses the opener takes, the browser call
// over the session bus (against a stand-in library, and against a real bus
// daemon that the tests start), the desktop opener fallback, and the folders.

#include "TestPaths.h"
#include "platform/app/System.h"

#include <dbus/dbus.h>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/Log.h"
#include "gridvale/util/StoreFixture.h"
#include "platform/app/AppDirectories.h"
#include "platform/app/Clock.h"
#include "platform/app/HelperThread.h"
#include "platform/app/Timers.h"
#include "platform/net/HttpGet.h"

extern char** environ;

using platform::Clock;
using platform::HelperThread;
using platform::System;
using platform::Timers;

namespace {

constexpr const char* kPage = "https://pages.example.org/donate";
// Blanks, quotes and shell characters: they must reach the browser and the
// opener as they are, as one argument.
constexpr const char* kAwkwardAddress = "https://pages.example.org/donate?who=a b&q=\"x\"'y';$(touch pwned)|`id`>o";

const char* kMsgD = "sailfish_dbus_open_url: org.sailfishos.browser.ui has no owner (falling back to xdg-open)\n";

std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gridvale-system-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return "";
    return pattern;
}

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

bool waitFor(const std::function<bool()>& done, int ms = 10000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A stand-in for the desktop opener: every run writes its arguments (NUL
// after each) into a file of its own under `runs/`, after `sleepSeconds`;
// with a sleep it first writes "started.<pid>".
class RecordingOpener {
public:
    explicit RecordingOpener(const std::string& dir, int sleepSeconds = 0) : dir_(dir) {
        std::filesystem::create_directories(dir + "/runs");
        std::string script = "#!/bin/sh\nd='" + dir + "/runs'\n";
        if (sleepSeconds > 0)
            script += ": > \"$d/.started.$$\"\nsleep " + std::to_string(sleepSeconds) + "\n";
        script += "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$d/.$$\" && mv \"$d/.$$\" \"$d/run.$$\"\n";
        path_ = dir + "/opener.sh";
        writeFile(path_, script);
        chmod(path_.c_str(), 0755);
    }
    const std::string& path() const { return path_; }

    // The finished runs, each as its argument list, and their process ids.
    std::vector<std::vector<std::string>> runs(std::vector<int>* pids = nullptr) const {
        std::vector<std::vector<std::string>> out;
        for (const auto& entry : std::filesystem::directory_iterator(dir_ + "/runs")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("run.", 0) != 0) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream all;
            all << in.rdbuf();
            const std::string text = all.str();
            std::vector<std::string> args;
            for (std::size_t at = 0; at < text.size();) {
                const std::size_t end = text.find('\0', at);
                args.push_back(text.substr(at, end - at));
                at = end + 1;
            }
            out.push_back(args);
            if (pids) pids->push_back(std::stoi(name.substr(4)));
        }
        return out;
    }
    bool started() const {
        for (const auto& entry : std::filesystem::directory_iterator(dir_ + "/runs"))
            if (entry.path().filename().string().rfind(".started.", 0) == 0) return true;
        return false;
    }

private:
    std::string dir_;
    std::string path_;
};

// The stand-in libdbus: reset to an outcome, and what it was asked.
struct FakeDbus {
    enum Mode { OK = 0, BUS_FAILS = 1, NO_OWNER = 2, CALL_FAILS = 3, APPEND_FAILS = 4, SEND_FAILS = 5 };
    FakeDbus() {
        handle = dlopen(GRIDVALE_FAKE_DBUS, RTLD_NOW);
        reset = reinterpret_cast<void (*)(int)>(dlsym(handle, "fake_dbus_reset"));
        record = reinterpret_cast<const char* (*)(const char*)>(dlsym(handle, "fake_dbus_record"));
        count = reinterpret_cast<int (*)(const char*)>(dlsym(handle, "fake_dbus_count"));
    }
    void* handle = nullptr;
    void (*reset)(int) = nullptr;
    const char* (*record)(const char*) = nullptr;
    int (*count)(const char*) = nullptr;
};

// The process is gone, not left behind as a zombie.
bool reaped(int pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

class SystemOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = makeTempDir();
        ASSERT_FALSE(dir_.empty());
        opener_ = std::make_unique<RecordingOpener>(dir_);
        System::ForTests::setOpener(opener_->path());
        System::ForTests::setDbusLibrary(GRIDVALE_FAKE_DBUS);
        System::ForTests::clearAllowedPages();
        ASSERT_TRUE(System::allowPage(kPage));
        ASSERT_NE(fake_.count, nullptr);
        fake_.reset(FakeDbus::OK);
        core::Log::setSink([this](core::Log::Level, std::string_view m) { log_.emplace_back(m); });
    }
    void TearDown() override {
        core::Log::setSink(nullptr);
        System::ForTests::restoreDefaults();
        System::ForTests::clearAllowedPages();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // What a call wrote to standard error.
    static std::string stderrOf(const std::function<void()>& f) {
        ::testing::internal::CaptureStderr();
        f();
        return ::testing::internal::GetCapturedStderr();
    }
    std::vector<std::vector<std::string>> waitForRuns(std::size_t n) {
        std::vector<std::vector<std::string>> runs;
        waitFor([&] { return (runs = opener_->runs()).size() >= n; });
        return runs;
    }

    std::string dir_;
    std::unique_ptr<RecordingOpener> opener_;
    FakeDbus fake_;
    std::vector<std::string> log_;
};

TEST_F(SystemOpenerTest, OnlyPlainWebAddressesOfTheGamesOwnPagesAreOpened) {
    struct Case {
        std::string address;
        bool opens;
    };
    const Case cases[] = {
        {kPage, true},
        {kAwkwardAddress, true},
        {"HTTPS://Pages.Example.ORG:8443/a", true},
        {"http://pages.example.org", true},
        {"https://pages.example.org#top", true},
        {"https://pages.example.org/caf\xc3\xa9", true},
        // Another scheme, or not absolute.
        {"ftp://pages.example.org/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"pages.example.org/donate", false},
        {"https:/pages.example.org/", false},
        {"https://", false},
        {"", false},
        // A host off the list, or hidden behind a user part.
        {"https://evil.example.org/", false},
        {"https://pages.example.org.evil.example/", false},
        {"https://pages.example.org@evil.example/", false},
        {"https://user@pages.example.org/", false},
        {"https://[::1]/", false},
        {"https://pages.example.org:80x/", false},
        // Taken for an option by an opener.
        {"-https://pages.example.org/", false},
        {"--help", false},
        // Control characters and text that is not UTF-8.
        {std::string("https://pages.example.org/\x01", 27), false},
        {std::string("https://pages.example.org/\0x", 28), false},
        {"https://pages.example.org/\n", false},
        {"https://pages.example.org/\x7f", false},
        {"https://pages.example.org/\xc2\x85", false},
        {"https://pages.example.org/\xff", false},
        {"https://pages.example.org/\xc0\xaf", false},
        {"https://pages.example.org/\xed\xa0\x80", false},
        {"https://pages.example.org/\xe2\x82", false},
    };
    for (const Case& c : cases) {
        fake_.reset(FakeDbus::OK);
        log_.clear();
        const std::string err = stderrOf([&] { System::openURL(c.address); });
        if (c.opens) {
            EXPECT_EQ(fake_.count("sent"), 1) << c.address;
            EXPECT_EQ(fake_.record("url"), c.address);
            EXPECT_EQ(err, "sailfish_dbus_open_url: Successfully sent D-Bus openUrl signal for " + c.address + "\n");
            EXPECT_TRUE(log_.empty()) << c.address;
        } else {
            EXPECT_EQ(fake_.count("bus_get"), 0) << c.address;
            EXPECT_EQ(err, "") << c.address;
            EXPECT_EQ(log_.size(), 1u) << c.address;
        }
    }
    // Null does nothing at all.
    fake_.reset(FakeDbus::OK);
    log_.clear();
    System::openURL(std::nullopt);
    System::openFile(std::nullopt);
    EXPECT_EQ(fake_.count("bus_get"), 0);
    EXPECT_TRUE(log_.empty());
    // Refused addresses never reached the opener either (nor did the sent ones).
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(opener_->runs().empty());
}

// The host checked is the host as libcurl reads it (the one a request to the
// address contacts), not the text between "//" and "/".
TEST_F(SystemOpenerTest, TheHostCheckedIsTheHostLibcurlReads) {
    struct Case {
        const char* page;  // the game's page, allowed
        const char* address;
        bool opens;
    };
    const Case cases[] = {
        {"https://12/", "https://0.0.0.12/", true},
        {"https://0.0.0.12/", "https://12/", true},
        {"https://127.0.0.1/", "https://0x7f.1/", true},
        {"https://pages.example.org/", "https://pages%2eexample.org/", true},
        {"https://PAGES.example.org/", "https://pages.EXAMPLE.org/a b", true},
        {"https://12/", "https://12.0.0.0/", false},
        {"https://pages.example.org/", "https://pages.example.org\\@evil.example/", false},
        {"https://pages.example.org/", "https://pages.example.org%40evil.example/", false},
        {"https://pages.example.org/", "https://@pages.example.org/", false},
        {"https://pages.example.org/", "https://:@pages.example.org/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.address);
        System::ForTests::clearAllowedPages();
        ASSERT_TRUE(System::allowPage(c.page));
        fake_.reset(FakeDbus::OK);
        log_.clear();
        stderrOf([&] { System::openURL(std::string(c.address)); });
        EXPECT_EQ(fake_.count("sent"), c.opens ? 1 : 0);
        EXPECT_EQ(log_.size(), c.opens ? 0u : 1u);
        EXPECT_EQ(System::refusalOf(c.address).has_value(), !c.opens);
    }
    // A page with a user part is not allowed: it says so.
    System::ForTests::clearAllowedPages();
    log_.clear();
    EXPECT_FALSE(System::allowPage("https://user:secret@pages.example.org/"));
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("names a user"), std::string::npos) << log_[0];
    EXPECT_EQ(log_[0].find("secret"), std::string::npos) << log_[0];
}

// Without libcurl no address can be read as a request would read it: nothing
// is opened, and the log says why.
TEST_F(SystemOpenerTest, WithoutTheWebLibraryNoPageIsOpened) {
    platform::net::HttpGet::useLibraryForTests("libgridvale-no-such-curl.so.4");
    log_.clear();
    stderrOf([] { System::openURL(std::string(kPage)); });
    EXPECT_FALSE(System::allowPage(kPage));
    platform::net::HttpGet::useLibraryForTests("");
    EXPECT_EQ(fake_.count("bus_get"), 0);
    ASSERT_EQ(log_.size(), 2u);
    for (const std::string& line : log_) EXPECT_NE(line.find("cannot load the web library"), std::string::npos) << line;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(opener_->runs().empty());
    // With it there again, the page opens.
    stderrOf([] { System::openURL(std::string(kPage)); });
    EXPECT_EQ(fake_.count("sent"), 1);
}

TEST_F(SystemOpenerTest, ThePageIsSentAsTheBrowsersOpenUrlCall) {
    const std::string err = stderrOf([] { System::openURL(std::string(kPage), std::string("_blank")); });
    EXPECT_EQ(err, std::string("sailfish_dbus_open_url: Successfully sent D-Bus openUrl signal for ") + kPage + "\n");
    EXPECT_STREQ(fake_.record("destination"), "org.sailfishos.browser.ui");
    EXPECT_STREQ(fake_.record("path"), "/ui");
    EXPECT_STREQ(fake_.record("interface"), "org.sailfishos.browser.ui");
    EXPECT_STREQ(fake_.record("member"), "openUrl");
    EXPECT_EQ(fake_.count("arg type"), 's');
    EXPECT_STREQ(fake_.record("url"), kPage);
    EXPECT_EQ(fake_.count("flush"), 1);
    EXPECT_EQ(fake_.count("messages alive"), 0);
    EXPECT_EQ(fake_.count("errors filled"), 0);
    // Text that is not UTF-8 never reaches libdbus (which would end the
    // process): a failed send.
    fake_.reset(FakeDbus::OK);
    EXPECT_EQ(stderrOf([] { EXPECT_EQ(platform::sailfish_dbus_open_url("https://pages.example.org/\xff"), 0); }),
              "sailfish_dbus_open_url: dbus_connection_send failed\n");
    EXPECT_STREQ(fake_.record("url"), "");
    EXPECT_EQ(fake_.count("messages alive"), 0);
}

TEST_F(SystemOpenerTest, EveryFailureOfTheBusWritesItsLineAndFallsBackToTheOpener) {
    struct Case {
        const char* library;
        int mode;
        std::string message;  // a prefix for the loader's own text
    };
    const Case cases[] = {
        {"libgridvale-missing-dbus.so.3", FakeDbus::OK,
         "sailfish_dbus_open_url: dlopen libdbus-1.so.3 failed: libgridvale-missing-dbus.so.3: "},
        {GRIDVALE_FAKE_DBUS_PARTIAL, FakeDbus::OK,
         "sailfish_dbus_open_url: Failed to resolve one or more dbus symbols\n"},
        {GRIDVALE_FAKE_DBUS, FakeDbus::BUS_FAILS,
         "sailfish_dbus_open_url: dbus_bus_get failed: org.freedesktop.DBus.Error.NoServer - no bus in this test\n"},
        {GRIDVALE_FAKE_DBUS, FakeDbus::NO_OWNER, kMsgD},
        {GRIDVALE_FAKE_DBUS, FakeDbus::CALL_FAILS, "sailfish_dbus_open_url: dbus_message_new_method_call failed\n"},
        {GRIDVALE_FAKE_DBUS, FakeDbus::APPEND_FAILS, "sailfish_dbus_open_url: dbus_connection_send failed\n"},
        {GRIDVALE_FAKE_DBUS, FakeDbus::SEND_FAILS, "sailfish_dbus_open_url: dbus_connection_send failed\n"},
    };
    std::size_t expectedRuns = 0;
    for (const Case& c : cases) {
        System::ForTests::setDbusLibrary(c.library);
        // Twice: a library that failed once fails the same way again.
        for (int call = 0; call < 2; ++call) {
            fake_.reset(c.mode);
            const std::string err = stderrOf([] { System::openURL(std::string(kAwkwardAddress)); });
            EXPECT_EQ(err.substr(0, c.message.size()), c.message) << c.library << " " << c.mode;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_EQ(fake_.count("errors filled"), 0) << c.mode;
            EXPECT_EQ(fake_.count("messages alive"), 0) << c.mode;
            EXPECT_EQ(fake_.count("sent"), 0) << c.mode;
            const auto runs = waitForRuns(++expectedRuns);
            ASSERT_EQ(runs.size(), expectedRuns) << c.library << " " << c.mode;
        }
    }
    for (const auto& run : opener_->runs()) EXPECT_EQ(run, std::vector<std::string>{kAwkwardAddress});
}

TEST_F(SystemOpenerTest, ASlowOpenerHoldsNoFrameAndLeavesNoZombie) {
    RecordingOpener slow(dir_ + "/slow", 2);
    System::ForTests::setOpener(slow.path());
    fake_.reset(FakeDbus::NO_OWNER);
    stderrOf([] { System::openURL(std::string(kPage)); });
    // Back before the opener has finished: it was not waited for.
    EXPECT_TRUE(slow.runs().empty());
    ASSERT_TRUE(waitFor([&] { return slow.started(); }));
    std::vector<std::vector<std::string>> runs;
    std::vector<int> pids;
    ASSERT_TRUE(waitFor([&] {
        pids.clear();
        return !(runs = slow.runs(&pids)).empty();
    }));
    ASSERT_EQ(pids.size(), 1u);
    EXPECT_EQ(runs[0], std::vector<std::string>{kPage});
    EXPECT_TRUE(waitFor([&] { return reaped(pids[0]); })) << "the opener stayed behind as a zombie";
}

// Where no thread can be made to wait for the opener (a limit on threads),
// the page still opens, and the frame loop collects each opener once it has
// ended (until then it is left as it ended, for no thread waits on it):
// none stays behind as a zombie, no frame waits for one, and the timer that
// collects them goes with the last. One line says so for the run.
TEST_F(SystemOpenerTest, WithoutAThreadToWaitForTheOpenerTheFrameLoopCollectsIt) {
    const std::size_t timersBefore = Timers::count();
    fake_.reset(FakeDbus::NO_OWNER);
    std::vector<int> pids;
    {
        HelperThread::ForTests::NoThreads noThreads;
        log_.clear();
        for (int n = 1; n <= 2; ++n) {
            stderrOf([] { System::openURL(std::string(kPage)); });
            ASSERT_EQ(waitForRuns(n).size(), static_cast<std::size_t>(n));
        }
    }
    opener_->runs(&pids);
    ASSERT_EQ(pids.size(), 2u);
    auto ended = [](int pid) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const std::size_t close = text.rfind(')');
        return close != std::string::npos && text.compare(close, 3, ") Z") == 0;
    };
    for (const int pid : pids) EXPECT_TRUE(waitFor([&] { return ended(pid); })) << "collected off the frame loop";
    EXPECT_TRUE(waitFor([&] {
        Timers::update(Clock::nowMs() + 1000);
        return reaped(pids[0]) && reaped(pids[1]);
    })) << "the opener stayed behind as a zombie";
    EXPECT_EQ(Timers::count(), timersBefore);
    EXPECT_EQ(log_, std::vector<std::string>{"Cannot start the thread that waits for the web-page opener (Resource "
                                             "temporarily unavailable); the main thread collects it once it has "
                                             "ended"});
}

TEST_F(SystemOpenerTest, FilesOpenOnlyByTheAbsolutePathOfAnExistingFile) {
    const std::string file = dir_ + "/notes.txt";
    writeFile(file, "x");
    struct Case {
        std::string path;
        bool opens;
    };
    const Case cases[] = {
        {file, true},
        {"notes.txt", false},
        {dir_ + "/missing.txt", false},
        {dir_, false},
        {file + "\n", false},
    };
    for (const Case& c : cases) {
        fake_.reset(FakeDbus::OK);
        log_.clear();
        stderrOf([&] { System::openFile(c.path); });
        EXPECT_EQ(fake_.count("sent"), c.opens ? 1 : 0) << c.path;
        EXPECT_EQ(log_.size(), c.opens ? 0u : 1u) << c.path;
        if (c.opens) {
            EXPECT_EQ(fake_.record("url"), c.path);
        }
    }
}

// --- Against a real session bus ------------------------------------------------------
//
// libdbus reads the bus address once per process, so each case runs in a
// process of its own (a death test in the thread-safe style starts the test
// binary anew) that reports through its exit status and standard error.

// Starts `dbus-daemon --session` on a socket in `dir`; the address once the
// daemon takes connections (it prints it then), or "".
std::string startBus(const std::string& dir, pid_t& pid) {
    int ready[2];
    if (pipe(ready) != 0) return "";
    const std::string addressArg = "--address=unix:path=" + dir + "/bus";
    const std::string printArg = "--print-address=" + std::to_string(ready[1]);
    const char* argv[] = {GRIDVALE_DBUS_DAEMON, "--session", "--nofork", "--nopidfile",
                          addressArg.c_str(),   printArg.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    const int failed = posix_spawn(&pid, GRIDVALE_DBUS_DAEMON, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    std::string printed;
    if (failed == 0) {
        char c = 0;
        pollfd wait{ready[0], POLLIN, 0};
        while (poll(&wait, 1, 10000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') printed += c;
    }
    close(ready[0]);
    return printed;
}

void stopBus(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

// A test-only browser: owns "org.sailfishos.browser.ui" on the bus.
struct TestBrowser {
    DBusConnection* connection = nullptr;

    bool start(const std::string& address) {
        DBusError error;
        dbus_error_init(&error);
        connection = dbus_connection_open_private(address.c_str(), &error);
        if (!connection || !dbus_bus_register(connection, &error)) {
            dbus_error_free(&error);
            return false;
        }
        const int got = dbus_bus_request_name(connection, "org.sailfishos.browser.ui", DBUS_NAME_FLAG_DO_NOT_QUEUE,
                                              &error);
        dbus_error_free(&error);
        return got == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
    }
    // The next method call that arrives, within a few seconds.
    DBusMessage* nextCall() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            dbus_connection_read_write(connection, 100);
            while (DBusMessage* m = dbus_connection_pop_message(connection)) {
                if (dbus_message_get_type(m) == DBUS_MESSAGE_TYPE_METHOD_CALL) return m;
                dbus_message_unref(m);
            }
        }
        return nullptr;
    }
    ~TestBrowser() {
        if (connection) {
            dbus_connection_close(connection);
            dbus_connection_unref(connection);
        }
    }
};

std::string eq(const char* what, const std::string& got, const std::string& want) {
    return got == want ? "" : std::string(what) + ": got \"" + got + "\", want \"" + want + "\"\n";
}

// One case in the process it runs in: 0 when all went as it should, else
// the differences on standard error.
int busCase(const std::string& kind) {
    const std::string dir = makeTempDir();
    RecordingOpener opener(dir);
    System::ForTests::setOpener(opener.path());
    System::allowPage(kPage);
    pid_t bus = 0;
    std::string address = "unix:path=" + dir + "/no-bus-here";
    if (kind != "no bus") {
        address = startBus(dir, bus);
        if (address.empty() && bus) stopBus(bus);
        if (address.empty()) {
            std::fputs("the bus daemon did not start\n", stderr);
            return 2;
        }
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    std::string problems;
    {
        TestBrowser browser;
        if (kind == "owned" && !browser.start(address)) problems += "the test browser could not own its name\n";
        ::testing::internal::CaptureStderr();
        System::openURL(std::string(kAwkwardAddress));
        const std::string err = ::testing::internal::GetCapturedStderr();
        if (kind == "owned") {
            problems += eq("stderr", err,
                           std::string("sailfish_dbus_open_url: Successfully sent D-Bus openUrl signal for ") +
                               kAwkwardAddress + "\n");
            DBusMessage* call = browser.nextCall();
            if (!call) {
                problems += "no call reached the browser\n";
            } else {
                auto text = [](const char* s) { return std::string(s ? s : "(null)"); };
                problems += eq("destination", text(dbus_message_get_destination(call)), "org.sailfishos.browser.ui");
                problems += eq("path", text(dbus_message_get_path(call)), "/ui");
                problems += eq("interface", text(dbus_message_get_interface(call)), "org.sailfishos.browser.ui");
                problems += eq("member", text(dbus_message_get_member(call)), "openUrl");
                problems += eq("signature", text(dbus_message_get_signature(call)), "s");
                DBusMessageIter it;
                const char* arg = nullptr;
                if (dbus_message_iter_init(call, &it) && dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_STRING)
                    dbus_message_iter_get_basic(&it, &arg);
                problems += eq("address", text(arg), kAwkwardAddress);
                dbus_message_unref(call);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (!opener.runs().empty()) problems += "the opener ran although the browser took the page\n";
        } else {
            if (kind == "no owner") {
                problems += eq("stderr", err, kMsgD);
            } else {
                const std::string prefix = "sailfish_dbus_open_url: dbus_bus_get failed: ";
                if (err.rfind(prefix, 0) != 0 || std::count(err.begin(), err.end(), '\n') != 1 ||
                    err.find(" - ") == std::string::npos)
                    problems += "stderr: got \"" + err + "\"\n";
            }
            std::vector<std::vector<std::string>> runs;
            waitFor([&] { return !(runs = opener.runs()).empty(); });
            if (runs != std::vector<std::vector<std::string>>{{kAwkwardAddress}})
                problems += "the opener did not get the address as its one argument\n";
        }
    }
    if (bus) stopBus(bus);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::fputs(problems.c_str(), stderr);
    return problems.empty() ? 0 : 1;
}

class SystemSessionBusTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(SystemSessionBusTest, TheBrowserGetsThePageOrTheOpenerDoes) {
    const std::string kind = GetParam();
    EXPECT_EXIT(
        {
            const int code = busCase(kind);
            std::fflush(stderr);
            _exit(code);
        },
        ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, SystemSessionBusTest, ::testing::Values("owned", "no owner", "no bus"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

// --- Folders ---------------------------------------------------------------------------

class SystemDirectoriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        System::ForTests::clearDirectoryCache();
        dir_ = makeTempDir();
        core::Log::setSink([](core::Log::Level, std::string_view) {});
    }
    void TearDown() override {
        core::Log::setSink(nullptr);
        System::ForTests::clearDirectoryCache();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    static void set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    std::string dir_;
    gridvale::test::SavedEnv home_{"HOME"}, pkg_{"SAILFISH_PACKAGE"}, data_{"XDG_DATA_HOME"},
        config_{"XDG_CONFIG_HOME"};
};

TEST_F(SystemDirectoriesTest, EachFolderByTheEnvironment) {
    const std::string exe = std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/";
    const std::string home = dir_ + "/home";
    const std::string cfg = dir_ + "/cfg";
    std::filesystem::create_directories(cfg);
    writeFile(cfg + "/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                       "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
    struct Case {
        const char* package;
        const char* home;  // relative to the test folder; null: unset
        const char* xdgConfig;
        std::string want[6];
    };
    const std::string app = "harbour-com.quillmar.gridvale";
    const Case cases[] = {
        // The phone: the package names both application folders.
        {"harbour-com.quillmar.gridvale", "/home", nullptr,
         {"/usr/share/" + app + "/", home + "/.local/share/" + app + "/", home + "/Desktop/", home + "/Documents/",
          home + "/.local/share/fonts/", home + "/"}},
        // An invalid or empty package counts as unset: the desktop's folders.
        {"../../etc", "/home", nullptr,
         {exe, home + "/.local/share/" + app + "/", home + "/Desktop/", home + "/Documents/",
          home + "/.local/share/fonts/", home + "/"}},
        {"", "/home/", "/cfg",
         {exe, home + "/.local/share/" + app + "/", home + "/Schreibtisch/", "/srv/docs/",
          home + "/.local/share/fonts/", home + "/"}},
    };
    for (const Case& c : cases) {
        System::ForTests::clearDirectoryCache();
        set("SAILFISH_PACKAGE", c.package);
        set("HOME", (dir_ + c.home).c_str());
        set("XDG_DATA_HOME", nullptr);
        set("XDG_CONFIG_HOME", c.xdgConfig ? (dir_ + c.xdgConfig).c_str() : nullptr);
        for (int type = 0; type < 6; ++type)
            EXPECT_EQ(System::getDirectory(type).value_or("<null>"), c.want[type]) << c.package << " " << type;
    }
    // The storage folder is the save store's, whatever the environment.
    System::ForTests::clearDirectoryCache();
    set("XDG_DATA_HOME", (dir_ + "/data").c_str());
    EXPECT_EQ(System::getDirectory(System::APPLICATION_STORAGE), platform::AppDirectories::storageDirectory());
    EXPECT_EQ(System::getDirectory(6), std::nullopt);
    EXPECT_EQ(System::getDirectory(-1), std::nullopt);
}

TEST_F(SystemDirectoriesTest, TheFirstAnswerHoldsForTheRun) {
    set("HOME", (dir_ + "/a").c_str());
    set("SAILFISH_PACKAGE", "harbour-one");
    const auto storage = System::getDirectory(System::APPLICATION_STORAGE);
    const auto application = System::getDirectory(System::APPLICATION);
    EXPECT_EQ(storage.value_or(""), dir_ + "/a/.local/share/harbour-one/");
    set("SAILFISH_PACKAGE", "harbour-two");
    set("HOME", (dir_ + "/b").c_str());
    EXPECT_EQ(System::getDirectory(System::APPLICATION_STORAGE), storage);
    EXPECT_EQ(System::getDirectory(System::APPLICATION), application);
    EXPECT_EQ(application.value_or(""), "/usr/share/harbour-one/");
}

// In a process of its own: run as a user that the password database does not
// know, with no HOME. 0 when every home folder is null (or when this machine
// cannot take away the home).
int noHomeCase() {
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    setenv("SAILFISH_PACKAGE", "harbour-com.quillmar.gridvale", 1);
    if (getuid() == 0 && setuid(3999999) != 0) return 3;
    if (platform::AppDirectories::home()) return 0;
    for (int type = 1; type <= 5; ++type)
        if (System::getDirectory(type)) return 10 + type;
    if (System::getDirectory(0).value_or("") != "/usr/share/harbour-com.quillmar.gridvale/") return 20;
    return 0;
}

TEST_F(SystemDirectoriesTest, WithoutAnyHomeTheHomeFoldersAreNull) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(_exit(noHomeCase()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
