#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <stb_image.h>

namespace {

int runGame(const std::string& args) {
    std::string cmd = std::string(GRIDVALE_GAME_BINARY) + " " + args;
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
    std::string cmd = "cd '" + dir + "' && " + before + " " + GRIDVALE_GAME_BINARY + " " + args + " >'" + out +
                      "' 2>'" + err + "'";
    int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
}

// True once the process `pid` has a handler of its own for SIGTERM (the
// caught-signal mask in /proc), so a signal sent from then on tests the
// game's shutdown and not a start-up that has not reached it yet.
bool catchesSigterm(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return (mask >> (SIGTERM - 1)) & 1ULL;
        }
    }
    return false;
}

}  // namespace

TEST(GameBinary, HeadlessFramesClearToTheStageColourAndExitCleanly) {
    if (!haveDisplay()) GTEST_SKIP() << "no video driver";
    std::string shot = ::testing::TempDir() + "gridvale_first_frames.png";
    std::remove(shot.c_str());
    ASSERT_EQ(runGame("--frames 5 --virtual-clock --screenshot " + shot), 0);
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 720);
    for (int p : {0, (h / 2) * w + w / 2, w * h - 1}) {
        EXPECT_EQ(px[p * 4 + 0], 0xA3);
        EXPECT_EQ(px[p * 4 + 1], 0xC5);
        EXPECT_EQ(px[p * 4 + 2], 0xD0);
    }
    stbi_image_free(px);
}

TEST(GameBinary, EndsWithExitCodeZeroOnSigterm) {
    if (!haveDisplay()) GTEST_SKIP() << "no video driver";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(GRIDVALE_GAME_BINARY, GRIDVALE_GAME_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    // Wait (up to a minute on a loaded machine) until the game handles the
    // signal, then let it run a little before asking it to end.
    for (int i = 0; i < 600 && !catchesSigterm(pid); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(catchesSigterm(pid)) << "the game never installed its SIGTERM handler";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, SIGTERM);
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 100 && !ended; ++i) {
        ended = waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "the game did not end on SIGTERM";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The command line as a new player meets it: each case runs the real binary in
// a fresh folder and checks its exit code, what it printed, and the files it
// left.
TEST(GameBinary, CommandLineCases) {
    namespace fs = std::filesystem;
    const std::string usage = "Usage: harbour-com.quillmar.gridvale";
    const std::string framesFault = "--frames needs";
    struct Case {
        const char* what;
        const char* before;  // shell words before the binary
        const char* args;
        int code;
        const char* out;  // expected in standard output ("" : nothing printed)
        const char* err;  // expected in standard error ("" : nothing printed)
        bool needsDisplay;
        const char* leftFile;  // a file that must exist afterwards, or nullptr
    };
    const Case cases[] = {
        {"help", "", "--help", 0, "--frames N", "", false, nullptr},
        {"short help", "", "-h", 0, "SDL_VIDEODRIVER=offscreen", "", false, nullptr},
        {"help names the frame rate", "", "--help", 0, "120 frames a second", "", false, nullptr},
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
        if (*c.out) {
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
