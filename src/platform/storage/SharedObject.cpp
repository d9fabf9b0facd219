#include "platform/storage/SharedObject.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

#include "core/Json.h"
#include "core/Log.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/Folder.h"
#include "platform/storage/RegularFile.h"

namespace platform {

namespace {

std::string stepFailure(const std::string& step) {
    const int e = errno;
    return step + ": " + std::strerror(e);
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

// Writes the text whole to the new file `fd`, syncs and closes it (closed
// whatever happens); false with the step that failed.
bool writeSyncClose(int fd, const std::string& text, std::string& failure) {
    bool ok = writeAll(fd, text);
    if (!ok) failure = stepFailure("write");
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        failure = stepFailure("sync");
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = stepFailure("close");
    }
    return ok;
}

bool plain(const core::Value& v) {
    using T = core::Value::Type;
    const T t = v.type();
    return t == T::Null || t == T::Bool || t == T::Int || t == T::Float || t == T::Text;
}

// Same kind and same value, as the JSON text tells them apart (1 and 1.0,
// 0.0 and -0.0 print differently).
bool samePlain(const core::Value& a, const core::Value& b) {
    using T = core::Value::Type;
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case T::Null: return true;
        case T::Bool: return a.asBool() == b.asBool();
        case T::Int: return a.asInt() == b.asInt();
        case T::Float: {
            const double x = a.asFloat(), y = b.asFloat();
            return std::memcmp(&x, &y, sizeof x) == 0;
        }
        case T::Text: return a.asText() == b.asText();
        default: return false;
    }
}

// "name":value, as the field is written inside the record's braces (a plain
// value's text does not depend on its depth in the record).
std::string fieldText(const std::string& name, const core::Value& value) {
    if (plain(value)) return core::Json::stringify(core::Value(name)) + ':' + core::Json::stringify(value);
    std::string one = core::Json::stringify(core::Value(core::makeRecord({{name, value}})));
    return one.substr(1, one.size() - 2);
}

// The temporary files of the object's file: its name followed by ".tmp"
// (and, for those of this version, "-" and a unique suffix).
std::string tmpPrefix(const std::string& fileName) { return fileName + ".tmp"; }

// Six letters or digits that no other temporary file of this process had.
std::string uniqueSuffix() {
    static std::atomic<std::uint64_t> counter{
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(::getpid()) << 32)};
    std::uint64_t x = counter.fetch_add(0x9E3779B97F4A7C15ull);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string out(6, 'x');
    for (char& c : out) {
        c = kLetters[x % 62];
        x /= 62;
    }
    return out;
}

// Writes the text whole beside the file `fileName` in `folder`, syncs it,
// renames it over the file and syncs the folder. Runs on the writer thread:
// system calls only. `gone` when the folder was deleted.
bool writeFile(int folder, const std::string& fileName, const std::string& text, std::string& failure, bool& gone) {
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = tmpPrefix(fileName) + "-" + uniqueSuffix();
        fd = ::openat(folder, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        // No file can be made in a folder that was deleted.
        gone = errno == ENOENT;
        failure = stepFailure("create a temporary file beside it");
        return false;
    }
    bool ok = writeSyncClose(fd, text, failure);
    if (ok && ::renameat(folder, tmp.c_str(), folder, fileName.c_str()) != 0) {
        ok = false;
        gone = errno == ENOENT;
        failure = stepFailure("rename");
    }
    if (!ok) {
        ::unlinkat(folder, tmp.c_str(), 0);
        return false;
    }
    if (::fsync(folder) != 0) {
        failure = stepFailure("sync the folder");
        return false;
    }
    return true;
}

// Deletes the temporary files (regular files only) that a run killed while
// it wrote left in the folder.
void removeStaleTemporaries(int folder, const std::string& fileName) {
    const std::string prefix = tmpPrefix(fileName);
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0) ::close(fd);
        return;
    }
    while (const dirent* e = ::readdir(dir)) {
        const std::string entry = e->d_name;
        if (entry.compare(0, prefix.size(), prefix) != 0) continue;
        if (entry.size() != prefix.size() && entry[prefix.size()] != '-') continue;
        struct stat st{};
        if (::fstatat(folder, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(folder, e->d_name, 0);
    }
    ::closedir(dir);
}

// Never destroyed: an object held by a static of its own (the game's store)
// leaves the list at the program's exit, after the list's own static would
// have gone.
std::vector<SharedObject*>& openObjects() {
    static auto* objects = new std::vector<SharedObject*>();
    return *objects;
}

SharedObject::MemoryFiles*& memoryFiles() {
    static SharedObject::MemoryFiles* files = nullptr;
    return files;
}

int systemRenameNoReplace(int folder, const char* from, const char* to) {
    return ::renameat2(folder, from, folder, to, RENAME_NOREPLACE);
}
int systemLink(int folder, const char* from, const char* to) { return ::linkat(folder, from, folder, to, 0); }

constexpr SharedObject::MoveCalls kSystemMoves{systemRenameNoReplace, systemLink};

const SharedObject::MoveCalls*& moveCalls() {
    static const SharedObject::MoveCalls* calls = &kSystemMoves;
    return calls;
}

// Gives the file `from` in `folder` the name `to` when no file has that name
// (false with errno EEXIST when one has), never replacing one: renameat2
// with RENAME_NOREPLACE; where the file system refuses the flag (EINVAL,
// ENOSYS: NFS, ecryptfs, some FUSE homes), a link to the new name and the
// unlink of the old one; where it refuses links too, a plain rename once the
// name is seen free (the game holds the folder's lock: nothing else makes a
// file there meanwhile).
bool moveWithoutReplacing(int folder, const std::string& from, const std::string& to) {
    if (moveCalls()->renameNoReplace(folder, from.c_str(), to.c_str()) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (moveCalls()->link(folder, from.c_str(), to.c_str()) == 0) {
        // Should the old name stay, the next write replaces only that name:
        // the file is kept under the new one all the same.
        ::unlinkat(folder, from.c_str(), 0);
        return true;
    }
    if (errno == EEXIST) return false;
    struct stat st {};
    if (::fstatat(folder, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return errno == ENOENT && ::renameat(folder, from.c_str(), folder, to.c_str()) == 0;
}

constexpr int kAsideNames = 100;

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

// The writer thread of one object: it takes the newest text posted, writes
// it, and reports how that went; it owns the text and a copy of the file's
// name; the folder's descriptor is the object's, which outlives it.
struct SharedObject::Writer {
    Writer(int dir, std::string file) : folder(dir), fileName(std::move(file)) {
        thread = std::thread([this] { run(); });
    }
    ~Writer() {
        {
            std::lock_guard<std::mutex> lock(m);
            stop = true;
        }
        wake.notify_one();
        thread.join();
    }

    void post(std::shared_ptr<const std::string> text) {
        {
            std::lock_guard<std::mutex> lock(m);
            next = std::move(text);
            ++posted;
        }
        wake.notify_one();
    }
    // Until every text posted is written.
    void waitIdle() {
        std::unique_lock<std::mutex> lock(m);
        done.wait(lock, [this] { return finished == posted; });
    }
    bool idle() {
        std::lock_guard<std::mutex> lock(m);
        return finished == posted;
    }

    void run() {
        std::unique_lock<std::mutex> lock(m);
        for (;;) {
            wake.wait(lock, [this] { return next || stop; });
            if (!next) return;
            const std::shared_ptr<const std::string> text = std::move(next);
            next.reset();
            const std::uint64_t seq = posted;
            lock.unlock();
            std::string failure;
            bool gone = false;
            const bool ok = writeFile(folder, fileName, *text, failure, gone);
            lock.lock();
            finished = seq;
            if (gone) {
                folderGone = true;
            } else {
                lastFailed = !ok;
                if (!ok) failures.push_back(std::move(failure));
            }
            done.notify_all();
        }
    }

    const int folder;
    const std::string fileName;
    std::mutex m;
    std::condition_variable wake, done;
    std::shared_ptr<const std::string> next;  // posted, not yet taken
    std::uint64_t posted = 0, finished = 0;
    bool stop = false;
    bool lastFailed = false;
    bool folderGone = false;
    std::vector<std::string> failures;  // to be logged by the main thread
    std::thread thread;
};

SharedObject::~SharedObject() {
    if (changed_) post();
    if (writer_) {
        writer_->waitIdle();
        reportWrites();
        writer_.reset();
    }
    if (folder_ >= 0) ::close(folder_);
    auto& objects = openObjects();
    objects.erase(std::remove(objects.begin(), objects.end(), this), objects.end());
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
    so->fileName_ = name + ".json";
    so->path_ = dir + so->fileName_;
    so->files_ = memoryFiles();
    if (!so->files_) {
        // The folder this process locked, wherever it is now; else the one
        // at that name now.
        const int locked = DataFolderLock::lockedFolder(dir);
        so->folder_ = locked >= 0 ? ::fcntl(locked, F_DUPFD_CLOEXEC, 0) : openFolder(dir);
        if (so->folder_ < 0) {
            so->memoryOnly_ = true;
            core::Log::error("Cannot open the save folder " + dir + " (" + std::strerror(errno) +
                             "); the game keeps this run's data in memory only");
            return so;
        }
    }
    so->load();
    openObjects().push_back(so.get());
    return so;
}

void SharedObject::keepFilesIn(MemoryFiles* files) { memoryFiles() = files; }

void SharedObject::moveAsideWith(const MoveCalls* calls) { moveCalls() = calls ? calls : &kSystemMoves; }

void SharedObject::load() {
    std::string text, failure;
    if (files_) {
        const auto file = files_->find(*path_);
        if (file == files_->end()) return;
        text = file->second;
    } else {
        // A temporary file left by a run that ended mid-write holds nothing
        // the saved file lacks.
        removeStaleTemporaries(folder_, fileName_);
        // Without blocking: a FIFO or a device in the file's place must not
        // hold the game before its first frame.
        switch (readRegularFileAt(folder_, fileName_, kMaxFileBytes, text, failure)) {
            case RegularFileRead::MISSING: return;
            case RegularFileRead::FAILED: setAside(failure); return;
            case RegularFileRead::OK: break;
        }
    }
    const std::optional<core::Json::Fields> read = core::Json::parseFields(text);
    if (!read || (read->broken && read->record->empty())) {
        // Not a record of fields at all, or one that breaks before any field
        // could be read: say what it is instead.
        std::string error;
        if (text.empty())
            setAside("empty file");
        else if (core::Json::parse(text, &error))
            setAside("holds no record of fields");
        else
            setAside("not JSON, " + error);
        return;
    }
    data_ = read->record;
    size_ = text.size();
    startBytes_ = std::make_shared<const std::string>(std::move(text));
    if (read->complete()) return;
    if (read->broken)
        core::Log::warn("The save file " + *path_ + " breaks off at byte " + std::to_string(read->broken->at) + " (" +
                        read->broken->reason + "); the fields before it are kept and the rest is left out");
    for (const core::Json::Fields::Unread& u : read->unread) {
        if (u.name.empty())
            core::Log::warn("The save file " + *path_ + " holds a field at byte " + std::to_string(u.at) +
                            " whose name cannot be read (" + u.reason + "); it is left out");
        else
            core::Log::warn("The save file " + *path_ + " holds a value of the field " + u.name +
                            " that cannot be read (" + u.reason + "); the field takes its default");
    }
    for (const std::string& place : read->repeated)
        core::Log::warn("The save file " + *path_ + " gives the field " + place +
                        " more than once; the last value is kept");
    keepDamagedCopy(*startBytes_);
}

void SharedObject::keepDamagedFile() {
    if (setAside_ || memoryOnly_ || !path_ || !startBytes_) return;
    keepDamagedCopy(*startBytes_);
}

std::string SharedObject::asideName(const std::string& stamp, int n) const {
    const std::string base = fileName_ + ".damaged-" + stamp;
    return n == 0 ? base : base + "-" + std::to_string(n);
}

void SharedObject::keepDamagedCopy(const std::string& text) {
    std::string failure = "every name for a copy is taken";
    const std::string stamp = timestamp();
    for (int n = 0; n < kAsideNames; ++n) {
        const std::string aside = asideName(stamp, n);
        if (files_) {
            if (!files_->emplace(*directory_ + aside, text).second) continue;
        } else {
            const int fd = ::openat(folder_, aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (fd < 0) {
                if (errno == EEXIST) continue;
                failure = stepFailure("create it");
                break;
            }
            bool ok = writeSyncClose(fd, text, failure);
            if (ok && ::fsync(folder_) != 0) {
                ok = false;
                failure = stepFailure("sync the folder");
            }
            if (!ok) {
                // Never left cut short.
                ::unlinkat(folder_, aside.c_str(), 0);
                break;
            }
        }
        setAside_ = *directory_ + aside;
        // The file itself stays as it is until the next write replaces it
        // with what was read: a run that ends before then reads it again.
        markChanged();
        core::Log::warn("The save file " + *path_ + " is damaged in part; a copy of it was kept as " + *setAside_ +
                        " and the game starts from what could be read");
        return;
    }
    memoryOnly_ = true;
    core::Log::error("The save file " + *path_ + " is damaged in part and no copy of it can be kept (" + failure +
                     "); the game starts from what could be read and keeps this run's changes in memory only");
}

void SharedObject::setAside(const std::string& reason) {
    const std::string stamp = timestamp();
    for (int n = 0; n < kAsideNames; ++n) {
        const std::string aside = asideName(stamp, n);
        bool moved = false;
        if (files_) {
            moved = !files_->count(*directory_ + aside);
            if (moved) {
                auto file = files_->extract(*path_);
                file.key() = *directory_ + aside;
                files_->insert(std::move(file));
            }
        } else if (moveWithoutReplacing(folder_, fileName_, aside)) {
            ::fsync(folder_);
            moved = true;
        }
        if (moved) {
            setAside_ = *directory_ + aside;
            core::Log::warn("The save file " + *path_ + " is damaged (" + reason + "); it was kept as " + *setAside_ +
                            " and the game starts from the defaults");
            return;
        }
        if (!files_ && errno != EEXIST) break;
    }
    memoryOnly_ = true;
    core::Log::error("The save file " + *path_ + " is damaged (" + reason + ") and cannot be set aside (" +
                     std::strerror(errno) + "); the game starts from the defaults and keeps this run's changes "
                     "in memory only");
}

void SharedObject::serialise() {
    text_.clear();
    text_ += '{';
    std::size_t plainFields = 0;
    for (const auto& [name, value] : data_->fields()) {
        if (text_.size() > 1) text_ += ',';
        if (!plain(value)) {
            text_ += fieldText(name, value);
            continue;
        }
        ++plainFields;
        auto it = fieldTexts_.find(name);
        if (it == fieldTexts_.end())
            it = fieldTexts_.emplace(name, FieldText{value, fieldText(name, value)}).first;
        else if (!samePlain(it->second.value, value))
            it->second = FieldText{value, fieldText(name, value)};
        text_ += it->second.text;
    }
    text_ += '}';
    // Fields that went (or hold a list or record now) are forgotten, in one
    // pass over the record: a look-up of each in the record would cost the
    // square of their number.
    if (fieldTexts_.size() > plainFields) {
        std::unordered_set<std::string_view> plainNames;
        plainNames.reserve(plainFields);
        for (const auto& [name, value] : data_->fields())
            if (plain(value)) plainNames.insert(name);
        for (auto it = fieldTexts_.begin(); it != fieldTexts_.end();)
            it = plainNames.count(it->first) ? std::next(it) : fieldTexts_.erase(it);
    }
}

SharedObject::FlushStatus SharedObject::flush() {
    const FlushStatus posted = post();
    return posted == FlushStatus::MEMORY_ONLY ? posted : wait();
}

bool SharedObject::lastWriteFailed() {
    if (!writer_ || memoryOnly_) return false;
    std::lock_guard<std::mutex> lock(writer_->m);
    return writer_->lastFailed;
}

void SharedObject::reportWrites() {
    if (!writer_) return;
    std::vector<std::string> failures;
    bool gone = false;
    {
        std::lock_guard<std::mutex> lock(writer_->m);
        failures.swap(writer_->failures);
        gone = writer_->folderGone;
    }
    for (const std::string& failure : failures)
        core::Log::warn("Cannot save " + *path_ + " (" + failure + "); the previous file is kept");
    if (gone && !memoryOnly_) {
        memoryOnly_ = true;
        core::Log::error("The save folder " + *directory_ +
                         " was deleted while the game ran; the game keeps this run's changes in memory only");
    }
}

SharedObject::FlushStatus SharedObject::post() {
    changed_ = false;
    if (memoryOnly_) return FlushStatus::MEMORY_ONLY;
    reportWrites();
    if (memoryOnly_) return FlushStatus::MEMORY_ONLY;
    const bool failed = lastWriteFailed();
    serialise();
    if (files_) {
        size_ = text_.size();
        (*files_)[*path_].swap(text_);  // the buffer given back is the file's old one
        return FlushStatus::FLUSHED;
    }
    if (posted_ && !failed && *posted_ == text_) {
        // Being written, or already in the file (when it is still there).
        struct stat st {};
        if (!writer_->idle() || (::fstatat(folder_, fileName_.c_str(), &st, 0) == 0 &&
                                 static_cast<std::size_t>(st.st_size) == text_.size()))
            return FlushStatus::FLUSHED;
    }
    size_ = text_.size();
    posted_ = std::make_shared<const std::string>(std::move(text_));
    text_ = std::string();
    text_.reserve(size_);
    if (!writer_) writer_ = std::make_unique<Writer>(folder_, fileName_);
    writer_->post(posted_);
    return failed ? FlushStatus::FAILED : FlushStatus::FLUSHED;
}

SharedObject::FlushStatus SharedObject::wait() {
    if (memoryOnly_) return FlushStatus::MEMORY_ONLY;
    if (!writer_) return FlushStatus::FLUSHED;
    writer_->waitIdle();
    reportWrites();
    if (memoryOnly_) return FlushStatus::MEMORY_ONLY;
    return lastWriteFailed() ? FlushStatus::FAILED : FlushStatus::FLUSHED;
}

void SharedObject::postAllChanged() {
    for (SharedObject* o : openObjects())
        if (o->changed_) o->post();
}

bool SharedObject::waitAllWritten() {
    postAllChanged();
    bool ok = true;
    for (SharedObject* o : openObjects()) ok = o->wait() != FlushStatus::FAILED && ok;
    return ok;
}

void SharedObject::clear() {
    if (writer_) {
        writer_->waitIdle();
        reportWrites();
    }
    changed_ = false;
    data_ = std::make_shared<core::Record>();
    size_ = 0;
    posted_.reset();
    fieldTexts_.clear();
    startBytes_.reset();
    if (memoryOnly_ || !path_) return;
    if (files_)
        files_->erase(*path_);
    else if (::unlinkat(folder_, fileName_.c_str(), 0) == 0)
        ::fsync(folder_);
}

}  // namespace platform
