/*
 * Trades one descriptor for the next name's until the path is used up; only the last folder is
 * then reopened for reading, so those on the way need no read permission.
 */
#include "platform/storage/Folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// The folder `name` under `at` (made when missing), as a descriptor that
// only names it (O_PATH: search permission is enough); -1 with errno.
int stepInto(int at, const std::string& name) {
    constexpr int kFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    int fd = ::openat(at, name.c_str(), kFlags);
    if (fd < 0 && errno == ENOENT) {
        // EEXIST can mean another process made the folder since the first open; the second open
        // then decides.
        if (::mkdirat(at, name.c_str(), 0700) != 0 && errno != EEXIST) return -1;
        fd = ::openat(at, name.c_str(), kFlags);
    }
    return fd;
}

}  // namespace

int openFolder(const std::string& dir) {
    if (dir.empty()) {
        errno = ENOENT;
        return -1;
    }
    int fd = ::open(dir.front() == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::size_t start = 0;
    while (fd >= 0 && start < dir.size()) {
        std::size_t slash = dir.find('/', start);
        if (slash == std::string::npos) slash = dir.size();
        const std::string name = dir.substr(start, slash - start);
        start = slash + 1;
        // Doubled and trailing slashes give empty names: "a//b/" steps into a, then b.
        if (name.empty() || name == ".") continue;
        const int next = stepInto(fd, name);
        // close may overwrite errno, which the caller reads.
        const int error = errno;
        ::close(fd);
        errno = error;
        fd = next;
    }
    if (fd < 0) return -1;
    // An O_PATH descriptor can be neither read nor locked.
    const int readable = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int error = errno;
    ::close(fd);
    errno = error;
    return readable;
}

}  // namespace platform
