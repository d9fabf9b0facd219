#include "platform/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/Log.h"
#include "platform/storage/Folder.h"

namespace platform {

namespace {

DataFolderLock::Outcome unlocked(const std::string& what) {
    core::Log::warn("Cannot lock the data folder (" + what + "); the game runs without knowing whether another "
                    "copy uses it");
    return DataFolderLock::Outcome::UNAVAILABLE;
}

}  // namespace

DataFolderLock::Outcome DataFolderLock::take(const std::string& folder) {
    std::string dir = folder;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    if (!makeDirectories(dir)) return unlocked("cannot create " + dir + ": " + std::strerror(errno));
    const std::string path = dir + kFileName;
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0600);
    // A lock file already there locks as well when it can only be read (a
    // read-only folder).
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | kFlags);
    if (fd < 0) return unlocked(path + ": " + std::strerror(errno));
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return unlocked(path + " is not a plain file");
    }
    int locked = 0;
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked == 0) return Outcome::TAKEN;  // the descriptor stays open until the process ends
    const int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) return Outcome::HELD;
    return unlocked(path + ": " + std::strerror(e));
}

}  // namespace platform
