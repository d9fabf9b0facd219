#include <gtest/gtest.h>

#include "TestPaths.h"
#include "ResumableRecord.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <stb_image.h>

#include "core/Json.h"
#include "gridvale/util/DataStore.h"
#include "gridvale/util/StoreFixture.h"
#include "platform/storage/Folder.h"
#include "platform/storage/LockFileEntries.h"
#include "platform/storage/RegularFile.h"

namespace {

// The sanitizer options the started game runs with: this process's own, so
// that a sanitizer build's game is checked for leaks at its exit as the
// suites are (a leak report turns its exit into an abort).
std::string gameAsanOptions() {
    const char* current = std::getenv("ASAN_OPTIONS");
    return current ? current : "";
}
// The shell words that start the game with those options.
std::string gameCommand() { return "env ASAN_OPTIONS='" + gameAsanOptions() + "' " + GRIDVALE_GAME_BINARY; }
// In a forked child, just before it becomes the game.
void execGame() {
    setenv("ASAN_OPTIONS", gameAsanOptions().c_str(), 1);
    execl(GRIDVALE_GAME_BINARY, GRIDVALE_GAME_BINARY, static_cast<char*>(nullptr));
    _exit(127);
}

int runGame(const std::string& args) {
    std::string cmd = gameCommand() + " " + args;
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool haveDisplay() { return std::getenv("SDL_VIDEODRIVER") != nullptr || std::getenv("DISPLAY") != nullptr; }

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}


struct GameRun {
    int code;
    std::string out, err;
};

// Runs the game in `dir` through the shell: `before` may set limits or the
// environment ("env -u DISPLAY"), `args` are the game's arguments.
GameRun runIn(const std::string& dir, const std::string& before, const std::string& args) {
    const std::string out = dir + "/stdout.txt", err = dir + "/stderr.txt";
    std::string cmd = "cd '" + dir + "' && " + before + " " + gameCommand() + " " + args + " >'" + out +
                      "' 2>'" + err + "'";
    int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
}

// True once the process `pid` has a handler of its own for `signal` (the
// caught-signal mask in /proc), so a signal sent from then on tests the
// game's shutdown and not a start-up that has not reached it yet.
bool catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return (mask >> (signal - 1)) & 1ULL;
        }
    }
    return false;
}

// Waits up to a minute until the game started as `pid` handles `signal`.
bool waitUntilItCatches(pid_t pid, int signal) {
    for (int i = 0; i < 600 && !catches(pid, signal); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return catches(pid, signal);
}

// Waits up to a minute until the game has written its save file `store`
// (a fresh home gets its first defaults once the splash is on the screen).
bool waitUntilSaved(const std::filesystem::path& store) {
    for (int i = 0; i < 600 && !std::filesystem::exists(store); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return std::filesystem::exists(store);
}

// Sends `signal` and waits up to a minute for the end (a sanitizer build on
// a busy two-core machine takes seconds to save, tear down and check for
// leaks); kills the process when it does not end (false).
bool terminate(pid_t pid, int& status, int signal = SIGTERM) {
    kill(pid, signal);
    for (int i = 0; i < 600; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}

}  // namespace

// The share of the frame's pixels that match the picture stretched over the
// whole window without smoothing (each channel within 2).
double splashMatch(const unsigned char* frame, int w, int h, const std::string& picture) {
    int pw = 0, ph = 0, pn = 0;
    unsigned char* pic = stbi_load(picture.c_str(), &pw, &ph, &pn, 4);
    if (!pic) return 0;
    long match = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int sx = std::min(pw - 1, static_cast<int>((x + 0.5) * pw / w));
            const int sy = std::min(ph - 1, static_cast<int>((y + 0.5) * ph / h));
            const unsigned char* a = frame + (static_cast<long>(y) * w + x) * 4;
            const unsigned char* b = pic + (static_cast<long>(sy) * pw + sx) * 4;
            bool same = true;
            for (int c = 0; c < 3; ++c) same = same && std::abs(a[c] - b[c]) <= 2;
            match += same;
        }
    }
    stbi_image_free(pic);
    return static_cast<double>(match) / (static_cast<double>(w) * h);
}

bool allStageColour(const unsigned char* px, int w, int h) {
    for (int p : {0, (h / 2) * w + w / 2, w * h - 1, (h / 4) * w + w / 4})
        if (px[p * 4] != 0xA3 || px[p * 4 + 1] != 0xC5 || px[p * 4 + 2] != 0xD0) return false;
    return true;
}

// A save folder of the test's own, written and read through the game's own
// store, and frames of the real game taken in it.
class GameBinaryRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveDisplay()) GTEST_SKIP() << "no video driver";
        dir = std::filesystem::path(::testing::TempDir()) /
              ("gridvale_run_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        if (const char* v = std::getenv("XDG_DATA_HOME")) savedXdg = v;
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
        gridvale::util::DataStore::release();
    }
    void TearDown() override {
        gridvale::util::DataStore::release();
        if (savedXdg.empty()) {
            unsetenv("XDG_DATA_HOME");
        } else {
            setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
        }
    }
    // The last of `frames` frames as RGBA; empty when the run failed.
    std::vector<unsigned char> frame(int frames, int& w, int& h) {
        gridvale::util::DataStore::release();  // every write is on disk
        const std::string shot = (dir / ("frame" + std::to_string(frames) + ".png")).string();
        EXPECT_EQ(runGame("--virtual-clock --frames " + std::to_string(frames) + " --screenshot " + shot), 0);
        int n = 0;
        unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 4);
        if (!px) return {};
        std::vector<unsigned char> out(px, px + static_cast<long>(w) * h * 4);
        stbi_image_free(px);
        gridvale::util::DataStore::release();  // read what the game left
        return out;
    }
    static std::string picture(const char* name) { return std::string(GRIDVALE_SOURCE_DIR) + "/assets/movies/" + name; }

    std::filesystem::path dir;
    std::string savedXdg;
};

TEST_F(GameBinaryRun, FreshStartShowsTheSplashThenTheFirstScreen) {
    int w = 0, h = 0;
    auto first = frame(3, w, h);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 720);
    EXPECT_GT(splashMatch(first.data(), w, h, picture("Splashscreen.png")), 0.99);
    // Ten seconds later the splash is gone: the main menu's landscape covers
    // the stage.
    auto later = frame(1200, w, h);
    ASSERT_FALSE(later.empty());
    EXPECT_LT(splashMatch(later.data(), w, h, picture("Splashscreen.png")), 0.2);
    EXPECT_FALSE(allStageColour(later.data(), w, h));
    EXPECT_EQ(gridvale::util::DataStore::peek("unfings").asText(), "");
}

TEST_F(GameBinaryRun, StoredLevelShowsTheRestoreSplashAndResumes) {
    gridvale::util::DataStore::Put("unfings", shelltest::resumableRecord(5, 4));
    int w = 0, h = 0;
    auto first = frame(3, w, h);
    ASSERT_FALSE(first.empty());
    EXPECT_GT(splashMatch(first.data(), w, h, picture("SplashscreenImageRestore.png")), 0.99);
    auto later = frame(1200, w, h);
    ASSERT_FALSE(later.empty());
    // The splash is gone and the board shows in its place.
    EXPECT_LT(splashMatch(later.data(), w, h, picture("SplashscreenImageRestore.png")), 0.2);
    EXPECT_FALSE(allStageColour(later.data(), w, h));
    // The level began: its record stays, the resume's marker is down.
    EXPECT_EQ(gridvale::util::DataStore::peek("unfings").asText(), shelltest::resumableRecord(5, 4));
    EXPECT_FALSE(gridvale::util::DataStore::peek("unfings_resuming").asBool());
}

TEST_F(GameBinaryRun, DamagedRecordOrAFailedResumeOpensTheMenu) {
    struct Case {
        const char* name;
        const char* record;
        bool marker;
    };
    for (const Case& c : {Case{"damaged", "{\"lv\": 12", false}, Case{"not a level", R"({"lv": 4000})", false},
                          Case{"the last resume never began", R"({"lv": 12})", true}}) {
        SCOPED_TRACE(c.name);
        gridvale::util::DataStore::Put("unfings", c.record);
        gridvale::util::DataStore::Put("unfings_resuming", c.marker);
        int w = 0, h = 0;
        auto later = frame(1200, w, h);
        ASSERT_FALSE(later.empty());
        EXPECT_FALSE(allStageColour(later.data(), w, h)) << "the main menu is up";
        EXPECT_EQ(gridvale::util::DataStore::peek("unfings").asText(), "");
        EXPECT_FALSE(gridvale::util::DataStore::peek("unfings_resuming").asBool());
    }
}

// SIGTERM, SIGINT and SIGHUP (the terminal or session that started the game
// went away) each end the game in order: exit code 0, the save file whole
// on the disk. Each run on a fresh data folder of its own, signalled once the
// game has stored its first defaults (a fresh home gets none before its
// splash is on the screen, so a signal before then leaves nothing to keep).
TEST(GameBinary, EndsInOrderOnEachSignalThatAsksItToEnd) {
    if (!haveDisplay()) GTEST_SKIP() << "no video driver";
    namespace fs = std::filesystem;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        const fs::path data = fs::path(::testing::TempDir()) / ("gridvale_signal_" + std::to_string(signal));
        fs::remove_all(data);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            setenv("XDG_DATA_HOME", data.c_str(), 1);
            execGame();
        }
        // Wait (up to a minute on a loaded machine) until the game handles
        // the signal and has stored its defaults, then let it run a little
        // before asking it to end.
        const fs::path store = data / "harbour-com.quillmar.gridvale" / "gvy1.0.0.json";
        const bool caught = waitUntilItCatches(pid, signal);
        if (caught) {
            waitUntilSaved(store);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        int status = 0;
        const bool ended = terminate(pid, status, signal);
        ASSERT_TRUE(caught) << "the game never handled the signal";
        ASSERT_TRUE(ended) << "the game did not end";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const std::string saved = slurp(store.string());
        const std::optional<core::Value> record = core::Json::parse(saved);
        ASSERT_TRUE(record && record->isRecord()) << saved;
        EXPECT_EQ(record->asRecord()->get("ds_ver"), core::Value("1.1.1"));
    }
}

// Two copies of the game on one data folder: the second ends after its short
// wait for the lock, before any window, with exit code 1 and one line naming
// the folder; once the first is killed, the next copy starts (the system
// dropped the killed one's lock).
TEST_F(GameBinaryRun, ASecondCopyOnTheSameDataFolderEndsAfterAShortWaitForTheLock) {
    const std::string folder = (dir / "harbour-com.quillmar.gridvale").string() + "/";
    pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) execGame();
    const bool up = waitUntilItCatches(first, SIGTERM);
    const auto began = std::chrono::steady_clock::now();
    const GameRun second = up ? runIn(dir.string(), "", "--virtual-clock --frames 2400") : GameRun{};
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    int status = 0;
    EXPECT_EQ(waitpid(first, &status, WNOHANG), 0) << "the first copy goes on";
    kill(first, SIGKILL);
    waitpid(first, &status, 0);
    ASSERT_TRUE(up) << "the first copy never came up";
    EXPECT_EQ(second.code, 1);
    EXPECT_EQ(second.err, "gridvale: the game is already running with the data folder " + folder + "\n");
    EXPECT_EQ(second.out, "");
    EXPECT_LT(seconds, 20.0) << "the second copy ran on";

    const GameRun next = runIn(dir.string(), "", "--virtual-clock --frames 30");
    EXPECT_EQ(next.code, 0) << next.err;
    EXPECT_EQ(next.err.find("already running"), std::string::npos) << next.err;
    // Another data folder is another player's: a copy there runs beside.
    first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) execGame();
    ASSERT_TRUE(waitUntilItCatches(first, SIGTERM));
    const GameRun beside = runIn(dir.string(), "env XDG_DATA_HOME='" + (dir / "other").string() + "'",
                                 "--virtual-clock --frames 30");
    EXPECT_TRUE(terminate(first, status));
    EXPECT_EQ(beside.code, 0) << beside.err;
}

namespace {

// A copy of the game on a home of its own: the data folder, the settings and
// HOME all under `home`, standard output and error in `home`/<tag>.out and
// .err; run as the user `as` when one is given, with at most `tasks`
// processes and threads of that user's when it is not 0.
pid_t startCopy(const std::filesystem::path& home, const std::string& tag, std::vector<std::string> args,
                const passwd* as = nullptr, rlim_t tasks = 0) {
    const std::string out = (home / (tag + ".out")).string(), err = (home / (tag + ".err")).string();
    std::vector<char*> argv{const_cast<char*>(GRIDVALE_GAME_BINARY)};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(126);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    if (as && (setgroups(0, nullptr) != 0 || setgid(as->pw_gid) != 0 || setuid(as->pw_uid) != 0)) _exit(126);
    // Set once the user is the one the limit counts for (set before, it
    // would fail the exec itself).
    const rlimit limit{tasks, tasks};
    if (tasks && setrlimit(RLIMIT_NPROC, &limit) != 0) _exit(126);
    setenv("ASAN_OPTIONS", gameAsanOptions().c_str(), 1);
    execv(GRIDVALE_GAME_BINARY, argv.data());
    _exit(127);
}

// The end of the copy `pid`: its exit code (-1 when a signal ended it, or
// when it was still running after a minute and was killed), with the time
// it took from `began`.
int finish(pid_t pid, std::chrono::steady_clock::time_point began, double* seconds = nullptr) {
    int status = 0;
    int i = 0;
    for (; i < 6000 && waitpid(pid, &status, WNOHANG) != pid; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (seconds) *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (i == 6000) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string alreadyRunning(const std::filesystem::path& home) {
    return "gridvale: the game is already running with the data folder " +
           (home / "harbour-com.quillmar.gridvale").string() + "/\n";
}

// What the save file is: its bytes and its inode (every write renames a new
// file over it), or nothing when it is missing.
std::string saveFileState(const std::filesystem::path& data) {
    const std::string path = (data / (std::string(gridvale::util::DataStore::shobj_name) + ".json")).string();
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return "missing";
    return std::to_string(st.st_ino) + ":" + slurp(path);
}

}  // namespace

// Whatever stands at the lock file's name in the data folder (a folder, a
// FIFO, a link to a file elsewhere or to nothing, a file the player cannot
// read), a second copy on that folder ends at once with exit code 1 and the
// line, before any window, and leaves the first one's save as it was; the
// entry is left as it stood. The first copy is stopped, once it has saved,
// while the second runs, so nothing but the second could touch the save. A
// file of mode 000 is read by root: as root, that case runs both copies as
// the user nobody.
TEST(GameBinary, ASecondCopyIsKeptOutWhateverStandsAtTheLockFilesName) {
    if (!haveDisplay()) GTEST_SKIP() << "no video driver";
    namespace fs = std::filesystem;
    int n = 0;
    for (const locktest::LockFileEntry& c : locktest::kUnusableLockFileEntries) {
        SCOPED_TRACE(c.what);
        const passwd* as = nullptr;
        if (c.unreadable && geteuid() == 0) {
            as = getpwnam("nobody");
            if (!as) {
                std::printf("the case of %s is left out: root reads it, and there is no user nobody\n", c.what);
                continue;
            }
        }
        const fs::path home = fs::path(::testing::TempDir()) / ("gridvale_lock_name_" + std::to_string(n++));
        fs::remove_all(home);
        const fs::path data = home / "harbour-com.quillmar.gridvale", elsewhere = home / "elsewhere";
        const fs::path entry = data / "gridvale.lock";
        fs::create_directories(data);
        fs::create_directories(elsewhere);
        fs::permissions(data, fs::perms::owner_all);
        c.make(entry, elsewhere);
        if (as) {
            for (const fs::path& p : {home, data, entry}) ASSERT_EQ(lchown(p.c_str(), as->pw_uid, as->pw_gid), 0);
        }
        const pid_t first = startCopy(home, "first", {}, as);
        ASSERT_GE(first, 0);
        const bool up = waitUntilItCatches(first, SIGTERM);
        EXPECT_TRUE(up && waitUntilSaved(data / "gvy1.0.0.json")) << "the first copy saved nothing";
        // Stopped, it holds its locks but writes nothing.
        int status = 0;
        kill(first, SIGSTOP);
        EXPECT_EQ(waitpid(first, &status, WUNTRACED), first);
        const std::string saved = saveFileState(data);
        const auto began = std::chrono::steady_clock::now();
        double seconds = 0;
        const int code = up ? finish(startCopy(home, "second", {"--virtual-clock", "--frames", "120"}, as), began,
                                     &seconds)
                            : -1;
        const std::string savedAfter = saveFileState(data);
        EXPECT_EQ(waitpid(first, &status, WNOHANG), 0) << "the first copy goes on";
        kill(first, SIGKILL);
        waitpid(first, &status, 0);
        ASSERT_TRUE(up) << "the first copy never came up: " << slurp((home / "first.err").string());
        EXPECT_EQ(code, 1);
        EXPECT_EQ(slurp((home / "second.err").string()), alreadyRunning(home));
        EXPECT_EQ(slurp((home / "second.out").string()), "");
        EXPECT_LT(seconds, 20.0) << "the second copy ran on";
        EXPECT_EQ(savedAfter, saved) << "the second copy wrote the save";
        locktest::expectLeftAlone(c, entry, elsewhere);
        locktest::restoreAccess(c, entry);
    }
}

// A copy started while the last one's lock is still held a moment (a copy
// killed a moment ago holds it while the system tears it down: here another
// process holds what a copy locks, the data folder and its lock file, for
// 300 ms) waits for the lock and runs; while the lock is held on (a copy
// that runs), the new copy ends with exit code 1 and the line after about
// two seconds, before any window.
TEST(GameBinary, ACopyWaitsAMomentForTheLastOnesLockAndIsRefusedWhileItIsHeldOn) {
    if (!haveDisplay()) GTEST_SKIP() << "no video driver";
    namespace fs = std::filesystem;
    for (const bool released : {true, false}) {
        SCOPED_TRACE(released ? "released after 300 ms" : "held on");
        const fs::path home = fs::path(::testing::TempDir()) / ("gridvale_lock_wait_" + std::to_string(released));
        fs::remove_all(home);
        const fs::path data = home / "harbour-com.quillmar.gridvale";
        fs::create_directories(data);
        const std::string file = (data / "gridvale.lock").string();
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t holder = fork();
        ASSERT_GE(holder, 0);
        if (holder == 0) {
            const int d = open(data.c_str(), O_RDONLY | O_DIRECTORY);
            const int f = open(file.c_str(), O_RDWR | O_CREAT, 0600);
            if (d < 0 || f < 0 || ::flock(d, LOCK_EX | LOCK_NB) != 0 || ::flock(f, LOCK_EX | LOCK_NB) != 0) _exit(1);
            if (write(ready[1], "!", 1) != 1) _exit(1);
            usleep(released ? 300000 : 30000000);
            _exit(0);
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the holder never took the locks";
        close(ready[0]);
        const auto began = std::chrono::steady_clock::now();
        double seconds = 0;
        const int code = finish(startCopy(home, "next", {"--virtual-clock", "--frames", "30"}), began, &seconds);
        kill(holder, SIGKILL);
        waitpid(holder, nullptr, 0);
        const std::string err = slurp((home / "next.err").string());
        if (released) {
            EXPECT_EQ(code, 0) << err;
            EXPECT_EQ(err.find("already running"), std::string::npos) << err;
        } else {
            EXPECT_EQ(code, 1);
            EXPECT_EQ(err, alreadyRunning(home));
            EXPECT_EQ(slurp((home / "next.out").string()), "");
            EXPECT_GE(seconds, 2.0) << "refused before the wait was over";
            // Two seconds of waiting and a sanitizer build's start and end on
            // a busy machine.
            EXPECT_LT(seconds, 6.0) << "waited too long";
        }
    }
}

namespace {

// Whether the copy `pid` is waiting for the lock on `lockFile`: it holds the
// file open and its main thread sleeps, which a copy does only between two
// tries of a lock found held (a copy that took the lock has gone on).
bool waitsForTheLock(pid_t pid, const std::filesystem::path& lockFile) {
    namespace fs = std::filesystem;
    const fs::path process = "/proc/" + std::to_string(pid);
    bool open = false;
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator(process / "fd", ec)) {
        std::error_code unreadable;
        open = open || fs::read_symlink(fd.path(), unreadable) == lockFile;
    }
    if (!open) return false;
    std::ifstream syscall(process / "syscall");
    long number = -1;
    if (!(syscall >> number)) return false;  // "running"
#ifdef SYS_nanosleep
    if (number == SYS_nanosleep) return true;
#endif
    return number == SYS_clock_nanosleep;
}

}  // namespace

// Restarts right after a kill: the next copy is started while the last one
// runs, and the last is killed (SIGKILL) once the next has found its lock
// held and waits for it, at once or 300 ms into the wait (as a launcher's
// restart meets a copy the system still tears down); every next copy runs.
// Without the wait for the lock, every round would end the next copy at
// its first try.
TEST(GameBinary, ACopyStartedRightAfterTheLastWasKilledRuns) {
    if (!haveDisplay()) GTEST_SKIP() << "no video driver";
    namespace fs = std::filesystem;
    const fs::path home = fs::path(::testing::TempDir()) / "gridvale_lock_restart";
    fs::remove_all(home);
    fs::create_directories(home);
    for (const int killAfter : {0, 0, 0, 300, 300}) {
        SCOPED_TRACE("the kill " + std::to_string(killAfter) + " ms into the next copy's wait");
        const pid_t killed = startCopy(home, "killed", {});
        ASSERT_GE(killed, 0);
        const bool up = waitUntilItCatches(killed, SIGTERM);
        std::error_code ec;
        const fs::path lockFile = fs::canonical(home / "harbour-com.quillmar.gridvale" / "gridvale.lock", ec);
        const auto began = std::chrono::steady_clock::now();
        const pid_t next = startCopy(home, "next", {"--virtual-clock", "--frames", "30"});
        bool waited = false;
        siginfo_t ended{};
        for (int i = 0; up && i < 60000 && !waited && ended.si_pid == 0; ++i) {
            waited = waitsForTheLock(next, lockFile);
            if (waited) break;
            // Ended already (left for `finish` to collect)?
            waitid(P_PID, static_cast<id_t>(next), &ended, WEXITED | WNOHANG | WNOWAIT);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfter));
        kill(killed, SIGKILL);
        const int code = finish(next, began);
        waitpid(killed, nullptr, 0);
        ASSERT_TRUE(up) << "the copy never came up";
        const std::string err = slurp((home / "next.err").string());
        EXPECT_TRUE(waited) << "the next copy was never seen waiting for the lock: " << err;
        EXPECT_EQ(code, 0) << err;
        EXPECT_EQ(err.find("already running"), std::string::npos) << err;
    }
}

namespace {

// The picture `png` as RGBA; empty when it cannot be read.
std::vector<unsigned char> pixelsOf(const std::filesystem::path& png) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 4);
    if (!px) return {};
    std::vector<unsigned char> out(px, px + static_cast<long>(w) * h * 4);
    stbi_image_free(px);
    return out;
}

// What the game says when a helper gets no thread, once for each.
constexpr const char* kHelperRefusals[] = {
    "Cannot start the thread that decodes the pictures (",
    "Cannot start the thread that opens the sound device (",
    "Cannot start the thread that writes the saves (",
};

}  // namespace

std::size_t occurrences(const std::string& text, const std::string& part);

// Under a limit on the user's processes and threads (`ulimit -u`, a
// container's limit on tasks), from the main thread alone to a thread or
// two more, the game resumes its stored level to the very frame it shows
// without the limit, and keeps the level in its save: each helper that gets
// no thread says so once and its work is done on the main thread; nothing
// blames an asset, nothing ends the game. The limit does not bind root: as
// root, the game runs as the user nobody.
TEST(GameBinary, UnderALimitOnThreadsTheGameResumesItsLevelAndSaves) {
    if (!haveDisplay()) GTEST_SKIP() << "no video driver";
    namespace fs = std::filesystem;
    const passwd* as = geteuid() == 0 ? getpwnam("nobody") : nullptr;
    if (geteuid() == 0 && !as) GTEST_SKIP() << "runs the game as another user, and there is no user nobody";
    const fs::path root = fs::path(::testing::TempDir()) / "gridvale_thread_limit";
    fs::remove_all(root);
    // A home with a level to resume, its own for each run.
    auto home = [&](const std::string& name) {
        const fs::path h = root / name;
        fs::create_directories(h);
        fs::copy(fs::path(GRIDVALE_TEST_DATA) / "e2e" / "level-home" / ".local" / "share", h,
                 fs::copy_options::recursive);
        if (as) {
            EXPECT_EQ(lchown(h.c_str(), as->pw_uid, as->pw_gid), 0);
            for (const auto& entry : fs::recursive_directory_iterator(h))
                EXPECT_EQ(lchown(entry.path().c_str(), as->pw_uid, as->pw_gid), 0);
        }
        return h;
    };
    auto withShot = [](const fs::path& h) {
        return std::vector<std::string>{"--virtual-clock", "--frames", "1200", "--screenshot", (h / "last.png").string()};
    };
    // The leak checker stops the process with a thread of its own at the
    // end: under the limit it could not, and its failure would end the run.
    const std::string asan = gameAsanOptions();
    setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    struct Restore {
        std::string options;
        ~Restore() { setenv("ASAN_OPTIONS", options.c_str(), 1); }
    } restore{asan};
    const fs::path free = home("unlimited");
    ASSERT_EQ(finish(startCopy(free, "game", withShot(free), as), std::chrono::steady_clock::now()), 0)
        << slurp((free / "game.err").string());
    const std::vector<unsigned char> expected = pixelsOf(free / "last.png");
    ASSERT_FALSE(expected.empty());
    for (const rlim_t tasks : {1, 2, 3}) {
        SCOPED_TRACE("at most " + std::to_string(tasks) + " processes and threads");
        const fs::path limited = home("tasks-" + std::to_string(tasks));
        const int code =
            finish(startCopy(limited, "game", withShot(limited), as, tasks), std::chrono::steady_clock::now());
        const std::string err = slurp((limited / "game.err").string());
        EXPECT_EQ(code, 0) << err;
        EXPECT_EQ(err.find("cannot read"), std::string::npos) << err;
        EXPECT_EQ(err.find("could not start"), std::string::npos) << err;
        // Said once at most; with no thread at all, every helper does without.
        for (const char* refusal : kHelperRefusals) {
            if (tasks == 1) {
                EXPECT_EQ(occurrences(err, refusal), 1u) << refusal << "\n" << err;
            } else {
                EXPECT_LE(occurrences(err, refusal), 1u) << refusal << "\n" << err;
            }
        }
        EXPECT_TRUE(pixelsOf(limited / "last.png") == expected) << "not the frame of the resumed level";
        const std::string saved = slurp((limited / "harbour-com.quillmar.gridvale" / "gvy1.0.0.json").string());
        EXPECT_NE(saved.find("\"unfings\":\"{"), std::string::npos) << "the level was resumed and kept";
        EXPECT_EQ(saved.find("\"unfings_resuming\":true"), std::string::npos) << "the resume never began";
    }
}

// A HOME the game cannot use, and what its log says of it.
struct HomeCase {
    const char* home;
    const char* said;
};
constexpr HomeCase kUnusableHomes[] = {{"home", "HOME is not an absolute path"}, {"", "HOME is empty"}};

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// HOME that is empty or not an absolute path is taken as unset: the data
// folder follows the password database's home (and never lands under the
// folder the game was started from), with one line saying so. Run as the
// user "nobody", whose home does not exist, so no one's files are touched.
TEST(GameBinary, AnEmptyOrRelativeHomeIsTakenAsUnset) {
    if (!haveDisplay()) GTEST_SKIP() << "no video driver";
    if (geteuid() != 0) GTEST_SKIP() << "runs the game as another user: needs root";
    const passwd* nobody = getpwnam("nobody");
    if (!nobody || std::filesystem::exists(nobody->pw_dir)) GTEST_SKIP() << "no user without a home";
    namespace fs = std::filesystem;
    for (const HomeCase& c : kUnusableHomes) {
        SCOPED_TRACE(std::string("HOME='") + c.home + "'");
        const fs::path cwd = fs::path(::testing::TempDir()) / "gridvale_relative_home";
        fs::remove_all(cwd);
        fs::create_directories(cwd);
        fs::permissions(cwd, fs::perms::all);
        const std::string err = (cwd / "stderr.txt").string();
        const uid_t uid = nobody->pw_uid;
        const gid_t gid = nobody->pw_gid;
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            if (fd < 0 || dup2(fd, 2) < 0 || chdir(cwd.c_str()) != 0) _exit(126);
            setenv("HOME", c.home, 1);
            unsetenv("XDG_DATA_HOME");
            unsetenv("XDG_CONFIG_HOME");
            if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(126);
            setenv("ASAN_OPTIONS", gameAsanOptions().c_str(), 1);
            execl(GRIDVALE_GAME_BINARY, GRIDVALE_GAME_BINARY, "--virtual-clock", "--frames", "30",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        const std::string said = slurp(err);
        ASSERT_TRUE(WIFEXITED(status)) << said;
        EXPECT_EQ(WEXITSTATUS(status), 0) << said;
        EXPECT_EQ(occurrences(said, c.said), 1u) << said;
        for (const auto& entry : fs::directory_iterator(cwd))
            EXPECT_EQ(entry.path().filename(), "stderr.txt") << "left under the folder it started from";
    }
}

// The same for any user: the password database's entry of the user running
// the test names a home folder of the test's (a stand-in for the C
// library's look-up, loaded ahead of it), and the game keeps its save there,
// nowhere under the folder it was started from.
TEST(GameBinary, AnEmptyOrRelativeHomeFallsBackOnTheAccountsHome) {
    if (!haveDisplay()) GTEST_SKIP() << "no video driver";
    namespace fs = std::filesystem;
    for (const HomeCase& c : kUnusableHomes) {
        SCOPED_TRACE(std::string("HOME='") + c.home + "'");
        const fs::path root = fs::path(::testing::TempDir()) / "gridvale_account_home";
        fs::remove_all(root);
        const fs::path cwd = root / "started-here", account = root / "account";
        fs::create_directories(cwd);
        fs::create_directories(account);
        // The stand-in comes first, ahead of the sanitizers' runtime.
        std::string asan = gameAsanOptions();
        asan += (asan.empty() ? "" : ":") + std::string("verify_asan_link_order=0");
        const std::string cmd = "cd '" + cwd.string() + "' && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME='" +
                                c.home + "' GRIDVALE_FAKE_PASSWD_HOME='" + account.string() + "' LD_PRELOAD='" +
                                GRIDVALE_FAKE_PASSWD + "' ASAN_OPTIONS='" + asan + "' " + GRIDVALE_GAME_BINARY +
                                " --virtual-clock --frames 30 2>'" + (root / "stderr.txt").string() + "'";
        const int status = std::system(cmd.c_str());
        const std::string said = slurp((root / "stderr.txt").string());
        ASSERT_TRUE(WIFEXITED(status)) << said;
        EXPECT_EQ(WEXITSTATUS(status), 0) << said;
        EXPECT_EQ(occurrences(said, c.said), 1u) << said;
        EXPECT_TRUE(fs::is_regular_file(account / ".local/share/harbour-com.quillmar.gridvale" /
                                        (std::string(gridvale::util::DataStore::shobj_name) + ".json")))
            << said;
        EXPECT_TRUE(fs::is_empty(cwd)) << "left under the folder it started from";
    }
}

// The sanitizer build's game ends clean under the leak checker, on a fresh
// home and on a resumed level (a leak would turn its exit into an abort).
TEST(GameBinary, EndsWithoutALeakOnAFreshHomeAndOnAResumedLevel) {
    if (!haveDisplay()) GTEST_SKIP() << "no video driver";
    namespace fs = std::filesystem;
    const fs::path levelHome = fs::path(GRIDVALE_TEST_DATA) / "e2e" / "level-home";
    for (const bool resumed : {false, true}) {
        SCOPED_TRACE(resumed ? "a resumed level" : "a fresh home");
        const fs::path home = fs::path(::testing::TempDir()) / ("gridvale_leak_" + std::to_string(resumed));
        fs::remove_all(home);
        fs::create_directories(home);
        if (resumed) fs::copy(levelHome, home, fs::copy_options::recursive);
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=1";
        const GameRun r = runIn(home.string(),
                                "env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME='" + home.string() + "' ASAN_OPTIONS='" +
                                    options + "'",
                                "--virtual-clock --frames 600");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err.find("LeakSanitizer"), std::string::npos) << r.err;
        if (resumed) {
            const std::string saved =
                slurp((home / ".local/share/harbour-com.quillmar.gridvale/gvy1.0.0.json").string());
            EXPECT_NE(saved.find("\"unfings\":\"{"), std::string::npos) << "the level was resumed and kept";
        }
    }
}

namespace {

// An X server of the test's own while it lives: Xvfb on a display it
// chooses and names itself (-displayfd), so that servers started at the
// same moment by others never share one.
class Xvfb {
public:
    Xvfb() {
        int named[2];
        if (pipe(named) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(named[0]);
            const std::string fd = std::to_string(named[1]);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                  "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(named[1]);
        // Its number and a new line, once it listens (an end of file when it
        // did not start).
        std::string number;
        char c = 0;
        while (pid_ > 0 && number.size() < 16 && read(named[0], &c, 1) == 1 && c != '\n') number += c;
        close(named[0]);
        if (c == '\n' && !number.empty()) display_ = number.insert(0, 1, ':');
    }
    ~Xvfb() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    static bool available() {
        return std::filesystem::exists("/usr/bin/Xvfb") && std::filesystem::exists("/usr/bin/xdotool");
    }
    bool up() const { return !display_.empty(); }
    const std::string& display() const { return display_; }
    // Runs xdotool with `args` on this display; its output, or nothing when
    // it failed.
    std::optional<std::string> xdo(const std::string& args, const std::filesystem::path& scratch) const {
        const std::string out = (scratch / "xdo.txt").string();
        const int status = std::system(
            ("env DISPLAY=" + display_ + " timeout 60 /usr/bin/xdotool " + args + " >'" + out + "' 2>&1").c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
        return slurp(out);
    }

private:
    std::string display_;
    pid_t pid_ = -1;
};

// The record a save file holds, or nothing.
core::RecordPtr savedRecord(const std::filesystem::path& file) {
    const std::optional<core::Value> v = core::Json::parse(slurp(file.string()));
    return v ? v->asRecord() : nullptr;
}

// The unfinished level the save file `file` holds, or nothing.
core::RecordPtr savedLevel(const std::filesystem::path& file) {
    const core::RecordPtr record = savedRecord(file);
    if (!record) return nullptr;
    const std::optional<core::Value> level = core::Json::parse(record->get("unfings").asText());
    return level ? level->asRecord() : nullptr;
}

// The tiles of the level's board that no speck or protectee stands on.
std::vector<std::pair<int, int>> emptyTiles(const core::RecordPtr& level) {
    std::vector<std::pair<int, int>> empty;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            bool taken = false;
            for (const char* list : {"units", "vips"})
                if (const core::ListPtr l = level->get(list).asList())
                    for (const core::Value& e : *l)
                        if (const core::RecordPtr r = e.asRecord())
                            taken = taken || (r->get("tileX").asInt() == x && r->get("tileY").asInt() == y);
            if (!taken) empty.emplace_back(x, y);
        }
    return empty;
}

}  // namespace

// The data folder moved while a copy plays (by the player, or a sync tool
// that puts a new folder in its place): the copy's saves follow the folder
// its lock holds, so a second copy started on the usual path runs on a
// folder of its own and neither file is ever written by the other copy;
// once the moved folder is deleted, the first copy says so once, keeps its
// changes in memory and makes nothing at either place. The first copy plays
// the resumed level of the e2e fixture in a window under Xvfb, its moves
// tapped on the board with xdotool.
TEST(GameBinary, AMovedDataFolderIsFollowedAndASecondCopyOnTheOldPathSharesNothing) {
    if (!Xvfb::available()) GTEST_SKIP() << "no Xvfb or xdotool";
    namespace fs = std::filesystem;
    const fs::path home = fs::path(::testing::TempDir()) / "gridvale_moved_folder";
    fs::remove_all(home);
    const fs::path data = home / "harbour-com.quillmar.gridvale", moved = home / "moved";
    const fs::path saveName = std::string(gridvale::util::DataStore::shobj_name) + ".json";
    fs::create_directories(data);
    fs::copy_file(fs::path(GRIDVALE_TEST_DATA) / "e2e/level-home/.local/share/harbour-com.quillmar.gridvale" / saveName,
                  data / saveName);
    const std::string fixture = saveFileState(data);
    Xvfb x;
    ASSERT_TRUE(x.up());
    // Every copy in Xvfb's window.
    const gridvale::test::SavedEnv display("DISPLAY"), driver("SDL_VIDEODRIVER");
    setenv("DISPLAY", x.display().c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    const pid_t first = startCopy(home, "first", {});
    ASSERT_GE(first, 0);
    int status = 0;
    struct Reaped {
        pid_t pid;
        int& status;
        ~Reaped() {
            if (waitpid(pid, &status, WNOHANG) == 0) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
            }
        }
    } reaped{first, status};
    // Up, with the level resumed (its marker saved and taken down again).
    const std::optional<std::string> window = x.xdo("search --sync --name '^Valewarden$'", home);
    ASSERT_TRUE(window) << slurp((home / "first.err").string());
    const std::string id = window->substr(0, window->find('\n'));
    bool resumed = false;
    for (int i = 0; i < 600 && !resumed; ++i) {
        const core::RecordPtr saved = saveFileState(data) != fixture ? savedRecord(data / saveName) : nullptr;
        resumed = saved && saved->has("unfings_resuming") && !saved->get("unfings_resuming").asBool();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(resumed) << slurp((home / "first.err").string());
    const int turn = savedLevel(data / saveName)->get("ttt").asInt();

    fs::rename(data, moved);
    const std::string movedBefore = saveFileState(moved);
    const int second = finish(startCopy(home, "second", {"--virtual-clock", "--frames", "900"}),
                              std::chrono::steady_clock::now());
    EXPECT_EQ(second, 0) << slurp((home / "second.err").string());
    const std::string secondsFile = saveFileState(data);
    EXPECT_NE(secondsFile, "missing") << "the second copy saved nothing";
    EXPECT_EQ(saveFileState(moved), movedBefore) << "the second copy wrote the first one's save";

    // A move in the first copy: tapped twice on an empty tile (the speck in
    // hand goes there, then is placed), until its save shows the next turn.
    const auto tap = [&](int tx, int ty) {
        const int wx = static_cast<int>(std::lround((4 + 52 * tx + 26) * 1.5));
        const int wy = static_cast<int>(std::lround((106 + 52 * ty + 26) * 1.5));
        return x.xdo("mousemove --window " + id + " " + std::to_string(wx) + " " + std::to_string(wy) +
                         " click 1 sleep 0.05 click --window " + id + " 1",
                     home);
    };
    bool played = false;
    for (int attempt = 0; attempt < 20 && !played; ++attempt) {
        const core::RecordPtr level = savedLevel(moved / saveName);
        ASSERT_TRUE(level) << "the level went from the first copy's save";
        const std::vector<std::pair<int, int>> empty = emptyTiles(level);
        ASSERT_FALSE(empty.empty());
        const auto [tx, ty] = empty[static_cast<std::size_t>(attempt) % empty.size()];
        ASSERT_TRUE(tap(tx, ty));
        for (int i = 0; i < 30 && !played; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const core::RecordPtr now = savedLevel(moved / saveName);
            played = now && now->get("ttt").asInt() > turn;
        }
    }
    EXPECT_TRUE(played) << "no move of the first copy was saved in the moved folder";
    EXPECT_EQ(saveFileState(data), secondsFile) << "the first copy wrote the second one's save";

    // The moved folder deleted: the moves go on in memory.
    fs::remove_all(moved);
    for (const auto& [tx, ty] : std::vector<std::pair<int, int>>{{0, 0}, {5, 5}, {2, 3}}) {
        tap(tx, ty);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    EXPECT_EQ(waitpid(first, &status, WNOHANG), 0) << "the first copy goes on";
    EXPECT_TRUE(terminate(first, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp((home / "first.err").string());
    const std::string said = slurp((home / "first.err").string());
    EXPECT_EQ(occurrences(said, "The save folder " + data.string() + "/ was deleted while the game ran"), 1u)
        << said;
    EXPECT_EQ(said.find("Cannot save"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(moved));
    EXPECT_EQ(saveFileState(data), secondsFile) << "the first copy wrote the second one's save";
}

// A file-size limit (ulimit -f) below the save's size: the write fails as on
// a full disk, the game says so and goes on, and the previous file is kept;
// a damaged profile larger than the limit is never copied aside cut short
// (the copy that cannot be written whole is removed) and the run keeps its
// changes in memory. Every start runs, and ends with exit code 0.
TEST(GameBinary, AFileSizeLimitBelowTheSaveFailsTheWriteAndTheGameGoesOn) {
    if (!haveDisplay()) GTEST_SKIP() << "no video driver";
    namespace fs = std::filesystem;
    // Some 200 kB of a newer version's field; an older data version, so that
    // the start saves.
    std::string profile = R"({"ds_ver":"1.1.0","stars":[6,4],"replay":")" + std::string(200000, 'r') + "\"";
    struct Case {
        const char* what;
        std::string file;
        const char* said;
        bool once;  // else once for each write that failed
    };
    const Case cases[] = {
        {"a profile larger than the limit", profile + "}", "(write: File too large); the previous file is kept",
         false},
        {"a damaged profile larger than the limit", profile + R"(,"lastbgm":1e999})",
         "is damaged in part and no copy of it can be kept (write: File too large)", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path home = fs::path(::testing::TempDir()) / ("gridvale_file_size_" + std::to_string(n++));
        fs::remove_all(home);
        const fs::path data = home / "harbour-com.quillmar.gridvale";
        fs::create_directories(data);
        std::ofstream(data / "gvy1.0.0.json", std::ios::binary) << c.file;
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start == 0 ? "the first start" : "the next start");
            // 64 blocks of 512 bytes (dash) or 1024 (bash): far below the save.
            const GameRun r = runIn(home.string(), "ulimit -f 64; env XDG_DATA_HOME='" + home.string() + "'",
                                    "--virtual-clock --frames 120");
            EXPECT_EQ(r.code, 0) << r.err;
            if (c.once) {
                EXPECT_EQ(occurrences(r.err, c.said), 1u) << r.err;
                EXPECT_EQ(r.err.find("Cannot save"), std::string::npos) << r.err;
            } else {
                EXPECT_GE(occurrences(r.err, "Cannot save " + (data / "gvy1.0.0.json").string() + " " + c.said), 1u)
                    << r.err;
            }
            EXPECT_EQ(slurp((data / "gvy1.0.0.json").string()), c.file);
            for (const auto& e : fs::directory_iterator(data))
                EXPECT_TRUE(e.path().filename() == "gvy1.0.0.json" || e.path().filename() == "gridvale.lock")
                    << "left beside the save: " << e.path().filename();
        }
    }
}

// A HOME so long that the save file's path, or its temporary file's, passes
// PATH_MAX (and one far beyond): the profile is read, the start's changes
// are saved, and nothing calls the file damaged. A folder with a name on its
// path longer than any the system allows is named so, and the run keeps its
// data in memory.
TEST(GameBinary, AHomeOfAnyLengthKeepsItsSaves) {
    if (!haveDisplay()) GTEST_SKIP() << "no video driver";
    namespace fs = std::filesystem;
    const std::string root = (fs::path(::testing::TempDir()) / "gridvale_long_home").string();
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string tail = "/.local/share/harbour-com.quillmar.gridvale/";
    const std::string file = std::string(gridvale::util::DataStore::shobj_name) + ".json";
    for (const std::size_t length : {std::size_t{4030}, std::size_t{4045}, std::size_t{6000}}) {
        SCOPED_TRACE("HOME of " + std::to_string(length) + " bytes");
        std::string home = root;
        for (char letter = 'a'; home.size() < length; ++letter) {
            const std::size_t name = std::min<std::size_t>(200, length - home.size() - 1);
            home.append(1, '/').append(name, letter);
        }
        ASSERT_EQ(home.size(), length);
        const int folder = platform::openFolder(home + tail);
        ASSERT_GE(folder, 0) << std::strerror(errno);
        const std::string profile = R"({"ds_ver":"1.1.0","stars":[6,4],"num_merges":120})";
        const int fd = ::openat(folder, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, profile.data(), profile.size()), static_cast<ssize_t>(profile.size()));
        ::close(fd);
        const GameRun r =
            runIn(root, "env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME='" + home + "'", "--virtual-clock --frames 120");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err.find("damaged"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("Cannot save"), std::string::npos) << r.err;
        std::string saved, failure;
        EXPECT_EQ(platform::readRegularFileAt(folder, file, 1 << 20, saved, failure), platform::RegularFileRead::OK);
        ::close(folder);
        const std::optional<core::Value> record = core::Json::parse(saved);
        ASSERT_TRUE(record && record->isRecord()) << saved;
        EXPECT_EQ(record->asRecord()->get("ds_ver").asText(), "1.1.1") << "the start's changes were not saved";
        EXPECT_EQ(core::Json::stringify(record->asRecord()->get("stars")), "[6,4,0]");
        EXPECT_EQ(record->asRecord()->get("num_merges").asInt(), 120);
    }
    const std::string home = root + "/" + std::string(NAME_MAX + 1, 'n');
    const GameRun r =
        runIn(root, "env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME='" + home + "'", "--virtual-clock --frames 30");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(occurrences(r.err, "Cannot open the save folder " + home + tail + " (File name too long)"), 1u) << r.err;
    EXPECT_EQ(r.err.find("damaged"), std::string::npos) << r.err;
}

// The command line as a new player meets it: each case runs the real binary in
// a fresh folder and checks its exit code, what it printed, and the files it
// left.
TEST(GameBinary, CommandLineCases) {
    namespace fs = std::filesystem;
    const std::string usage = "Usage: harbour-com.quillmar.gridvale";
    const std::string framesFault = "--frames needs";
    // The name, version and build of the application, on one line.
    const char* const version = "Valewarden 2.0.1 (build 150)\n";
    struct Case {
        const char* what;
        const char* before;  // shell words before the binary
        const char* args;
        int code;
        const char* out;  // expected in standard output ("" : nothing printed; ending a line: all of it)
        const char* err;  // expected in standard error ("" : nothing printed)
        bool needsDisplay;
        const char* leftFile;  // a file that must exist afterwards, or nullptr
    };
    const Case cases[] = {
        {"help", "", "--help", 0, "--frames N", "", false, nullptr},
        {"short help", "", "-h", 0, "SDL_VIDEODRIVER=offscreen", "", false, nullptr},
        {"help names the frame rate", "", "--help", 0, "120 frames a second", "", false, nullptr},
        {"help names the version option", "", "--help", 0, "--version ", "", false, nullptr},
        {"version", "", "--version", 0, version, "", false, nullptr},
        {"version after other options", "", "--frames 3 --version", 0, version, "", false, nullptr},
        {"version with a value", "", "--version=2", 2, "", "--version takes no value", false, nullptr},
        {"unknown option", "", "--fullscreen", 2, "", "unknown option '--fullscreen'", false, nullptr},
        {"stray argument", "", "level3", 2, "", "unexpected argument 'level3'", false, nullptr},
        {"frames missing", "", "--frames", 2, "", framesFault.c_str(), false, nullptr},
        {"frames not a number", "", "--frames abc", 2, "", "not 'abc'", false, nullptr},
        {"frames negative", "", "--frames -1", 2, "", "not '-1'", false, nullptr},
        {"frames zero", "", "--frames 0", 2, "", "not '0'", false, nullptr},
        {"frames in exponent form", "", "--frames 1e3", 2, "", "not '1e3'", false, nullptr},
        {"frames with trailing text", "", "--frames 10abc", 2, "", "not '10abc'", false, nullptr},
        {"frames too large", "", "--frames 99999999999", 2, "", "not '99999999999'", false, nullptr},
        {"frames with = and nothing", "", "--frames=", 2, "", framesFault.c_str(), false, nullptr},
        {"frames with = and text", "", "--frames=x", 2, "", "not 'x'", false, nullptr},
        {"screenshot without a file", "", "--frames 1 --screenshot", 2, "", "--screenshot needs a file name", false,
         nullptr},
        {"screenshot not a png", "", "--frames 1 --screenshot shot.jpg", 2, "", "must end in .png", false, nullptr},
        {"screenshot folder missing", "", "--frames 1 --screenshot missing/shot.png", 1, "",
         "missing/shot.png: No such file or directory", false, nullptr},
        {"no display", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--frames 1", 1, "",
         "no display: run under a desktop, xvfb-run, or set SDL_VIDEODRIVER=offscreen", false, nullptr},
        // SDL falls back to a driver without a window when the display
        // cannot be reached: the game must not run unseen.
        {"a display that cannot be reached", "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:7391", "--frames 30",
         1, "", "Cannot reach the display :7391", false, nullptr},
        {"frames with =", "", "--frames=2 --virtual-clock", 0, "", "", true, nullptr},
        {"relative screenshot", "", "--virtual-clock --frames 2 --screenshot=shot.png", 0, "", "", true, "shot.png"},
        {"screenshot onto a full disk", "ln -s /dev/full full.png &&", "--frames 1 --screenshot full.png", 1, "",
         "full.png: No space left on device", true, nullptr},
        {"screenshot onto a folder", "mkdir folder.png &&", "--frames 1 --screenshot folder.png", 1, "",
         "folder.png: Is a directory", true, nullptr},
        {"screenshot cut short by the file size limit", "trap '' XFSZ; ulimit -f 1;",
         "--frames 1 --screenshot cut.png", 1, "", "cut.png: File too large", true, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsDisplay && !haveDisplay()) continue;
        const fs::path dir = fs::path(::testing::TempDir()) / ("gridvale_cli_" + std::to_string(n++));
        fs::remove_all(dir);
        fs::create_directories(dir);
        GameRun r = runIn(dir.string(), c.before, c.args);
        EXPECT_EQ(r.code, c.code);
        if (std::string_view(c.out).ends_with('\n')) {
            EXPECT_EQ(r.out, c.out);
        } else if (*c.out) {
            EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        } else {
            EXPECT_EQ(r.out, "");
        }
        if (*c.err) {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.err, "");
        }
        // A wrong command line shows the usage on standard error.
        if (c.code == 2) {
            EXPECT_NE(r.err.find(usage), std::string::npos) << r.err;
        }
        // Nothing but what the case asked for is left in the folder.
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (name == "stdout.txt" || name == "stderr.txt" || name == "full.png" || name == "folder.png") continue;
            EXPECT_TRUE(c.leftFile && name == c.leftFile) << "left behind: " << name;
        }
        if (c.leftFile) {
            struct stat st {};
            ASSERT_EQ(::stat((dir / c.leftFile).c_str(), &st), 0);
            EXPECT_GT(st.st_size, 0);
        }
    }
}

// A real X window under Xvfb on a screen larger than the window, driven with
// xdotool: an ordinary 480 x 720 window titled "Valewarden" that takes a click
// and Escape, is resized, goes on, and ends with exit code 0 on SIGTERM.
TEST(GameBinary, RealWindowUnderXvfb) {
    namespace fs = std::filesystem;
    if (!fs::exists("/usr/bin/Xvfb") || !fs::exists("/usr/bin/xdotool")) GTEST_SKIP() << "no Xvfb or xdotool";
    const std::string dir = ::testing::TempDir() + "gridvale_xvfb";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A display number of our own.
    int display = 0;
    pid_t xvfb = -1;
    for (int n = 90 + getpid() % 100; n < 400 && xvfb < 0; ++n) {
        if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            continue;
        display = n;
        xvfb = fork();
        ASSERT_GE(xvfb, 0);
        if (xvfb == 0) {
            const std::string d = ":" + std::to_string(n);
            execl("/usr/bin/Xvfb", "Xvfb", d.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ASSERT_GT(xvfb, 0);
    const std::string env = "DISPLAY=:" + std::to_string(display);
    auto xdo = [&](const std::string& args) {
        return std::system(("env " + env + " timeout 60 /usr/bin/xdotool " + args + " >'" + dir + "/xdo.txt' 2>&1")
                               .c_str());
    };
    for (int i = 0; i < 100 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(display)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        unsetenv("SDL_VIDEODRIVER");
        setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
        execGame();
    }
    EXPECT_EQ(xdo("search --sync --name '^Valewarden$'"), 0);
    std::string window = slurp(dir + "/xdo.txt");
    window = window.substr(0, window.find('\n'));
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(xdo("getwindowname " + window), 0);
    EXPECT_EQ(slurp(dir + "/xdo.txt"), "Valewarden\n");
    EXPECT_EQ(xdo("getwindowgeometry " + window), 0);
    EXPECT_NE(slurp(dir + "/xdo.txt").find("Geometry: 480x720"), std::string::npos) << slurp(dir + "/xdo.txt");
    waitUntilItCatches(game, SIGTERM);
    EXPECT_EQ(xdo("mousemove --window " + window + " 160 240 click 1"), 0);
    EXPECT_EQ(xdo("key --window " + window + " Escape"), 0);
    // Resized larger and smaller, it goes on drawing into the window's new size.
    EXPECT_EQ(xdo("windowsize " + window + " 600 900"), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(xdo("windowsize " + window + " 400 500"), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int status = 0;
    EXPECT_EQ(waitpid(game, &status, WNOHANG), 0) << "the game goes on";
    const bool ended = terminate(game, status);
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    ASSERT_TRUE(ended);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
