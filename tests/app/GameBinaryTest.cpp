#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// Whether the process has its own SIGTERM handler yet (its "SigCgt" mask in
// /proc): before that a SIGTERM would end it by the default action, which
// says nothing of the game on a slow or busy machine.
bool catchesSigterm(pid_t pid) {
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (!f) return false;
    char line[256];
    unsigned long long mask = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "SigCgt: %llx", &mask) == 1) break;
    std::fclose(f);
    return (mask >> (SIGTERM - 1)) & 1;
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
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    for (int i = 0; i < 300 && !catchesSigterm(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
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
