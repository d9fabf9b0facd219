#include "platform/storage/DataFolderLock.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage/LockFileEntries.h"

namespace {

using platform::DataFolderLock;
namespace fs = std::filesystem;

// A fresh folder of the test's own, named after the test and `what`.
fs::path lockTestFolder(const std::string& what) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name() + ("_" + what);
    for (char& c : name)
        if (c == ' ') c = '_';
    const fs::path root = fs::path(::testing::TempDir()) / ("gridvale_lock_" + name);
    fs::remove_all(root);
    fs::create_directories(root);
    return root;
}

// Whether another open description of `path` finds it locked (an exclusive
// lock refused without waiting), as a second copy of the game would.
bool lockedElsewhere(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

}  // namespace

// Whatever stands at the lock file's name, the folder itself is locked, so a
// second copy is kept out; the entry is left as it stood, a link is never
// followed and a FIFO never waited on. A plain lock file is locked as well,
// for a copy of an earlier version that locks only the file.
TEST(DataFolderLockTest, WhateverStandsAtTheLockFilesNameTheFolderIsLocked) {
    using locktest::LockFileEntry;
    std::vector<LockFileEntry> cases = {
        {"none", [](const fs::path&, const fs::path&) {}, fs::file_type::regular, false},
        {"a plain file", [](const fs::path& e, const fs::path&) { std::ofstream(e) << ""; }, fs::file_type::regular,
         false},
    };
    const std::size_t usable = cases.size();
    cases.insert(cases.end(), std::begin(locktest::kUnusableLockFileEntries),
                 std::end(locktest::kUnusableLockFileEntries));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const LockFileEntry& c = cases[i];
        SCOPED_TRACE(c.what);
        if (c.unreadable && ::geteuid() == 0) {
            std::printf("the case of %s is left out: root reads a file of mode 000\n", c.what);
            continue;
        }
        const fs::path root = lockTestFolder(c.what);
        const fs::path folder = root / "data", elsewhere = root / "elsewhere", entry = folder / "gridvale.lock";
        fs::create_directories(folder);
        fs::create_directories(elsewhere);
        c.make(entry, elsewhere);
        EXPECT_EQ(DataFolderLock::take(folder.string()), DataFolderLock::Outcome::TAKEN);
        EXPECT_TRUE(lockedElsewhere(folder, O_RDONLY | O_DIRECTORY)) << "the folder is locked";
        if (i < usable) {
            EXPECT_TRUE(lockedElsewhere(entry, O_RDONLY)) << "the lock file is locked";
        }
        locktest::expectLeftAlone(c, entry, elsewhere);
        locktest::restoreAccess(c, entry);
    }
}

// A lock another process holds a moment (a copy killed a moment ago that the
// system still tears down) is waited for and taken; one held on (a copy that
// runs) is refused after the wait. Whichever of the two the other copy
// holds: the folder and the file (this version), the file alone (an earlier
// version) or the folder alone (a copy that could not use the lock file).
TEST(DataFolderLockTest, ALockReleasedWithinTheWaitIsTakenAndOneHeldOnIsRefusedAfterIt) {
    struct Holder {
        const char* what;
        bool folder, file;
    };
    for (const Holder h : {Holder{"the folder and the file", true, true}, Holder{"the file alone", false, true},
                           Holder{"the folder alone", true, false}}) {
        for (const bool released : {true, false}) {
            SCOPED_TRACE(std::string(h.what) + (released ? ", released after 300 ms" : ", held on"));
            if (released && !(h.folder && h.file)) continue;
            const fs::path folder = lockTestFolder(std::string(h.what) + (released ? "_released" : "_held"));
            std::vector<int> held;
            if (h.folder) held.push_back(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (h.file) held.push_back(::open((folder / "gridvale.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
            for (const int fd : held) ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
            std::thread releaser;
            if (released) {
                releaser = std::thread([&held] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    for (const int fd : held) ::close(fd);
                });
            }
            const auto began = std::chrono::steady_clock::now();
            const DataFolderLock::Outcome outcome = DataFolderLock::take(folder.string());
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            if (released) {
                releaser.join();
                EXPECT_EQ(outcome, DataFolderLock::Outcome::TAKEN);
                EXPECT_GE(seconds, 0.29);
                EXPECT_LT(seconds, 1.5);
            } else {
                for (const int fd : held) ::close(fd);
                EXPECT_EQ(outcome, DataFolderLock::Outcome::HELD);
                EXPECT_GE(seconds, 1.99) << "refused only after the wait";
                EXPECT_LT(seconds, 3.0);
            }
        }
    }
}

// Two copies started together: while one waits for the folder another copy
// holds, it holds nothing itself, so the other one takes the lock file too
// and runs (a waiting copy that took the file first would keep both waiting,
// and the first to start would be refused). Once the folder is free, the
// waiting copy takes the folder and the file.
TEST(DataFolderLockTest, ACopyWaitingForTheFolderHoldsNoLockMeanwhile) {
    const fs::path folder = lockTestFolder("waiting");
    const fs::path file = folder / "gridvale.lock";
    std::ofstream(file) << "";
    const int other = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    DataFolderLock::Outcome outcome = DataFolderLock::Outcome::UNAVAILABLE;
    std::thread waiting([&] { outcome = DataFolderLock::take(folder.string()); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(lockedElsewhere(file, O_RDONLY)) << "the waiting copy holds the lock file";
    ::close(other);
    waiting.join();
    EXPECT_EQ(outcome, DataFolderLock::Outcome::TAKEN);
    EXPECT_TRUE(lockedElsewhere(folder, O_RDONLY | O_DIRECTORY)) << "the folder is locked";
    EXPECT_TRUE(lockedElsewhere(file, O_RDONLY)) << "the lock file is locked";
}
