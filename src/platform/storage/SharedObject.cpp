#include "platform/storage/SharedObject.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>
#include <utility>

#include "core/Json.h"
#include "core/Log.h"

namespace platform {

namespace {

std::string errnoText(const std::string& step) {
    const int e = errno;
    return step + ": " + std::strerror(e);
}

// mkdir -p with private permissions for the folders it creates.
bool makeDirectories(const std::string& dir) {
    std::string partial;
    std::size_t start = 0;
    while (start <= dir.size()) {
        std::size_t slash = dir.find('/', start);
        if (slash == std::string::npos) slash = dir.size();
        partial = dir.substr(0, slash);
        if (!partial.empty() && ::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
        start = slash + 1;
    }
    struct stat st{};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool syncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

enum class ReadResult { OK, MISSING, FAILED };

ReadResult readFile(const std::string& path, std::string& text, std::string& failure) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::MISSING;
        failure = errnoText("open");
        return ReadResult::FAILED;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        failure = "not a regular file";
        ::close(fd);
        return ReadResult::FAILED;
    }
    if (static_cast<unsigned long long>(st.st_size) > SharedObject::kMaxFileBytes) {
        failure = "larger than " + std::to_string(SharedObject::kMaxFileBytes) + " bytes";
        ::close(fd);
        return ReadResult::FAILED;
    }
    text.clear();
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            failure = errnoText("read");
            ::close(fd);
            return ReadResult::FAILED;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > SharedObject::kMaxFileBytes) {
            failure = "larger than " + std::to_string(SharedObject::kMaxFileBytes) + " bytes";
            ::close(fd);
            return ReadResult::FAILED;
        }
    }
    ::close(fd);
    return ReadResult::OK;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Syncs the file now at `path` to the device; a file that is gone (cleared)
// needs nothing.
bool syncFile(const std::string& path, std::string& failure) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT) return true;
        failure = errnoText("open " + path);
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok) failure = errnoText("sync " + path);
    ::close(fd);
    return ok;
}

}  // namespace

// The thread that brings the flushed file to the device. Each flush raises
// the requested generation; the thread syncs the file and the folder and
// marks the generation it started from as done, so a flush that lands while
// a sync runs gets a sync of its own. It logs nothing itself (the log
// belongs to the main thread): a failure waits for `takeFailure`.
class SharedObject::Syncer {
public:
    Syncer(std::string path, std::string directory)
        : path_(std::move(path)), directory_(std::move(directory)), owner_(::getpid()),
          thread_([this] { run(); }) {}

    ~Syncer() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }

    // A process forked from the one that started the thread has no thread
    // to wait for or join.
    bool inOwner() const { return ::getpid() == owner_; }

    void request() {
        {
            std::lock_guard<std::mutex> lock(m_);
            ++requested_;
        }
        cv_.notify_all();
    }

    void wait() {
        std::unique_lock<std::mutex> lock(m_);
        urgent_ = true;
        cv_.notify_all();
        cv_.wait(lock, [this] { return done_ == requested_; });
    }

    std::string takeFailure() {
        std::lock_guard<std::mutex> lock(m_);
        return std::exchange(failure_, std::string());
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            cv_.wait(lock, [this] { return stop_ || done_ != requested_; });
            if (done_ == requested_) return;  // stopping, nothing left
            // The flushes of one burst (a turn's profile changes and its
            // record) share one sync; a waiter or the end cuts the wait short.
            cv_.wait_for(lock, kGather, [this] { return stop_ || urgent_; });
            urgent_ = false;
            const std::uint64_t target = requested_;
            lock.unlock();
            std::string failure;
            bool ok = syncFile(path_, failure);
            if (ok && !syncDirectory(directory_)) {
                ok = false;
                failure = errnoText("sync the folder");
            }
            lock.lock();
            if (!ok) failure_ = failure;
            done_ = target;
            cv_.notify_all();
        }
    }

    const std::string path_, directory_;
    const pid_t owner_;
    std::mutex m_;
    std::condition_variable cv_;
    std::uint64_t requested_ = 0, done_ = 0;
    static constexpr std::chrono::milliseconds kGather{5};

    bool stop_ = false;
    bool urgent_ = false;
    std::string failure_;
    std::thread thread_;  // last: it starts once the rest stands
};

SharedObject::~SharedObject() {
    if (syncer_ && !syncer_->inOwner()) {
        // Forked: the thread stayed with the parent.
        (void)syncer_.release();
        return;
    }
    sync();
}

bool SharedObject::sync() {
    if (!syncer_ || !syncer_->inOwner()) return true;
    syncer_->wait();
    const std::string failure = syncer_->takeFailure();
    if (failure.empty()) return true;
    core::Log::warn("Cannot sync " + *path_ + " to the device (" + failure + ")");
    return false;
}

std::unique_ptr<SharedObject> SharedObject::getLocal(const std::string& name,
                                                     const std::optional<std::string>& directory) {
    std::unique_ptr<SharedObject> so(new SharedObject());
    so->name_ = name;
    if (!directory) {
        so->memoryOnly_ = true;
        core::Log::warn("No home folder: the save data \"" + name + "\" is kept in memory for this run only");
        return so;
    }
    std::string dir = *directory;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    so->directory_ = dir;
    so->path_ = dir + name + ".json";
    so->load();
    return so;
}

void SharedObject::load() {
    if (!makeDirectories(*directory_)) core::Log::warn("Cannot create the save folder " + *directory_ + ": " +
                                                       std::strerror(errno));
    // A temporary file left by a run that ended mid-write holds nothing the
    // saved file lacks.
    ::unlink((*path_ + ".tmp").c_str());

    std::string text, failure;
    switch (readFile(*path_, text, failure)) {
        case ReadResult::MISSING: return;
        case ReadResult::FAILED: setAside(failure); return;
        case ReadResult::OK: break;
    }
    std::string error;
    std::optional<core::Value> parsed = core::Json::parse(text, &error);
    if (!parsed) {
        setAside(text.empty() ? "empty file" : "not JSON, " + error);
        return;
    }
    if (!parsed->isRecord()) {
        setAside("holds no record of fields");
        return;
    }
    data_ = parsed->asRecord();
    size_ = text.size();
}

void SharedObject::setAside(const std::string& reason) {
    const std::string base = *path_ + ".damaged-" + timestamp();
    for (int n = 0; n < 100; ++n) {
        const std::string aside = n == 0 ? base : base + "-" + std::to_string(n);
        if (::renameat2(AT_FDCWD, path_->c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            syncDirectory(*directory_);
            setAside_ = aside;
            core::Log::warn("The save file " + *path_ + " is damaged (" + reason + "); it was kept as " + aside +
                            " and the game starts from the defaults");
            return;
        }
        if (errno != EEXIST) break;
    }
    memoryOnly_ = true;
    core::Log::error("The save file " + *path_ + " is damaged (" + reason + ") and cannot be set aside (" +
                     std::strerror(errno) + "); the game starts from the defaults and keeps this run's changes "
                     "in memory only");
}

bool SharedObject::writeFile(const std::string& text, std::string& failure) {
    const std::string tmp = *path_ + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno == ENOENT && makeDirectories(*directory_))
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        failure = errnoText("create " + tmp);
        return false;
    }
    bool ok = writeAll(fd, text);
    if (!ok) failure = errnoText("write");
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errnoText("close");
    }
    if (ok && ::rename(tmp.c_str(), path_->c_str()) != 0) {
        ok = false;
        failure = errnoText("rename");
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // A forked process leaves its parent's thread alone (never locks what
    // that thread may have held at the fork) and starts one of its own.
    if (syncer_ && !syncer_->inOwner()) (void)syncer_.release();
    if (!syncer_) syncer_ = std::make_unique<Syncer>(*path_, *directory_);
    syncer_->request();
    return true;
}

SharedObject::FlushStatus SharedObject::flush() {
    if (memoryOnly_) return FlushStatus::MEMORY_ONLY;
    std::string text = core::Json::stringify(core::Value(data_));
    struct stat st {};
    if (written_ && *written_ == text && ::stat(path_->c_str(), &st) == 0 &&
        static_cast<std::size_t>(st.st_size) == text.size())
        return FlushStatus::FLUSHED;
    if (syncer_ && syncer_->inOwner()) {
        if (std::string failed = syncer_->takeFailure(); !failed.empty())
            core::Log::warn("Cannot sync " + *path_ + " to the device (" + failed + ")");
    }
    std::string failure;
    written_.reset();
    if (!writeFile(text, failure)) {
        core::Log::warn("Cannot save " + *path_ + " (" + failure + "); the previous file is kept");
        return FlushStatus::FAILED;
    }
    size_ = text.size();
    written_ = std::move(text);
    return FlushStatus::FLUSHED;
}

void SharedObject::clear() {
    data_ = std::make_shared<core::Record>();
    size_ = 0;
    written_.reset();
    if (memoryOnly_ || !path_) return;
    sync();  // no sync of the old file runs behind the unlink
    if (::unlink(path_->c_str()) == 0) syncDirectory(*directory_);
}

}  // namespace platform
