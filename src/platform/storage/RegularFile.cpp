/*
 * Opens first and judges afterwards: type and size are checked on the open descriptor, so what was
 * checked is what is read, and the bytes are then gathered block by block.
 */
#include "platform/storage/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

std::string errnoText(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

std::string tooLarge(std::size_t maxBytes) { return "larger than " + std::to_string(maxBytes) + " bytes"; }

}  // namespace

RegularFileRead readRegularFile(const std::string& path, std::size_t maxBytes, std::string& text,
                                std::string& failure) {
    return readRegularFileAt(AT_FDCWD, path, maxBytes, text, failure);
}

RegularFileRead readRegularFileAt(int folder, const std::string& name, std::size_t maxBytes, std::string& text,
                                  std::string& failure) {
    // O_NONBLOCK lets the open of a FIFO with no writer return at once; the type check below then
    // refuses it.
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return RegularFileRead::MISSING;
        failure = errnoText("open");
        return RegularFileRead::FAILED;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        failure = "not a regular file";
        ::close(fd);
        return RegularFileRead::FAILED;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        failure = tooLarge(maxBytes);
        ::close(fd);
        return RegularFileRead::FAILED;
    }
    // Untouched until here, so MISSING or an earlier failure leaves the caller's text as it was; a
    // later failure may leave part of the file in it.
    text.clear();
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            failure = errnoText("read");
            ::close(fd);
            return RegularFileRead::FAILED;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        // The file may grow after fstat, so the limit is checked again after each block; text
        // exceeds it by 16384 bytes at most.
        if (text.size() > maxBytes) {
            failure = tooLarge(maxBytes);
            ::close(fd);
            return RegularFileRead::FAILED;
        }
    }
    ::close(fd);
    return RegularFileRead::OK;
}

}  // namespace platform
