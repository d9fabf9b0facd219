// Every test process gets folders of its own for saved data and settings, so
// that no test reads or writes the files of the user who runs it, and no
// donor-service setting of that user's environment reaches a test. Its
// temporary folder (::testing::TempDir()) is its own too, so that two runs
// of the suite at once (two checkouts, say) never share a test's folder;
// it is kept when a test failed, for the pictures and logs left there.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>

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
        std::string tmp = (std::filesystem::temp_directory_path() / "gridvale-test-tmp-XXXXXX").string();
        if (!mkdtemp(tmp.data())) return;
        // Open to every user, as the system's own: some cases run the game
        // as another user in folders made here.
        std::filesystem::permissions(tmp, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                              std::filesystem::perms::group_exec |
                                              std::filesystem::perms::others_read |
                                              std::filesystem::perms::others_exec);
        tmp_ = tmp;
        setenv("TEST_TMPDIR", tmp_.c_str(), 1);
    }
    void TearDown() override {
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
        if (tmp_.empty()) return;
        if (::testing::UnitTest::GetInstance()->Passed()) {
            std::filesystem::remove_all(tmp_, ec);
        } else {
            std::printf("the test folder %s is kept\n", tmp_.c_str());
        }
    }

private:
    std::string root_;
    std::string tmp_;
};

[[maybe_unused]] ::testing::Environment* const testHome = ::testing::AddGlobalTestEnvironment(new TestHome);

}  // namespace
