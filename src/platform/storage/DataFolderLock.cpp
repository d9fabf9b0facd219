#include "platform/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "core/Log.h"
#include "platform/storage/Folder.h"

namespace platform {

namespace {

DataFolderLock::Outcome unlocked(const std::string& what) {
    core::Log::warn("Cannot lock the data folder (" + what + "); the game runs without knowing whether another "
                    "copy uses it");
    return DataFolderLock::Outcome::UNAVAILABLE;
}

// One of the two things a copy locks: the folder's own descriptor or the
// lock file's.
struct Guard {
    enum class State { UNTRIED, TAKEN, HELD, FAILED };
    int fd = -1;
    std::string why;  // why it cannot be used
    State state = State::UNTRIED;

    bool pending() const { return fd >= 0 && (state == State::UNTRIED || state == State::HELD); }
    void tryLock() {
        int locked = 0;
        while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (locked == 0) {
            state = State::TAKEN;
        } else if (errno == EWOULDBLOCK) {
            state = State::HELD;
        } else {
            state = State::FAILED;
            why = std::strerror(errno);
        }
    }
    void release() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// The lock file `name` under `dirFd` (made when missing), only when it is a
// plain file: whatever else stands at that name is neither opened (a FIFO
// or a device could block or act on being opened) nor followed (a symbolic
// link leads out of the folder). -1 with `why` when it cannot be used.
int openLockFile(int dirFd, const std::string& name, std::string& why) {
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
    struct stat st{};
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
        why = "not a plain file";
        return -1;
    }
    int fd = ::openat(dirFd, name.c_str(), O_RDWR | O_CREAT | kFlags, 0600);
    const int writeError = errno;
    // A lock file already there locks as well when it can only be read (a
    // read-only folder).
    if (fd < 0) fd = ::openat(dirFd, name.c_str(), O_RDONLY | kFlags);
    if (fd < 0) {
        why = std::strerror(errno == ENOENT ? writeError : errno);
        return -1;
    }
    // Something else may have been put there since the look.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "not a plain file";
        return -1;
    }
    return fd;
}

// The folders this process locked, under the names they were locked by;
// never freed (the descriptors stay open until the process ends).
struct LockedFolder {
    std::string name;
    int fd;
};
std::vector<LockedFolder>& lockedFolders() {
    static auto* folders = new std::vector<LockedFolder>();
    return *folders;
}

std::string asFolder(const std::string& folder) {
    return !folder.empty() && folder.back() != '/' ? folder + '/' : folder;
}

}  // namespace

DataFolderLock::Outcome DataFolderLock::take(const std::string& folder) {
    const std::string dir = asFolder(folder);
    const std::string path = dir + kFileName;
    // The folder first: every copy locks it, whatever stands at the lock
    // file's name.
    Guard guards[2];
    Guard& inFolder = guards[0];
    Guard& file = guards[1];
    inFolder.fd = openFolder(dir);
    if (inFolder.fd < 0) inFolder.why = std::strerror(errno);
    // A folder that cannot be opened still has its lock file reached by name.
    file.fd = inFolder.fd >= 0 ? openLockFile(inFolder.fd, kFileName, file.why)
                               : openLockFile(AT_FDCWD, path, file.why);

    // The two are taken in one order, the folder first, and the lock file
    // only once the folder's lock is this copy's (or the folder cannot be
    // locked): a copy waiting for the folder holds nothing another copy
    // needs, so two copies started together never each hold one lock while
    // waiting for the other's.
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    for (;;) {
        bool held = false;
        for (Guard& g : guards) {
            if (g.pending()) g.tryLock();
            if (g.state == Guard::State::HELD) {
                held = true;
                break;
            }
        }
        if (!held) break;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            for (Guard& g : guards) g.release();
            return Outcome::HELD;
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kPollStep, deadline - now));
    }

    const bool taken = std::any_of(std::begin(guards), std::end(guards),
                                   [](const Guard& g) { return g.state == Guard::State::TAKEN; });
    for (Guard& g : guards) {
        if (g.state == Guard::State::TAKEN) continue;  // the descriptor stays open until the process ends
        g.release();
        if (!taken) continue;
        if (&g == &file) {
            core::Log::warn("Cannot use the lock file " + path + " (" + g.why + "); the data folder alone is locked");
        } else {
            core::Log::warn("Cannot lock the data folder " + dir + " itself (" + g.why +
                            "); its lock file alone is locked");
        }
    }
    if (!taken) return unlocked(dir + ": " + inFolder.why + "; " + path + ": " + file.why);
    if (inFolder.state == Guard::State::TAKEN) lockedFolders().push_back({dir, inFolder.fd});
    return Outcome::TAKEN;
}

int DataFolderLock::lockedFolder(const std::string& folder) {
    const std::string dir = asFolder(folder);
    for (const LockedFolder& f : lockedFolders())
        if (f.name == dir) return f.fd;
    return -1;
}

}  // namespace platform
