#pragma once
// Tests that touch saved data: a fresh storage folder of their own (through
// XDG_DATA_HOME, so the real lookup runs), the save store reopened there, and
// every log line and trace line of the test captured.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Oper.h"
#include "core/Log.h"
#include "gridvale/util/DataStore.h"

namespace gridvale::test {

class SavedEnv {
public:
    explicit SavedEnv(const char* name) : name_(name) {
        if (const char* v = getenv(name)) value_ = v;
    }
    ~SavedEnv() {
        if (value_)
            setenv(name_, value_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> value_;
};

// While it lives, no file can grow past one byte (the limit holds for root
// as well): every save fails at its write.
class FileSizeLimit {
public:
    FileSizeLimit() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = saved_;
        tiny.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "gridvale-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        setenv("XDG_DATA_HOME", root.c_str(), 1);
        unsetenv("SAILFISH_PACKAGE");
        storeDir = root + "/harbour-com.quillmar.gridvale/";
        storeFile = storeDir + "gvy1.0.0.json";
        core::Log::setSink([this](core::Log::Level, std::string_view m) { logLines.emplace_back(m); });
        savedNoTrace_ = Oper::noTrace;
        Oper::noTrace = false;
        Oper::registerOutput([this](const std::string& line) { traceLines.push_back(line); });
        util::DataStore::release();
    }

    void TearDown() override {
        util::DataStore::release();
        Oper::registerOutput(nullptr);
        Oper::noTrace = savedNoTrace_;
        core::Log::setSink(nullptr);
        std::error_code ec;
        std::filesystem::permissions(root, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(root, ec);
    }

    // Reopens the store as the next run of the game would.
    static void restart() { util::DataStore::release(); }

    bool logged(const std::string& part) const {
        for (const std::string& l : logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::string root, storeDir, storeFile;
    std::vector<std::string> logLines, traceLines;

private:
    SavedEnv xdg_{"XDG_DATA_HOME"};
    SavedEnv package_{"SAILFISH_PACKAGE"};
    bool savedNoTrace_ = true;
};

}  // namespace gridvale::test
