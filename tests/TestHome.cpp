// Every test process gets folders of its own for saved data and settings, so
// that no test reads or writes the files of the user who runs it, and no
// donor-service setting of that user's environment reaches a test.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

class TestHome : public ::testing::Environment {
public:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "gridvale-test-home-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        root_ = pattern;
        setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
        unsetenv("SAILFISH_PACKAGE");
        unsetenv("GRIDVALE_LEADERBOARD_URL");
        unsetenv("GRIDVALE_LEADERBOARD_KEY");
    }
    void TearDown() override {
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }

private:
    std::string root_;
};

[[maybe_unused]] ::testing::Environment* const testHome = ::testing::AddGlobalTestEnvironment(new TestHome);

}  // namespace
